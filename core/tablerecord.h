#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vantorel {

class CsvReader;

// What a cell of a table holds. A CSV file holds text only; a workbook's cell may hold
// a number, which no decimal mark or format was involved in writing.
enum class CellKind { Text, Number };

// One cell: its text, without anything taken off (the row reading trims spaces). A
// Number cell's text is numberCellText() of the value it stores.
struct TableCell {
    std::string_view text;
    CellKind kind = CellKind::Text;
};

// One record of a table of structures, whatever it was read from (a CSV file, a sheet
// of a workbook): the header or a row. The views point into the source's own storage
// (or into `owned`) and hold until the source reads its next record.
struct TableRecord {
    std::vector<TableCell> cells;  // in column order; those kept when a limit was passed
    std::size_t fieldsSeen = 0;    // the cells the record had, also those past a limit
    std::size_t line = 0;          // 1-based line (CSV) or row (sheet) where the record begins
    // What the source found wrong with the record ("longer than 65536 bytes"), or empty.
    // `problemField` is the 0-based cell it concerns, unless `problemIsRow`.
    std::string problem;
    std::size_t problemField = 0;
    bool problemIsRow = false;
    // Texts the source made (converted from another encoding, or a sheet's strings),
    // for `cells` to point into; kept between records so their room is reused.
    std::vector<std::string> owned;

    TableRecord() = default;
    // A copy's cells point into the copy's own texts.
    TableRecord(const TableRecord& other);
    TableRecord& operator=(const TableRecord& other);
    TableRecord(TableRecord&&) = default;
    TableRecord& operator=(TableRecord&&) = default;

    // Empties the record for the next one, keeping the room it had.
    void clear();
    // Appends a cell whose text the record keeps itself, in owned[cells.size()]. A record
    // made this way holds all its cells so (a sheet's reader fills it cell by cell).
    void addOwned(std::string_view text, CellKind kind = CellKind::Text);
};

// How the bytes of a CSV table are read: as UTF-8 (passed through unchanged, and checked
// where they are used), or converted from Windows-1252, the plain CSV a spreadsheet
// writes on Windows (every byte mapped; 0x81, 0x8D, 0x8F, 0x90 and 0x9D stand for no
// character and refuse their cell).
enum class TableEncoding { Utf8, Windows1252 };

// The reader's current record as a TableRecord of Text cells, converted to UTF-8 as
// `encoding` says. The reader must stay as it is while the record is used.
void recordFromCsv(const CsvReader& reader, TableRecord& record, TableEncoding encoding = TableEncoding::Utf8);

// The text of a workbook's number cell: the shortest decimal, with '.' and without an
// exponent, that reads back as exactly `value` ("0.1", "25000", "0.30000000000000004",
// "-5"). Empty for NaN and the infinities, which no cell's number can be.
std::string numberCellText(double value);

// Windows-1252 bytes as UTF-8. False, with `badByte` set to the first byte that stands
// for no character, when there is one; `out` is then incomplete.
bool windows1252ToUtf8(std::string_view bytes, std::string& out, unsigned char& badByte);

}  // namespace vantorel
