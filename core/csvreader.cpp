/*
 * Splits a byte stream into CSV records with a character-by-character state machine in next(),
 * which pulls bytes through fill() from the caller's source into a buffer. Each record's kept
 * fields lie end to end in m_text, with m_ends marking where each stops, so field() slices without
 * copying. append() and endField() apply the limits, and flag() keeps the first problem. While the
 * first record is read its raw bytes are also saved, so rereadFirstWith() can put them back and
 * parse them with another separator.
 */
#include "core/csvreader.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace vantorel {

namespace {

// The size of each read; rereadFirstWith can make the buffer larger than this, never smaller.
constexpr std::size_t kBufferBytes = 64 * 1024;

}  // namespace

CsvReader::CsvReader(Source source, CsvLimits limits, char separator)
    : m_source(std::move(source)), m_limits(limits), m_separator(separator), m_buffer(kBufferBytes)
{
}

std::string_view CsvReader::field(std::size_t index) const
{
    // Field 0 starts at 0 and every other starts where the kept field before it ended; index must
    // be below fieldCount().
    const std::size_t start = index == 0 ? 0 : m_ends[index - 1];
    return {m_text.data() + start, m_ends[index] - start};
}

bool CsvReader::fill()
{
    if (m_ended)
        return false;
    m_pos = 0;
    m_size = 0;
    // A source that has ended is not asked again: a terminal would wait for more.
    const auto read = [this](char* buffer, std::size_t size) -> std::size_t {
        const std::size_t got = m_sourceEnded ? 0 : m_source(buffer, size);
        m_sourceEnded = got == 0;
        return got;
    };
    if (!m_started) {
        // The byte-order mark may arrive split over several reads.
        m_started = true;
        // Reads until at least three bytes are in, or the source ends, so a mark delivered as one
        // byte and then two is still matched; the mark is looked for only at the very start.
        while (m_size < 3) {
            const std::size_t got = read(m_buffer.data() + m_size, m_buffer.size() - m_size);
            if (got == 0)
                break;
            m_size += got;
        }
        if (m_size >= 3 && std::memcmp(m_buffer.data(), "\xEF\xBB\xBF", 3) == 0) {
            m_pos = 3;
            m_byteOrderMark = true;
        }
    }
    // A buffer that held nothing but the three mark bytes is empty now and is read again.
    if (m_pos == m_size) {
        m_pos = 0;
        m_size = read(m_buffer.data(), m_buffer.size());
    }
    // Still empty means the source returned 0; m_ended makes every later call return false at
    // once.
    if (m_pos == m_size) {
        m_ended = true;
        return false;
    }
    return true;
}

bool CsvReader::rereadFirstWith(char separator)
{
    // One record counted means the first record is the current one; a first record past rowBytes
    // was only partly saved in m_firstRaw, so it cannot be rebuilt.
    if (m_records != 1 || m_firstTooLong)
        return false;
    // The first record's bytes go back in front of what is still unread.
    std::vector<char> again(m_firstRaw.begin(), m_firstRaw.end());
    again.insert(again.end(), m_buffer.begin() + std::ptrdiff_t(m_pos), m_buffer.begin() + std::ptrdiff_t(m_size));
    m_size = again.size();
    // The buffer stays at least kBufferBytes so later fills read whole blocks, while m_size marks
    // where the real bytes end: a 40-byte header and 100 unread bytes give m_size 140.
    again.resize(std::max(again.size(), kBufferBytes));
    m_buffer = std::move(again);
    m_pos = 0;
    m_ended = false;
    m_separator = separator;
    m_skipLineFeed = false;
    m_afterQuotedReturn = false;
    m_line = 1;
    m_records = 0;
    m_firstRaw.clear();
    return next();
}

void CsvReader::flag(CsvProblem problem)
{
    // Later problems leave the first one and its field in place.
    if (m_problem == CsvProblem::None) {
        m_problem = problem;
        m_problemField = m_fieldsSeen;
    }
}

void CsvReader::append(char c)
{
    // Bytes of a field already over a limit, or past the kept fields, are dropped without a flag;
    // endField flags the extra fields.
    if (m_dropField || m_ends.size() >= m_limits.rowFields)
        return;
    // Counted from the field's own start, so a field keeps exactly fieldBytes bytes: with a limit
    // of 4, abcdef keeps abcd.
    if (m_text.size() - m_fieldStart >= m_limits.fieldBytes) {
        flag(CsvProblem::FieldTooLong);
        m_dropField = true;
        return;
    }
    if (m_text.size() >= m_limits.rowBytes) {
        flag(CsvProblem::RowTooLong);
        m_dropField = true;
        return;
    }
    m_text.push_back(c);
}

void CsvReader::endField()
{
    // Past rowFields no end is recorded, but m_fieldsSeen still counts, so fieldsSeen() can exceed
    // fieldCount().
    if (m_ends.size() < m_limits.rowFields)
        m_ends.push_back(m_text.size());
    else
        flag(CsvProblem::TooManyFields);
    ++m_fieldsSeen;
    m_fieldStart = m_text.size();
    m_dropField = false;
}

bool CsvReader::next()
{
    m_text.clear();
    m_ends.clear();
    m_fieldStart = 0;
    m_fieldsSeen = 0;
    m_dropField = false;
    m_problem = CsvProblem::None;
    m_problemField = 0;
    m_recordLine = m_line;
    m_afterQuotedReturn = false;

    enum class State { FieldStart, Unquoted, Quoted, QuoteInQuoted };
    State state = State::FieldStart;
    bool begun = false;  // anything of this record read, so a line end ends it

    for (;;) {
        // At the end of the input a begun record ends without a line break, its open field closed
        // and an open quote flagged; with nothing begun there is no record.
        if (m_pos == m_size && !fill()) {
            if (!begun)
                return false;
            if (state == State::Quoted)
                flag(CsvProblem::UnclosedQuote);
            endField();
            ++m_records;
            return true;
        }
        const char c = m_buffer[m_pos++];
        // The first record's bytes are saved as they arrive, before any handling, so
        // rereadFirstWith can replay them exactly.
        if (m_records == 0) {
            if (m_firstRaw.size() < m_limits.rowBytes)
                m_firstRaw.push_back(c);
            else
                m_firstTooLong = true;
        }
        // The flag carries over from the previous next() call, so CR LF ends a record as one line
        // break.
        if (m_skipLineFeed) {
            m_skipLineFeed = false;
            if (c == '\n')
                continue;
        }
        switch (state) {
        case State::FieldStart:
            if (c == '"') {
                state = State::Quoted;
                begun = true;
                break;
            }
            state = State::Unquoted;
            [[fallthrough]];
        case State::Unquoted:
            if (c == m_separator) {
                endField();
                state = State::FieldStart;
                begun = true;
            } else if (c == '\n' || c == '\r') {
                ++m_line;
                m_skipLineFeed = c == '\r';
                // A blank line is skipped and the record's line moves past it; a line holding only
                // a separator is begun and gives two empty fields.
                if (!begun) {  // a line with nothing on it
                    m_recordLine = m_line;
                    state = State::FieldStart;
                    break;
                }
                endField();
                ++m_records;
                return true;
            } else {
                if (c == '"')
                    flag(CsvProblem::StrayQuote);
                append(c);
                begun = true;
            }
            break;
        case State::Quoted: {
            // A line break inside the field is CR LF, LF or a lone CR, one line each.
            const bool lineFeedOfReturn = c == '\n' && m_afterQuotedReturn;
            m_afterQuotedReturn = c == '\r';
            if (c == '"') {
                state = State::QuoteInQuoted;
            } else {
                if ((c == '\r' || c == '\n') && !lineFeedOfReturn)
                    ++m_line;
                append(c);
            }
            break;
        }
        case State::QuoteInQuoted:
            // A second quote is an escaped quote; a separator or line end closes the field;
            // anything else is flagged and read on unquoted, so "ab"c gives abc.
            if (c == '"') {
                append('"');
                state = State::Quoted;
            } else if (c == m_separator) {
                endField();
                state = State::FieldStart;
            } else if (c == '\n' || c == '\r') {
                ++m_line;
                m_skipLineFeed = c == '\r';
                endField();
                ++m_records;
                return true;
            } else {
                flag(CsvProblem::TextAfterQuote);
                append(c);
                state = State::Unquoted;
            }
            break;
        }
    }
}

// The numbers come from the limits passed in, so they match the reader only when its own limits
// are given.
std::string csvProblemText(CsvProblem problem, const CsvLimits& limits)
{
    switch (problem) {
    case CsvProblem::None:
        return {};
    case CsvProblem::FieldTooLong:
        return "longer than " + std::to_string(limits.fieldBytes) + " bytes";
    case CsvProblem::TooManyFields:
        return "the row has more than " + std::to_string(limits.rowFields) + " fields";
    case CsvProblem::RowTooLong:
        return "the row is longer than " + std::to_string(limits.rowBytes) + " bytes";
    case CsvProblem::UnclosedQuote:
        return "a quoted field is not closed before the end of the file";
    case CsvProblem::TextAfterQuote:
        return "text follows the closing quote";
    case CsvProblem::StrayQuote:
        return "a quote inside a field that does not begin with one";
    }
    return {};
}

}  // namespace vantorel
