// The window and vantorel-batch agree: each structure of the shared fixture, typed
// into the window, gives the figures and refusals of the tool's results file; each
// assessment file of a table, opened in the window, gives what the tool gives for it;
// and a report from the tool is the page that Print gives.
#include "core/csvreader.h"
#include "core/structurerow.h"
#include "core/tables.h"
#include "tests/batch/batchtool.h"
#include "tests/support/mainwindowharness.h"

#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QRadioButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <memory>

using namespace vantorel;

namespace {

// Every record of CSV text, each as its fields.
QList<QStringList> csvRecords(const QByteArray& text)
{
    // Holds the header record too; callers treat record 0 as the header.
    QList<QStringList> records;
    qsizetype at = 0;
    CsvReader reader([&](char* buffer, std::size_t size) {
        // Hands the reader at most size bytes per call; once at reaches the end the callback
        // returns 0, which ends the input.
        const qsizetype n = std::min(qsizetype(size), text.size() - at);
        std::memcpy(buffer, text.constData() + at, std::size_t(n));
        at += n;
        return std::size_t(n);
    });
    // Each record's fields are copied out before next() moves on.
    while (reader.next()) {
        QStringList fields;
        for (std::size_t i = 0; i < reader.fieldCount(); ++i)
            fields << QString::fromStdString(std::string(reader.field(i)));
        records << fields;
    }
    return records;
}

}  // namespace

class TestWindowAgreement : public QObject, public test::MainWindowHarness {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void windowGivesTheToolsResults_data();
    void windowGivesTheToolsResults();
    void assessmentFilesReadAlike_data();
    void assessmentFilesReadAlike();
    void toolsReportIsPrintsPage();

private:
    // Reads a result label by its object name.
    QString label(const char* name) const { return control<QLabel>(QLatin1String(name))->text(); }
};

void TestWindowAgreement::initTestCase()
{
    prepareApplication();
}

void TestWindowAgreement::cleanup()
{
    // Stopped after every test function and data row, so each row starts with a fresh window.
    stopWindow();
}

void TestWindowAgreement::windowGivesTheToolsResults_data()
{
    QTest::addColumn<QStringList>("structure");  // id, shape, dim1..dim4, list, entry, A..E
    QTest::addColumn<QStringList>("result");     // id, area, ng, p, factor, po, one_in, verdict, message

    // Both fixtures are parsed with the program's own CSV reader, so quoted ids compare as their
    // plain text.
    const QList<QStringList> structures = csvRecords(test::readAll(test::fixture("structures.csv")));
    const QList<QStringList> results = csvRecords(test::readAll(test::fixture("structures-results.csv")));
    QVERIFY(structures.size() > 1);
    QCOMPARE(structures.front().join(u','), QStringLiteral("id,shape,dim1,dim2,dim3,dim4,list,entry,A,B,C,D,E"));
    QCOMPARE(results.size(), structures.size());
    // Record 0 is each file's header; the results file must list the same ids in the same order,
    // one data row per structure.
    for (qsizetype i = 1; i < structures.size(); ++i) {
        QCOMPARE(results[i].front(), structures[i].front());
        QTest::newRow(qPrintable(structures[i].front())) << structures[i] << results[i];
    }
}

void TestWindowAgreement::windowGivesTheToolsResults()
{
    QFETCH(QStringList, structure);
    QFETCH(QStringList, result);
    QVERIFY(startWindow());

    // The list column decides which radio button and list hold the entry: List1 for "uk",
    // otherwise Option2 and List2.
    const bool uk = structure[6] == QStringLiteral("uk");
    if (!uk)
        click(QStringLiteral("Option2"));
    if (!structure[7].isEmpty()) {
        auto* list = control<QListWidget>(uk ? QStringLiteral("List1") : QStringLiteral("List2"));
        const QList<QListWidgetItem*> found = list->findItems(structure[7], Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        list->setCurrentItem(found.front());
    }
    // The shape is set before the dimensions because it decides which dimension boxes are visible;
    // only visible ones are filled.
    control<QComboBox>(QStringLiteral("cboShape"))->setCurrentIndex(structure[1].toInt());
    for (int field = 1; field <= 4; ++field) {
        auto* box = control<QLineEdit>(QStringLiteral("txtDim%1").arg(field));
        if (box->isVisible())
            box->setText(structure[1 + field]);
    }
    // Column 8 is the tool's message, empty when the tool assessed the row.
    const QString message = result[8];
    click(QStringLiteral("cmdContinue1"));
    // A warning after the first page is a refusal; its text must end with ":" and the tool's
    // message, and the row ends there.
    if (m_alerts.warnings() > 0) {
        QVERIFY2(m_alerts.events.back().endsWith(u':' + message), qPrintable(m_alerts.events.join(u'|')));
        return;
    }
    // Five factor pages follow, A to E in columns 8 to 12; an option number n clicks the page's
    // option at index n - 1, then cmdContinue2 to cmdContinue6.
    for (int page = 0; page < 5; ++page) {
        const QString option = structure[8 + page];
        if (!option.isEmpty()) {
            const auto& options = factorTables()[std::size_t(page)].options;
            click(QString::fromLatin1(options[std::size_t(option.toInt() - 1)].control));
        }
        click(QStringLiteral("cmdContinue%1").arg(page + 2));
        if (m_alerts.warnings() > 0) {
            QVERIFY2(m_alerts.events.back().endsWith(u':' + message), qPrintable(m_alerts.events.join(u'|')));
            return;
        }
    }
    // Reaching the results with no warning is only right if the tool also assessed the row.
    QVERIFY2(message.isEmpty(), "the window assessed a row the tool refused");

    // The window adds units and "1 in " to the figures the tool writes bare.
    QCOMPARE(label("LblSumArea"), result[1] + QStringLiteral(" square metres"));
    QCOMPARE(label("LblSumStrikes"), result[2]);
    QCOMPARE(label("LblSumFactor"), result[4]);
    QCOMPARE(label("LblProb"), result[5]);
    QCOMPARE(label("lblRisk"), QStringLiteral("1 in ") + result[6]);
    QCOMPARE(label("lblResult"), result[7]);
}

void TestWindowAgreement::assessmentFilesReadAlike_data()
{
    QTest::addColumn<QByteArray>("from");  // in the worked example's file
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QString>("message");  // the tool's message column, empty when assessed

    // Each row names a piece of the worked example's file to find and its replacement; an empty
    // piece leaves the file unchanged.
    const QByteArray dims = R"(["20", "10", "5", ""])";
    const QByteArray shape = "\"shape\": 0,\n  \"dimensions\": [\"20\", \"10\", \"5\", \"\"]";
    const QString unreadable =
        QStringLiteral("site.vantorel: dimension %1 \"%2\" is not a number the program can read: use digits and a "
                       "full stop, for example 10.5");
    QTest::newRow("worked example") << QByteArray() << QByteArray() << QString();
    QTest::newRow("spaces around a length") << dims << QByteArray(R"([" 20 ", "10", "5", ""])") << QString();
    QTest::newRow("decimal comma") << dims << QByteArray(R"(["20", "10,5", "5", ""])")
                                   << unreadable.arg(2).arg(QStringLiteral("10,5"));
    QTest::newRow("minus sign") << dims << QByteArray(R"(["-20", "10", "5", ""])")
                                << unreadable.arg(1).arg(QStringLiteral("-20"));
    QTest::newRow("unit") << dims << QByteArray(R"(["20", "10", "5 m", ""])")
                          << unreadable.arg(3).arg(QStringLiteral("5 m"));
    QTest::newRow("thousands separators") << shape << QByteArray(R"("shape": 4, "dimensions": ["1,250,000"])")
                                          << unreadable.arg(1).arg(QStringLiteral("1,250,000"));
    // A message prefixed "site.vantorel: " comes from reading the file; the others come from
    // checking the structure after it was read.
    QTest::newRow("factor past its page") << QByteArray(R"("B": 4)") << QByteArray(R"("B": 9)")
                                          << QStringLiteral("site.vantorel: factor B option 9 does not exist (the page has 7)");
    QTest::newRow("length below 1") << dims << QByteArray(R"(["0.5", "10", "5", ""])")
                                    << QStringLiteral("The length cannot be less than 1");
    QTest::newRow("ridge at the eaves") << shape << QByteArray(R"("shape": 1, "dimensions": ["20", "10", "5", "5"])")
                                        << QStringLiteral("The height to the ridge must be greater than the height to the eaves");
}

// One reader for both programs: the same refusal with the same words, or the same figures.
void TestWindowAgreement::assessmentFilesReadAlike()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QByteArray bytes = test::readAll(QStringLiteral(VANTOREL_SOURCE_DIR "/examples/worked-example.vantorel"));
    if (!from.isEmpty()) {
        // The piece must be in the file, so a replacement can never silently change nothing.
        QVERIFY(bytes.contains(from));
        bytes.replace(from, to);
    }
    const QString path = dir.filePath(QStringLiteral("site.vantorel"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }

    // The tool runs in the folder with the bare file name, so its messages begin "site.vantorel: "
    // as the expected texts do.
    const test::ToolRun run = test::runTool({QStringLiteral("site.vantorel")}, {}, dir.path());
    // Exit 0 when assessed and 1 when the row was refused.
    QCOMPARE(run.exitCode, message.isEmpty() ? 0 : 1);
    const QList<QStringList> results = csvRecords(run.out);
    // The header plus the file's single structure.
    QCOMPARE(results.size(), 2);
    const QStringList result = results[1];
    QCOMPARE(result[8], message);

    QVERIFY(startWindow());
    const bool opened = m_window->openFile(path);
    // Only a refusal from the file reader makes openFile fail; a structure refused later still
    // opens.
    const bool readerRefused = message.startsWith(QStringLiteral("site.vantorel: "));
    QCOMPARE(opened, !readerRefused);
    if (!message.isEmpty()) {
        // Exactly one warning, worded as the tool's message column.
        QCOMPARE(m_alerts.warnings(), 1);
        QVERIFY2(m_alerts.events.back().endsWith(u':' + message), qPrintable(m_alerts.events.join(u'|')));
        if (readerRefused) {
            // The window is as it was: nothing read, no file attached.
            QCOMPARE(m_window->filePath(), QString());
            QCOMPARE(control<QLineEdit>(QStringLiteral("txtDim1"))->text(), QString());
        }
        return;
    }
    QCOMPARE(m_alerts.events, QStringList());
    QCOMPARE(label("LblSumArea"), result[1] + QStringLiteral(" square metres"));
    QCOMPARE(label("lblRisk"), QStringLiteral("1 in ") + result[6]);
    QCOMPARE(label("lblResult"), result[7]);
}

void TestWindowAgreement::toolsReportIsPrintsPage()
{
    // Both PDFs are compared as extracted text, so without pdftotext there is nothing to compare.
    if (!test::havePdfToText())
        QSKIP("pdftotext is not installed");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());

    // The worked example, printed from the window to a PDF file...
    QVERIFY(startWindow());
    walkToResults();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setOutputFileName(dir.filePath(QStringLiteral("print.pdf")));
    // The harness's print dialog uses this printer, so Print writes print.pdf without a dialog
    // being shown.
    m_printDialog.printer = &printer;
    click(QStringLiteral("cmdPrint"));
    // Print must have asked for the dialog exactly once.
    QCOMPARE(m_printDialog.requests, 1);

    // ...and the same structure through the tool.
    const QByteArray table = "id,shape,dim1,dim2,dim3,dim4,list,entry,A,B,C,D,E\nworked,0,20,10,5,,uk,0.6,1,4,1,2,1\n";
    const test::ToolRun run =
        test::runTool({QStringLiteral("--pdf"), QStringLiteral("reports"), QStringLiteral("-")}, table, dir.path());
    QCOMPARE(run.exitCode, 0);

    QString error;
    QString printed = test::pdfText(dir.filePath(QStringLiteral("print.pdf")), &error);
    QVERIFY2(!printed.isEmpty(), qPrintable(error));
    QString tool = test::pdfText(dir.filePath(QStringLiteral("reports/worked.pdf")), &error);
    QVERIFY2(!tool.isEmpty(), qPrintable(error));
    // Only the date differs: the window's clock is fixed, the tool's is today.
    printed.replace(QLocale::c().toString(m_clock.today(), QLocale::LongFormat), QStringLiteral("DATE"));
    tool.replace(QLocale::c().toString(QDate::currentDate(), QLocale::LongFormat), QStringLiteral("DATE"));
    QCOMPARE(tool, printed);
}

QTEST_MAIN(TestWindowAgreement)
#include "tst_windowagreement.moc"
