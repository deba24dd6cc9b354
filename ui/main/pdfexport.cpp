#include "ui/main/pdfexport.h"

#include "files/programinfo.h"
#include "files/projectdetails.h"
#include "files/savefile.h"
#include "report/printdialog.h"
#include "report/printreport.h"

#include <QFile>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>

namespace vantorel {

namespace {

using namespace Qt::Literals::StringLiterals;

// Stands in for the print dialog: the printer is set up already, for one copy.
class ChosenPrinter final : public PrintDialog {
public:
    explicit ChosenPrinter(QPrinter& printer) : m_printer(printer) {}
    QPrinter* choose(QWidget*) override { return &m_printer; }

private:
    QPrinter& m_printer;
};

}  // namespace

QString exportReportPdf(QWidget* parent, const QString& path, const Assessment& assessment,
                        const ResultSheet& sheet, const ProjectDetails& details, QSvgRenderer& logo,
                        const Clock& clock, const CalculationWorking* working)
{
    // The report is drawn into a scratch file first, so that a failure part-way never
    // leaves a damaged PDF in place of a good one.
    const QTemporaryDir scratch;
    if (!scratch.isValid())
        return u"no room for a temporary file (%1)"_s.arg(scratch.errorString());
    const QString drawn = scratch.filePath(u"report.pdf"_s);

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(drawn);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setCopyCount(1);
    const QString title = details.projectName.trimmed();
    printer.setDocName(title.isEmpty() ? u"Structural Risk Assessment"_s : title);
    printer.setCreator(programName() + u' ' + programVersion());
    ChosenPrinter dialog(printer);
    PrintReport(parent, assessment, sheet, details, logo, dialog, clock, working);

    QFile pdf(drawn);
    if (!pdf.open(QIODevice::ReadOnly) || pdf.size() == 0)
        return u"the report could not be drawn"_s;
    return saveFileAtomically(path, pdf.readAll());
}

}  // namespace vantorel
