#include "core/csvreader.h"

#include <cstring>
#include <utility>

namespace vantorel {

namespace {

constexpr std::size_t kBufferBytes = 64 * 1024;

}  // namespace

CsvReader::CsvReader(Source source, CsvLimits limits)
    : m_source(std::move(source)), m_limits(limits), m_buffer(kBufferBytes)
{
}

std::string_view CsvReader::field(std::size_t index) const
{
    const std::size_t start = index == 0 ? 0 : m_ends[index - 1];
    return {m_text.data() + start, m_ends[index] - start};
}

bool CsvReader::fill()
{
    if (m_ended)
        return false;
    m_pos = 0;
    m_size = 0;
    if (!m_started) {
        // The byte-order mark may arrive split over several reads.
        m_started = true;
        while (m_size < 3) {
            const std::size_t got = m_source(m_buffer.data() + m_size, m_buffer.size() - m_size);
            if (got == 0)
                break;
            m_size += got;
        }
        if (m_size >= 3 && std::memcmp(m_buffer.data(), "\xEF\xBB\xBF", 3) == 0)
            m_pos = 3;
    }
    if (m_pos == m_size) {
        m_pos = 0;
        m_size = m_source(m_buffer.data(), m_buffer.size());
    }
    if (m_pos == m_size) {
        m_ended = true;
        return false;
    }
    return true;
}

void CsvReader::flag(CsvProblem problem)
{
    if (m_problem == CsvProblem::None) {
        m_problem = problem;
        m_problemField = m_fieldsSeen;
    }
}

void CsvReader::append(char c)
{
    if (m_dropField || m_ends.size() >= m_limits.rowFields)
        return;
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

    enum class State { FieldStart, Unquoted, Quoted, QuoteInQuoted };
    State state = State::FieldStart;
    bool begun = false;  // anything of this record read, so a line end ends it

    for (;;) {
        if (m_pos == m_size && !fill()) {
            if (!begun)
                return false;
            if (state == State::Quoted)
                flag(CsvProblem::UnclosedQuote);
            endField();
            return true;
        }
        const char c = m_buffer[m_pos++];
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
            if (c == ',') {
                endField();
                state = State::FieldStart;
                begun = true;
            } else if (c == '\n' || c == '\r') {
                ++m_line;
                m_skipLineFeed = c == '\r';
                if (!begun) {  // a line with nothing on it
                    m_recordLine = m_line;
                    state = State::FieldStart;
                    break;
                }
                endField();
                return true;
            } else {
                if (c == '"')
                    flag(CsvProblem::StrayQuote);
                append(c);
                begun = true;
            }
            break;
        case State::Quoted:
            if (c == '"') {
                state = State::QuoteInQuoted;
            } else {
                if (c == '\n')
                    ++m_line;
                append(c);
            }
            break;
        case State::QuoteInQuoted:
            if (c == '"') {
                append('"');
                state = State::Quoted;
            } else if (c == ',') {
                endField();
                state = State::FieldStart;
            } else if (c == '\n' || c == '\r') {
                ++m_line;
                m_skipLineFeed = c == '\r';
                endField();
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
