#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

namespace vantorel {

class StructureColumns;
struct TableRecord;

// Whether a name ends with `extension` (".xlsx"), in any case.
inline bool hasExtension(std::string_view path, std::string_view extension)
{
    if (path.size() <= extension.size())
        return false;
    const std::string_view end = path.substr(path.size() - extension.size());
    return std::equal(end.begin(), end.end(), extension.begin(),
                      [](char a, char b) { return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b; });
}

// Whether an INPUT names a workbook (.xlsx or .ods, in any case), which vantorel-batch-qt
// reads; and whether the results go into one (.xlsx).
inline bool isWorkbookFile(std::string_view path)
{
    return hasExtension(path, ".xlsx") || hasExtension(path, ".ods");
}

inline bool isWorkbookOutput(std::string_view path)
{
    return hasExtension(path, ".xlsx");
}

// Needs Qt (vantorel-batch-qt only).

// A sheet of a workbook read as a table of structures, record by record, as a CSV
// table is: the first row that holds anything is the header.
class WorkbookTable {
public:
    WorkbookTable();
    ~WorkbookTable();
    WorkbookTable(const WorkbookTable&) = delete;
    WorkbookTable& operator=(const WorkbookTable&) = delete;

    // Opens the workbook at `path` at the sheet `sheet`, or at its first sheet shown
    // when `sheet` is empty. False with `error` set ("FILE: no sheet ...").
    bool open(const std::string& path, const std::string& sheet, std::string& error);
    // "FILE:SHEET", which messages put before a row's number.
    const std::string& name() const { return m_name; }

    // Reads the next row that holds anything into `record`, its line the sheet's row
    // number. Once `columns` are known (from the header), a cell in one of them that
    // is a date, a time, a percentage, an amount of money, a formula's error, or a
    // formula whose result the file does not hold, makes the row's problem; elsewhere
    // such a cell is only an empty one. A row shorter than the header counts its
    // empty cells to the header's width. False at the end of the sheet, or with
    // error() set when the rest cannot be read.
    bool next(TableRecord& record, const StructureColumns* columns);
    // "FILE:SHEET:ROW: the sheet has rows past ...", or empty.
    const std::string& error() const { return m_error; }

    class Source;

private:
    std::unique_ptr<Source> m_source;
    std::string m_name;
    std::string m_error;
};

}  // namespace vantorel
