#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QIODevice;

namespace vantorel {

// What a workbook may hold before it is refused: a zip member larger than memberBytes
// unpacked or packed more tightly than compressionRatio to 1 (checked against the
// archive's records and again while the bytes are unpacked, so a record that lies
// does not help), a row numbered past `rows` that holds anything. A cell longer
// than cellBytes, or anything past the first rowCells columns, makes its row one
// that cannot be read whole, as a CSV record past its limits.
struct WorkbookLimits {
    std::uint64_t memberBytes = 64ull * 1024 * 1024;
    std::uint64_t compressionRatio = 200;
    std::size_t rows = 1'048'576;  // a worksheet's own limit
    std::size_t cellBytes = 65'536;
    std::size_t rowCells = 256;
};

// What a cell holds. A number is its value; how the sheet shows it (as a date, a time,
// a percentage, an amount of money) gives its own kind, since a cell formatted so was
// meant as something other than a plain number.
enum class WorkbookValue {
    Text,        // also an empty cell
    Number,
    Percentage,
    Currency,
    Date,        // also a date and time
    Time,
    Boolean,     // "TRUE" or "FALSE"
    Error,       // a formula's error, as the sheet shows it ("#DIV/0!")
    NoResult,    // a formula whose result the file does not hold
};

struct WorkbookCell {
    WorkbookValue kind = WorkbookValue::Text;
    // Text: the text as stored, in UTF-8. A number of any kind: the shortest decimal
    // that gives the stored double back, with a full stop and no exponent (0.1 + 0.2
    // is "0.30000000000000004"). An .ods date or time: its stored value as written
    // ("2024-10-20", "PT10H30M00S").
    std::string text;
};

struct WorkbookRow {
    std::size_t number = 0;           // the sheet's row number, from 1
    std::vector<WorkbookCell> cells;  // from column A up to the last that holds anything
    // Why the row cannot be read whole ("cell C5 is longer than 65536 bytes"); empty
    // when it can. The cells are then what fitted.
    std::string problem;
};

// Reads one sheet of an .xlsx or .ods workbook row by row, in small memory: the zip
// through minizip, each part with QXmlStreamReader as it is unpacked. Formulas are
// read by the result the file stores; nothing is calculated.
class WorkbookReader {
public:
    explicit WorkbookReader(WorkbookLimits limits = {});
    ~WorkbookReader();
    WorkbookReader(const WorkbookReader&) = delete;
    WorkbookReader& operator=(const WorkbookReader&) = delete;

    // Opens the workbook in `device` (open for reading, able to seek; it must outlive
    // the reader) at the sheet named `sheet`, or at the first sheet shown when `sheet`
    // is empty. False with problem() set when the device holds no workbook, or not
    // that sheet.
    bool open(QIODevice& device, const QString& sheet = {});

    // Reads the next row that holds anything; false at the end of the sheet, or when
    // the workbook cannot be read further (problem() then says why).
    bool next();
    const WorkbookRow& row() const;

    // The sheet being read, by its name in the workbook.
    QString sheetName() const;
    // The workbook's sheets, in order (for an .ods, those met so far).
    QStringList sheetNames() const;

    // Why the workbook, or the rest of it, cannot be read ("xl/styles.xml is larger
    // than 67108864 bytes unpacked"); empty while it can.
    std::string problem() const;
    // The sheet's row the problem arose in; 0 when it concerns no row.
    std::size_t problemRow() const;

    class Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

// The shortest decimal that gives `value` back, with a full stop and no exponent.
std::string shortestDecimal(double value);

// The column's letters for a 0-based index: "A", "Z", "AA".
std::string columnLetters(std::size_t index);

}  // namespace vantorel
