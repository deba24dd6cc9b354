#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vantorel {

// What one record may hold. A record past a limit is still read to its end, so the
// next record starts where it should, but only what fits is kept.
struct CsvLimits {
    std::size_t fieldBytes = 65'536;
    std::size_t rowFields = 256;
    std::size_t rowBytes = 262'144;
};

enum class CsvProblem {
    None,
    FieldTooLong,   // a field longer than fieldBytes (kept cut short)
    TooManyFields,  // more than rowFields fields (the first rowFields kept)
    RowTooLong,     // more than rowBytes in all (the rest of the row dropped)
    UnclosedQuote,  // the input ended inside a quoted field
    TextAfterQuote, // "ab"c: text between a closing quote and the next separator
    StrayQuote,     // ab"c: a quote inside a field that does not begin with one
};

// Reads RFC 4180 records one at a time from a stream of bytes, in constant memory:
// fields separated by commas (or another separator), records by CR LF, LF or a lone
// CR; quoted fields may hold separators, line breaks and doubled quotes. A UTF-8
// byte-order mark at the start is skipped, and so are lines holding nothing at all.
// Bytes pass through unchanged.
class CsvReader {
public:
    // Fills the buffer with up to `size` bytes and returns how many; 0 at the end.
    using Source = std::function<std::size_t(char* buffer, std::size_t size)>;

    explicit CsvReader(Source source, CsvLimits limits = {}, char separator = ',');

    // Reads the next record; false at the end of the input.
    bool next();
    // Reads the first record again, split by another separator that holds from then
    // on: how a header row shows which separator a file uses. Possible only while the
    // first record is the current one and is no longer than the row limit; false
    // otherwise, with nothing changed.
    bool rereadFirstWith(char separator);
    char separator() const { return m_separator; }
    // The input began with UTF-8's byte-order mark (skipped).
    bool byteOrderMark() const { return m_byteOrderMark; }

    std::size_t fieldCount() const { return m_ends.size(); }
    std::string_view field(std::size_t index) const;
    // Fields the record had, also those past the limit that were not kept.
    std::size_t fieldsSeen() const { return m_fieldsSeen; }
    CsvProblem problem() const { return m_problem; }
    // 0-based field where the first problem arose.
    std::size_t problemField() const { return m_problemField; }
    // 1-based line of the input on which the record began.
    std::size_t line() const { return m_recordLine; }
    const CsvLimits& limits() const { return m_limits; }

private:
    bool fill();
    void append(char c);
    void endField();
    void flag(CsvProblem problem);

    Source m_source;
    CsvLimits m_limits;
    char m_separator;
    std::vector<char> m_buffer;
    std::size_t m_pos = 0;
    std::size_t m_size = 0;
    bool m_started = false;
    bool m_sourceEnded = false;   // the source has returned 0
    bool m_byteOrderMark = false;
    bool m_ended = false;
    bool m_skipLineFeed = false;  // a CR ended the last record; a LF right after belongs to it
    bool m_afterQuotedReturn = false;  // a CR inside a quoted field; a LF right after is the same line break
    std::size_t m_line = 1;
    // What rereadFirstWith needs: the bytes of the first record as they came.
    std::string m_firstRaw;
    bool m_firstTooLong = false;
    std::size_t m_records = 0;

    std::string m_text;              // the kept fields, one after another
    std::vector<std::size_t> m_ends; // where each kept field ends in m_text
    std::size_t m_fieldStart = 0;
    std::size_t m_fieldsSeen = 0;
    bool m_dropField = false;        // the current field is past a limit: keep nothing more of it
    CsvProblem m_problem = CsvProblem::None;
    std::size_t m_problemField = 0;
    std::size_t m_recordLine = 0;
};

// The plain words of a problem, for messages ("longer than 65536 bytes").
std::string csvProblemText(CsvProblem problem, const CsvLimits& limits);

}  // namespace vantorel
