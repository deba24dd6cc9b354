#include "report/printdialog.h"
#include "report/printreport.h"
#include "tests/report/reportfixture.h"
#include "ui/common/fonts.h"

#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

using namespace vantorel;

namespace {

// Stands in for the user's choice in the print dialog: a PDF file and a copy count,
// or a cancellation.
class PdfDialog final : public PrintDialog {
public:
    PdfDialog(const QString& file, int copies, bool cancel = false) : m_cancel(cancel)
    {
        m_printer.setOutputFormat(QPrinter::PdfFormat);
        m_printer.setOutputFileName(file);
        m_printer.setCopyCount(copies);
    }
    QPrinter* choose(QWidget*) override
    {
        ++shown;
        return m_cancel ? nullptr : &m_printer;
    }
    QPrinter& printer() { return m_printer; }
    int shown = 0;

private:
    QPrinter m_printer{QPrinter::HighResolution};
    bool m_cancel;
};

}  // namespace

class TestPrintReport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void workedExampleToPdf();
    void cancelPrintsNothing();
    void printerFailureEndsQuietly();

private:
    QString pdfText(const QString& file, QString* error);

    Assessment assessment;
    ResultSheet sheet;
    ProjectDetails details;
    QSvgRenderer logo{test::logoSvg()};
    test::FixedClock clock{QDate(2026, 3, 9)};
    QTemporaryDir dir;
};

void TestPrintReport::initTestCase()
{
    installFontSubstitutes();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    QVERIFY(dir.isValid());
}

void TestPrintReport::init()
{
    assessment = Assessment();
    sheet = ResultSheet();
    test::fillWorkedExample(assessment, sheet);
    details = ProjectDetails();
}

QString TestPrintReport::pdfText(const QString& file, QString* error)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        *error = QString::fromLocal8Bit(process.readAllStandardError());
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

void TestPrintReport::workedExampleToPdf()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    details.company = QStringLiteral("Acme Surveys");
    details.address = QStringLiteral("Mill Lane\r\nCaldenbury");
    const QString file = dir.filePath(QStringLiteral("worked-example.pdf"));
    PdfDialog dialog(file, 2);

    PrintReport(nullptr, assessment, sheet, details, logo, dialog, clock);

    QCOMPARE(dialog.shown, 1);
    // The copy count chosen stays for the next report.
    QCOMPARE(dialog.printer().copyCount(), 2);
    QString error;
    const QString text = pdfText(file, &error);
    QVERIFY2(!text.isEmpty(), qPrintable(error));
    const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
    QStringList nonEmpty;
    for (const QString& page : pages) {
        if (!page.trimmed().isEmpty())
            nonEmpty << page;
    }
    QCOMPARE(nonEmpty.size(), 2);
    QCOMPARE(pages.size(), 2);
    const char* expected[] = {
        "Lightning Protection Calculations - Structural Risk Assessment",
        "Company name:", "Acme Surveys", "Project address:", "Mill Lane", "Caldenbury",
        "Monday, 9 March 2026",
        "Length (L) in metres", "Height (H) in metres",
        "Ac = 578.54 square metres", "Ng = 0.6", "p = 0.000347124",
        "C - Contents or consequential effects:", "0.027", "po = 9.372348E-06",
        "Risk expressed as a probability of 1 in 106697",
        "This value falls above the 1 in 100,000 threshold set by the British Standard,",
        "PROTECTION IS NOT REQUIRED",
        "Caldenbury", "CS1 4QT", "Tel: 01632 960123", "Web: www.calden.example",
        "Vantorel V2.0 - Calden Software Ltd",
    };
    for (const QString& page : pages) {
        for (const char* want : expected)
            QVERIFY2(page.contains(QString::fromUtf8(want)), want);
    }
}

void TestPrintReport::cancelPrintsNothing()
{
    const QString file = dir.filePath(QStringLiteral("cancelled.pdf"));
    PdfDialog dialog(file, 1, true);
    PrintReport(nullptr, assessment, sheet, details, logo, dialog, clock);
    QCOMPARE(dialog.shown, 1);
    QVERIFY(!QFile::exists(file));
}

void TestPrintReport::printerFailureEndsQuietly()
{
    PdfDialog dialog(dir.filePath(QStringLiteral("no-such-folder/report.pdf")), 3);
    QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
    PrintReport(nullptr, assessment, sheet, details, logo, dialog, clock);
    QVERIFY(!QFile::exists(dialog.printer().outputFileName()));
    QCOMPARE(dialog.printer().copyCount(), 3);
}

QTEST_MAIN(TestPrintReport)
#include "tst_printreport.moc"
