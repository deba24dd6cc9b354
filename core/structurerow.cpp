/*
 * Turns the rows of a table of structures into the inputs the structure and factor pages would
 * hold, then writes one result line per row. readTableHeader comes first: StructureColumns maps
 * each header name to a field position, and RowReader relies on those positions and on the
 * header's width. The header may be read again with another separator when the first split finds
 * no known column. readStructureRow then fills a StructureRow through RowReader, which keeps only
 * the first problem but still reads every column. assessStructure walks the wizard and calculates,
 * and resultHeader and appendResultLine write the output with separators chosen by the decimal
 * mark.
 */
#include "core/structurerow.h"

#include "core/csvreader.h"
#include "core/csvwriter.h"
#include "core/numbertext.h"
#include "core/shapes.h"
#include "core/tables.h"

#include <charconv>
#include <cstdint>

namespace vantorel {

namespace {

char lower(char c)
{
    // Only ASCII letters are lowered; every other byte, including UTF-8 sequences, compares as it
    // is, so sameName ignores case for ASCII names alone.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b)
{
    // Names of different lengths never match, so "ids" is not "id".
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// A whole number and nothing else.
bool readWhole(std::string_view text, int& value)
{
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be consumed: "12a" stops before 'a' and fails, and from_chars refuses a
    // leading '+'. A leading '-' reads as a negative value, so callers check the range themselves.
    return !text.empty() && ec == std::errc() && ptr == end;
}

// The list's entry for a text: the entry's own text, or the same decimal number written
// otherwise ("1" for "1.0", as a spreadsheet writes it; "0.60000001" is no entry). -1
// when there is none.
template <typename List>
int entryOf(const List& list, std::string_view text)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The first matching entry wins, and its index is the one stored on the page.
        if (list[i].text == text || sameDecimalValue(text, list[i].text))
            return static_cast<int>(i);
    }
    return -1;
}

int ukEntryOf(std::string_view text)
{
    return entryOf(ukFlashDensities(), text);
}

int worldEntryOf(std::string_view text)
{
    return entryOf(worldThunderstormDays(), text);
}

class RowReader {
public:
    RowReader(const StructureColumns& columns, const TableRecord& record, StructureRow& row,
              const TableNumbers& numbers)
        : m_columns(columns), m_record(record), m_row(row), m_numbers(numbers)
    {
    }

    void read()
    {
        // A broken record's own problem is preferred to the field count. Reading goes on either
        // way, so the row is still filled, while fail keeps this first message.
        if (!m_record.problem.empty())
            fail(recordProblem());
        else if (m_record.fieldsSeen != m_columns.width())
            fail("the row has " + std::to_string(m_record.fieldsSeen) + " fields where the header has " +
                 std::to_string(m_columns.width()));

        const std::string_view id = text(Column::Id);
        if (isValidUtf8(id)) {
            m_row.id.assign(id);
        } else {
            // An id that is not UTF-8 is kept in repaired form, so the result line can still name
            // the row, but the row is failed.
            m_row.id = repairedUtf8(id);
            notUtf8(Column::Id);
        }

        // Shape stays 0 when the column is missing or invalid, so the dimension loop below always
        // indexes a real entry of shapes().
        int shape = 0;
        if (require(Column::Shape)) {
            const std::string_view value = text(Column::Shape);
            // readWhole refuses texts such as "2.0" or "two"; shapeAt decides whether a whole
            // number names a shape.
            if (!readWhole(value, shape) || !shapeAt(shape)) {
                fail("column shape: " + quotedForMessage(value) + " is not one of 0 to " +
                     std::to_string(kShapeCount - 1));
                shape = 0;
            }
        }
        m_row.inputs.structure.shape = shape;

        readFlashDensity();

        // Field 1 to 4 maps to dim1 to dim4 and dimText[0] to [3]. For a shape with two fields,
        // dim3 and dim4 stay empty even when the row fills them, and a missing dim3 column is not
        // required.
        for (int field = 1; field <= 4; ++field) {
            std::string& dim = m_row.inputs.structure.dimText[static_cast<std::size_t>(field - 1)];
            dim.clear();
            // Fields the shape hides are empty in the window, whatever the row holds.
            if (static_cast<std::size_t>(field) > shapes()[static_cast<std::size_t>(shape)].fields.size())
                continue;
            // Relies on Dim1 to Dim4 standing next to each other in Column.
            const Column column = static_cast<Column>(static_cast<int>(Column::Dim1) + field - 1);
            if (!require(column))
                continue;
            NumberCell number = readNumber(column);
            // On a problem the dimension is left empty and the row fails with the column's name.
            if (!number.problem.empty()) {
                fail("column " + name(column) + ": " + number.problem);
                continue;
            }
            dim = std::move(number.text);
        }

        // One option for each of the five factor pages, columns A to E.
        for (std::size_t i = 0; i < 5; ++i)
            readOption(i);

        readDetails();
    }

private:
    // Every cell is read without the spaces at its ends.
    TableCell cell(Column column) const
    {
        // Position is -1 for a column the header lacks; a short record with fewer cells than the
        // header also yields an empty cell instead of an out-of-range read.
        const int at = m_columns.position(column);
        if (at < 0 || static_cast<std::size_t>(at) >= m_record.cells.size())
            return {};
        const TableCell& cell = m_record.cells[static_cast<std::size_t>(at)];
        return {trimSpaces(cell.text), cell.kind};
    }

    std::string_view text(Column column) const { return cell(column).text; }

    // A number column's cell, as its kind is read; a text that is not UTF-8 is refused.
    NumberCell readNumber(Column column)
    {
        const TableCell number = cell(column);
        if (!isValidUtf8(number.text)) {
            m_row.notUtf8 = true;
            NumberCell refused;
            refused.problem = "not valid UTF-8";
            return refused;
        }
        // A Number cell holds a value the spreadsheet typed, read strictly; a Text cell is read
        // under the table's settled decimal mark.
        return number.kind == CellKind::Number ? readNumberValue(number.text) : readTableNumber(number.text, m_numbers);
    }

    static std::string name(Column column) { return std::string(kColumnNames[static_cast<std::size_t>(column)]); }

    void fail(std::string message)
    {
        // The first message wins; later failures on the same row are dropped.
        if (m_row.problem.empty())
            m_row.problem = std::move(message);
    }

    bool require(Column column)
    {
        // Only the header's having the column is checked: an empty cell still passes.
        if (m_columns.position(column) >= 0)
            return true;
        fail("column " + name(column) + " is missing");
        return false;
    }

    void notUtf8(Column column)
    {
        m_row.notUtf8 = true;
        fail("column " + name(column) + ": not valid UTF-8");
    }

    void checkUtf8(Column column, std::string_view value)
    {
        if (!isValidUtf8(value))
            notUtf8(column);
    }

    std::string recordProblem() const
    {
        const std::string& words = m_record.problem;
        // A row-wide problem stands alone. Otherwise it is prefixed with the field's header name,
        // or with its 1-based number when the header has none there, e.g. problemField 4 → "field
        // 5: …".
        if (m_record.problemIsRow)
            return words;
        const std::size_t at = m_record.problemField;
        if (at < m_columns.width() && !m_columns.nameAt(at).empty())
            return "column " + std::string(m_columns.nameAt(at)) + ": " + words;
        return "field " + std::to_string(at + 1) + ": " + words;
    }

    void readFlashDensity()
    {
        StructurePage& page = m_row.inputs.structure;
        // Defaults hold for every path out of this method: the UK list chosen and no entry in
        // either list.
        page.ukChosen = true;
        page.ukEntry = -1;
        page.worldEntry = -1;
        if (!require(Column::List))
            return;
        const std::string_view list = text(Column::List);
        // Matched regardless of ASCII case, so "UK" and "World" are taken.
        if (sameName(list, "uk")) {
            page.ukChosen = true;
        } else if (sameName(list, "world")) {
            page.ukChosen = false;
        } else {
            fail("column list: " + quotedForMessage(list) + " is not uk or world");
            return;
        }
        if (!require(Column::Entry))
            return;
        const std::string_view entry = text(Column::Entry);
        if (entry.empty())
            return;  // nothing selected: Continue refuses it
        const NumberCell number = readNumber(Column::Entry);
        // Text that is no number at all is simply no entry of the list.
        if (!number.problem.empty() && !number.unreadable) {
            fail("column entry: " + number.problem);
            return;
        }
        // Only the chosen list is searched; the other list's entry stays -1.
        const int index = page.ukChosen ? ukEntryOf(number.text) : worldEntryOf(number.text);
        if (index < 0) {
            fail("column entry: " + quotedForMessage(entry) + " is not in the " + (page.ukChosen ? "uk" : "world") +
                 " list");
            return;
        }
        (page.ukChosen ? page.ukEntry : page.worldEntry) = index;
    }

    void readOption(std::size_t page)
    {
        int& option = m_row.inputs.factors[page];
        option = -1;
        // Relies on A to E being consecutive: page 2 gives Column::C.
        const Column column = static_cast<Column>(static_cast<int>(Column::A) + static_cast<int>(page));
        if (!require(column))
            return;
        const std::string_view value = text(column);
        if (value.empty())
            return;  // nothing chosen: the page's Continue refuses it
        const std::size_t count = factorTables()[page].options.size();
        int chosen = 0;
        // Options are 1-based in the table and 0-based on the page: "3" on a page of four options
        // stores 2, while "0" or "5" is refused with the count.
        if (!readWhole(value, chosen) || chosen < 1 || static_cast<std::size_t>(chosen) > count) {
            fail("column " + name(column) + ": option " + quotedForMessage(value) + " does not exist (the page has " +
                 std::to_string(count) + ")");
            return;
        }
        option = chosen - 1;
    }

    void readDetails()
    {
        ProjectDetails& d = m_row.inputs.project;
        const std::pair<Column, std::string*> texts[] = {
            {Column::Company, &d.company},   {Column::Contact, &d.contact},
            {Column::Tel, &d.telephone},     {Column::Fax, &d.fax},
            {Column::Project, &d.projectName}, {Column::Address, &d.address},
            {Column::Reference, &d.reference},
        };
        for (const auto& [column, target] : texts) {
            // Each text is copied as written even when it is not UTF-8; unlike the id it is not
            // repaired, only flagged.
            target->assign(text(column));
            checkUtf8(column, *target);
        }
        // Line breaks as the details dialog keeps them.
        d.address = addressWithCrLf(d.address);
        // An empty logo cell means yes, and an empty calculation cell means no.
        d.printLogo = yesOrNo(Column::Logo, true);
        m_row.inputs.includeCalculation = yesOrNo(Column::Calculation, false);
    }

    bool yesOrNo(Column column, bool empty)
    {
        const std::string_view value = text(column);
        if (value.empty())
            return empty;
        if (sameName(value, "yes"))
            return true;
        if (sameName(value, "no"))
            return false;
        fail("column " + name(column) + ": " + quotedForMessage(value) + " is not yes or no");
        // A bad value falls back to the default, but the row is already failed.
        return empty;
    }

    const StructureColumns& m_columns;
    const TableRecord& m_record;
    StructureRow& m_row;
    const TableNumbers& m_numbers;
};

char decimalCharacter(DecimalMark mark)
{
    // With a decimal comma, fields are separated by ';', so a number such as 2,5 stays one field.
    return mark == DecimalMark::Comma ? ',' : '.';
}

char resultSeparator(DecimalMark mark)
{
    return mark == DecimalMark::Comma ? ';' : ',';
}

}  // namespace

std::string StructureColumns::read(const CsvReader& header)
{
    TableRecord record;
    recordFromCsv(header, record);
    return read(record);
}

std::string StructureColumns::read(const TableRecord& header)
{
    // Everything is reset first, so reading the header again with another separator starts clean.
    m_position.fill(-1);
    m_names.clear();
    m_ignored.clear();
    m_notUtf8 = false;
    if (!header.problem.empty())
        return "the header row: " + header.problem;
    for (std::size_t i = 0; i < header.cells.size(); ++i) {
        const std::string_view name = trimSpaces(header.cells[i].text);
        // No column's name holds such bytes: it can only be one to ignore.
        if (!isValidUtf8(name)) {
            m_notUtf8 = true;
            // The repaired name keeps its place, so width() and nameAt() stay aligned with the
            // record's fields.
            m_names.push_back(repairedUtf8(name));
            m_ignored.push_back(m_names.back());
            continue;
        }
        m_names.emplace_back(name);
        // An empty name counts toward the width but is neither known nor ignored.
        if (name.empty())
            continue;
        bool known = false;
        for (std::size_t c = 0; c < kColumnCount; ++c) {
            if (!sameName(name, kColumnNames[c]))
                continue;
            known = true;
            // Names are compared regardless of ASCII case, so "ID" and "id" in one header count as
            // the same column named twice.
            if (m_position[c] >= 0)
                return "the header row: column " + std::string(kColumnNames[c]) + " appears twice";
            m_position[c] = static_cast<int>(i);
        }
        if (!known)
            m_ignored.emplace_back(name);
    }
    return {};
}

bool StructureColumns::anyKnown() const
{
    for (const int at : m_position) {
        if (at >= 0)
            return true;
    }
    return false;
}

namespace {

// How a separator is named in a message, and how --delimiter takes it.
std::string separatorWords(char separator)
{
    return separator == '\t' ? std::string("tabs") : "'" + std::string(1, separator) + "'";
}

std::string separatorOption(char separator)
{
    return separator == '\t' ? std::string("tab") : "'" + std::string(1, separator) + "'";
}

// The header split by `separator` names a known column.
bool knownColumnsWith(char separator, CsvReader& reader, StructureColumns& columns)
{
    // Reads the first record again with the candidate separator; on any failure `columns` is left
    // holding that attempt, so callers return an error after a failed try.
    return reader.rereadFirstWith(separator) && columns.read(reader).empty() && columns.anyKnown();
}

}  // namespace

std::string readTableHeader(CsvReader& reader, StructureColumns& columns, bool separatorForced)
{
    const std::string problem = columns.read(reader);
    if (problem.empty() && columns.anyKnown())
        return {};
    const char used = reader.separator();
    // The fields are joined only to see which separator characters occur anywhere in the header.
    std::string header;
    for (std::size_t i = 0; i < reader.fieldCount(); ++i)
        header += reader.field(i);
    const auto holds = [&header](char c) { return header.find(c) != std::string::npos; };

    // What a spreadsheet writes where the comma is the decimal separator.
    if (!separatorForced && used == ',' && reader.fieldsSeen() == 1) {
        for (const char candidate : {';', '\t'}) {
            if (holds(candidate) && knownColumnsWith(candidate, reader, columns))
                return {};
        }
    }
    std::string hint;
    // Any other separator that would give known columns only becomes a hint in the error; the
    // header is still refused.
    for (const char candidate : {',', ';', '\t'}) {
        if (candidate != used && holds(candidate) && knownColumnsWith(candidate, reader, columns)) {
            hint = " (the file seems to be separated by " + separatorWords(candidate) + "; use --delimiter " +
                   separatorOption(candidate) + ")";
            break;
        }
    }
    // A header broken as split now may be sound with the separator it seems to have.
    if (!problem.empty() && hint.empty())
        return problem;
    return "no usable header row: expected columns such as id, shape, dim1 \u2026" + hint;
}

bool readStructureRow(const StructureColumns& columns, const TableRecord& record, StructureRow& row,
                      const TableNumbers& numbers)
{
    // The blank test applies only to sound records; a broken record is always read, so its problem
    // gets reported.
    if (record.problem.empty()) {
        bool blank = true;
        for (std::size_t i = 0; i < record.cells.size() && blank; ++i)
            blank = trimSpaces(record.cells[i].text).empty();
        if (blank)
            return false;
    }
    // Line, problem and notUtf8 are reset here because the row may be reused; RowReader overwrites
    // every input it reads.
    row.line = record.line;
    row.problem.clear();
    row.notUtf8 = false;
    RowReader(columns, record, row, numbers).read();
    return true;
}

bool readStructureRow(const StructureColumns& columns, const CsvReader& record, StructureRow& row,
                      const TableNumbers& numbers)
{
    TableRecord table;
    recordFromCsv(record, table);
    return readStructureRow(columns, table, row, numbers);
}

StructureResult assessStructure(const StructureRow& row, Results& results)
{
    // A malformed row never reaches the wizard, and `results` is written only when the outcome is
    // Assessed.
    if (!row.problem.empty())
        return {Outcome::Malformed, row.problem};
    const AssessmentInputs& in = row.inputs;
    const WizardProgress progress = WalkWizard(in.structure, in.factors);
    if (!progress.complete())
        return {Outcome::Refused, progress.refusal.message};
    results = CalculateResults(in.structure, in.factors);
    return {Outcome::Assessed, {}};
}

std::string resultHeader(DecimalMark mark)
{
    // Every comma of kResultHeader becomes the mark's separator; the names hold no other commas.
    std::string header(kResultHeader);
    for (char& c : header) {
        if (c == ',')
            c = resultSeparator(mark);
    }
    return header;
}

void appendResultLine(std::string& out, const StructureRow& row, const StructureResult& result, const Results& a,
                      std::string_view report, DecimalMark mark)
{
    const char separator = resultSeparator(mark);
    // The id as given, so that the results join back to the table by it; one that a
    // spreadsheet would run as a formula with the same guard as the message.
    appendQuotedCsvText(out, row.id);
    out += separator;
    if (result.outcome == Outcome::Assessed) {
        // Six numbers in header order (area, ng, p, factor, po, one_in), each followed by a
        // separator, then the verdict.
        for (const float value : {a.Ac, a.Ng, a.P, a.totalfactor, a.Po, a.Prob}) {
            out += numberText(value, decimalCharacter(mark));
            out += separator;
        }
        appendCsvField(out, a.Result, separator);
        out += separator;
    } else {
        // Seven separators leave the six numbers and the verdict empty, so the message lands in
        // the ninth field, as it does for an assessed row, whose message is empty.
        out.append(7, separator);
        appendCsvText(out, result.message, separator);
    }
    // This separator ends the message field on both paths, so every line has ten fields, the
    // report's name last.
    out += separator;
    appendCsvText(out, report, separator);
    // CR LF, matching the header's line end.
    out += "\r\n";
}

}  // namespace vantorel
