#include "core/structurerow.h"

#include "core/csvreader.h"
#include "core/csvwriter.h"
#include "core/numbertext.h"
#include "core/tables.h"

#include <charconv>
#include <cstdint>

namespace vantorel {

namespace {

// Dimension fields each shape shows, 0 to 4.
constexpr std::array<int, 5> kFieldsOfShape = {3, 4, 4, 2, 1};

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// A whole number and nothing else.
bool readWhole(std::string_view text, int& value)
{
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc() && ptr == end;
}

// A plain decimal number (digits with at most one point) and nothing else.
bool readDecimal(std::string_view text, double& value)
{
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string_view::npos)
        return false;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    return ec == std::errc() && ptr == end;
}

// The list's entry for a text: the entry's own text, or the same number written
// otherwise ("1" for "1.0", as a spreadsheet writes it). -1 when there is none.
template <typename List, typename Number>
int entryOf(const List& list, std::string_view text, Number number)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].text == text)
            return static_cast<int>(i);
    }
    double value = 0;
    if (!readDecimal(text, value))
        return -1;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (static_cast<float>(value) == number(list[i]))
            return static_cast<int>(i);
    }
    return -1;
}

int ukEntryOf(std::string_view text)
{
    return entryOf(ukFlashDensities(), text, [](const UkEntry& entry) { return entry.density; });
}

int worldEntryOf(std::string_view text)
{
    return entryOf(worldThunderstormDays(), text, [](const WorldEntry& entry) { return entry.days; });
}

std::string repairedUtf8(std::string_view text);

std::string quoted(std::string_view text)
{
    // Long texts are cut in messages, at a character boundary.
    constexpr std::size_t kMost = 40;
    std::string out = "\"";
    if (text.size() <= kMost) {
        out += text;
    } else {
        std::size_t cut = kMost;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;
        out += text.substr(0, cut);
        out += "...";
    }
    out += '"';
    return isValidUtf8(out) ? out : repairedUtf8(out);
}

// Invalid bytes become '?', so the text can be written out.
std::string repairedUtf8(std::string_view text)
{
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t length = 1;
        while (i + length <= text.size() && !isValidUtf8(text.substr(i, length)) && length < 4)
            ++length;
        if (i + length <= text.size() && isValidUtf8(text.substr(i, length))) {
            out += text.substr(i, length);
            i += length;
        } else {
            out += '?';
            ++i;
        }
    }
    return out;
}

class RowReader {
public:
    RowReader(const StructureColumns& columns, const CsvReader& record, StructureRow& row)
        : m_columns(columns), m_record(record), m_row(row)
    {
    }

    void read()
    {
        if (m_record.problem() != CsvProblem::None)
            fail(recordProblem());
        else if (m_record.fieldsSeen() != m_columns.width())
            fail("the row has " + std::to_string(m_record.fieldsSeen()) + " fields where the header has " +
                 std::to_string(m_columns.width()));

        const std::string_view id = text(Column::Id);
        if (isValidUtf8(id)) {
            m_row.id.assign(id);
        } else {
            m_row.id = repairedUtf8(id);
            fail("column id: not valid UTF-8");
        }

        int shape = 0;
        if (require(Column::Shape)) {
            const std::string_view value = trimmed(text(Column::Shape));
            if (!readWhole(value, shape) || shape < 0 || shape > 4) {
                fail("column shape: " + quoted(value) + " is not one of 0 to 4");
                shape = 0;
            }
        }
        m_row.page.shape = shape;

        readFlashDensity();

        for (int field = 1; field <= 4; ++field) {
            std::string& dim = m_row.page.dimText[static_cast<std::size_t>(field - 1)];
            dim.clear();
            // Fields the shape hides are empty in the window, whatever the row holds.
            if (field > kFieldsOfShape[static_cast<std::size_t>(shape)])
                continue;
            const Column column = static_cast<Column>(static_cast<int>(Column::Dim1) + field - 1);
            if (!require(column))
                continue;
            dim.assign(text(column));
            checkUtf8(column, dim);
        }

        for (std::size_t i = 0; i < 5; ++i)
            readOption(i);

        readDetails();
    }

private:
    std::string_view text(Column column) const
    {
        const int at = m_columns.position(column);
        if (at < 0 || static_cast<std::size_t>(at) >= m_record.fieldCount())
            return {};
        return m_record.field(static_cast<std::size_t>(at));
    }

    static std::string name(Column column) { return std::string(kColumnNames[static_cast<std::size_t>(column)]); }

    void fail(std::string message)
    {
        if (m_row.problem.empty())
            m_row.problem = std::move(message);
    }

    bool require(Column column)
    {
        if (m_columns.position(column) >= 0)
            return true;
        fail("column " + name(column) + " is missing");
        return false;
    }

    void checkUtf8(Column column, std::string_view value)
    {
        if (!isValidUtf8(value))
            fail("column " + name(column) + ": not valid UTF-8");
    }

    std::string recordProblem() const
    {
        const CsvProblem problem = m_record.problem();
        const std::string words = csvProblemText(problem, m_record.limits());
        if (problem == CsvProblem::TooManyFields || problem == CsvProblem::RowTooLong)
            return words;
        const std::size_t at = m_record.problemField();
        if (at < m_columns.width() && !m_columns.nameAt(at).empty())
            return "column " + std::string(m_columns.nameAt(at)) + ": " + words;
        return "field " + std::to_string(at + 1) + ": " + words;
    }

    void readFlashDensity()
    {
        StructurePage& page = m_row.page;
        page.ukChosen = true;
        page.ukEntry = -1;
        page.worldEntry = -1;
        if (!require(Column::List))
            return;
        const std::string_view list = trimmed(text(Column::List));
        if (sameName(list, "uk")) {
            page.ukChosen = true;
        } else if (sameName(list, "world")) {
            page.ukChosen = false;
        } else {
            fail("column list: " + quoted(list) + " is not uk or world");
            return;
        }
        if (!require(Column::Entry))
            return;
        const std::string_view entry = trimmed(text(Column::Entry));
        if (entry.empty())
            return;  // nothing selected: Continue refuses it
        const int index = page.ukChosen ? ukEntryOf(entry) : worldEntryOf(entry);
        if (index < 0) {
            fail("column entry: " + quoted(entry) + " is not in the " + (page.ukChosen ? "uk" : "world") + " list");
            return;
        }
        (page.ukChosen ? page.ukEntry : page.worldEntry) = index;
    }

    void readOption(std::size_t page)
    {
        int& option = m_row.option[page];
        option = 0;
        const Column column = static_cast<Column>(static_cast<int>(Column::A) + static_cast<int>(page));
        if (!require(column))
            return;
        const std::string_view value = trimmed(text(column));
        if (value.empty())
            return;  // nothing chosen: the page's Continue refuses it
        const std::size_t count = factorTables()[page].options.size();
        int chosen = 0;
        if (!readWhole(value, chosen) || chosen < 1 || static_cast<std::size_t>(chosen) > count) {
            fail("column " + name(column) + ": option " + quoted(value) + " does not exist (the page has " +
                 std::to_string(count) + ")");
            return;
        }
        option = chosen;
    }

    void readDetails()
    {
        StructureDetails& d = m_row.details;
        const std::pair<Column, std::string*> texts[] = {
            {Column::Company, &d.company},   {Column::Contact, &d.contact},
            {Column::Tel, &d.telephone},     {Column::Fax, &d.fax},
            {Column::Project, &d.projectName}, {Column::Address, &d.address},
            {Column::Reference, &d.reference},
        };
        for (const auto& [column, target] : texts) {
            target->assign(text(column));
            checkUtf8(column, *target);
        }
        d.printLogo = yesOrNo(Column::Logo, true);
        d.includeCalculation = yesOrNo(Column::Calculation, false);
    }

    bool yesOrNo(Column column, bool empty)
    {
        const std::string_view value = trimmed(text(column));
        if (value.empty())
            return empty;
        if (sameName(value, "yes"))
            return true;
        if (sameName(value, "no"))
            return false;
        fail("column " + name(column) + ": " + quoted(value) + " is not yes or no");
        return empty;
    }

    const StructureColumns& m_columns;
    const CsvReader& m_record;
    StructureRow& m_row;
};

void appendNumber(std::string& out, float value)
{
    out += numberText(value, '.');
    out += ',';
}

}  // namespace

std::string StructureColumns::read(const CsvReader& header)
{
    m_position.fill(-1);
    m_names.clear();
    m_ignored.clear();
    if (header.problem() != CsvProblem::None)
        return "the header row: " + csvProblemText(header.problem(), header.limits());
    for (std::size_t i = 0; i < header.fieldCount(); ++i) {
        const std::string_view name = trimmed(header.field(i));
        if (!isValidUtf8(name))
            return "the header row: column " + std::to_string(i + 1) + " is not valid UTF-8";
        m_names.emplace_back(name);
        if (name.empty())
            continue;
        bool known = false;
        for (std::size_t c = 0; c < kColumnCount; ++c) {
            if (!sameName(name, kColumnNames[c]))
                continue;
            known = true;
            if (m_position[c] >= 0)
                return "the header row: column " + std::string(kColumnNames[c]) + " appears twice";
            m_position[c] = static_cast<int>(i);
        }
        if (!known)
            m_ignored.emplace_back(name);
    }
    return {};
}

bool readStructureRow(const StructureColumns& columns, const CsvReader& record, StructureRow& row)
{
    if (record.problem() == CsvProblem::None) {
        bool blank = true;
        for (std::size_t i = 0; i < record.fieldCount() && blank; ++i)
            blank = record.field(i).empty();
        if (blank)
            return false;
    }
    row.line = record.line();
    row.problem.clear();
    RowReader(columns, record, row).read();
    return true;
}

StructureResult assessStructure(StructureRow& row, Assessment& a, ResultSheet& sheet, char decimalSeparator)
{
    if (!row.problem.empty())
        return {Outcome::Malformed, row.problem};
    row.page.dimCaption = SelectShape(a, row.page.shape).caption;
    const Validation validation = ValidateStructure(a, row.page);
    if (!validation.ok)
        return {Outcome::Refused, validation.message};
    for (std::size_t i = 0; i < 5; ++i) {
        if (row.option[i] == 0)
            return {Outcome::Refused, std::string(kChooseAnOption)};
        a.factor(static_cast<int>(i)) = factorTables()[i].options[static_cast<std::size_t>(row.option[i] - 1)].value;
    }
    CalculateResults(a, sheet, row.page, decimalSeparator);
    return {Outcome::Assessed, {}};
}

void appendResultLine(std::string& out, const StructureRow& row, const StructureResult& result, const Assessment& a)
{
    appendCsvText(out, row.id);
    out += ',';
    if (result.outcome == Outcome::Assessed) {
        appendNumber(out, a.Ac);
        appendNumber(out, a.Ng);
        appendNumber(out, a.P);
        appendNumber(out, a.totalfactor);
        appendNumber(out, a.Po);
        appendNumber(out, a.Prob);
        appendCsvField(out, a.Result);
        out += ',';
    } else {
        out += ",,,,,,,";
        appendCsvText(out, result.message);
    }
    out += "\r\n";
}

bool isValidUtf8(std::string_view text)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        std::uint32_t code = 0;
        std::uint32_t least = 0;
        if ((c & 0xE0) == 0xC0) {
            length = 2, code = c & 0x1F, least = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3, code = c & 0x0F, least = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4, code = c & 0x07, least = 0x10000;
        } else {
            return false;
        }
        if (n - i < length)
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto follow = static_cast<unsigned char>(text[i + k]);
            if ((follow & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (follow & 0x3F);
        }
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

}  // namespace vantorel
