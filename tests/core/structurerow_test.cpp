/*
 * Checks the batch path from a CSV table to result lines. The header is read into column
 * positions, and every row is read once to settle whether the table writes decimal points or
 * commas. Then each row is read again, assessed and written back as one line. Helpers wrap a
 * string as the reader's source and repeat that two-pass order, so tests compare whole result
 * lines or the problem text a row or header gets. Cases cover each shape and strike list, refusals
 * in page order, malformed cells naming their column, quoting and formula guarding, separators,
 * missing columns, report columns and reader limits.
 */
#include "core/csvreader.h"
#include "core/structurerow.h"
#include "tests/support/dimensiontexts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantorel {
namespace {

// Thirteen columns in the order the row strings below use: the id, the shape index, four
// dimensions, the strike list and its entry, and option pages A to E.
const std::string kHeader = "id,shape,dim1,dim2,dim3,dim4,list,entry,A,B,C,D,E";

// The text as a reader's input; `at` counts what was handed over.
CsvReader::Source sourceOf(const std::string& table, std::size_t& at)
{
    // The lambda holds table and at by reference, so both must outlive the reader. Each call
    // copies at most size bytes and returns 0 once the text is used up.
    return [&table, &at](char* buffer, std::size_t size) {
        const std::size_t n = std::min(size, table.size() - at);
        std::memcpy(buffer, table.data() + at, n);
        at += n;
        return n;
    };
}

// The table's numbers settled as the tool settles them: every row read once first.
TableNumbers settledNumbers(const std::string& table, char separator, std::optional<DecimalMark> stated,
                            std::string* refusal = nullptr)
{
    std::size_t at = 0;
    // A separator of 0 keeps the reader on ',' but tells readTableHeader the separator was not
    // forced, so the header may choose another.
    CsvReader reader(sourceOf(table, at), {}, separator ? separator : ',');
    TableNumbers numbers;
    StructureColumns columns;
    // An empty table or a header problem returns default numbers. The second pass then meets the
    // same header problem itself.
    if (!reader.next() || !readTableHeader(reader, columns, separator != 0).empty())
        return numbers;
    // The settlement sees every row before deciding. A later 20,5 can therefore decide how an
    // earlier 25.000 is read.
    DecimalSettlement settlement(stated);
    TableRecord record;
    while (reader.next()) {
        recordFromCsv(reader, record);
        // take only feeds the row to the settlement. The decision waits for settle.
        settlement.take(columns, record);
    }
    std::string words;
    // words receives the settlement's refusal text. Callers that pass no refusal pointer drop it.
    settlement.settle(numbers, words);
    if (refusal)
        *refusal = words;
    return numbers;
}

// Runs a table through the row code as the tool does: the result lines without the
// header, each without its empty report field and its CR LF. `separator` forces one.
std::vector<std::string> results(const std::string& table, std::string* headerProblem = nullptr,
                                 CsvLimits limits = {}, char separator = 0)
{
    // The settlement pass uses its own reader and counter over the same text, so this reader
    // starts again from the first byte.
    const TableNumbers numbers = settledNumbers(table, separator, std::nullopt);
    std::size_t at = 0;
    // limits apply to this pass only. The settlement pass always reads with the defaults.
    CsvReader reader(sourceOf(table, at), limits, separator ? separator : ',');
    std::vector<std::string> lines;
    if (!reader.next())
        return lines;
    StructureColumns columns;
    const std::string problem = readTableHeader(reader, columns, separator != 0);
    if (headerProblem)
        *headerProblem = problem;
    if (!problem.empty())
        return lines;
    StructureRow row;
    Results a;
    while (reader.next()) {
        // A false return skips the row, such as a row with nothing in it. A refused or malformed
        // row still returns true and yields a line carrying its message.
        if (!readStructureRow(columns, reader, row, numbers))
            continue;
        std::string line;
        // a is filled by assessStructure and read by appendResultLine for the same row, then
        // reused by the next.
        appendResultLine(line, row, assessStructure(row, a), a, {}, numbers.resultMark());
        EXPECT_TRUE(line.ends_with(",\r\n") || line.ends_with(";\r\n"));
        // Drops three bytes: the empty report field's separator and the CR LF, whichever of ',' or
        // ';' the mark chose.
        line.resize(line.size() - 3);
        lines.push_back(line);
    }
    return lines;
}

std::string resultOf(const std::string& row)
{
    // A header and one row. Anything other than exactly one line comes back as a count, such as (0
    // lines) for a skipped row, so a failing case still prints readably.
    const std::vector<std::string> lines = results(kHeader + "\n" + row + "\n");
    if (lines.size() == 1)
        return lines.front();
    // Appended, not "(" + ...: GCC 12 at -O3 warns falsely of an overlapping copy there.
    std::string count = std::to_string(lines.size());
    count.insert(0, 1, '(');
    count.append(" lines)");
    return count;
}

struct RowCase {
    const char* name;
    const char* row;
    const char* result;
};

TEST(StructureRow, AssessesEachShapeFromBothLists)
{
    // Worked example: area 578.54 × entry 0.6 × 1e-6 gives p = 0.000347124. Multiplied by the
    // factor 0.027 from pages A to E this gives 9.372348E-06, about one in 106697. The shallow
    // gabled roof adds W·(Hr − He) = 30 for 608.54. The world list turns entry 5 into 0.2 and
    // entry 100 into 9.2.
    const RowCase cases[] = {
        {"worked example", "flat,0,20,10,5,,uk,0.6,1,4,1,2,1",
         "\"flat\",578.54,0.6,0.000347124,0.027,9.372348E-06,106697,PROTECTION IS NOT REQUIRED,"},
        {"gabled, shallow roof", "g1,1,20,10,5,8,uk,0.6,1,4,1,2,1",
         "\"g1\",608.54,0.6,0.000365124,0.027,9.858348E-06,101437,PROTECTION IS NOT REQUIRED,"},
        {"gabled, steep roof", "g2,1,20,10,5,12,uk,0.6,1,4,1,2,1",
         "\"g2\",932.39,0.6,0.000559434,0.027,1.510472E-05,66204,PROTECTION IS RECOMMENDED,"},
        {"hipped, shallow roof", "h1,2,20,10,5,8,uk,0.6,1,4,1,2,1",
         "\"h1\",578.54,0.6,0.000347124,0.027,9.372348E-06,106697,PROTECTION IS NOT REQUIRED,"},
        {"hipped, steep roof, world list", "h2,2,20,10,5,12,world,5,1,4,1,2,1",
         "\"h2\",692.39,0.2,0.000138478,0.027,3.738906E-06,267458,PROTECTION IS NOT REQUIRED,"},
        {"cylinder, world list", "c,3,10,30,,,world,100,6,7,5,3,4",
         "\"c\",3848.45,9.2,0.03540574,19.652,0.6957936,1,PROTECTION IS REQUIRED,"},
        {"complex", "x,4,5000,,,,uk,1.0,3,1,2,2,2", "\"x\",5000,1,0.005,0.08,0.0004,2500,PROTECTION IS REQUIRED,"},
        {"complex at its limit", "x,4,10000000,,,,uk,1.4,6,7,5,3,4",
         "\"x\",1E+07,1.4,14,19.652,275.128,0,PROTECTION IS REQUIRED,"},
        {"list and entry in other spellings", "f,0,20,10,5,,UK, .60 ,1,4,1,2,1",
         "\"f\",578.54,0.6,0.000347124,0.027,9.372348E-06,106697,PROTECTION IS NOT REQUIRED,"},
        {"1 for the entry 1.0, as spreadsheets write it", "f,0,20,10,5,,uk,1,1,4,1,2,1",
         "\"f\",578.54,1,0.00057854,0.027,1.562058E-05,64018,PROTECTION IS RECOMMENDED,"},
        {"dimensions read as typed ones", "f,0,20, 10 ,5.0,,uk,0.6,1,4,1,2,1",
         "\"f\",578.54,0.6,0.000347124,0.027,9.372348E-06,106697,PROTECTION IS NOT REQUIRED,"},
        {"every cell without its spaces", " f , 0 , 20 , 10 , 5 ,, uk , 0.6 , 1 , 4 , 1 , 2 , 1 ",
         "\"f\",578.54,0.6,0.000347124,0.027,9.372348E-06,106697,PROTECTION IS NOT REQUIRED,"},
        {"fields the shape hides are ignored", "c,3,10,30,999,abc,world,100,6,7,5,3,4",
         "\"c\",3848.45,9.2,0.03540574,19.652,0.6957936,1,PROTECTION IS REQUIRED,"},
        {"factors with blanks", "f,0,20,10,5,,uk,0.6, 1 ,4 , 1,2,1",
         "\"f\",578.54,0.6,0.000347124,0.027,9.372348E-06,106697,PROTECTION IS NOT REQUIRED,"},
    };
    // At the limit, p = 1e7 × 1.4 × 1e-6 = 14. one_in rounds 1/275.128 down to 0, and the area is
    // written in exponent form as 1E+07.
    for (const RowCase& c : cases)
        EXPECT_EQ(resultOf(c.row), c.result) << c.name;
}

TEST(StructureRow, RefusesAsContinueWould)
{
    // A refused row keeps its id, leaves the seven number and verdict fields empty and puts the
    // message last. A message holding a comma, as the complex limit's does, is written quoted. The
    // last case shows the structure page refuses before pages A to E are looked at.
    const RowCase cases[] = {
        {"no UK entry", "r,0,20,10,5,,uk,,1,4,1,2,1", "\"r\",,,,,,,,Please choose the value of strikes to ground"},
        {"no world entry", "r,0,,,,,world,,1,4,1,2,1", "\"r\",,,,,,,,Please choose the value of thunderstorm days"},
        {"length empty", "r,0,,10,5,,uk,0.6,1,4,1,2,1", "\"r\",,,,,,,,Please enter the length of the structure"},
        {"length below 1", "r,0,0.5,10,5,,uk,0.6,1,4,1,2,1", "\"r\",,,,,,,,The length cannot be less than 1"},
        {"length a space, which is empty", "r,0, ,10,5,,uk,0.6,1,4,1,2,1",
         "\"r\",,,,,,,,Please enter the length of the structure"},
        {"ridge a space, which is empty", "r,1,20,10,5, ,uk,0.6,1,4,1,2,1",
         "\"r\",,,,,,,,Please enter the height to the ridge of the structure"},
        {"length a lone point", "r,0,.,10,5,,uk,0.6,1,4,1,2,1", "\"r\",,,,,,,,The length cannot be less than 1"},
        {"length above 1000", "r,0,1000.5,10,5,,uk,0.6,1,4,1,2,1", "\"r\",,,,,,,,The length cannot exceed 1000"},
        {"width empty", "r,0,20,,5,,uk,0.6,1,4,1,2,1", "\"r\",,,,,,,,Please enter the width of the structure"},
        {"width below 1", "r,0,20,0.99,5,,uk,0.6,1,4,1,2,1", "\"r\",,,,,,,,The width cannot be less than 1"},
        {"width above 1000", "r,0,20,1000.00001,5,,uk,0.6,1,4,1,2,1", "\"r\",,,,,,,,The width cannot exceed 1000"},
        {"height empty", "r,0,20,10,,,uk,0.6,1,4,1,2,1", "\"r\",,,,,,,,Please enter the height of the structure"},
        {"eaves empty", "r,1,20,10,,8,uk,0.6,1,4,1,2,1",
         "\"r\",,,,,,,,Please enter the height to the eaves of the structure"},
        {"hipped ridge empty, the program's own words", "r,2,20,10,5,,uk,0.6,1,4,1,2,1",
         "\"r\",,,,,,,,Please enter the height to the ridge of the structur"},
        {"ridge above 1000", "r,1,20,10,5,1000.5,uk,0.6,1,4,1,2,1", "\"r\",,,,,,,,The height cannot exceed 1000"},
        {"ridge not above the eaves", "r,1,20,10,5,5,uk,0.6,1,4,1,2,1",
         "\"r\",,,,,,,,The height to the ridge must be greater than the height to the eaves"},
        {"cylinder diameter below 1", "r,3,0,30,,,world,40,1,4,1,2,1", "\"r\",,,,,,,,The diameter cannot be less than 1"},
        {"complex above its limit", "r,4,10000001,,,,uk,0.6,1,4,1,2,1",
         "\"r\",,,,,,,,\"The collection area cannot exceed 10,000,000\""},
        {"no option on page A", "r,0,20,10,5,,uk,0.6,,4,1,2,1", "\"r\",,,,,,,,Choose an option"},
        {"no option on page E", "r,0,20,10,5,,uk,0.6,1,4,1,2,", "\"r\",,,,,,,,Choose an option"},
        {"the structure page refuses first", "r,0,,10,5,,uk,0.6,,,,,", "\"r\",,,,,,,,Please enter the length of the structure"},
    };
    for (const RowCase& c : cases)
        EXPECT_EQ(resultOf(c.row), c.result) << c.name;
}

TEST(StructureRow, NamesTheColumnOfAMalformedRow)
{
    // A malformed cell's message names the column and echoes the cell, so its quotes are doubled
    // inside the quoted field. Text after a closing quote stays in the id, and an invalid byte in
    // the id is echoed as ?. The last case shows a malformed option is reported even when the
    // structure page would refuse the row.
    const RowCase cases[] = {
        {"shape out of range", "m,5,20,10,5,,uk,0.6,1,4,1,2,1", "\"m\",,,,,,,,\"column shape: \"\"5\"\" is not one of 0 to 4\""},
        {"shape not a number", "m,flat,20,10,5,,uk,0.6,1,4,1,2,1",
         "\"m\",,,,,,,,\"column shape: \"\"flat\"\" is not one of 0 to 4\""},
        {"shape empty", "m,,20,10,5,,uk,0.6,1,4,1,2,1", "\"m\",,,,,,,,\"column shape: \"\"\"\" is not one of 0 to 4\""},
        {"unknown list", "m,0,20,10,5,,mars,0.6,1,4,1,2,1", "\"m\",,,,,,,,\"column list: \"\"mars\"\" is not uk or world\""},
        {"entry not in the UK list", "m,0,20,10,5,,uk,0.65,1,4,1,2,1",
         "\"m\",,,,,,,,\"column entry: \"\"0.65\"\" is not in the uk list\""},
        {"a UK entry given for the world list", "m,0,20,10,5,,world,0.6,1,4,1,2,1",
         "\"m\",,,,,,,,\"column entry: \"\"0.6\"\" is not in the world list\""},
        {"option below the page", "m,0,20,10,5,,uk,0.6,0,4,1,2,1",
         "\"m\",,,,,,,,\"column A: option \"\"0\"\" does not exist (the page has 6)\""},
        {"option past the page", "m,0,20,10,5,,uk,0.6,1,8,1,2,1",
         "\"m\",,,,,,,,\"column B: option \"\"8\"\" does not exist (the page has 7)\""},
        {"option not a whole number", "m,0,20,10,5,,uk,0.6,1,4,1.5,2,1",
         "\"m\",,,,,,,,\"column C: option \"\"1.5\"\" does not exist (the page has 5)\""},
        {"fewer fields than the header", "m,0,20,10,5,,uk,0.6,1,4,1",
         "\"m\",,,,,,,,the row has 11 fields where the header has 13"},
        {"more fields than the header", "m,0,20,10,5,,uk,0.6,1,4,1,2,1,extra",
         "\"m\",,,,,,,,the row has 14 fields where the header has 13"},
        {"text after a closing quote", "\"m\"x,0,20,10,5,,uk,0.6,1,4,1,2,1",
         "\"mx\",,,,,,,,column id: text follows the closing quote"},
        {"id not UTF-8", "m\xFF,0,20,10,5,,uk,0.6,1,4,1,2,1", "\"m?\",,,,,,,,column id: not valid UTF-8"},
        {"dimension not UTF-8", "m,0,2\xC3(,10,5,,uk,0.6,1,4,1,2,1", "\"m\",,,,,,,,column dim1: not valid UTF-8"},
        {"malformed before refused", "m,0,,10,5,,uk,0.6,9,4,1,2,1",
         "\"m\",,,,,,,,\"column A: option \"\"9\"\" does not exist (the page has 6)\""},
    };
    for (const RowCase& c : cases)
        EXPECT_EQ(resultOf(c.row), c.result) << c.name;
}

TEST(StructureRow, QuotesTextsItWritesBack)
{
    // Every id is written quoted, digits such as 007 or 1E5 included. One beginning with =, + or -
    // gets an apostrophe in front, and this applies to a refused row too. Quotes inside an id are
    // doubled and its line break is kept.
    const RowCase cases[] = {
        {"comma in the id", "\"Block 7, east\",4,5000,,,,uk,1.0,3,1,2,2,2",
         "\"Block 7, east\",5000,1,0.005,0.08,0.0004,2500,PROTECTION IS REQUIRED,"},
        {"quotes in the id", "\"The \"\"Old\"\" Mill\",4,5000,,,,uk,1.0,3,1,2,2,2",
         "\"The \"\"Old\"\" Mill\",5000,1,0.005,0.08,0.0004,2500,PROTECTION IS REQUIRED,"},
        {"line break in the id", "\"two\nlines\",4,5000,,,,uk,1.0,3,1,2,2,2",
         "\"two\nlines\",5000,1,0.005,0.08,0.0004,2500,PROTECTION IS REQUIRED,"},
        {"formula in the id, guarded", "\"=HYPERLINK(\"\"http://x\"\")\",4,5000,,,,uk,1.0,3,1,2,2,2",
         "\"'=HYPERLINK(\"\"http://x\"\")\",5000,1,0.005,0.08,0.0004,2500,PROTECTION IS REQUIRED,"},
        {"ids that begin with a sign, guarded", "-rf,4,5000,,,,uk,1.0,3,1,2,2,2",
         "\"'-rf\",5000,1,0.005,0.08,0.0004,2500,PROTECTION IS REQUIRED,"},
        {"an id with a plus", "+1,4,0.5,,,,uk,1.0,3,1,2,2,2",
         "\"'+1\",,,,,,,,The collection area cannot be less than 1"},
        {"UTF-8 id", "Caf\xC3\xA9 \xE2\x82\xAC,4,5000,,,,uk,1.0,3,1,2,2,2",
         "\"Caf\xC3\xA9 \xE2\x82\xAC\",5000,1,0.005,0.08,0.0004,2500,PROTECTION IS REQUIRED,"},
        {"leading zeros a spreadsheet would drop", "007,4,5000,,,,uk,1.0,3,1,2,2,2",
         "\"007\",5000,1,0.005,0.08,0.0004,2500,PROTECTION IS REQUIRED,"},
        {"a number in the exponent form", "1E5,4,5000,,,,uk,1.0,3,1,2,2,2",
         "\"1E5\",5000,1,0.005,0.08,0.0004,2500,PROTECTION IS REQUIRED,"},
        {"a fraction a spreadsheet would take for a date", "3/4,4,5000,,,,uk,1.0,3,1,2,2,2",
         "\"3/4\",5000,1,0.005,0.08,0.0004,2500,PROTECTION IS REQUIRED,"},
        {"an empty id", ",4,5000,,,,uk,1.0,3,1,2,2,2", "\"\",5000,1,0.005,0.08,0.0004,2500,PROTECTION IS REQUIRED,"},
        {"user's text in a message", "m,0,20,10,5,,\"a,\"\"b\",0.6,1,4,1,2,1",
         "\"m\",,,,,,,,\"column list: \"\"a,\"\"b\"\" is not uk or world\""},
    };
    for (const RowCase& c : cases)
        EXPECT_EQ(resultOf(c.row), c.result) << c.name;
}

// A dimension cell is taken as a user could have typed it, or the row is refused naming
// the column; other cells of the row do not matter. A table's own rules come first: what
// typed text reads by its leading number (12/5, 1.2.3) a cell refuses.
TEST(StructureRow, ReadsDimensionTextsAsTypedOnesOrRefusesTheRow)
{
    // The lambda quotes the cell, doubling any quote, and puts it in dim4 of an otherwise valid
    // gabled row on the world list, so only that cell can draw a problem.
    const auto read = [](const char* cell, StructureRow& row) {
        std::string quotedCell = "\"";
        for (const char* c = cell; *c; ++c)
            quotedCell += *c == '"' ? std::string("\"\"") : std::string(1, *c);
        quotedCell += '"';
        const std::string table = kHeader + "\nx,1,20,10,5," + quotedCell + ",world,40,1,4,1,2,1\n";
        // The numbers are settled from this one-row table, so a decimal comma in the cell itself
        // decides the table's mark.
        const TableNumbers numbers = settledNumbers(table, 0, std::nullopt);
        std::size_t at = 0;
        CsvReader reader(sourceOf(table, at));
        StructureColumns columns;
        // A false return fails the ASSERT in check. That is a different outcome from a problem
        // recorded in the row.
        return reader.next() && readTableHeader(reader, columns, false).empty() && reader.next() &&
               readStructureRow(columns, reader, row, numbers);
    };
    // Where a cell differs from typed text: refused otherwise, or read by the table's mark.
    const std::map<std::string_view, std::pair<const char*, const char*>> cellRules = {
        {"thousands separators",
         {"\"1,250,000\" is 1250000 written with thousands separators: format the column without thousands "
          "separators",
          nullptr}},
        {"thousands separator and decimals",
         {"\"1,200.00\" is 1200.00 written with a thousands separator: format the column without thousands "
          "separators",
          nullptr}},
        {"decimal comma", {"", "10.5"}},
        {"decimal comma between spaces", {"", "10.5"}},
        {"unit", {"\"65ft\" has a unit: write the number alone", nullptr}},
        {"unit after a space", {"\"5 m\" has a unit: write the number alone", nullptr}},
        {"space between digits",
         {"\"1 000\" is 1000 written with a thousands separator: format the column without thousands separators",
          nullptr}},
        {"slash", {"\"12/5\" looks like a fraction or a date: write the number as a decimal", nullptr}},
        {"several points", {"\"1.2.3\" has a second decimal point: write the number as a decimal", nullptr}},
    };
    // A shared case is judged by its override when cellRules has one. An empty rule text means the
    // cell is accepted as taken, and any other text must follow column dim4:. Without an override,
    // a case with taken must read cleanly to that text, and one without must carry the shared
    // unreadable message.
    const auto check = [&](const test::DimensionTextCase& c) {
        StructureRow row;
        ASSERT_TRUE(read(c.text, row)) << c.name;
        if (const auto rule = cellRules.find(c.name); rule != cellRules.end()) {
            const auto [problem, taken] = rule->second;
            // *problem tests for an empty rule text. A null taken means nothing is checked about
            // the stored text.
            EXPECT_EQ(row.problem, *problem ? "column dim4: " + std::string(problem) : std::string()) << c.name;
            if (taken) {
                EXPECT_EQ(row.inputs.structure.dimText[3], taken) << c.name;
            }
        } else if (c.taken) {
            EXPECT_EQ(row.problem, "") << c.name;
            EXPECT_EQ(row.inputs.structure.dimText[3], c.taken) << c.name;
        } else {
            // named is how the shared case shows the cell in the message, and kUnreadableDimension
            // supplies the rest of it.
            EXPECT_EQ(row.problem, "column dim4: \"" + std::string(c.named) + test::kUnreadableDimension) << c.name;
        }
    };
    // Refused and accepted shared texts go through the same check, so an override can turn a case
    // either way.
    for (const test::DimensionTextCase& c : test::kRefusedDimensionTexts)
        check(c);
    for (const test::DimensionTextCase& c : test::kAcceptedDimensionTexts)
        check(c);

    // What the spreadsheet did: a complex shape's area with thousands separators.
    EXPECT_EQ(resultOf("big,4,\"1,250,000\",,,,uk,0.6,1,4,1,2,1"),
              "\"big\",,,,,,,,\"column dim1: \"\"1,250,000\"\" is 1250000 written with thousands separators: format "
              "the column without thousands separators\"");
    // Written plainly, the same area is assessed: p = 1250000 × 0.6 × 1e-6 = 0.75 and po = 0.75 ×
    // 0.027 = 0.02025, about one in 49.
    EXPECT_EQ(resultOf("big,4,1250000,,,,uk,0.6,1,4,1,2,1"),
              "\"big\",1250000,0.6,0.75,0.027,0.02025,49,PROTECTION IS REQUIRED,");
}

// The first row of a table, its numbers settled by the table or stated: its results
// line without the report field and CR LF, in the mark the results are written with.
std::string readWithMark(const std::string& table, std::optional<DecimalMark> stated)
{
    // stated is the mark the user gave, or none, in which case the rows decide.
    const TableNumbers numbers = settledNumbers(table, 0, stated);
    std::size_t at = 0;
    CsvReader reader(sourceOf(table, at));
    StructureColumns columns;
    std::string line;
    // An empty string comes back for a header problem, a missing first row or a skipped row.
    if (!reader.next() || !readTableHeader(reader, columns, false).empty() || !reader.next())
        return line;
    StructureRow row;
    if (!readStructureRow(columns, reader, row, numbers))
        return line;
    Results a;
    // The line takes the settled mark. With decimal commas its fields are separated by ';' and its
    // numbers use ','.
    appendResultLine(line, row, assessStructure(row, a), a, {}, numbers.resultMark());
    line.resize(line.size() - 3);
    return line;
}

// A table's numbers are read as the table shows them, or as the user states: the cases
// of spreadsheets exported in several languages, with and without grouping.
TEST(StructureRow, ReadsNumbersAsTheTableShowsThem)
{
    const std::optional<DecimalMark> none;
    const std::optional<DecimalMark> point = DecimalMark::Point;
    const std::optional<DecimalMark> comma = DecimalMark::Comma;
    // The header with ';' between names. The separator alone does not settle the decimal mark, as
    // the third case shows.
    const std::string semicolons = "id;shape;dim1;dim2;dim3;dim4;list;entry;A;B;C;D;E\n";
    const std::string commas = kHeader + "\n";
    const struct {
        const char* name;
        std::string table;
        // stated is what --decimal-point or --decimal-comma would give, or none.
        std::optional<DecimalMark> stated;
        const char* result;
    } cases[] = {
        {"German export with ',' and a decimal comma elsewhere",
         commas + "Depot Nord,4,25.000,,,,world,30,3,2,2,2,1\nx,0,\"20,5\",10,5,,world,30,3,2,2,2,1", none,
         "\"Depot Nord\";;;;;;;;\"column dim1: \"\"25.000\"\" is 25000 written with a thousands separator: format the "
         "column without thousands separators\""},
        {"German export with ',' and no decimals", commas + "Depot Nord,4,25.000,,,,world,30,3,2,2,2,1", none,
         "\"Depot Nord\",,,,,,,,\"column dim1: \"\"25.000\"\" may be 25 or 25000: format the column without thousands "
         "separators, or say --decimal-point or --decimal-comma\""},
        {"German export with ';'", semicolons + "Depot Nord;4;25.000;;;;world;30;3;2;2;2;1", none,
         "\"Depot Nord\",,,,,,,,\"column dim1: \"\"25.000\"\" may be 25 or 25000: format the column without thousands "
         "separators, or say --decimal-point or --decimal-comma\""},
        {"the same area without grouping", semicolons + "Depot Nord;4;25000;;;;world;30;3;2;2;2;1", none,
         "\"Depot Nord\",25000,1.9,0.0475,0.048,0.00228,439,PROTECTION IS REQUIRED,"},
        {"German grouping over the limit", commas + "Big,4,12.345.678,,,,world,30,3,2,2,2,1", none,
         "\"Big\",,,,,,,,\"column dim1: \"\"12.345.678\"\" is 12345678 written with thousands separators: format the "
         "column without thousands separators\""},
        {"UK grouping under --decimal-comma, the table showing points",
         commas + "Depot,4,\"25,000\",,,,world,30,3,2,2,2,1\nx,0,10.5,10,5,,world,30,3,2,2,2,1", comma,
         "\"Depot\";;;;;;;;\"column dim1: \"\"25,000\"\" may be 25 or 25000: --decimal-comma says decimal commas, but "
         "the table also has \"\"10.5\"\" (line 3), a decimal point: format the column without thousands separators\""},
        {"two groups under --decimal-comma", commas + "Big,4,\"1,250,000\",,,,world,30,3,2,2,2,1", comma,
         "\"Big\";;;;;;;;\"column dim1: \"\"1,250,000\"\" is 1250000 written with thousands separators: format the "
         "column without thousands separators\""},
        {"UK grouping, the table showing points",
         commas + "Depot,4,\"25,000\",,,,uk,0.6,3,2,2,2,1", none,
         "\"Depot\",,,,,,,,\"column dim1: \"\"25,000\"\" is 25000 written with a thousands separator: format the column "
         "without thousands separators\""},
        {"a fraction", commas + "F,0,25/2,10,5,,uk,0.6,1,4,1,2,1", none,
         "\"F\",,,,,,,,\"column dim1: \"\"25/2\"\" looks like a fraction or a date: write the number as a decimal\""},
        {"three decimals in a UK table", commas + "d,0,10.125,10,5,,uk,0.6,1,4,1,2,1\ne,0,10.5,10,5,,uk,0.6,1,4,1,2,1",
         none, "\"d\",381.04,0.6,0.000228624,0.027,6.172849E-06,162000,PROTECTION IS NOT REQUIRED,"},
        {"decimal commas shown, the results in kind",
         semicolons + "c;0;12,5;10;5;;uk;0,6;1;4;1;2;1", none,
         "\"c\";428,54;0,6;0,000257124;0,027;6,942349E-06;144043;PROTECTION IS NOT REQUIRED;"},
        {"decimal commas stated", semicolons + "c;0;12,5;10;5;;uk;0,6;1;4;1;2;1", comma,
         "\"c\";428,54;0,6;0,000257124;0,027;6,942349E-06;144043;PROTECTION IS NOT REQUIRED;"},
        {"a full stop under --decimal-comma", semicolons + "f;0;12.5;10;5;;uk;0,6;1;4;1;2;1", comma,
         "\"f\";;;;;;;;\"column dim1: \"\"12.5\"\" has a full stop, which in a table with decimal commas can only "
         "group digits: write the number with a decimal comma and without grouping\""},
        {"a decimal comma under --decimal-point", semicolons + "e;0;20;10;5;;uk;0,6;1;4;1;2;1", point,
         "\"e\",,,,,,,,\"column entry: \"\"0,6\"\" is not a number the program can read: use digits and a full stop, "
         "for example 10.5\""},
        {"a table without decimals gets full stops", semicolons + "w;0;20;10;5;;world;40;1;4;1;2;1", none,
         "\"w\",578.54,2.8,0.001619912,0.027,4.373762E-05,22864,PROTECTION IS RECOMMENDED,"},
        {"entry a little above a list entry", commas + "e,0,20,10,5,,uk,0.60000001,1,4,1,2,1", none,
         "\"e\",,,,,,,,\"column entry: \"\"0.60000001\"\" is not in the uk list\""},
        {"entry the nearest float would take for one", commas + "e,0,20,10,5,,uk,0.6000000238,1,4,1,2,1", none,
         "\"e\",,,,,,,,\"column entry: \"\"0.6000000238\"\" is not in the uk list\""},
        {"thunderstorm days a little above an entry", commas + "w,0,20,10,5,,world,40.000001,1,4,1,2,1", none,
         "\"w\",,,,,,,,\"column entry: \"\"40.000001\"\" is not in the world list\""},
        {"entry written with other zeros", commas + "z,0,20,10,5,,world,040.00,1,4,1,2,1", none,
         "\"z\",578.54,2.8,0.001619912,0.027,4.373762E-05,22864,PROTECTION IS RECOMMENDED,"},
        {"entry that is no number", commas + "z,0,20,10,5,,world,forty,1,4,1,2,1", none,
         "\"z\",,,,,,,,\"column entry: \"\"forty\"\" is not in the world list\""},
    };
    // Traced through the cases: 25.000 alone may be 25 or 25000 and is refused naming both, but
    // beside 20,5 it can only be grouping. 10.125 beside 10.5 reads as a decimal, giving 101.25 +
    // 101.25 + 100 + 25π ≈ 381.04. Entries match a list by their written value, so 0.60000001 and
    // 0.6000000238 are refused while 040.00 matches 40.
    for (const auto& c : cases)
        EXPECT_EQ(readWithMark(c.table, c.stated), c.result) << c.name;
}

// Results written for a spreadsheet that reads decimal commas hold the same numbers.
TEST(StructureRow, ResultsWithDecimalCommasReadBackAsTheSameNumbers)
{
    // With decimal commas the header is separated by ';', matching the lines that follow it.
    EXPECT_EQ(resultHeader(DecimalMark::Comma), "id;area;ng;p;factor;po;one_in;verdict;message;report\r\n");
    EXPECT_EQ(resultHeader(DecimalMark::Point), kResultHeader);
    const std::string rows[] = {
        "worked,0,20,10,5,,uk,0.6,1,4,1,2,1",
        "\"a;b\",1,20.5,10.25,5,8,world,40,3,4,2,2,3",
        "c,3,10,30,,,world,100,6,7,5,3,4",
        "r,0,0.5,10,5,,uk,0.6,1,4,1,2,1",
    };
    for (const std::string& text : rows) {
        const std::string table = kHeader + "\n" + text + "\n";
        // The first row's result line with points, read back as CSV for comparison field by field.
        const std::string withPoints = readWithMark(table, DecimalMark::Point);
        std::size_t at = 0;
        CsvReader points(sourceOf(withPoints, at));
        ASSERT_TRUE(points.next()) << text;

        std::string commaTable = table;  // the same numbers written with decimal commas
        bool quoted = false;
        // Outside quotes each comma becomes ';', and every '.' becomes ',', so 20.5 turns into
        // 20,5. The id a;b is quoted, so its semicolon survives as part of the id.
        for (char& c : commaTable) {
            if (c == '"')
                quoted = !quoted;
            else if (c == ',' && !quoted)
                c = ';';
            else if (c == '.')
                c = ',';
        }
        const std::string withCommas = readWithMark(commaTable, DecimalMark::Comma);
        std::size_t commaAt = 0;
        // The comma results are read back with ';' as the separator.
        CsvReader commas(sourceOf(withCommas, commaAt), {}, ';');
        ASSERT_TRUE(commas.next()) << text;
        ASSERT_EQ(commas.fieldCount(), points.fieldCount()) << withCommas;
        for (std::size_t i = 0; i < points.fieldCount(); ++i) {
            std::string field(commas.field(i));
            // Fields 1 to 6 are the numbers. Field 0 is the id and the later fields are texts,
            // which must match as written.
            if (i >= 1 && i <= 6) {
                for (char& c : field)
                    c = c == ',' ? '.' : c;
            }
            EXPECT_EQ(field, points.field(i)) << text << " field " << i;
        }
    }
}

TEST(StructureRow, TheLastFieldNamesTheReport)
{
    // Only the id is set. A refused outcome writes no numbers, so default Results suffice.
    StructureRow row;
    row.id = "Barn";
    Results a;
    std::string line;
    // The report name is written last, as a field of its own. It is quoted only when it holds the
    // separator, as a,b.pdf does below.
    appendResultLine(line, row, {Outcome::Refused, "Choose an option"}, a, "Barn-2.pdf");
    EXPECT_EQ(line, "\"Barn\",,,,,,,,Choose an option,Barn-2.pdf\r\n");
    line.clear();
    appendResultLine(line, row, {Outcome::Refused, "Choose an option"}, a, "a,b.pdf");
    EXPECT_EQ(line, "\"Barn\",,,,,,,,Choose an option,\"a,b.pdf\"\r\n");

    // A report named after an id that a spreadsheet would run as a formula is guarded as
    // the id is, in both separators.
    const struct {
        const char* id;
        const char* report;
        const char* points;
        const char* commas;
    } formulas[] = {
        {"=1+1", "=1+1.pdf", "\"'=1+1\",,,,,,,,Choose an option,'=1+1.pdf\r\n",
         "\"'=1+1\";;;;;;;;Choose an option;'=1+1.pdf\r\n"},
        {"-2+3", "-2+3.pdf", "\"'-2+3\",,,,,,,,Choose an option,'-2+3.pdf\r\n",
         "\"'-2+3\";;;;;;;;Choose an option;'-2+3.pdf\r\n"},
        {"@SUM(1)", "@SUM(1).pdf", "\"'@SUM(1)\",,,,,,,,Choose an option,'@SUM(1).pdf\r\n",
         "\"'@SUM(1)\";;;;;;;;Choose an option;'@SUM(1).pdf\r\n"},
        {"+1", "+1.pdf", "\"'+1\",,,,,,,,Choose an option,'+1.pdf\r\n", "\"'+1\";;;;;;;;Choose an option;'+1.pdf\r\n"},
        {"=a;b", "=a;b.pdf", "\"'=a;b\",,,,,,,,Choose an option,'=a;b.pdf\r\n",
         "\"'=a;b\";;;;;;;;Choose an option;\"'=a;b.pdf\"\r\n"},
    };
    // The report gets the same apostrophe as the id but is quoted only when it holds the
    // separator, as =a;b.pdf is under ';' and not under ','.
    for (const auto& f : formulas) {
        row.id = f.id;
        line.clear();
        appendResultLine(line, row, {Outcome::Refused, "Choose an option"}, a, f.report);
        EXPECT_EQ(line, f.points) << f.id;
        line.clear();
        appendResultLine(line, row, {Outcome::Refused, "Choose an option"}, a, f.report, DecimalMark::Comma);
        EXPECT_EQ(line, f.commas) << f.id;
    }
}

TEST(StructureRow, ReadsColumnsInAnyOrderAndCase)
{
    // Names match in any case and with spaces trimmed, and unknown ones such as notes are ignored.
    // The three bytes before the first name do not become part of E.
    const std::vector<std::string> lines = results(
        "\xEF\xBB\xBF" "E,d,C,b,a,ENTRY,List,Dim4,Dim3,DIM2,dim1,Shape, ID ,notes\r\n"
        "1,2,1,4,1,0.6,uk,,5,10,20,0,flat,whatever\r\n");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "\"flat\",578.54,0.6,0.000347124,0.027,9.372348E-06,106697,PROTECTION IS NOT REQUIRED,");
}

TEST(StructureRow, AMissingColumnIsMissingOnlyForTheRowsThatNeedIt)
{
    // The cylinder hides dim3 and dim4, so their absence does not stop it. The flat roof needs
    // dim3 and is refused naming it.
    const std::vector<std::string> lines = results(
        "id,shape,dim1,dim2,list,entry,A,B,C,D,E\n"
        "cylinder,3,10,30,world,100,6,7,5,3,4\n"
        "flat,0,20,10,uk,0.6,1,4,1,2,1\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "\"cylinder\",3848.45,9.2,0.03540574,19.652,0.6957936,1,PROTECTION IS REQUIRED,");
    EXPECT_EQ(lines[1], "\"flat\",,,,,,,,column dim3 is missing");

    // The complex shape needs no dimension past dim1, so only the missing option page E is named.
    const std::vector<std::string> noFactor = results("id,shape,dim1,list,entry,A,B,C,D\nx,4,5000,uk,1.0,3,1,2,2\n");
    EXPECT_EQ(noFactor, std::vector<std::string>{"\"x\",,,,,,,,column E is missing"});
}

TEST(StructureRow, SkipsRowsWithNothingInThem)
{
    const std::vector<std::string> lines =
        results(kHeader + "\n,,,,,,,,,,,,\n\nx,4,5000,,,,uk,1.0,3,1,2,2,2\n,,\n  , ,,,,,,,,,,,\n");
    EXPECT_EQ(lines, std::vector<std::string>{"\"x\",5000,1,0.005,0.08,0.0004,2500,PROTECTION IS REQUIRED,"});
}

TEST(StructureRow, ReadsAnAddressWithItsLineBreaksAsCrLf)
{
    struct AddressCase {
        const char* name;
        const char* cell;  // between the quotes
        const char* address;
    };
    // Each kind of line break becomes CR LF. A lone CR counts as one break and CR CR LF as two.
    const AddressCase cases[] = {
        {"CR LF", "1 Lane\r\nTown", "1 Lane\r\nTown"},
        {"LF", "1 Lane\nTown\nShire", "1 Lane\r\nTown\r\nShire"},
        {"lone CR", "1 Lane\rTown", "1 Lane\r\nTown"},
        {"CR CR LF", "1 Lane\r\r\nTown", "1 Lane\r\n\r\nTown"},
        {"a blank line", "1 Lane\n\nTown", "1 Lane\r\n\r\nTown"},
        {"one line", "1 Lane, Town", "1 Lane, Town"},
    };
    for (const AddressCase& c : cases) {
        // The header gains an address column, and the cell is quoted so its line breaks stay
        // inside the field.
        const std::string table = kHeader + ",address\r\nx,4,5000,,,,uk,1.0,3,1,2,2,2,\"" + c.cell + "\"\r\n";
        std::size_t at = 0;
        CsvReader reader(sourceOf(table, at));
        ASSERT_TRUE(reader.next()) << c.name;
        StructureColumns columns;
        // columns.read is used directly, and readStructureRow gets the default numbers, since only
        // a text column is checked here.
        ASSERT_EQ(columns.read(reader), "") << c.name;
        ASSERT_TRUE(reader.next()) << c.name;
        StructureRow row;
        ASSERT_TRUE(readStructureRow(columns, reader, row)) << c.name;
        EXPECT_EQ(row.problem, "") << c.name;
        EXPECT_EQ(row.inputs.project.address, c.address) << c.name;
    }
}

TEST(StructureRow, ReadsTheReportColumns)
{
    // Report columns follow the thirteen, and Calculation with a capital still matches. Row x
    // fills them, y leaves them empty, and z and w hold words that are neither yes nor no.
    const std::string table = kHeader + ",company,contact,tel,fax,project,address,reference,logo,Calculation\n"
                                        "x,4,5000,,,,uk,1.0,3,1,2,2,2,Acme,Ann,01632,01633,Mill,\"1 Lane\nTown\",R-7,No,YES\n"
                                        "y,4,5000,,,,uk,1.0,3,1,2,2,2,,,,,,,,,\n"
                                        "z,4,5000,,,,uk,1.0,3,1,2,2,2,,,,,,,,maybe,\n"
                                        "w,4,5000,,,,uk,1.0,3,1,2,2,2,,,,,,,,,perhaps\n";
    std::size_t at = 0;
    CsvReader reader(sourceOf(table, at));
    ASSERT_TRUE(reader.next());
    StructureColumns columns;
    ASSERT_EQ(columns.read(reader), "");
    StructureRow row;
    ASSERT_TRUE(reader.next());
    ASSERT_TRUE(readStructureRow(columns, reader, row));
    EXPECT_EQ(row.problem, "");
    EXPECT_EQ(row.inputs.project.company, "Acme");
    EXPECT_EQ(row.inputs.project.contact, "Ann");
    EXPECT_EQ(row.inputs.project.telephone, "01632");
    EXPECT_EQ(row.inputs.project.fax, "01633");
    EXPECT_EQ(row.inputs.project.projectName, "Mill");
    EXPECT_EQ(row.inputs.project.address, "1 Lane\r\nTown") << "line breaks as the details dialog keeps them";
    EXPECT_EQ(row.inputs.project.reference, "R-7");
    // No turns the logo off and YES asks for the calculation, so both words match whatever their
    // case.
    EXPECT_FALSE(row.inputs.project.printLogo);
    EXPECT_TRUE(row.inputs.includeCalculation);
    EXPECT_EQ(row.line, 2u);

    ASSERT_TRUE(reader.next());
    ASSERT_TRUE(readStructureRow(columns, reader, row));
    // The same row object is reused, and reading y clears what x left.
    EXPECT_EQ(row.inputs.project.company, "");
    EXPECT_EQ(row.inputs.project.address, "");
    EXPECT_TRUE(row.inputs.project.printLogo) << "the logo is printed unless the row says no";
    EXPECT_FALSE(row.inputs.includeCalculation) << "the calculation page only when asked for";

    ASSERT_TRUE(reader.next());
    ASSERT_TRUE(readStructureRow(columns, reader, row));
    // The message names the column in lower case, whatever spelling the header used.
    EXPECT_EQ(row.problem, "column logo: \"maybe\" is not yes or no");

    ASSERT_TRUE(reader.next());
    ASSERT_TRUE(readStructureRow(columns, reader, row));
    EXPECT_EQ(row.problem, "column calculation: \"perhaps\" is not yes or no");
}

TEST(StructureColumns, RefusesAHeaderItCannotRead)
{
    // Duplicate names are found ignoring case, and the message names the later spelling. The byte
    // and field limits shown are the reader's defaults.
    const struct {
        const char* name;
        std::string table;
        const char* problem;
    } cases[] = {
        {"a column twice", "id,shape,ID\n", "the header row: column id appears twice"},
        {"a column twice in other case", "a,b,c,d,e,A\n", "the header row: column A appears twice"},
        {"a broken quote", "id,\"shape\"x\n", "the header row: text follows the closing quote"},
        {"a field past its limit", "id," + std::string(70'000, 's') + "\n", "the header row: longer than 65536 bytes"},
        {"too many fields", std::string(300, ',') + "\n", "the header row: the row has more than 256 fields"},
    };
    for (const auto& c : cases) {
        std::string problem;
        results(c.table, &problem);
        EXPECT_EQ(problem, c.problem) << c.name;
    }
}

// The same rows separated by commas, semicolons or tabs give the same results; the
// header row shows which, or --delimiter forces one.
TEST(StructureColumns, TheHeaderRowShowsTheSeparator)
{
    const std::vector<std::string> rows = {
        "worked,0,20,10,5,,uk,0.6,1,4,1,2,1",
        "\"Block 7, east\",4,5000,,,,uk,1.0,3,1,2,2,2",
        "r,0,0.5,10,5,,uk,0.6,1,4,1,2,1",
    };
    const auto table = [&rows](char separator) {
        std::string text = kHeader + "\r\n";
        for (const std::string& row : rows)
            text += row + "\r\n";
        if (separator != ',') {
            // Only the separators outside quotes change.
            bool quoted = false;
            for (char& c : text) {
                if (c == '"')
                    quoted = !quoted;
                else if (c == ',' && !quoted)
                    c = separator;
            }
        }
        return text;
    };
    const std::vector<std::string> expected = {
        "\"worked\",578.54,0.6,0.000347124,0.027,9.372348E-06,106697,PROTECTION IS NOT REQUIRED,",
        "\"Block 7, east\",5000,1,0.005,0.08,0.0004,2500,PROTECTION IS REQUIRED,",
        "\"r\",,,,,,,,The length cannot be less than 1",
    };
    // Tab joins ',' and ';' as a separator the header can show. Forcing the separator the header
    // already shows must give the same results.
    for (const char separator : {',', ';', '\t'}) {
        std::string problem;
        EXPECT_EQ(results(table(separator), &problem), expected) << int(separator);
        EXPECT_EQ(problem, "") << int(separator);
        EXPECT_EQ(results(table(separator), &problem, {}, separator), expected) << "forced " << int(separator);
    }
    // A semicolon inside a name of a comma-separated header is no separator.
    std::string problem;
    // Under commas shape;x is one unknown name, so the complex row is refused for lack of shape.
    EXPECT_EQ(results("id,shape;x,dim1,list,entry,A,B,C,D,E\nc,4,5000,uk,1.0,3,1,2,2,2\n", &problem),
              std::vector<std::string>{"\"c\",,,,,,,,column shape is missing"});
}

TEST(StructureColumns, AHeaderWithoutAKnownColumnIsNoHeader)
{
    const struct {
        const char* name;
        std::string table;
        char forced;
        const char* problem;
    } cases[] = {
        {"no known name", "name;height\nx;3\n", 0,
         "no usable header row: expected columns such as id, shape, dim1 \u2026"},
        {"only empty names", ",,\n", 0, "no usable header row: expected columns such as id, shape, dim1 \u2026"},
        {"a comma forced on semicolons", "id;shape;dim1\n", ',',
         "no usable header row: expected columns such as id, shape, dim1 \u2026 (the file seems to be separated by "
         "';'; use --delimiter ';')"},
        {"a semicolon forced on commas", "id,shape,dim1\n", ';',
         "no usable header row: expected columns such as id, shape, dim1 \u2026 (the file seems to be separated by "
         "','; use --delimiter ',')"},
        {"semicolons and a comma in a name", "id;shape;\"dim1, m\";address,town\n", 0,
         "no usable header row: expected columns such as id, shape, dim1 \u2026 (the file seems to be separated by "
         "';'; use --delimiter ';')"},
        {"a comma forced on tabs", "id\tshape\n", ',',
         "no usable header row: expected columns such as id, shape, dim1 \u2026 (the file seems to be separated by "
         "tabs; use --delimiter tab)"},
    };
    // An unknown header yields no columns at all. When another separator would split the header
    // into known names, the message names that separator and the option to force it.
    for (const auto& c : cases) {
        std::string problem;
        results(c.table, &problem, {}, c.forced);
        EXPECT_EQ(problem, c.problem) << c.name;
    }
}

TEST(StructureColumns, IgnoresNamesItDoesNotKnow)
{
    // The empty name is neither a column nor listed as ignored, and Compnay is not taken for
    // company.
    const std::string table = "id,notes,,shape,Compnay,caf\xE9\n";
    std::size_t at = 0;
    CsvReader reader(sourceOf(table, at));
    ASSERT_TRUE(reader.next());
    StructureColumns columns;
    ASSERT_EQ(columns.read(reader), "");
    // A name in another encoding is one more unknown name, not a broken file.
    EXPECT_EQ(columns.ignored(), (std::vector<std::string>{"notes", "Compnay", "caf?"}));
    // Positions count fields from 0, the empty one included, and -1 marks a column the header
    // lacks.
    EXPECT_EQ(columns.position(Column::Shape), 3);
    EXPECT_EQ(columns.position(Column::Company), -1);
}

TEST(StructureRow, ABrokenRowGetsItsMessageAndTheNextIsReadAsUsual)
{
    // Fields of at most 16 bytes and rows of at most 16 fields, as the messages below show.
    const CsvLimits small{16, 16, 400};
    const std::vector<std::string> lines = results(kHeader + "\n" +
                                                       "long,0,20,10,5,,uk,0.6,1,4,1,2,1\n"
                                                       "toolongforitslimit,0,20,10,5,,uk,0.6,1,4,1,2,1\n"
                                                       "wide" + std::string(40, ',') + "\n"
                                                       "x,4,5000,,,,uk,1.0,3,1,2,2,2\n"
                                                       "open,4,\"5000,,,,uk,1.0,3,1,2,2,2\n",
                                                   nullptr, small);
    // The long id is echoed cut to its first 16 bytes. The unclosed quote in the last row runs to
    // the end of the text, so dim1 passes its limit. Each row after a broken one is read as usual.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "\"long\",578.54,0.6,0.000347124,0.027,9.372348E-06,106697,PROTECTION IS NOT REQUIRED,",
                         "\"toolongforitslim\",,,,,,,,column id: longer than 16 bytes",
                         "\"wide\",,,,,,,,the row has more than 16 fields",
                         "\"x\",5000,1,0.005,0.08,0.0004,2500,PROTECTION IS REQUIRED,",
                         "\"open\",,,,,,,,column dim1: longer than 16 bytes",
                     }));
}

TEST(Utf8, TellsWellFormedFromBroken)
{
    EXPECT_TRUE(isValidUtf8("plain"));
    // Multibyte sequences of several lengths, mixed with plain text, must pass.
    EXPECT_TRUE(isValidUtf8("Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8C\xA9"));
    EXPECT_FALSE(isValidUtf8("\xC3"));              // cut short
    EXPECT_FALSE(isValidUtf8("\xC0\xAF"));          // overlong '/'
    EXPECT_FALSE(isValidUtf8("\xED\xA0\x80"));      // a surrogate
    EXPECT_FALSE(isValidUtf8("\xF4\x90\x80\x80"));  // past U+10FFFF
    EXPECT_FALSE(isValidUtf8("\x80"));
}

}  // namespace
}  // namespace vantorel
