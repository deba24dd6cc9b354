#include "batch/pdfreports.h"

#include "core/assessment.h"
#include "core/structurerow.h"
#include "files/programinfo.h"
#include "files/projectdetails.h"
#include "report/calculationpage.h"
#include "report/printersurface.h"
#include "report/printreport.h"

#include <QLocale>
#include <QPageSize>
#include <QPrinter>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace vantorel {

namespace {

QString qText(const std::string& utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The details dialog keeps each line break of the address as CR LF.
QString dialogAddress(const std::string& address)
{
    QString text = qText(address);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

ProjectDetails projectDetails(const StructureDetails& d)
{
    ProjectDetails details;
    details.company = qText(d.company);
    details.contact = qText(d.contact);
    details.telephone = qText(d.telephone);
    details.fax = qText(d.fax);
    details.projectName = qText(d.projectName);
    details.address = dialogAddress(d.address);
    details.reference = qText(d.reference);
    details.printLogo = d.printLogo;
    return details;
}

std::string systemError(int code)
{
    return std::strerror(code);
}

}  // namespace

PdfReports::PdfReports(std::string folder, bool overwrite)
    : m_folder(std::move(folder)), m_overwrite(overwrite), m_logo(QStringLiteral(":/logo-portrait.svg"))
{
    // Print's numbers use the user's decimal separator; so do these pages.
    const QString point = QLocale().decimalPoint();
    if (point.size() == 1 && point.front().unicode() < 0x80)
        m_decimalSeparator = static_cast<char>(point.front().unicode());
}

bool PdfReports::prepare(std::string& error)
{
    std::error_code code;
    std::filesystem::create_directories(m_folder, code);
    if (code || !std::filesystem::is_directory(m_folder, code)) {
        error = m_folder + ": " + (code ? code.message() : std::string("not a folder"));
        return false;
    }
    return true;
}

bool PdfReports::write(const StructureRow& row, const Assessment& assessment, const std::string& name,
                       std::string& error)
{
    const std::string path = m_folder + "/" + m_names.next(name, row.line);

    // The page's own texts, with the user's decimal separator.
    Assessment a = assessment;
    ResultSheet sheet;
    CalculateResults(a, sheet, row.page, m_decimalSeparator);
    const ProjectDetails details = projectDetails(row.details);

    // Drawn into a new file of our own beside the report, then moved into place in
    // one step: an existing file (or a link planted in its place) is only replaced
    // when asked to, and never written through.
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        error = path + ": " + systemError(errno);
        return false;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    ::close(fd);

    bool ok = false;
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromLocal8Bit(temporary.c_str()));
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setDocName(reportTitle(details));
        printer.setCreator(programName() + u' ' + programVersion());
        PrinterSurface surface(printer, m_decimalSeparator);
        // As Print has it: the calculation page follows when the assessment asks for it.
        std::optional<CalculationWorking> working;
        if (row.details.includeCalculation)
            working = workingOf(a, row.page, m_decimalSeparator);
        ok = composeReport(surface, {a, sheet, details, m_logo, working ? &*working : nullptr}, 1, m_clock);
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        error = path + ": the report could not be drawn";
        return false;
    }

    int moved = 0;
    if (m_overwrite)
        moved = ::rename(temporary.c_str(), path.c_str());
    else
        moved = ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE);
    if (moved != 0) {
        const int code = errno;
        ::unlink(temporary.c_str());
        error = code == EEXIST ? path + ": exists, left as it is (--force replaces it)" : path + ": " + systemError(code);
        return false;
    }
    return true;
}

}  // namespace vantorel
