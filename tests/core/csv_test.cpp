/*
 * Tests the CSV reader and the three field writers. readAll feeds a text to a CsvReader through
 * sourceOf, a given number of bytes per read, and after each successful next() records the
 * record's fields, its problem and the line it began on. Most reader cases run at chunk sizes of
 * 1, 2 and a megabyte, so a record, a CR LF pair or a byte-order mark split across reads must give
 * the same result as one read. The writer tests check when appendCsvField, appendQuotedCsvField
 * and appendCsvText add quotes, double quotes or put an apostrophe in front.
 */
#include "core/csvreader.h"
#include "core/csvwriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace vantorel {
namespace {

using Record = std::vector<std::string>;

// Parallel vectors: entry i of records, problems and lines all describe the i-th record that
// next() returned.
struct Read {
    std::vector<Record> records;
    std::vector<CsvProblem> problems;
    std::vector<std::size_t> lines;
};

// Hands the text over `chunk` bytes at a time, so records and marks split over reads.
CsvReader::Source sourceOf(const std::string& text, std::size_t chunk, std::size_t& at)
{
    // Captures text and at by reference, so both must outlive the reader that holds this source;
    // at is the read offset shared between calls.
    return [&text, chunk, &at](char* buffer, std::size_t size) {
        // Hands over the least of the buffer's room, the chunk and the bytes left: a 5-byte text
        // at chunk 2 gives reads of 2, 2, 1 and then 0 for every later call.
        const std::size_t n = std::min({size, chunk, text.size() - at});
        std::memcpy(buffer, text.data() + at, n);
        at += n;
        return n;
    };
}

// The default chunk, 1 << 20 = 1,048,576 bytes, is larger than any case text here, so the whole
// text arrives in one read.
Read readAll(const std::string& text, std::size_t chunk = 1 << 20, CsvLimits limits = {})
{
    // at and reader both live in this function, so the reference the source captures stays valid
    // as long as the reader is used.
    std::size_t at = 0;
    CsvReader reader(sourceOf(text, chunk, at), limits);
    Read read;
    while (reader.next()) {
        Record record;
        for (std::size_t i = 0; i < reader.fieldCount(); ++i)
            record.emplace_back(reader.field(i));
        read.records.push_back(record);
        // problem() and line() are taken right after next(), while this record is still the
        // current one.
        read.problems.push_back(reader.problem());
        read.lines.push_back(reader.line());
    }
    return read;
}

struct ReadCase {
    const char* name;
    std::string input;
    std::vector<Record> records;
};

TEST(CsvReader, ReadsRecordsAsRfc4180WritesThem)
{
    // Among these cases, a lone CR ends a record like LF, a byte-order mark is skipped only at the
    // very start, and line breaks inside quotes stay in the field exactly as written.
    const ReadCase cases[] = {
        {"plain, LF", "a,b,c\n1,2,3\n", {{"a", "b", "c"}, {"1", "2", "3"}}},
        {"CR LF", "a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}},
        {"lone CR", "a,b\r1,2\r", {{"a", "b"}, {"1", "2"}}},
        {"no line end at the end", "a,b\n1,2", {{"a", "b"}, {"1", "2"}}},
        {"empty fields", ",,\n", {{"", "", ""}}},
        {"quoted comma", "\"a,b\",c\n", {{"a,b", "c"}}},
        {"doubled quotes", "\"say \"\"hi\"\"\",x\n", {{"say \"hi\"", "x"}}},
        {"quoted line breaks kept as written", "\"1 Mill Lane\r\nTown\nShire\",x\n", {{"1 Mill Lane\r\nTown\nShire", "x"}}},
        {"quoted empty field", "\"\",\"\"\n", {{"", ""}}},
        {"byte-order mark skipped", "\xEF\xBB\xBFid,x\n", {{"id", "x"}}},
        {"a mark later is data", "a\n\xEF\xBB\xBF\n", {{"a"}, {"\xEF\xBB\xBF"}}},
        {"blank lines skipped", "\n\r\na\n\n\nb\r\n\r\n", {{"a"}, {"b"}}},
        {"blanks are data", " a , b \n", {{" a ", " b "}}},
        {"UTF-8 passes unchanged", "Caf\xC3\xA9,\xE2\x82\xAC\n", {{"Caf\xC3\xA9", "\xE2\x82\xAC"}}},
        {"empty input", "", {}},
        {"only a mark", "\xEF\xBB\xBF", {}},
    };
    for (const ReadCase& c : cases) {
        // A chunk of 1 splits the three-byte mark and every CR LF pair across separate reads.
        for (const std::size_t chunk : {std::size_t(1), std::size_t(2), std::size_t(1) << 20}) {
            const Read read = readAll(c.input, chunk);
            EXPECT_EQ(read.records, c.records) << c.name << ", read " << chunk << " bytes at a time";
            for (const CsvProblem problem : read.problems)
                EXPECT_EQ(problem, CsvProblem::None) << c.name;
        }
    }
}

TEST(CsvReader, CountsLinesFromWhereEachRecordBegins)
{
    // A line break inside a quoted field counts as one line, however it is written.
    const struct {
        const char* name;
        std::string input;
    } cases[] = {
        {"LF", "h\n\n\"two\nlines\"\nlast\n"},
        {"CR LF", "h\r\n\r\n\"two\r\nlines\"\r\nlast\r\n"},
        {"lone CR", "h\r\r\"two\rlines\"\rlast\r"},
    };
    for (const auto& c : cases) {
        for (const std::size_t chunk : {std::size_t(1), std::size_t(1) << 20}) {
            const Read read = readAll(c.input, chunk);
            ASSERT_EQ(read.records.size(), 3u) << c.name;
            EXPECT_EQ(read.lines, (std::vector<std::size_t>{1, 3, 5})) << c.name;
        }
    }
}

TEST(CsvReader, SplitsBySeparatorItIsGiven)
{
    for (const char separator : {';', '\t', '|'}) {
        const std::string sep(1, separator);
        // With ';' the input is a,b;"c;d"; then a line feed: the comma is plain data, the quoted
        // separator stays inside its field, and the trailing separator adds an empty last field.
        const std::string input = "a,b" + sep + "\"c" + sep + "d\"" + sep + "\n";
        std::size_t at = 0;
        CsvReader reader(sourceOf(input, 2, at), {}, separator);
        ASSERT_TRUE(reader.next());
        EXPECT_EQ(reader.problem(), CsvProblem::None);
        Record record;
        for (std::size_t i = 0; i < reader.fieldCount(); ++i)
            record.emplace_back(reader.field(i));
        EXPECT_EQ(record, (Record{"a,b", "c" + sep + "d", ""})) << int(separator);
        EXPECT_EQ(reader.separator(), separator);
    }
}

// The header row shows the separator: read with a comma first, then again with the
// one it holds, and the rows after it with that one.
TEST(CsvReader, RereadsTheFirstRecordWithAnotherSeparator)
{
    const std::string input = "\xEF\xBB\xBF\n\"id\";shape;\"two\nlines;x\"\r\n1;2;3\n4;5;6\n";
    for (const std::size_t chunk : {std::size_t(1), std::size_t(2), std::size_t(1) << 20}) {
        std::size_t at = 0;
        CsvReader reader(sourceOf(input, chunk, at));
        ASSERT_TRUE(reader.next());
        // Read with a comma, the header holds no comma outside quotes, so the reader sees one
        // field.
        EXPECT_EQ(reader.fieldsSeen(), 1u);
        // Parses the header again from its start, now with ';'; the rows after it are then read
        // with ';' as well.
        ASSERT_TRUE(reader.rereadFirstWith(';')) << chunk;
        EXPECT_EQ(reader.problem(), CsvProblem::None);
        std::vector<Record> records;
        std::vector<std::size_t> lines;
        do {
            Record record;
            for (std::size_t i = 0; i < reader.fieldCount(); ++i)
                record.emplace_back(reader.field(i));
            records.push_back(record);
            lines.push_back(reader.line());
        } while (reader.next());
        EXPECT_EQ(records, (std::vector<Record>{{"id", "shape", "two\nlines;x"}, {"1", "2", "3"}, {"4", "5", "6"}}))
            << chunk;
        EXPECT_EQ(lines, (std::vector<std::size_t>{2, 4, 5})) << chunk;
    }

    // Only the first record, and only while it is the current one.
    std::size_t at = 0;
    const std::string twoRows = "a;b\nc;d\n";
    CsvReader reader(sourceOf(twoRows, 1, at));
    ASSERT_TRUE(reader.next());
    ASSERT_TRUE(reader.next());
    // Once a second record is current, the reread is refused and that record stays as read with a
    // comma, one field "c;d".
    EXPECT_FALSE(reader.rereadFirstWith(';'));
    EXPECT_EQ(reader.field(0), "c;d");
}

struct ProblemCase {
    const char* name;
    std::string input;
    CsvProblem problem;
    // Index of the field where the problem was found.
    std::size_t field;        // where it arose
    Record kept;              // what the faulty record keeps
    std::vector<Record> next; // records after it, read as usual
};

TEST(CsvReader, FlagsABrokenRecordAndGoesOnWithTheNext)
{
    // Judging by the cases, a field keeps 8 bytes, a record 4 fields and a row 20 bytes. In the
    // row case 7 + 7 + 6 = 20 bytes are kept and the problem is in field 2. In the quoted case the
    // line feed counts as one of the 8 bytes of "abc\ndefg".
    const CsvLimits small{8, 4, 20};
    const ProblemCase cases[] = {
        {"field past its limit", "abcdefghij,x\nok\n", CsvProblem::FieldTooLong, 0, {"abcdefgh", "x"}, {{"ok"}}},
        {"quoted field past its limit, with a line break", "x,\"abc\ndefghij\"\nok\n", CsvProblem::FieldTooLong, 1,
         {"x", "abc\ndefg"}, {{"ok"}}},
        {"too many fields", "a,b,c,d,e,f\nok\n", CsvProblem::TooManyFields, 4, {"a", "b", "c", "d"}, {{"ok"}}},
        {"row past its limit", "abcdefg,abcdefg,abcdefg\nok\n", CsvProblem::RowTooLong, 2,
         {"abcdefg", "abcdefg", "abcdef"}, {{"ok"}}},
        {"text after a closing quote", "\"ab\"c,d\nok\n", CsvProblem::TextAfterQuote, 0, {"abc", "d"}, {{"ok"}}},
        {"quote inside an unquoted field", "ab\"c,d\nok\n", CsvProblem::StrayQuote, 0, {"ab\"c", "d"}, {{"ok"}}},
        {"quote never closed", "a,\"bc\nd", CsvProblem::UnclosedQuote, 1, {"a", "bc\nd"}, {}},
    };
    for (const ProblemCase& c : cases) {
        std::size_t at = 0;
        // A chunk of 3 also makes each broken record straddle reads.
        CsvReader reader(sourceOf(c.input, 3, at), small);
        ASSERT_TRUE(reader.next()) << c.name;
        EXPECT_EQ(reader.problem(), c.problem) << c.name;
        EXPECT_EQ(reader.problemField(), c.field) << c.name;
        Record kept;
        for (std::size_t i = 0; i < reader.fieldCount(); ++i)
            kept.emplace_back(reader.field(i));
        EXPECT_EQ(kept, c.kept) << c.name;
        std::vector<Record> next;
        while (reader.next()) {
            EXPECT_EQ(reader.problem(), CsvProblem::None) << c.name;
            Record record;
            for (std::size_t i = 0; i < reader.fieldCount(); ++i)
                record.emplace_back(reader.field(i));
            next.push_back(record);
        }
        EXPECT_EQ(next, c.next) << c.name;
    }
}

// A million columns and a field of 8 MB: only the limits are kept, and the count of
// fields is still right.
TEST(CsvReader, KeepsOnlyWhatFitsOfAHugeRecord)
{
    const std::size_t columns = 1'000'000;
    std::size_t sent = 0;
    // 2,000,000 bytes: even positions are 'x'; odd ones are ',' except the final byte, which is
    // the line feed.
    const std::size_t total = columns * 2;  // "x," per column, the last ',' a line end
    CsvReader wide([&](char* buffer, std::size_t size) {
        std::size_t n = 0;
        for (; n < size && sent < total; ++n, ++sent)
            buffer[n] = sent % 2 == 0 ? 'x' : (sent + 1 == total ? '\n' : ',');
        return n;
    });
    ASSERT_TRUE(wide.next());
    EXPECT_EQ(wide.problem(), CsvProblem::TooManyFields);
    // fieldsSeen counts all 1,000,000 fields even though only rowFields of them are kept.
    EXPECT_EQ(wide.fieldsSeen(), columns);
    EXPECT_EQ(wide.fieldCount(), wide.limits().rowFields);
    // The line feed ended the one record, and the source then returns 0.
    EXPECT_FALSE(wide.next());

    // 8 << 20 = 8,388,608 bytes of 'y' with no line end; the source returns 0 after the last byte.
    const std::size_t bytes = 8u << 20;
    sent = 0;
    CsvReader longField([&](char* buffer, std::size_t size) {
        const std::size_t n = std::min(size, bytes - sent);
        std::memset(buffer, 'y', n);
        sent += n;
        return n;
    });
    ASSERT_TRUE(longField.next());
    EXPECT_EQ(longField.problem(), CsvProblem::FieldTooLong);
    // The kept field is cut to exactly fieldBytes bytes.
    EXPECT_EQ(longField.field(0).size(), longField.limits().fieldBytes);
}

// Only a comma, a quote, a CR or an LF causes quoting. Leading and trailing blanks, and the empty
// field, are written as they are.
TEST(CsvWriter, QuotesOnlyWhatNeedsIt)
{
    const struct {
        const char* name;
        std::string field;
        const char* written;
    } cases[] = {
        {"plain", "Mill House", "Mill House"},
        {"empty", "", ""},
        {"comma", "a,b", "\"a,b\""},
        {"quote", "say \"hi\"", "\"say \"\"hi\"\"\""},
        {"line feed", "a\nb", "\"a\nb\""},
        {"carriage return", "a\rb", "\"a\rb\""},
        {"blanks stay", " a ", " a "},
    };
    for (const auto& c : cases) {
        std::string out;
        appendCsvField(out, c.field);
        EXPECT_EQ(out, c.written) << c.name;
    }
}

// A table with decimal commas is separated by semicolons: those are what need quotes.
TEST(CsvWriter, QuotesWhatHoldsTheSeparatorInUse)
{
    // With ';' as the separator, a comma no longer causes quoting, while quotes and line feeds
    // still do.
    const struct {
        const char* name;
        std::string field;
        const char* written;
    } cases[] = {
        {"semicolon", "a;b", "\"a;b\""},
        {"comma needs none", "10,5", "10,5"},
        {"quote", "say \"hi\"", "\"say \"\"hi\"\"\""},
        {"line feed", "a\nb", "\"a\nb\""},
    };
    for (const auto& c : cases) {
        std::string out;
        appendCsvField(out, c.field, ';');
        EXPECT_EQ(out, c.written) << c.name;
    }
}

// appendQuotedCsvField quotes every field, even an empty or plain one, and doubles any quote
// inside it.
TEST(CsvWriter, QuotesAlwaysWhenAsked)
{
    const struct {
        std::string field;
        const char* written;
    } cases[] = {
        {"007", "\"007\""}, {"", "\"\""}, {"=1+1", "\"=1+1\""}, {"The \"Old\" Mill", "\"The \"\"Old\"\" Mill\""},
    };
    for (const auto& c : cases) {
        std::string out;
        appendQuotedCsvField(out, c.field);
        EXPECT_EQ(out, c.written) << c.field;
    }
}

// A text that begins with =, +, -, @ or a tab gets an apostrophe in front. The result is then
// quoted like any field: the HYPERLINK case has its apostrophe inside the quotes and its own
// quotes doubled.
TEST(CsvWriter, KeepsSpreadsheetsFromRunningTextsAsFormulas)
{
    const struct {
        const char* name;
        std::string text;
        const char* written;
    } cases[] = {
        {"equals", "=1+2", "'=1+2"},
        {"plus", "+44 1632", "'+44 1632"},
        {"minus", "-3", "'-3"},
        {"at", "@SUM(A1)", "'@SUM(A1)"},
        {"tab", "\tx", "'\tx"},
        {"formula with a comma", "=HYPERLINK(\"x\",\"y\")", "\"'=HYPERLINK(\"\"x\"\",\"\"y\"\")\""},
        {"inside is fine", "a=b", "a=b"},
        {"plain", "Block 7", "Block 7"},
    };
    for (const auto& c : cases) {
        std::string out;
        appendCsvText(out, c.text);
        EXPECT_EQ(out, c.written) << c.name;
    }
}

}  // namespace
}  // namespace vantorel
