/*
 * Reads a workbook's sheet row by row as TableRecords for the structure table. open() first puts
 * the path through the same ordinary-file test a text table gets, then opens it with QFile and
 * hands it to WorkbookReader for the chosen sheet; m_name, "path:sheet", begins every later
 * message. next() makes each cell a text or number field, blanks out the kinds a table cannot use,
 * and keeps the first such refusal in a known column as the record's problem. Source holds the
 * QFile and the reader together behind a pointer.
 */
#include "batch/workbookinput.h"

#include "core/outsidetext.h"
#include "core/structurerow.h"
#include "core/tablerecord.h"
#include "files/nativename.h"
#include "files/workbookreader.h"
#include "io/ordinaryfile.h"

#include <QFile>

#include <unistd.h>

namespace vantorel {

class WorkbookTable::Source {
public:
    // Declared before the reader, so it is destroyed after it.
    QFile file;
    WorkbookReader reader;
};

namespace {

// Why a cell of a known column cannot be read, or empty when it can.
std::string cellRefusal(const WorkbookCell& cell)
{
    const auto formatted = [&cell](const char* what) {
        return std::string("the cell is formatted as ") + what + " (" + cell.text +
               " stored): format the column as plain numbers or text";
    };
    switch (cell.kind) {
    case WorkbookValue::Text:
    case WorkbookValue::Number:
    case WorkbookValue::Boolean:
        // Empty means readable; next() only asks about cells of the other kinds.
        return {};
    case WorkbookValue::Percentage:
        return formatted("a percentage");
    case WorkbookValue::Currency:
        return formatted("an amount of money");
    case WorkbookValue::Date:
        return formatted("a date");
    case WorkbookValue::Time:
        return formatted("a time");
    case WorkbookValue::Error:
        return "the cell shows the error " + cell.text + ": mend its formula";
    case WorkbookValue::NoResult:
        return "the cell's formula has no result stored in the file: open the workbook in its "
               "spreadsheet program and save it again";
    }
    // Reached only by a kind outside the cases above, which gives no refusal.
    return {};
}

// Whether the header's column at `index` is one of the table's known columns.
bool knownColumn(const StructureColumns& columns, std::size_t index)
{
    // Each of the kColumnCount columns is compared, so a call costs that many lookups.
    for (std::size_t c = 0; c < kColumnCount; ++c) {
        if (columns.position(static_cast<Column>(c)) == static_cast<int>(index))
            return true;
    }
    return false;
}

}  // namespace

WorkbookTable::WorkbookTable() : m_source(std::make_unique<Source>()) {}

WorkbookTable::~WorkbookTable() = default;

bool WorkbookTable::open(const std::string& path, const std::string& sheet, std::string& error)
{
    // Not there, a folder, a pipe, not readable: the same file errors as for a table.
    std::string reason;
    // The descriptor serves the check alone and is closed at once; QFile opens the path again by
    // name.
    const int fd = openOrdinaryFile(path, reason);
    if (fd < 0) {
        error = shownUtf8(path) + ": " + reason;
        return false;
    }
    ::close(fd);
    m_source->file.setFileName(nameFromNative(path));
    if (!m_source->file.open(QIODevice::ReadOnly)) {
        error = shownUtf8(path) + ": " + m_source->file.errorString().toStdString();
        return false;
    }
    if (!m_source->reader.open(m_source->file, QString::fromStdString(sheet))) {
        error = shownUtf8(path) + ": " + m_source->reader.problem();
        return false;
    }
    // For example "book.xlsx:Sheet1", so messages read "book.xlsx:Sheet1:12: ...".
    m_name = shownUtf8(path) + ":" + m_source->reader.sheetName().toStdString();
    return true;
}

bool WorkbookTable::next(TableRecord& record, const StructureColumns* columns)
{
    WorkbookReader& reader = m_source->reader;
    if (!reader.next()) {
        // False with no problem is the end of the sheet, and m_error stays as it was; a row number
        // of 0 is left out of the message.
        if (!reader.problem().empty())
            m_error = m_name + (reader.problemRow() ? ":" + std::to_string(reader.problemRow()) : std::string()) +
                      ": " + reader.problem();
        return false;
    }
    const WorkbookRow& row = reader.row();
    record.clear();
    record.line = row.number;
    for (std::size_t i = 0; i < row.cells.size(); ++i) {
        const WorkbookCell& cell = row.cells[i];
        // A boolean is kept as the text the reader gives it.
        if (cell.kind == WorkbookValue::Text || cell.kind == WorkbookValue::Boolean) {
            record.addOwned(cell.text, CellKind::Text);
            continue;
        }
        if (cell.kind == WorkbookValue::Number) {
            record.addOwned(cell.text, CellKind::Number);
            continue;
        }
        // The header's names are texts; a row's other kinds are refused where they count.
        if (!columns) {
            record.addOwned(cell.text, CellKind::Text);
            continue;
        }
        // Only the first refusal in a column the table uses is kept; a refused cell in an unused
        // column is blanked without a word.
        if (knownColumn(*columns, i) && record.problem.empty()) {
            record.problem = cellRefusal(cell);
            record.problemField = i;
        }
        // The refused cell still takes its place, as an empty text, so later fields keep their
        // indexes.
        record.addOwned({}, CellKind::Text);
    }
    record.fieldsSeen = record.cells.size();
    if (columns) {
        // Short rows are padded to the header's width: a row of 3 cells under a header of 8 gets 5
        // empty texts, and fieldsSeen becomes 8.
        while (record.cells.size() < columns->width())
            record.addOwned({}, CellKind::Text);
        record.fieldsSeen = record.cells.size();
    }
    // A problem with the whole row replaces any cell's refusal; problemField is left as it was.
    if (!row.problem.empty()) {
        record.problem = row.problem;
        record.problemIsRow = true;
    }
    return true;
}

}  // namespace vantorel
