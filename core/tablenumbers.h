#pragma once

#include "core/outsidetext.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vantorel {

class StructureColumns;
struct TableRecord;

// A table's numbers are written with one decimal mark, which the table itself shows or
// the user states; until one of the two, a cell like 25.000 may be 25 or 25000.

// A cell of the table, named in a message with where it stands.
struct TableSighting {
    std::string text;      // trimmed, as written
    std::size_t line = 0;  // of the record that holds it
};

// How the number cells of one table are read.
struct TableNumbers {
    enum class Basis {
        Unknown,  // neither stated nor shown: a cell that reads two ways is refused
        Shown,    // the table's own cells show the mark
        Stated,   // --decimal-point or --decimal-comma
    };
    Basis basis = Basis::Unknown;
    DecimalMark mark = DecimalMark::Point;  // Shown or Stated; Point while Unknown
    // Stated only: a cell of the table that can only have the other mark. Cells that
    // read two ways are then refused, as the statement and the table disagree.
    std::optional<TableSighting> contrary;
    std::string lineWord = "line";  // how messages call a record's place: "line", or "row" in a sheet

    static TableNumbers stated(DecimalMark mark);
    // The mark the results are written with: the table's, or the full stop for a table
    // without decimals.
    DecimalMark resultMark() const { return basis == Basis::Unknown ? DecimalMark::Point : mark; }
};

// The first reading of a table: every row's number cells (dim1..dim4 and entry) that
// are Text are looked at once, before any row is read for its structure. Feed it every
// record after the header, in order, then settle().
class DecimalSettlement {
public:
    explicit DecimalSettlement(std::optional<DecimalMark> stated = std::nullopt) : m_stated(stated) {}

    void take(const StructureColumns& columns, const TableRecord& record);

    // How the table's numbers are read. False when the table is refused whole (it shows
    // both marks and none was stated), with `refusal` naming a cell of each and its
    // line; `lineWord` is how a record's place is called ("line" in a CSV file, "row"
    // in a sheet).
    bool settle(TableNumbers& numbers, std::string& refusal, std::string_view lineWord = "line") const;

private:
    std::optional<DecimalMark> m_stated;
    std::optional<TableSighting> m_point;  // the first cell that can only have a decimal point
    std::optional<TableSighting> m_comma;  // ... only a decimal comma
};

// Which mark a cell's text can only have been written with, if any: 10.5, 0.600, .5 and
// 1,234.5 only with a point; 10,5, 0,600 and 2.963,50 only with a comma; 25.000, 25,000,
// 1,250,000, 12 and anything not a number with neither.
std::optional<DecimalMark> markShownBy(std::string_view trimmed);

// A number cell of a table read as a Text cell: the text a dimension field takes (digits
// and at most one full stop), or why the cell is refused, naming its text. A '/', '%', a
// currency sign, a unit, grouping, a second decimal mark, more digits than the program
// keeps and a mark against the table's are refused; a cell that may be read two ways is
// refused unless the mark is settled.
NumberCell readTableNumber(std::string_view cell, const TableNumbers& numbers);

// A workbook's Number cell (numberCellText): taken as it is, or refused when no field
// could hold it (negative) or it is more precise than the program keeps.
NumberCell readNumberValue(std::string_view text);

}  // namespace vantorel
