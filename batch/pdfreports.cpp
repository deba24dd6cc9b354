#include "batch/pdfreports.h"

#include "core/assessment.h"
#include "core/outsidetext.h"
#include "core/structurerow.h"
#include "files/coretext.h"
#include "files/decimalseparator.h"
#include "files/nativename.h"
#include "files/projectdetails.h"
#include "report/calculationpage.h"
#include "report/printreport.h"

#include <cerrno>
#include <filesystem>
#include <optional>

namespace vantorel {

namespace {

// The details dialog keeps each line break of the address as CR LF.
QString dialogAddress(const std::string& address)
{
    QString text = qs(address);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

ProjectDetails projectDetails(const StructureDetails& d)
{
    ProjectDetails details;
    details.company = qs(d.company);
    details.contact = qs(d.contact);
    details.telephone = qs(d.telephone);
    details.fax = qs(d.fax);
    details.projectName = qs(d.projectName);
    details.address = dialogAddress(d.address);
    details.reference = qs(d.reference);
    details.printLogo = d.printLogo;
    return details;
}

}  // namespace

PdfReports::PdfReports(std::string folder, bool overwrite)
    : m_folder(std::move(folder)), m_overwrite(overwrite),
      // Print's numbers use the user's decimal separator; so do these pages.
      m_decimalSeparator(localDecimalSeparator())
{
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
    if (code || !std::filesystem::is_directory(m_folder, code)) {
        error = shownUtf8(m_folder) + ": " + (code ? code.message() : std::string("not a folder"));
        return false;
    }
    return true;
}

bool PdfReports::write(const StructureRow& row, const Assessment& assessment, const std::string& name,
                       std::string& fileName, std::string& error)
{
    const std::string reportName = m_names.next(name, row.line);
    const std::string path = m_folder + "/" + reportName;

    // The page's own texts, with the user's decimal separator.
    ResultSheet sheet;
    FormatResultSheet(sheet, assessment, m_decimalSeparator);
    const ProjectDetails details = projectDetails(row.details);

    // Drawn into a new file of our own beside the report, then moved into place in
    // one step: an existing file (or a link planted in its place) is only replaced
    // when asked to, and never written through.
    std::optional<CalculationWorking> working;
    if (row.details.includeCalculation)
        working = workingOf(assessment, row.page, m_decimalSeparator);
    int code = 0;
    const QString reason = writeReportPdf(nameFromNative(path),
                                          {assessment, sheet, details, working ? &*working : nullptr}, m_clock,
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
