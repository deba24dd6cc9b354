/*
 * Prints the worked example through PrintReport into PDF files in a temporary folder, then reads
 * them back with the command-line tools pdftotext and pdfinfo to check the printed words, their
 * positions, the page count, the document title and how print failures are reported. pdfText
 * returns the page text in layout mode. pdfWords returns each word with its box in points. Both
 * return an empty result and put the tool's stderr in the error string when the tool fails or
 * times out. Tests that need one of these tools are skipped when it is not on the path. init
 * rebuilds the assessment, sheet and details before each test function, so settings from one test
 * never reach the next.
 */
#include "report/printreport.h"
#include "tests/report/reportfixture.h"
#include "report/fontsubstitutes.h"

#include <QPageLayout>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace vantorel;

// The temporary folder and the locale are set up once for the whole run. The data rows of one test
// write to the same file name, so each row overwrites the previous row's PDF.
class TestPrintReport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void workedExampleToPdf();
    void pdfColumnsAndLogoBox();
    void pdfTitleIsTheProjectName_data();
    void pdfTitleIsTheProjectName();
    void printerFailureIsSaid_data();
    void printerFailureIsSaid();
    void twelveLineAddressIsOnePage();

private:
    // Pages come back separated by form feeds, which the callers split on. error must point to a
    // string, because it is written on failure.
    QString pdfText(const QString& file, QString* error);
    struct Word {
        QString text;
        QRectF box;  // points, from the page's top-left corner
    };
    // Uses pdftotext's -bbox output, which lists each word with its bounding box. The words come
    // back in the order the tool lists them.
    QList<Word> pdfWords(const QString& file, QString* error);

    Results assessment;
    ResultSheet sheet;
    ProjectDetails details;
    // Fixes the date that the report prints, so the expected date line never changes with the day
    // the test runs.
    test::FixedClock clock{QDate(2026, 3, 9)};
    QTemporaryDir dir;
};

void TestPrintReport::initTestCase()
{
    installFontSubstitutes();
    // The expected strings rely on the UK English wording of the long date and on a full stop as
    // the decimal separator.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    // If the temporary folder could not be made, every later output path would be useless, so the
    // run stops here.
    QVERIFY(dir.isValid());
}

void TestPrintReport::init()
{
    // Reset in this order so that fillWorkedExample always starts from empty results and an empty
    // sheet. The details are cleared for tests that set only some of their fields.
    assessment = Results();
    sheet = ResultSheet();
    test::fillWorkedExample(assessment, sheet);
    details = ProjectDetails();
}

QString TestPrintReport::pdfText(const QString& file, QString* error)
{
    QProcess process;
    // "-" as the output file sends the text to standard output, where it is read below.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    // waitForFinished returns false both on timeout and when the tool cannot start, and either
    // case gives an empty return.
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        *error = QString::fromLocal8Bit(process.readAllStandardError());
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

void TestPrintReport::workedExampleToPdf()
{
    // pdfText would fail without the tool, so the test is skipped rather than reported as a
    // failure.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    details.company = "Acme Surveys";
    // The CR LF must reach the page as two lines; both halves are looked for below.
    details.address = "Mill Lane\r\nCaldenbury";
    const QString file = dir.filePath(QStringLiteral("worked-example.pdf"));
    // The second argument is the copy count, which is checked again after printing.
    const auto printer = test::pdfPrinter(file, 2);

    // The returned message is not checked here; the PDF's content shows whether printing worked.
    PrintReport(*printer, {assessment, sheet, details}, clock);

    // The copy count chosen stays for the next report.
    QCOMPARE(printer->copyCount(), 2);
    QString error;
    const QString text = pdfText(file, &error);
    QVERIFY2(!text.isEmpty(), qPrintable(error));
    // SkipEmptyParts drops the empty piece after the final form feed, so a two-page file gives two
    // entries.
    const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
    QStringList nonEmpty;
    for (const QString& page : pages) {
        if (!page.trimmed().isEmpty())
            nonEmpty << page;
    }
    // Each copy is a full page of its own. Comparing the unfiltered count as well shows that no
    // blank page lies between the copies.
    QCOMPARE(nonEmpty.size(), 2);
    QCOMPARE(pages.size(), 2);
    // Every page must hold every one of these, so each copy carries the header, the figures, the
    // verdict, the letterhead lines and the footer.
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

QList<TestPrintReport::Word> TestPrintReport::pdfWords(const QString& file, QString* error)
{
    QProcess process;
    // Same tool and timeout as pdfText, but each word is returned with its box.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        *error = QString::fromLocal8Bit(process.readAllStandardError());
        return {};
    }
    // Captures the four coordinates and then the word text, which runs up to the next '<'.
    // Coordinates are unsigned decimals, as pdftotext writes them.
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<Word> words;
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    for (const QRegularExpressionMatch& m : word.globalMatch(html)) {
        const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
        QString text = m.captured(5);
        // Undoes the markup escaping that pdftotext applies to word text, so words compare equal
        // to the characters actually printed.
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&")).replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">")).replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        words.append({text, QRectF(topLeft, bottomRight)});
    }
    return words;
}

// On the printed page: the values at Tab(45) stand 30 columns of 3.97 pt right of
// the captions at Tab(15), and a 100-character company name wraps before the logo.
void TestPrintReport::pdfColumnsAndLogoBox()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    details.company =
        "Caldenbury and Wexley Lightning Protection, Earthing and Surge Suppression Consultants (UK) Limited.";
    QCOMPARE(details.company.size(), 100u);
    details.contact = "J. Smith";
    details.address = "Mill Lane\r\nCaldenbury";
    const QString file = dir.filePath(QStringLiteral("columns.pdf"));
    const auto printer = test::pdfPrinter(file);
    PrintReport(*printer, {assessment, sheet, details}, clock);
    QString error;
    const QList<Word> words = pdfWords(file, &error);
    QVERIFY2(!words.isEmpty(), qPrintable(error));

    // Returns a default Word, whose text is empty, when nothing matches; the QVERIFY2 below
    // catches that.
    const auto find = [&](const QString& text) {
        const auto at = std::find_if(words.begin(), words.end(), [&](const Word& w) { return w.text == text; });
        return at == words.end() ? Word{} : *at;
    };
    // Finds the word on the same printed line as the caption: the tops must lie within one point
    // of each other.
    const auto beside = [&](const Word& caption, const QString& text) {
        const auto at = std::find_if(words.begin(), words.end(), [&](const Word& w) {
            return w.text == text && std::abs(w.box.top() - caption.box.top()) < 1;
        });
        return at == words.end() ? Word{} : *at;
    };
    // 30 columns times 904.463/2048 em times 9 pt: 30 × 3.9747 ≈ 119.24 pt between the caption at
    // Tab(15) and the value at Tab(45).
    const double thirtyColumns = 30 * 904.463 / 2048 * 9;
    const Word contact = find(QStringLiteral("Contact"));
    const Word length = find(QStringLiteral("Length"));
    for (const auto& [caption, value] : {std::pair(contact, beside(contact, QStringLiteral("J."))),
                                         std::pair(length, beside(length, QStringLiteral("20")))}) {
        QVERIFY2(!caption.text.isEmpty() && !value.text.isEmpty(), qPrintable(caption.text));
        // The 0.3 pt tolerance allows for pdftotext rounding the word boxes.
        QVERIFY2(std::abs(value.box.left() - caption.box.left() - thirtyColumns) < 0.3,
                 qPrintable(QString::number(value.box.left() - caption.box.left())));
    }

    // The logo's box on the page, in points: the report places it in twips from the
    // top-left corner of the printable area.
    const QRectF printable = printer->pageLayout().paintRect(QPageLayout::Point);
    // The logo's rectangle in twips, the same one the layout test expects on its surface.
    const QRectF logoBox(9000, 500, 1845, 2385);
    // Twenty twips make a point, so the logo starts 450 pt right of and 25 pt below the printable
    // area's corner, and measures 92.25 by 119.25 pt.
    const QRectF logoOnPage(printable.topLeft() + logoBox.topLeft() / 20, logoBox.size() / 20);
    for (const Word& w : words) {
        // No word may overlap the logo, and none may run past the right edge of the printable
        // area.
        QVERIFY2(!w.box.intersects(logoOnPage), qPrintable(w.text));
        QVERIFY2(w.box.right() <= printable.right(), qPrintable(w.text));
    }

    // The company name: every word, in order, at its column, over two lines.
    const Word company = find(QStringLiteral("Company"));
    QStringList printed;
    QSet<double> lines;
    for (const Word& w : words) {
        // Takes words from the company line down to just above the contact line, and only right of
        // the value column with one point of slack. That leaves out the "Company name:" caption.
        if (w.box.top() >= company.box.top() - 1 && w.box.top() < contact.box.top() - 1
            && w.box.left() > company.box.left() + thirtyColumns - 1) {
            printed << w.text;
            lines.insert(w.box.top());
        }
    }
    // Joined with single spaces, the words must equal the whole name: nothing lost, nothing
    // duplicated and no word split across the two lines.
    QCOMPARE(printed.join(u' '), QString::fromStdString(details.company));
    // Two distinct tops mean the name wrapped once.
    QCOMPARE(lines.size(), 2);
}

void TestPrintReport::pdfTitleIsTheProjectName_data()
{
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("title");
    // Spaces around the project name are trimmed before it becomes the title.
    QTest::newRow("named") << QStringLiteral(" Tower Block ") << QStringLiteral("Tower Block");
    // With no project name, the title falls back to this fixed text.
    QTest::newRow("unnamed") << QString() << QStringLiteral("Structural Risk Assessment");
}

// Printed to a file from the print dialog, which sets no title of its own.
void TestPrintReport::pdfTitleIsTheProjectName()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        QSKIP("pdfinfo is not installed");
    QFETCH(QString, project);
    QFETCH(QString, title);
    // The test data hold a QString, while ProjectDetails holds std::string.
    details.projectName = project.toStdString();
    const QString file = dir.filePath(QStringLiteral("titled.pdf"));
    // Uses the one-argument pdfPrinter.
    PrintReport(*test::pdfPrinter(file), {assessment, sheet, details}, clock);
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {file});
    QVERIFY(process.waitForFinished(30000));
    const QString info = QString::fromUtf8(process.readAllStandardOutput());
    // Matches the whole Title value: escaping the expected title stops its characters from acting
    // as regex syntax, and the newline forbids trailing text.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Title: +%1\n").arg(QRegularExpression::escape(title)))),
             qPrintable(info));
}

void TestPrintReport::printerFailureIsSaid_data()
{
    QTest::addColumn<QString>("file");     // printed to this file, when set
    QTest::addColumn<QString>("refuses");  // what the print system says of the queue
    QTest::addColumn<QString>("reason");   // the start of what PrintReport says

    // With no file name the job goes to the print queue, which the recording print system refuses
    // with this text.
    QTest::newRow("queue not accepting jobs") << QString() << QStringLiteral("it is not accepting jobs")
                                              << QStringLiteral("it is not accepting jobs");
#if defined(_WIN32)
    // In Windows' own words ("The system cannot find the path specified.").
    const QString missingFolder;
#else
    // Elsewhere the message must quote the missing folder. On Windows the expected reason is
    // empty, so only a non-empty message is required.
    const QString missingFolder = QStringLiteral("no-such-folder\" does not exist");
#endif
    // A file in a missing folder fails without the print system being asked, so nothing is
    // refused.
    QTest::newRow("file in a folder that does not exist") << QStringLiteral("no-such-folder/report.pdf") << QString()
                                                          << missingFolder;
}

// A print that cannot be made says why, the print system's refusal before anything is
// drawn; the printer keeps its copy count.
void TestPrintReport::printerFailureIsSaid()
{
    QFETCH(QString, file);
    QFETCH(QString, refuses);
    QFETCH(QString, reason);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // An empty name puts the printer back into printing to a queue instead of a file, which is the
    // case routed through the recording print system.
    printer.setOutputFileName(file.isEmpty() ? QString() : dir.filePath(file));
    // Three is set so the test can see that the copy count survives a failed print.
    printer.setCopyCount(3);
    test::RecordingPrintSystem system;
    // What the print system reports for the queue; empty in the file row.
    system.refuses = refuses;

    // PrintReport returns a message only when the print cannot be made.
    const QString said = PrintReport(printer, {assessment, sheet, details}, clock, &system);
    QVERIFY2(!said.isEmpty() && said.contains(reason), qPrintable(said));
    // The print system is asked about the queue exactly once when printing to a queue, and never
    // when printing to a file.
    QCOMPARE(system.asked.size(), file.isEmpty() ? 1 : 0);
    QCOMPARE(printer.copyCount(), 3);
    if (!file.isEmpty())
        QVERIFY(!QFile::exists(printer.outputFileName()));
}

// The verdict stays on the one page, however long the address.
void TestPrintReport::twelveLineAddressIsOnePage()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    QStringList lines;
    for (int i = 1; i <= 12; ++i)
        lines << QStringLiteral("Unit %1, Long Industrial Estate").arg(i);
    // Twelve address lines joined with CR LF, more than the address may take on the page.
    details.address = lines.join(QStringLiteral("\r\n")).toStdString();
    const QString file = dir.filePath(QStringLiteral("twelve.pdf"));
    // writeReportPdf returns an empty string on success.
    QCOMPARE(writeReportPdf(file, {assessment, sheet, details}, clock), QString());
    QString error;
    const QString text = pdfText(file, &error);
    QVERIFY2(!text.isEmpty(), qPrintable(error));
    const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
    // The address must not push the verdict onto a second page.
    QCOMPARE(pages.size(), 1);
    for (const char* want : {"PROTECTION IS NOT REQUIRED", "Vantorel V2.0 - Calden Software Ltd", "Unit 6,",
                             "Unit 7, Long Industrial Estate, Unit 8"})
        QVERIFY2(pages[0].contains(QString::fromUtf8(want)), want);
}

QTEST_MAIN(TestPrintReport)
#include "tst_printreport.moc"
