#include "core/tablerecord.h"

#include "core/csvreader.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace vantorel {

TableRecord::TableRecord(const TableRecord& other)
{
    *this = other;
}

TableRecord& TableRecord::operator=(const TableRecord& other)
{
    if (this == &other)
        return *this;
    cells = other.cells;
    fieldsSeen = other.fieldsSeen;
    line = other.line;
    problem = other.problem;
    problemField = other.problemField;
    problemIsRow = other.problemIsRow;
    owned = other.owned;
    for (std::size_t i = 0; i < cells.size() && i < owned.size(); ++i) {
        if (cells[i].text.data() == other.owned[i].data())
            cells[i].text = owned[i];
    }
    return *this;
}

void TableRecord::clear()
{
    cells.clear();
    fieldsSeen = 0;
    line = 0;
    problem.clear();
    problemField = 0;
    problemIsRow = false;
    // `owned` keeps its strings, and their room, for the next record.
}

void TableRecord::addOwned(std::string_view text, CellKind kind)
{
    const std::size_t at = cells.size();
    const std::string* before = owned.data();
    if (owned.size() <= at)
        owned.resize(at + 1);
    owned[at].assign(text);
    cells.push_back({owned[at], kind});
    // Strings that moved with `owned` (a short one's text lives inside it) are pointed at again.
    if (owned.data() != before) {
        for (std::size_t i = 0; i < at; ++i)
            cells[i].text = owned[i];
    }
}

namespace {

// Windows-1252's characters at 0x80 to 0x9F; 0 where the byte stands for none. The
// bytes from 0xA0 up are the same code points as Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

void appendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::string hexByte(unsigned char byte)
{
    constexpr char digits[] = "0123456789ABCDEF";
    return std::string("0x") + digits[byte >> 4] + digits[byte & 0xF];
}

}  // namespace

bool windows1252ToUtf8(std::string_view bytes, std::string& out, unsigned char& badByte)
{
    out.clear();
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
            continue;
        }
        const char32_t code = byte < 0xA0 ? kHighControls[byte - 0x80] : byte;
        if (code == 0) {
            badByte = byte;
            return false;
        }
        appendUtf8(out, code);
    }
    return true;
}

void recordFromCsv(const CsvReader& reader, TableRecord& record, TableEncoding encoding)
{
    record.clear();
    record.fieldsSeen = reader.fieldsSeen();
    record.line = reader.line();
    if (const CsvProblem problem = reader.problem(); problem != CsvProblem::None) {
        record.problem = csvProblemText(problem, reader.limits());
        record.problemField = reader.problemField();
        record.problemIsRow = problem == CsvProblem::TooManyFields || problem == CsvProblem::RowTooLong;
    }
    const std::size_t count = reader.fieldCount();
    record.cells.reserve(count);
    if (encoding == TableEncoding::Utf8) {
        for (std::size_t i = 0; i < count; ++i)
            record.cells.push_back({reader.field(i), CellKind::Text});
        return;
    }
    if (record.owned.size() < count)
        record.owned.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        unsigned char bad = 0;
        const std::string_view field = reader.field(i);
        if (!windows1252ToUtf8(field, record.owned[i], bad)) {
            // The cell is kept as it came, so that the row still shows its id.
            record.owned[i].assign(field);
            if (record.problem.empty()) {
                record.problem = "byte " + hexByte(bad) + " is no character in Windows-1252";
                record.problemField = i;
                record.problemIsRow = false;
            }
        }
    }
    // Set once all are made: `owned` does not move from here on.
    for (std::size_t i = 0; i < count; ++i)
        record.cells.push_back({record.owned[i], CellKind::Text});
}

std::string numberCellText(double value)
{
    if (!std::isfinite(value))
        return {};
    // The shortest form in fixed notation that reads back as the value; no exponent,
    // since a dimension field holds none.
    std::array<char, 400> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    if (ec != std::errc())
        return {};
    std::string text(buffer.data(), end);
    if (text == "-0")
        text = "0";
    return text;
}

}  // namespace vantorel
