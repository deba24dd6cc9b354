// Feeds arbitrary bytes to the batch tool's table reading as a CSV file: the reader,
// the header, each row, its assessment and its line of results, and checks that what
// comes out is a well-formed results table.
#include "core/csvreader.h"
#include "core/structurerow.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace vantorel;

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "csv_fuzz: %s\n", what);
        std::abort();
    }
}

CsvReader::Source sourceOf(std::string_view text, std::size_t chunk, std::size_t& at)
{
    return [text, chunk, &at](char* buffer, std::size_t size) {
        const std::size_t n = std::min({size, chunk, text.size() - at});
        std::memcpy(buffer, text.data() + at, n);
        at += n;
        return n;
    };
}

// Every record, after the header row has chosen the separator.
std::vector<std::string> records(std::string_view text, std::size_t chunk, const CsvLimits& limits)
{
    std::size_t at = 0;
    CsvReader reader(sourceOf(text, chunk, at), limits);
    std::vector<std::string> out;
    if (reader.next()) {
        StructureColumns columns;
        out.push_back(readTableHeader(reader, columns, false) + std::string(1, reader.separator()));
    }
    while (reader.next()) {
        std::string joined = std::to_string(static_cast<int>(reader.problem())) + ":" +
                             std::to_string(reader.fieldsSeen()) + ":";
        for (std::size_t i = 0; i < reader.fieldCount(); ++i) {
            check(reader.field(i).size() <= limits.fieldBytes, "a field past its limit was kept");
            joined += std::to_string(reader.field(i).size()) + "=";
            joined += reader.field(i);
        }
        check(reader.fieldCount() <= limits.rowFields, "more fields kept than the limit");
        out.push_back(joined);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks small limits, so that inputs of a few hundred bytes reach them.
    const CsvLimits limits{std::size_t(1) + (data[0] & 0x1F), std::size_t(1) + ((data[0] >> 5) & 0x7) * 4, 96};
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    // How the bytes arrive never changes what is read.
    check(records(text, 1, limits) == records(text, 1 << 16, limits), "reading depends on the chunk size");

    std::size_t at = 0;
    CsvReader reader(sourceOf(text, 7, at), limits);
    if (!reader.next())
        return 0;
    StructureColumns columns;
    if (!readTableHeader(reader, columns, false).empty())
        return 0;

    // The length's parity picks the decimal mark, so that both ways of reading numbers
    // meet every input's shapes.
    const DecimalMark mark = text.size() % 2 ? DecimalMark::Comma : DecimalMark::Point;
    std::string table = resultHeader(mark);
    std::size_t rows = 0;
    StructureRow row;
    Results a;
    while (reader.next()) {
        if (!readStructureRow(columns, reader, row, TableNumbers::stated(mark)))
            continue;
        for (const std::string& dimension : row.inputs.structure.dimText) {
            check(dimension.find_first_not_of("./0123456789") == std::string::npos,
                  "a dimension text holds what no user could type");
        }
        const StructureResult result = assessStructure(row, a);
        check(result.outcome == Outcome::Assessed ? result.message.empty() : !result.message.empty(),
              "a row not assessed has no message, or an assessed one has");
        check(row.inputs.project.address == addressWithCrLf(row.inputs.project.address),
              "an address keeps a line break other than CR LF");
        appendResultLine(table, row, result, a, {}, mark);
        ++rows;
    }

    // The results read back as one record of ten fields per row, all UTF-8.
    check(isValidUtf8(table), "the results are not UTF-8");
    std::size_t back = 0;
    std::size_t readAt = 0;
    CsvReader results(sourceOf(table, 1 << 16, readAt), CsvLimits{1 << 20, 16, 1 << 22},
                      mark == DecimalMark::Comma ? ';' : ',');
    while (results.next()) {
        check(results.problem() == CsvProblem::None, "the results do not read back");
        check(results.fieldCount() == 10, "a results row without ten fields");
        ++back;
    }
    check(back == rows + 1, "not one results row per row");
    return 0;
}
