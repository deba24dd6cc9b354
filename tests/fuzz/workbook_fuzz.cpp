// Feeds arbitrary bytes to the workbook reader: as a whole .xlsx or .ods file, or as
// the XML parts of one (a sheet, shared strings, styles; an .ods table's rows) zipped
// here, so that the fuzzer reaches the XML reading without having to forge a zip. It
// must never crash or hang, and whatever it gives must keep to its limits.
#include "files/workbookreader.h"
#include "tests/files/workbooktesting.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace vantorel;
using namespace vantorel::testing;

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "workbook_fuzz: %s\n", what);
        std::abort();
    }
}

std::vector<QByteArray> parts(const QByteArray& bytes)
{
    std::vector<QByteArray> out;
    for (const QByteArray& part : bytes.split('\x01'))
        out.push_back(part);
    out.resize(3);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks how the rest is taken and small limits, so that inputs of a
    // few hundred bytes reach them.
    const std::uint8_t mode = data[0];
    WorkbookLimits limits;
    limits.memberBytes = 1 << 20;
    limits.rows = 50;
    limits.rowCells = 1 + ((mode >> 2) & 7) * 4;
    limits.cellBytes = 1 + ((mode >> 5) & 7) * 8;
    const QByteArray rest(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    QByteArray workbook;
    if ((mode & 3) == 0) {
        workbook = rest;
    } else if ((mode & 3) == 1) {
        const std::vector<QByteArray> p = parts(rest);
        workbook = zipOf(xlsxMembers(p[0], p[1], p[2]));
    } else {
        workbook = zipOf(odsMembers(rest));
    }

    const SheetRead read = readSheet(workbook, {}, limits);
    std::size_t last = 0;
    for (const WorkbookRow& row : read.rows) {
        check(row.number > last, "rows out of order");
        check(row.number <= limits.rows, "a row past the limit");
        check(row.cells.size() <= limits.rowCells, "more cells kept than the limit");
        check(!row.cells.empty() || !row.problem.empty(), "an empty row given");
        last = row.number;
        for (const WorkbookCell& cell : row.cells) {
            check(cell.text.size() <= limits.cellBytes, "a cell past its limit was kept");
            if (cell.kind == WorkbookValue::Number || cell.kind == WorkbookValue::Percentage ||
                cell.kind == WorkbookValue::Currency) {
                double value = 0;
                const char* end = cell.text.data() + cell.text.size();
                const auto [at, error] = std::from_chars(cell.text.data(), end, value);
                check(error == std::errc() && at == end && std::isfinite(value), "a number that is no number");
                check(shortestDecimal(value) == cell.text, "a number not in its shortest form");
            }
        }
    }
    check(read.problemRow == 0 || !read.problem.empty(), "a row named for no problem");
    return 0;
}
