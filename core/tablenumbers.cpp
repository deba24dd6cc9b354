#include "core/tablenumbers.h"

#include "core/structurerow.h"
#include "core/tablerecord.h"

#include <array>

namespace vantorel {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The characters that stand between the groups of a number or before its decimals: the
// two marks, and the blanks and apostrophes some spreadsheets group digits with (25 000,
// 25'000), all three written as 's'.
constexpr std::array<std::string_view, 5> kGroupingBlanks = {" ", "\xC2\xA0", "\xE2\x80\xAF", "'", "\xE2\x80\x99"};

std::size_t blankAt(std::string_view text, std::size_t at)
{
    for (const std::string_view blank : kGroupingBlanks) {
        if (text.substr(at, blank.size()) == blank)
            return blank.size();
    }
    return 0;
}

// A cell's text as runs of digits between separators ('.', ',', or 's' for a blank or an
// apostrophe). `numeric` is false for anything else, or more separators than a number has.
struct NumberParts {
    static constexpr std::size_t kMost = 16;
    std::array<std::string_view, kMost + 1> runs{};
    std::array<char, kMost> separators{};
    std::size_t count = 0;  // separators
    bool numeric = false;
    bool anyDigit = false;

    std::string_view run(std::size_t i) const { return runs[i]; }
};

NumberParts partsOf(std::string_view text)
{
    NumberParts parts;
    std::size_t start = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        if (isDigit(c)) {
            parts.anyDigit = true;
            ++at;
            continue;
        }
        std::size_t length = 1;
        char kind = c;
        if (c != '.' && c != ',') {
            length = blankAt(text, at);
            if (length == 0)
                return parts;
            kind = 's';
        }
        if (parts.count == NumberParts::kMost)
            return parts;
        parts.runs[parts.count] = text.substr(start, at - start);
        parts.separators[parts.count] = kind;
        ++parts.count;
        at += length;
        start = at;
    }
    parts.runs[parts.count] = text.substr(start);
    parts.numeric = parts.anyDigit;
    return parts;
}

char markCharacter(DecimalMark mark)
{
    return mark == DecimalMark::Comma ? ',' : '.';
}

DecimalMark otherMark(DecimalMark mark)
{
    return mark == DecimalMark::Comma ? DecimalMark::Point : DecimalMark::Comma;
}

std::string markWord(DecimalMark mark)
{
    return mark == DecimalMark::Comma ? "comma" : "point";
}

std::string markOption(DecimalMark mark)
{
    return mark == DecimalMark::Comma ? "--decimal-comma" : "--decimal-point";
}

// One separator, 1 to 3 digits before it (the first not 0) and 3 after: 25.000, 1,250.
bool readsTwoWays(const NumberParts& p)
{
    if (p.count != 1 || p.separators[0] == 's')
        return false;
    const std::string_view lead = p.run(0);
    return lead.size() >= 1 && lead.size() <= 3 && lead.front() != '0' && p.run(1).size() == 3;
}

// Digits grouped by `group` (one to three digits, the first not 0, then groups of three),
// with decimals after `decimal` or without: the number with its groups closed up and
// '.' for its decimal mark; empty when it is not so. `groups`: how many separators group.
std::string groupedValue(const NumberParts& p, char group, char decimal, std::size_t& groups)
{
    const std::string_view lead = p.run(0);
    if (lead.empty() || lead.size() > 3 || lead.front() == '0')
        return {};
    std::string value(lead);
    groups = 0;
    std::size_t i = 0;
    for (; i < p.count && p.separators[i] == group; ++i) {
        if (p.run(i + 1).size() != 3)
            return {};
        value += p.run(i + 1);
        ++groups;
    }
    if (groups == 0)
        return {};
    if (i == p.count)
        return value;
    if (i + 1 != p.count || p.separators[i] != decimal || p.run(i + 1).empty())
        return {};
    value += '.';
    value += p.run(i + 1);
    return value;
}

// The number grouped in any way a spreadsheet writes, with '.' for its decimal mark; empty
// when it is no grouped number.
std::string anyGroupedValue(const NumberParts& p, std::size_t& groups)
{
    for (const auto& [group, decimal] : {std::pair{',', '.'}, std::pair{'.', ','}, std::pair{'s', '.'}, std::pair{'s', ','}}) {
        std::string value = groupedValue(p, group, decimal, groups);
        if (!value.empty())
            return value;
    }
    return {};
}

// A decimal text without the zeros that say nothing (25.000 is 25, 1.250 is 1.25), with
// `mark` for its decimal mark.
std::string shownValue(std::string_view whole, std::string_view fraction, char mark)
{
    while (!fraction.empty() && fraction.back() == '0')
        fraction.remove_suffix(1);
    std::string out(whole.empty() ? std::string_view("0") : whole);
    if (!fraction.empty()) {
        out += mark;
        out += fraction;
    }
    return out;
}

std::string withMark(std::string value, char mark)
{
    for (char& c : value) {
        if (c == '.')
            c = mark;
    }
    return value;
}

// The program reads numbers by their 15-significant-digit decimal form: more digits
// than that would be lost without a word.
constexpr std::size_t kMostSignificantDigits = 15;

bool tooPrecise(std::string_view plain)
{
    std::size_t first = plain.find_first_of("123456789");
    if (first == std::string_view::npos)
        return false;
    const std::size_t last = plain.find_last_of("123456789");
    std::size_t digits = 0;
    for (std::size_t i = first; i <= last; ++i)
        digits += isDigit(plain[i]) ? 1 : 0;
    return digits > kMostSignificantDigits;
}

NumberCell taken(std::string text, std::string_view named)
{
    NumberCell cell;
    if (tooPrecise(text)) {
        cell.problem = quotedForMessage(named) + " is more precise than the program keeps: round it to " +
                       std::to_string(kMostSignificantDigits) + " significant digits";
        return cell;
    }
    cell.text = std::move(text);
    return cell;
}

NumberCell refused(std::string problem, bool unreadable = false)
{
    NumberCell cell;
    cell.problem = std::move(problem);
    cell.unreadable = unreadable;
    return cell;
}

bool holdsCurrency(std::string_view text)
{
    for (const std::string_view sign : {"$", "\xC2\xA3", "\xE2\x82\xAC", "\xC2\xA5", "\xC2\xA2", "\xC2\xA4",
                                        "\xE2\x82\xB9", "\xE2\x82\xBD", "\xE2\x82\xA9", "\xE2\x82\xBA", "\xE2\x82\xA3"}) {
        if (text.find(sign) != std::string_view::npos)
            return true;
    }
    return false;
}

// A number, then perhaps blanks, then letters only: 65ft, 5 m, 25 m².
bool holdsUnit(std::string_view text)
{
    std::size_t at = 0;
    bool digit = false;
    while (at < text.size()) {
        if (isDigit(text[at]) || text[at] == '.' || text[at] == ',') {
            digit = digit || isDigit(text[at]);
            ++at;
        } else if (const std::size_t blank = blankAt(text, at); blank > 0 && text[at] != '\'') {
            at += blank;
        } else {
            break;
        }
    }
    if (!digit || at == text.size() || at == 0)
        return false;
    for (; at < text.size(); ++at) {
        const auto c = static_cast<unsigned char>(text[at]);
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80;
        if (!letter)
            return false;
    }
    return true;
}

// What a spreadsheet's cell format puts into the text: refused by name, whatever the mark.
std::string formatProblem(std::string_view t)
{
    const std::string named = quotedForMessage(t);
    if (t.find('/') != std::string_view::npos)
        return named + " looks like a fraction or a date: write the number as a decimal";
    if (t.find('%') != std::string_view::npos)
        return named + " looks like a percentage: write the number as a decimal";
    if (holdsCurrency(t))
        return named + " has a currency sign: write the number alone";
    if (holdsUnit(t))
        return named + " has a unit: write the number alone";
    return {};
}

std::string groupedProblem(std::string_view t, const std::string& value, std::size_t groups, char mark)
{
    return quotedForMessage(t) + " is " + withMark(value, mark) + " written with " +
           (groups > 1 ? "thousands separators" : "a thousands separator") +
           ": format the column without thousands separators";
}

}  // namespace

TableNumbers TableNumbers::stated(DecimalMark mark)
{
    TableNumbers numbers;
    numbers.basis = Basis::Stated;
    numbers.mark = mark;
    return numbers;
}

std::optional<DecimalMark> markShownBy(std::string_view trimmed)
{
    // Most cells hold neither mark: a whole number, or text.
    if (trimmed.find_first_of(".,") == std::string_view::npos)
        return std::nullopt;
    const NumberParts p = partsOf(trimmed);
    if (!p.numeric || p.count == 0)
        return std::nullopt;
    if (p.count == 1) {
        if (p.separators[0] == 's' || readsTwoWays(p))
            return std::nullopt;
        return p.separators[0] == '.' ? DecimalMark::Point : DecimalMark::Comma;
    }
    // Grouped, with decimals after the other mark: 1,234.5 or 2.963,50.
    for (const auto& [group, decimal] : {std::pair{',', '.'}, std::pair{'.', ','}, std::pair{'s', '.'}, std::pair{'s', ','}}) {
        std::size_t groups = 0;
        const std::string value = groupedValue(p, group, decimal, groups);
        if (!value.empty() && value.find('.') != std::string::npos)
            return decimal == '.' ? DecimalMark::Point : DecimalMark::Comma;
    }
    return std::nullopt;
}

NumberCell readTableNumber(std::string_view cell, const TableNumbers& numbers)
{
    const std::string_view t = trimSpaces(cell);
    if (t.empty())
        return {};
    if (std::string problem = formatProblem(t); !problem.empty())
        return refused(std::move(problem));
    const NumberParts p = partsOf(t);
    const bool known = numbers.basis != TableNumbers::Basis::Unknown;
    // A lone decimal mark is what a user may type: it reads as 0, which Continue refuses.
    if (t.size() == 1 && t.front() == markCharacter(numbers.mark))
        return taken(".", t);
    if (!p.numeric)
        return refused(unreadableDimensionMessage(t, numbers.mark), true);
    if (p.count == 0)
        return taken(std::string(t), t);

    const std::string named = quotedForMessage(t);
    if (readsTwoWays(p) && (!known || numbers.contrary)) {
        const char written = p.separators[0];
        std::string problem = named + " may be " + shownValue(p.run(0), p.run(1), written) + " or " +
                              std::string(p.run(0)) + std::string(p.run(1)) + ": ";
        if (numbers.contrary) {
            problem += markOption(numbers.mark) + " says decimal " + markWord(numbers.mark) +
                       "s, but the table also has " + quotedForMessage(numbers.contrary->text) + " (" +
                       numbers.lineWord + " " + std::to_string(numbers.contrary->line) + "), a decimal " +
                       markWord(otherMark(numbers.mark)) + ": format the column without thousands separators";
        } else {
            problem += "format the column without thousands separators, or say --decimal-point or --decimal-comma";
        }
        return refused(std::move(problem));
    }

    // Unknown: a cell that shows its mark is read by it (the settlement saw none only
    // where it did not look, such as a row it could not read).
    const std::optional<DecimalMark> shown = markShownBy(t);
    const DecimalMark mark = known ? numbers.mark : shown.value_or(DecimalMark::Point);
    const char decimal = markCharacter(mark);
    const char group = markCharacter(otherMark(mark));

    if (p.count == 1 && p.separators[0] == decimal) {
        std::string text(p.run(0));
        text += '.';
        text += p.run(1);
        return taken(std::move(text), t);
    }
    // Grouped: by the other mark or blanks in this convention, or in any way with two
    // groups or more, which no decimal has.
    std::size_t groups = 0;
    for (const char grouping : {group, 's'}) {
        const std::string value = groupedValue(p, grouping, decimal, groups);
        if (!value.empty())
            return refused(groupedProblem(t, value, groups, decimal));
    }
    if (const std::string value = anyGroupedValue(p, groups); !value.empty() && groups > 1 && p.count == groups)
        return refused(groupedProblem(t, value, groups, decimal));

    bool holdsGroup = false;
    std::size_t decimals = 0;
    for (std::size_t i = 0; i < p.count; ++i) {
        holdsGroup = holdsGroup || p.separators[i] == group;
        decimals += p.separators[i] == decimal ? 1 : 0;
    }
    if (known && holdsGroup && mark == DecimalMark::Comma)
        return refused(named + " has a full stop, which in a table with decimal commas can only group digits: write "
                               "the number with a decimal comma and without grouping");
    if (!holdsGroup && decimals == p.count && decimals > 1)
        return refused(named + " has a second decimal " + markWord(mark) + ": write the number as a decimal");
    // A number with the other mark is still a number: only no number at all is "unreadable".
    return refused(unreadableDimensionMessage(t, mark), !holdsGroup);
}

NumberCell readNumberValue(std::string_view text)
{
    if (text.starts_with('-'))
        return refused(quotedForMessage(text) + " is below 0, which no field takes");
    if (text.empty() || text.find_first_not_of(".0123456789") != std::string_view::npos ||
        text.find('.') != text.rfind('.'))
        return refused(unreadableDimensionMessage(text), true);
    return taken(std::string(text), text);
}

void DecimalSettlement::take(const StructureColumns& columns, const TableRecord& record)
{
    if ((m_point && m_comma) || !record.problem.empty() || record.fieldsSeen != columns.width())
        return;
    for (const Column column : {Column::Dim1, Column::Dim2, Column::Dim3, Column::Dim4, Column::Entry}) {
        const int at = columns.position(column);
        if (at < 0 || static_cast<std::size_t>(at) >= record.cells.size())
            continue;
        const TableCell& cell = record.cells[static_cast<std::size_t>(at)];
        if (cell.kind != CellKind::Text)
            continue;
        const std::string_view text = trimSpaces(cell.text);
        const std::optional<DecimalMark> mark = markShownBy(text);
        if (!mark)
            continue;
        std::optional<TableSighting>& first = *mark == DecimalMark::Point ? m_point : m_comma;
        if (!first)
            first = TableSighting{std::string(text), record.line};
    }
}

bool DecimalSettlement::settle(TableNumbers& numbers, std::string& refusal, std::string_view lineWord) const
{
    numbers = {};
    numbers.lineWord = lineWord;
    refusal.clear();
    if (m_stated) {
        numbers.basis = TableNumbers::Basis::Stated;
        numbers.mark = *m_stated;
        numbers.contrary = *m_stated == DecimalMark::Point ? m_comma : m_point;
        return true;
    }
    if (m_point && m_comma) {
        const auto where = [lineWord](const TableSighting& s) {
            return quotedForMessage(s.text) + ", " + std::string(lineWord) + " " + std::to_string(s.line);
        };
        refusal = "the table has both decimal points (" + where(*m_point) + ") and decimal commas (" + where(*m_comma) +
                  "): write every number with one of them, or say --decimal-point or --decimal-comma";
        return false;
    }
    if (m_point || m_comma) {
        numbers.basis = TableNumbers::Basis::Shown;
        numbers.mark = m_point ? DecimalMark::Point : DecimalMark::Comma;
    }
    return true;
}

}  // namespace vantorel
