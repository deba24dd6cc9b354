#include "batch/pdfreports.h"

#include "core/assessment.h"
#include "core/outsidetext.h"
#include "core/structurerow.h"
#include "files/coretext.h"
#include "files/decimalseparator.h"
#include "files/nativename.h"
#include "io/pathreach.h"
#include "report/calculationpage.h"
#include "report/printreport.h"

#include <cerrno>
#include <filesystem>
#include <optional>

namespace vantorel {

PdfReports::PdfReports(std::string folder, bool overwrite)
    : m_folder(std::move(folder)), m_overwrite(overwrite),
      // Print's numbers use the user's decimal separator; so do these pages.
      m_decimalSeparator(localDecimalSeparator())
{
}

std::string PdfReports::refusingFolder() const
{
    // A folder on the way that cannot be searched, else the nearest one there that
    // cannot be written in.
    std::error_code code;
    (void)std::filesystem::status(m_folder, code);
    if (code == std::errc::permission_denied)
        return shownUtf8(unreachableReason(m_folder, EACCES));
    std::filesystem::path folder = std::filesystem::absolute(m_folder, code).lexically_normal();
    while (folder.has_relative_path() && !std::filesystem::exists(folder, code))
        folder = folder.parent_path();
    return "the folder \"" + shownUtf8(folder.string()) + "\" is not writable: " +
           std::make_error_code(std::errc::permission_denied).message();
}

bool PdfReports::prepare(std::string& error)
{
    std::error_code code;
    // A link that leads nowhere takes the name but is no folder to make: said as such,
    // not as the name being taken.
    std::error_code looked;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(m_folder, looked)) &&
        !std::filesystem::exists(m_folder, looked) && !looked) {
        error = m_folder + ": a link to \"" + std::filesystem::read_symlink(m_folder, looked).string() +
                "\", which does not exist";
        return false;
    }
    std::filesystem::create_directories(m_folder, code);
    if (code == std::errc::permission_denied) {
        error = shownUtf8(m_folder) + ": " + refusingFolder();
        return false;
    }
    if (code || !std::filesystem::is_directory(m_folder, code)) {
        error = shownUtf8(m_folder) + ": " + (code ? code.message() : std::string("not a folder"));
        return false;
    }
    return true;
}

bool PdfReports::write(const StructureRow& row, const Results& results, const std::string& name,
                       std::string& fileName, std::string& error)
{
    const std::string reportName = m_names.next(name, row.line);
    const std::string path = m_folder + "/" + reportName;

    // The page's own texts, with the user's decimal separator.
    const ResultSheet sheet = FormatResultSheet(results, m_decimalSeparator);

    // Drawn into a new file of our own beside the report, then moved into place in
    // one step: an existing file (or a link planted in its place) is only replaced
    // when asked to, and never written through.
    std::optional<CalculationWorking> working;
    if (row.inputs.includeCalculation)
        working = workingOf(results, m_decimalSeparator);
    int code = 0;
    const QString reason = writeReportPdf(nameFromNative(path),
                                          {results, sheet, row.inputs.project, working ? &*working : nullptr}, m_clock,
                                          {.replaceExisting = m_overwrite, .followLink = false}, &code);
    if (reason.isEmpty()) {
        fileName = reportName;
        return true;
    }
    error = shownUtf8(path) + ": " + (code == EEXIST ? std::string("exists, left as it is (--force replaces it)")
                                                     : reason.toStdString());
    return false;
}

}  // namespace vantorel
