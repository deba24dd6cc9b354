#pragma once

#include "core/assessment.h"
#include "core/inputs.h"
#include "core/outsidetext.h"
#include "core/tablenumbers.h"
#include "core/tablerecord.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vantorel {

class CsvReader;

// The columns of a table of structures, one structure a row.
enum class Column {
    Id, Shape, Dim1, Dim2, Dim3, Dim4, List, Entry, A, B, C, D, E,
    Company, Contact, Tel, Fax, Project, Address, Reference, Logo, Calculation,
};
inline constexpr std::size_t kColumnCount = 22;
// As the header names them; matched without regard to case.
inline constexpr std::array<std::string_view, kColumnCount> kColumnNames = {
    "id", "shape", "dim1", "dim2", "dim3", "dim4", "list", "entry", "A", "B", "C", "D", "E",
    "company", "contact", "tel", "fax", "project", "address", "reference", "logo", "calculation",
};

// Where each column stands in a table, from its header row.
class StructureColumns {
public:
    // Reads the header record; returns what is wrong with it (a column named twice, a
    // broken record), or the empty text. Names it does not know are ignored.
    std::string read(const TableRecord& header);
    std::string read(const CsvReader& header);

    int position(Column column) const { return m_position[static_cast<std::size_t>(column)]; }
    bool anyKnown() const;
    std::size_t width() const { return m_names.size(); }
    std::string_view nameAt(std::size_t index) const { return m_names[index]; }
    // The header's names that are no column, as written (bytes that are not UTF-8 as '?').
    const std::vector<std::string>& ignored() const { return m_ignored; }
    // A name of the header was not UTF-8.
    bool notUtf8() const { return m_notUtf8; }

private:
    std::array<int, kColumnCount> m_position{};
    std::vector<std::string> m_names;
    std::vector<std::string> m_ignored;
    bool m_notUtf8 = false;
};

// One structure as a row gives it: what the structure page and the factor pages
// would hold, or why the row cannot stand for one.
struct StructureRow {
    std::size_t line = 0;  // of the input, where the row began
    std::string id;        // valid UTF-8 from a table; an assessment file's name as given
    // What the pages and the details dialog would hold. The address's line breaks are
    // CR LF, as the dialog keeps them.
    AssessmentInputs inputs;
    std::string problem;  // malformed: the message naming the column; else empty
    bool notUtf8 = false;  // a cell was refused for not being UTF-8
};

// Reads a table's header row, the reader's first record, into `columns`. Unless the
// separator was forced, a header with no comma but a semicolon or a tab, whose names
// include known columns, is read again with that separator, which then holds for the
// rows. Returns what is wrong with the header, or the empty text; a header without any
// known column is "no usable header row: ...", pointing at the separator that would
// have given one.
std::string readTableHeader(CsvReader& reader, StructureColumns& columns, bool separatorForced);

// Reads a record of the table into `row`, each cell without the spaces at its ends;
// dimension texts and the entry are numbers, read as typed ones would be: a Text cell by
// readTableNumber with the table's `numbers` (settled by a DecimalSettlement over the
// whole table first), a Number cell by readNumberValue. Returns false for a record whose
// cells are all empty or spaces, which stands for no structure.
bool readStructureRow(const StructureColumns& columns, const TableRecord& record, StructureRow& row,
                      const TableNumbers& numbers = {});
// The same for a CSV reader's current record, as UTF-8.
bool readStructureRow(const StructureColumns& columns, const CsvReader& record, StructureRow& row,
                      const TableNumbers& numbers = {});

enum class Outcome { Assessed, Refused, Malformed };

struct StructureResult {
    Outcome outcome = Outcome::Malformed;
    std::string message;  // the refusal Continue would show, or what is malformed
};

// Runs the row as the window runs its pages (WalkWizard), then CalculateResults. When
// assessed, `results` holds them; FormatResultSheet gives their texts.
StructureResult assessStructure(const StructureRow& row, Results& results);

inline constexpr std::string_view kResultHeader = "id,area,ng,p,factor,po,one_in,verdict,message,report\r\n";

// The results table's header for numbers written with `mark`: kResultHeader, or with
// ';' between the fields where the comma is the decimal mark.
std::string resultHeader(DecimalMark mark);

// Appends the row's line of the results table: the id as the row has it, always quoted
// so that a spreadsheet keeps it as text (007, 1E5, 3/4), numbers as number texts, or
// empty ones and the message, then the name of the row's report file (empty for none).
// The id, the message and the report's name get a ' in front where they begin as a
// formula would (=, +, -, @), so that no field runs as one. Fields are separated by ','
// with '.' as the decimal mark, or by ';' with ','. Ends with CR LF.
void appendResultLine(std::string& out, const StructureRow& row, const StructureResult& result,
                      const Results& r, std::string_view report = {}, DecimalMark mark = DecimalMark::Point);

}  // namespace vantorel
