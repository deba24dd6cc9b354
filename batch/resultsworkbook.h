#pragma once

#include "batch/resultsfile.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace vantorel {

struct Results;
struct StructureResult;
struct StructureRow;

// The results table as an .xlsx workbook, the columns of the CSV results: numbers as
// numbers (the values the CSV writes), ids, messages and report names as text, never
// a formula; the header bold and frozen, the verdict red or blue as the Results page
// shows it, and each report a link to its PDF. libxlsxwriter writes the workbook into
// a private temporary folder; commit() then hands its bytes to the one file writer,
// so the target is replaced whole or not at all, and the folder goes whatever happens.
class ResultsWorkbook {
public:
    ResultsWorkbook() = default;
    ~ResultsWorkbook();
    ResultsWorkbook(const ResultsWorkbook&) = delete;
    ResultsWorkbook& operator=(const ResultsWorkbook&) = delete;

    // `reportLinks`: the folder of the reports as a link from the workbook's folder
    // reaches it ("reports", "../out/reports"), with '/' between names; empty when
    // there are no reports.
    bool open(const std::string& path, const std::string& reportLinks, std::string& error);
    // One row of results, as appendResultLine writes it.
    void add(const StructureRow& row, const StructureResult& result, const Results& r, std::string_view report);
    // A row could not be written (a text longer than a cell holds, more rows than a
    // sheet has): nothing more is, and commit() fails with the reason.
    bool failed() const { return !m_error.empty(); }
    bool commit(std::string& error);
    void discard();

    // The most characters a workbook's cell holds.
    static constexpr std::size_t kCellCharacters = 32'767;

private:
    bool text(std::size_t column, std::string_view value, lxw_format* format = nullptr);
    void widen(std::size_t column, std::string_view value);
    void fail(std::string reason);
    void close();

    ResultsFile m_out;
    bool m_outOpen = false;  // opened, and neither committed nor discarded
    std::string m_path;
    std::string m_folder;  // the private temporary folder
    std::string m_temporary;  // the workbook libxlsxwriter writes, in m_folder
    int m_folderSlot = -1;
    int m_temporarySlot = -1;
    std::string m_reportLinks;
    lxw_workbook* m_workbook = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    lxw_format* m_bold = nullptr;
    lxw_format* m_red = nullptr;
    lxw_format* m_blue = nullptr;
    std::size_t m_row = 0;
    std::size_t m_links = 0;
    std::array<std::size_t, 10> m_widths{};
    std::string m_error;
};

// How a link in the workbook at `output` reaches the folder `reports`: relative to the
// workbook's folder ("reports", "../out/reports"), so that the two can move together,
// or absolute where no relative way exists (another drive); '/' between names.
std::string reportLinkFolder(const std::string& output, const std::string& reports);

}  // namespace vantorel
