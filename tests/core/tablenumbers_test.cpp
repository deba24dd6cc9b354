/*
 * Tests how the core library reads table cells as numbers and settles a table's decimal mark. The
 * harness feeds a CSV string to CsvReader through a callback. readTableHeader fills
 * StructureColumns, and each later record goes through recordFromCsv into DecimalSettlement::take.
 * settle then yields either a TableNumbers or a refusal, and readTableNumber and readStructureRow
 * read cells under that TableNumbers. The header must be read before any record, and every record
 * must be taken before settle. Further tests build records cell by cell, turn doubles into cell
 * text, and convert Windows-1252 bytes to UTF-8.
 */
#include "core/csvreader.h"
#include "core/structurerow.h"
#include "core/tablenumbers.h"
#include "core/tablerecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace vantorel {
namespace {

// Builds a convention whose basis is Shown, as if the table's own cells had revealed the mark;
// TableNumbers::stated gives the Stated basis used for a mark named on the command line.
TableNumbers shown(DecimalMark mark)
{
    TableNumbers numbers;
    numbers.basis = TableNumbers::Basis::Shown;
    numbers.mark = mark;
    return numbers;
}

TableNumbers statedAgainst(DecimalMark mark, const char* contrary, std::size_t line)
{
    TableNumbers numbers = TableNumbers::stated(mark);
    numbers.contrary = TableSighting{contrary, line};
    return numbers;
}

// Default-constructed, so no mark is known: a single separator followed by three digits, such as
// "25.000", is then expected to be refused as reading two ways.
const TableNumbers kNeither;
const TableNumbers kPoints = shown(DecimalMark::Point);
const TableNumbers kCommas = shown(DecimalMark::Comma);
const TableNumbers kSaidPoints = TableNumbers::stated(DecimalMark::Point);
const TableNumbers kSaidCommas = TableNumbers::stated(DecimalMark::Comma);
const TableNumbers kSaidCommasAgainstPoints = statedAgainst(DecimalMark::Comma, "10.5", 4);

// One cell read under one convention: either the expected normalized text, or the exact refusal
// message.
struct CellCase {
    const char* cell;
    const TableNumbers* numbers;
    const char* conventions;  // how the case is named
    const char* taken;        // the field's text; nullptr: refused with `problem`
    std::string problem;
};

// Message tails shared by many expected problems. Only kTwoWays offers the flags, because only
// that ambiguity can be settled by naming a mark; kOneGroup and kGroups differ only in singular
// and plural.
const std::string kTwoWays = ": format the column without thousands separators, or say --decimal-point or --decimal-comma";
const std::string kOneGroup = " written with a thousands separator: format the column without thousands separators";
const std::string kGroups = " written with thousands separators: format the column without thousands separators";

TEST(ReadTableNumber, ReadsEachCellByTheTablesConvention)
{
    const std::string twoWays25 = "\"25.000\" may be 25 or 25000" + kTwoWays;
    const CellCase cases[] = {
        // Plain numbers read alike everywhere.
        {"20", &kNeither, "neither", "20", {}},
        {" 20 ", &kCommas, "commas", "20", {}},
        {"", &kNeither, "neither", "", {}},
        {".", &kNeither, "neither: a lone point reads 0, as typed", ".", {}},
        // 25.000: refused by name where the table shows neither, never read as 25 in a
        // table with decimal commas; three decimals in a table with decimal points.
        {"25.000", &kNeither, "neither", nullptr, twoWays25},
        {"25.000", &kPoints, "points", "25.000", {}},
        {"25.000", &kCommas, "commas", nullptr, ("\"25.000\" is 25000" + kOneGroup)},
        {"25.000", &kSaidCommas, "stated commas", nullptr, ("\"25.000\" is 25000" + kOneGroup)},
        {"25,000", &kNeither, "neither", nullptr, ("\"25,000\" may be 25 or 25000" + kTwoWays)},
        {"25,000", &kPoints, "points", nullptr, ("\"25,000\" is 25000" + kOneGroup)},
        {"25,000", &kCommas, "commas", "25.000", {}},
        {"25,000", &kSaidCommas, "stated commas, the table showing none", "25.000", {}},
        {"25,000", &kSaidCommasAgainstPoints, "stated commas, the table showing points", nullptr,
         "\"25,000\" may be 25 or 25000: --decimal-comma says decimal commas, but the table also has \"10.5\" (line "
         "4), a decimal point: format the column without thousands separators"},
        {"1.250", &kNeither, "neither", nullptr, ("\"1.250\" may be 1.25 or 1250" + kTwoWays)},
        {"1,250", &kNeither, "neither", nullptr, ("\"1,250\" may be 1,25 or 1250" + kTwoWays)},
        {"1.250", &kSaidPoints, "stated points", "1.250", {}},
        {"10.125", &kPoints, "points", "10.125", {}},
        // Two groups or more are never a decimal.
        {"1,250,000", &kNeither, "neither", nullptr, ("\"1,250,000\" is 1250000" + kGroups)},
        {"1,250,000", &kPoints, "points", nullptr, ("\"1,250,000\" is 1250000" + kGroups)},
        {"1,250,000", &kSaidCommas, "stated commas", nullptr, ("\"1,250,000\" is 1250000" + kGroups)},
        {"1.250.000", &kNeither, "neither", nullptr, ("\"1.250.000\" is 1250000" + kGroups)},
        {"1.250.000", &kPoints, "points", nullptr, ("\"1.250.000\" is 1250000" + kGroups)},
        {"12.345.678", &kCommas, "commas", nullptr, ("\"12.345.678\" is 12345678" + kGroups)},
        {"2.963,50", &kCommas, "commas", nullptr, ("\"2.963,50\" is 2963,50" + kOneGroup)},
        {"1,234.5", &kPoints, "points", nullptr, ("\"1,234.5\" is 1234.5" + kOneGroup)},
        {"25 000", &kNeither, "neither, grouped by a blank", nullptr, ("\"25 000\" is 25000" + kOneGroup)},
        {"25\xE2\x80\xAF" "000", &kCommas, "commas, grouped by a narrow blank", nullptr,
         ("\"25\xE2\x80\xAF" "000\" is 25000" + kOneGroup)},
        {"1'250'000", &kPoints, "points, grouped by apostrophes", nullptr, ("\"1'250'000\" is 1250000" + kGroups)},
        // Decimals that show their mark.
        {"10.5", &kPoints, "points", "10.5", {}},
        {"0.600", &kPoints, "points", "0.600", {}},
        {".5", &kPoints, "points", ".5", {}},
        {" 10,5 ", &kCommas, "commas", "10.5", {}},
        {"0,600", &kCommas, "commas", "0.600", {}},
        {"12.5", &kSaidCommas, "stated commas", nullptr,
         "\"12.5\" has a full stop, which in a table with decimal commas can only group digits: write the number "
         "with a decimal comma and without grouping"},
        {"10,5", &kSaidPoints, "stated points", nullptr,
         "\"10,5\" is not a number the program can read: use digits and a full stop, for example 10.5"},
        {"1.2.3", &kPoints, "points", nullptr, "\"1.2.3\" has a second decimal point: write the number as a decimal"},
        {"5.0.1", &kNeither, "neither", nullptr, "\"5.0.1\" has a second decimal point: write the number as a decimal"},
        {"1,2,3", &kCommas, "commas", nullptr, "\"1,2,3\" has a second decimal comma: write the number as a decimal"},
        // What a cell's format writes.
        {"25/2", &kPoints, "points", nullptr, "\"25/2\" looks like a fraction or a date: write the number as a decimal"},
        {"20/10/2024", &kNeither, "neither", nullptr,
         "\"20/10/2024\" looks like a fraction or a date: write the number as a decimal"},
        {"12/5", &kCommas, "commas", nullptr, "\"12/5\" looks like a fraction or a date: write the number as a decimal"},
        {"15%", &kPoints, "points", nullptr, "\"15%\" looks like a percentage: write the number as a decimal"},
        {"\xC2\xA3" "25", &kPoints, "points", nullptr, "\"\xC2\xA3" "25\" has a currency sign: write the number alone"},
        {"25,00 \xE2\x82\xAC", &kCommas, "commas", nullptr,
         "\"25,00 \xE2\x82\xAC\" has a currency sign: write the number alone"},
        {"65ft", &kNeither, "neither", nullptr, "\"65ft\" has a unit: write the number alone"},
        {"5 m", &kPoints, "points", nullptr, "\"5 m\" has a unit: write the number alone"},
        {"25000 m\xC2\xB2", &kCommas, "commas", nullptr, "\"25000 m\xC2\xB2\" has a unit: write the number alone"},
        // No number at all.
        {"-20", &kPoints, "points", nullptr,
         "\"-20\" is not a number the program can read: use digits and a full stop, for example 10.5"},
        {"1e3", &kNeither, "neither", nullptr,
         "\"1e3\" is not a number the program can read: use digits and a full stop, for example 10.5"},
        {"twenty", &kCommas, "commas", nullptr,
         "\"twenty\" is not a number the program can read: use digits and a decimal comma, for example 10,5"},
        // More digits than the program keeps.
        {"0.30000000000000004", &kPoints, "points", nullptr,
         "\"0.30000000000000004\" is more precise than the program keeps: round it to 15 significant digits"},
        {"20,0000000000001", &kCommas, "commas: fifteen digits", "20.0000000000001", {}},
        {"100000000000000000000", &kNeither, "neither: zeros that end a whole number", "100000000000000000000", {}},
    };
    // Accepted cells must carry an empty problem and the normalized text, in which a decimal comma
    // becomes a point and blanks are trimmed (" 10,5 " gives "10.5"). Refused cells are checked on
    // their message only, and their text is not compared.
    for (const CellCase& c : cases) {
        const NumberCell read = readTableNumber(c.cell, *c.numbers);
        if (c.taken) {
            EXPECT_EQ(read.problem, "") << c.cell << " with " << c.conventions;
            EXPECT_EQ(read.text, c.taken) << c.cell << " with " << c.conventions;
        } else {
            EXPECT_EQ(read.problem, c.problem) << c.cell << " with " << c.conventions;
        }
    }
}

TEST(MarkShownBy, TellsTheCellsThatCanOnlyHaveOneMark)
{
    // markShownBy gives a mark only when a cell cannot be read with the other one. "10.5" has one
    // digit after its separator, so that separator cannot group thousands. "25.000" could be
    // either, so it gives nullopt. In "1,234.5" the last separator is the decimal. Mixed or
    // malformed cells such as "1.2,3", and cells with a unit such as "10.5 m", give none.
    const struct {
        const char* cell;
        std::optional<DecimalMark> mark;
    } cases[] = {
        {"10.5", DecimalMark::Point},  {"0.600", DecimalMark::Point},    {".5", DecimalMark::Point},
        {"1234.567", DecimalMark::Point}, {"1,234.5", DecimalMark::Point}, {"1 234.5", DecimalMark::Point},
        {"10,5", DecimalMark::Comma},  {"0,600", DecimalMark::Comma},    {",5", DecimalMark::Comma},
        {"2.963,50", DecimalMark::Comma}, {"1 250,5", DecimalMark::Comma},
        {"25.000", std::nullopt},      {"25,000", std::nullopt},         {"1.250", std::nullopt},
        {"1,250,000", std::nullopt},   {"1.250.000", std::nullopt},      {"20", std::nullopt},
        {"", std::nullopt},            {".", std::nullopt},              {"1.2,3", std::nullopt},
        {"25/2", std::nullopt},        {"10.5 m", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(markShownBy(c.cell), c.mark) << c.cell;
}

// The table's settlement from a CSV table: every record after the header.
struct Settled {
    // Stays false when the header cannot be read: settle returns before any settling, leaving the
    // refusal empty.
    bool read = false;
    TableNumbers numbers;
    std::string refusal;
};

// Runs a whole CSV string through the settlement, with an optional stated mark, and reports
// whether it settled.
Settled settle(const std::string& table, std::optional<DecimalMark> stated = std::nullopt)
{
    std::size_t at = 0;
    CsvReader reader([&](char* buffer, std::size_t size) {
        // Copies at most the bytes still unread, and returns 0 once the string is exhausted, which
        // ends the input. For example, 100 bytes with a 64-byte buffer give 64, then 36, then 0.
        const std::size_t n = std::min(size, table.size() - at);
        std::memcpy(buffer, table.data() + at, n);
        at += n;
        return n;
    });
    Settled settled;
    StructureColumns columns;
    // The first record is the header; readTableHeader returns an empty string on success, and any
    // message ends the run unsettled.
    if (!reader.next() || !readTableHeader(reader, columns, false).empty())
        return settled;
    // With no stated mark, the records alone decide.
    DecimalSettlement settlement(stated);
    TableRecord record;
    while (reader.next()) {
        recordFromCsv(reader, record);
        settlement.take(columns, record);
    }
    // Called only after every record has been taken, so settle sees all sightings of both marks.
    settled.read = settlement.settle(settled.numbers, settled.refusal);
    return settled;
}

// Thirteen columns; every row in the cases below has thirteen fields, except the deliberately
// short one.
const std::string kHeader = "id,shape,dim1,dim2,dim3,dim4,list,entry,A,B,C,D,E\n";

TEST(DecimalSettlement, TheTablesNumbersDecide)
{
    using Basis = TableNumbers::Basis;
    // Each case gives the basis and mark expected from its rows. An Unknown basis still reports
    // Point as both mark and resultMark.
    const struct {
        const char* name;
        std::string rows;
        Basis basis;
        DecimalMark mark;
    } cases[] = {
        {"a decimal point", "a,4,25000,,,,world,40,1,1,1,1,1\nb,0,10.5,10,5,,world,40,1,1,1,1,1\n", Basis::Shown,
         DecimalMark::Point},
        {"a UK entry shows its point", "a,4,25000,,,,uk,0.6,1,1,1,1,1\n", Basis::Shown, DecimalMark::Point},
        {"a quoted decimal comma", "a,0,\"20,5\",10,5,,world,40,1,1,1,1,1\nb,4,25.000,,,,world,40,1,1,1,1,1\n",
         Basis::Shown, DecimalMark::Comma},
        {"comma grouping with decimals", "a;4;2.963,50;;;;world;40;1;1;1;1;1\n", Basis::Shown, DecimalMark::Comma},
        {"only cells that read two ways", "a,4,25.000,,,,world,40,1,1,1,1,1\nb,4,\"1,250,000\",,,,world,40,1,1,1,1,1\n",
         Basis::Unknown, DecimalMark::Point},
        {"other columns show nothing", "1.5,4,25.000,,,,world,40,1,1,1,1,1\n", Basis::Unknown, DecimalMark::Point},
        {"a row it cannot read shows nothing", "a,4,10.5,,,,world,40,1,1\nb,4,25.000,,,,world,40,1,1,1,1,1\n",
         Basis::Unknown, DecimalMark::Point},
        {"a hidden field's number is the table's too", "a,3,10,30,2.5,,world,40,1,1,1,1,1\n", Basis::Shown,
         DecimalMark::Point},
    };
    for (const auto& c : cases) {
        std::string table = kHeader + c.rows;
        // The semicolon case writes its rows with ';' but kHeader uses ','. Only commas whose
        // address lies before the end of the header are replaced, so the whole table is
        // semicolon-separated while the "2.963,50" decimal comma in the row stays.
        if (c.rows.find(';') != std::string::npos) {
            for (char& ch : table)
                ch = ch == ',' && &ch < &table[kHeader.size()] ? ';' : ch;
        }
        const Settled settled = settle(table);
        // Every case here must settle without a refusal, including those whose cells never show a
        // mark.
        EXPECT_TRUE(settled.read) << c.name;
        EXPECT_EQ(settled.refusal, "") << c.name;
        EXPECT_EQ(settled.numbers.basis, c.basis) << c.name;
        EXPECT_EQ(settled.numbers.mark, c.mark) << c.name;
        EXPECT_EQ(settled.numbers.resultMark(), c.mark) << c.name;
    }
}

TEST(DecimalSettlement, RefusesATableWithBothMarksNamingOneCellOfEach)
{
    const std::string table = kHeader + "a,4,25000,,,,world,40,1,1,1,1,1\n"
                                        "b,0,10.5,10,5,,world,40,1,1,1,1,1\n"
                                        "c,0,\"20,5\",10,5,,world,40,1,1,1,1,1\n"
                                        "d,0,\"7,5\",10.25,5,,world,40,1,1,1,1,1\n";
    const Settled settled = settle(table);
    EXPECT_FALSE(settled.read);
    EXPECT_EQ(settled.refusal, "the table has both decimal points (\"10.5\", line 3) and decimal commas (\"20,5\", "
                               "line 4): write every number with one of them, or say --decimal-point or "
                               "--decimal-comma");

    // Stated, the table is read, and what the table shows against the statement is kept.
    for (const DecimalMark stated : {DecimalMark::Point, DecimalMark::Comma}) {
        const Settled said = settle(table, stated);
        EXPECT_TRUE(said.read);
        EXPECT_EQ(said.numbers.basis, TableNumbers::Basis::Stated);
        EXPECT_EQ(said.numbers.mark, stated);
        ASSERT_TRUE(said.numbers.contrary.has_value());
        EXPECT_EQ(said.numbers.contrary->text, stated == DecimalMark::Point ? "20,5" : "10.5");
        EXPECT_EQ(said.numbers.contrary->line, stated == DecimalMark::Point ? 4u : 3u);
    }
    // This table shows only points, so stating points leaves no contrary sighting.
    const Settled agreeing = settle(kHeader + "a,0,10.5,10,5,,uk,0.6,1,1,1,1,1\n", DecimalMark::Point);
    EXPECT_FALSE(agreeing.numbers.contrary.has_value());
}

// A table's records from any source: a workbook's reader makes them cell by cell.
TableRecord sheetRecord(std::size_t row, const std::vector<std::pair<std::string, CellKind>>& cells)
{
    // Builds a record the way a workbook reader would: each cell is added with its own text and
    // kind, line is the sheet row, and fieldsSeen is set to the number of cells added.
    TableRecord record;
    record.line = row;
    for (const auto& [text, kind] : cells)
        record.addOwned(text, kind);
    record.fieldsSeen = record.cells.size();
    return record;
}

TEST(TableRecord, RowsOfAnySourceAreReadByTheSameRules)
{
    static constexpr CellKind text = CellKind::Text;
    static constexpr CellKind number = CellKind::Number;
    TableRecord header;
    for (const char* name : {"id", "shape", "dim1", "dim2", "dim3", "dim4", "list", "entry", "A", "B", "C", "D", "E"})
        header.addOwned(name);
    header.fieldsSeen = header.cells.size();
    StructureColumns columns;
    // The same thirteen columns as kHeader; read returns an empty string on success.
    ASSERT_EQ(columns.read(header), "");

    // Only dim1, dim2 and entry vary between rows; the list is fixed at "uk" and the other fields
    // hold fixed numbers.
    const auto row = [](std::size_t at, std::pair<std::string, CellKind> dim1, std::pair<std::string, CellKind> dim2,
                        std::pair<std::string, CellKind> entry) {
        return sheetRecord(at, {{"s" + std::to_string(at), text}, {"0", number}, dim1, dim2, {"5", number},
                                {"", text}, {"uk", text}, entry, {"1", number}, {"4", number}, {"1", number},
                                {"2", number}, {"1", number}});
    };
    const std::vector<TableRecord> records = {
        row(2, {"20", number}, {"10", number}, {"0.6", number}),
        row(3, {numberCellText(0.1 + 0.2), number}, {"10", number}, {"0.6", number}),
        row(4, {"-5", number}, {"10", number}, {"0.6", number}),
        row(5, {"25,000", text}, {"10", number}, {"0.6", number}),
        row(6, {"25/2", text}, {"10", number}, {"0.6", number}),
        row(7, {numberCellText(20.125), number}, {"10.5", number}, {numberCellText(0.6), number}),
    };
    // Number cells show no mark: the Text cell 25,000 alone decides, and reads two ways.
    DecimalSettlement settlement;
    // Number-kind cells are taken without showing a mark, so only the Text cell "25,000" is
    // weighed, and it reads two ways.
    for (const TableRecord& record : records)
        settlement.take(columns, record);
    TableNumbers numbers;
    std::string refusal;
    // Settles rather than refuses, because one ambiguous cell leaves the mark unknown instead of
    // showing both marks.
    ASSERT_TRUE(settlement.settle(numbers, refusal, "row"));
    EXPECT_EQ(numbers.basis, TableNumbers::Basis::Unknown);

    // Expected problems, one per record in order, each prefixed with the column name. "-5" in a
    // Number cell is refused for its range, whereas the text cell "-20" in the first test is
    // refused as unreadable.
    const char* const problems[] = {
        "",
        "column dim1: \"0.30000000000000004\" is more precise than the program keeps: round it to 15 significant digits",
        "column dim1: \"-5\" is below 0, which no field takes",
        "column dim1: \"25,000\" may be 25 or 25000: format the column without thousands separators, or say "
        "--decimal-point or --decimal-comma",
        "column dim1: \"25/2\" looks like a fraction or a date: write the number as a decimal",
        "",
    };
    for (std::size_t i = 0; i < records.size(); ++i) {
        StructureRow read;
        // readStructureRow is expected to return true even for rows that carry a problem; the
        // refusal lives in read.problem, and the row keeps its record's line.
        ASSERT_TRUE(readStructureRow(columns, records[i], read, numbers)) << i;
        EXPECT_EQ(read.problem, problems[i]) << i;
        EXPECT_EQ(read.line, records[i].line) << i;
    }
    // The last row's Number cells become their shortest text, so the fields read "20.125" and
    // "10.5". Its entry of 0.6 on the "uk" list is expected to give ukEntry 9.
    StructureRow last;
    ASSERT_TRUE(readStructureRow(columns, records.back(), last, numbers));
    EXPECT_EQ(last.inputs.structure.dimText[0], "20.125");
    EXPECT_EQ(last.inputs.structure.dimText[1], "10.5");
    EXPECT_EQ(last.inputs.structure.ukEntry, 9);
}

// Each value must become the shortest decimal that converts back to it, written without an
// exponent. So 1e22 is spelled out in digits and 1e-7 becomes "0.0000001"; -0.0 gives "0", and NaN
// and infinity give an empty string.
TEST(NumberCellText, IsTheShortestDecimalThatGivesTheValueBack)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.1, "0.1"},
        {25000, "25000"},
        {0.1 + 0.2, "0.30000000000000004"},
        {20.125, "20.125"},
        {1e22, "10000000000000000000000"},
        {1e-7, "0.0000001"},
        {-5, "-5"},
        {-0.0, "0"},
        {std::numeric_limits<double>::quiet_NaN(), ""},
        {std::numeric_limits<double>::infinity(), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numberCellText(c.value), c.text) << c.value;
}

// Converts sample strings, then every single byte from 0 to 255. Exactly the five bytes listed as
// unused must fail and report themselves through bad; every other byte must succeed and give valid
// UTF-8.
TEST(Windows1252, EveryByteIsMappedAndTheFiveUnusedAreRefused)
{
    const struct {
        const char* bytes;
        const char* utf8;
    } cases[] = {
        {"M\xFCller; S\xF6hne GmbH", "M\xC3\xBCller; S\xC3\xB6hne GmbH"},
        {"\x80", "\xE2\x82\xAC"},
        {"\x9F", "\xC5\xB8"},
        {"\x96\x93\x94", "\xE2\x80\x93\xE2\x80\x9C\xE2\x80\x9D"},
        {"\xA0\xB2\xFF", "\xC2\xA0\xC2\xB2\xC3\xBF"},
        {"plain", "plain"},
    };
    for (const auto& c : cases) {
        std::string out;
        // Set only when conversion fails, so it stays 0 for these strings.
        unsigned char bad = 0;
        EXPECT_TRUE(windows1252ToUtf8(c.bytes, out, bad)) << c.bytes;
        EXPECT_EQ(out, c.utf8);
    }
    for (int byte = 0; byte < 256; ++byte) {
        const bool unused = byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
        std::string out;
        unsigned char bad = 0;
        const std::string in(1, static_cast<char>(byte));
        EXPECT_EQ(windows1252ToUtf8(in, out, bad), !unused) << byte;
        if (unused)
            EXPECT_EQ(bad, byte);
        else
            EXPECT_TRUE(isValidUtf8(out)) << byte;
    }
}

TEST(Windows1252, AnUnusedByteRefusesItsCellByName)
{
    // Adds a fourteenth column, company, whose cell ends in one of the unused bytes, while the id
    // cell holds a byte that does convert.
    const std::string table = "id,shape,dim1,dim2,dim3,dim4,list,entry,A,B,C,D,E,company\nM\xFCller,4,5000,,,,uk,1.0,3,1,2,2,2,S\xF6hne\x81\n";
    std::size_t at = 0;
    CsvReader reader([&](char* buffer, std::size_t size) {
        const std::size_t n = std::min(size, table.size() - at);
        std::memcpy(buffer, table.data() + at, n);
        at += n;
        return n;
    });
    StructureColumns columns;
    ASSERT_TRUE(reader.next());
    ASSERT_EQ(readTableHeader(reader, columns, false), "");
    ASSERT_TRUE(reader.next());
    TableRecord record;
    // Converts each field from Windows-1252 as the record is built; the unconvertible byte does
    // not stop the record from being made.
    recordFromCsv(reader, record, TableEncoding::Windows1252);
    StructureRow row;
    // The row is still read and its id is converted; the problem names the column and the byte in
    // hex, so only that cell is refused.
    ASSERT_TRUE(readStructureRow(columns, record, row));
    EXPECT_EQ(row.id, "M\xC3\xBCller");
    EXPECT_EQ(row.problem, "column company: byte 0x81 is no character in Windows-1252");
}

}  // namespace
}  // namespace vantorel
