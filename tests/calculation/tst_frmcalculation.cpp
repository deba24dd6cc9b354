/*
 * Drives the main window through the test harness to check the calculation window and the report
 * pages it adds. The window is checked for its menu entries and include flag, where it opens, the
 * working text and plan it shows, its Copy and Ok buttons, and whether it keeps up with changed
 * inputs. init starts a window and cleanup stops it, so each test begins with its own; most tests
 * first call walkToResults so that results exist, then openCalculation triggers the menu entry and
 * finds the window by object name. The expected figures are those of the example walkToResults
 * reaches (L 20, W 10, H 5 metres). The PDF tests read the output back with the external pdftotext
 * tool and skip when it is missing.
 */
#include "core/calculationsheet.h"
#include "report/planpainter.h"
#include "report/recordingpaintdevice.h"
#include "tests/support/mainwindowharness.h"
#include "ui/calculation/frmcalculation.h"
#include "ui/calculation/planwidget.h"
#include "ui/common/fonts.h"

#include <QAction>
#include <QLabel>
#include <QRegularExpression>
#include <QClipboard>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>

using namespace vantorel;

// Test class that gets the main window, its controls and the recorded dialog and alert answers
// from MainWindowHarness.
class TestFrmCalculation : public QObject, public test::MainWindowHarness {
    Q_OBJECT

private slots:
    // Application setup runs once, before any window exists.
    void initTestCase() { prepareApplication(); }
    // A failed start fails the test before its body runs, so no body has to check for a missing
    // window.
    void init() { QVERIFY(startWindow()); }
    void cleanup() { stopWindow(); }

    void menuEntriesAtStart();
    void opensBesideTheMainWindowWithTheWorking();
    void screenPlanIsThePagePlan();
    void copyPutsTheStepsOnTheClipboard();
    void okAndEscapeHideAndKeepTheWindow();
    void followsTheCurrentResults();
    void describesTheLastCalculationUntilResultsAgain();
    void ctrlKFromADimensionField();
    void includeEntryIsTheFilesFlag();
    void newHidesTheWindowAndDisablesTheEntry();
    void exportPdfCarriesTheCalculationPage();
    void includedCalculationAddsAPagePerCopy_data();
    void includedCalculationAddsAPagePerCopy();

private:
    // Looks up a main-window action by its object name; the Latin-1 conversion lets callers pass
    // plain string literals.
    QAction* action(const char* name) const { return control<QAction>(QString::fromLatin1(name)); }
    // Returns nullptr when no window with that name exists after the trigger, or when it exists
    // but never becomes exposed, so callers can QVERIFY the result.
    FrmCalculation* openCalculation()
    {
        action("mnuCalculation")->trigger();
        auto* window = m_window->findChild<FrmCalculation*>(QStringLiteral("frmCalculation"));
        if (window && !QTest::qWaitForWindowExposed(window))
            return nullptr;
        return window;
    }
    // Reads the plain text of the working pane, so assertions do not depend on its formatting.
    static QString text(FrmCalculation* window)
    {
        return window->findChild<QTextEdit*>(QStringLiteral("txtWorking"))->toPlainText();
    }
};

// Before any results the Calculation entry is disabled, while the include entry is already
// enabled, checkable and unticked.
void TestFrmCalculation::menuEntriesAtStart()
{
    QAction* calculation = action("mnuCalculation");
    QCOMPARE(calculation->text(), QStringLiteral("&Calculation..."));
    QCOMPARE(calculation->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
    QVERIFY(!calculation->isEnabled());
    QAction* include = action("mnuIncludeCalculation");
    QCOMPARE(include->text(), QStringLiteral("Include the calculation in the report"));
    QVERIFY(include->isCheckable());
    QVERIFY(!include->isChecked());
    QVERIFY(include->isEnabled());

    // Print's rule: enabled once the results are reached, and it stays so.
    walkToResults();
    QVERIFY(calculation->isEnabled());
    QVERIFY(action("mnuPrint")->isEnabled());
    // Printing and then returning to the first tab must leave the Calculation entry enabled, so
    // once results exist the entry does not follow the current tab.
    click(QStringLiteral("cmdPrint"));  // the recording dialog cancels
    control<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(0);
    QVERIFY(calculation->isEnabled());
}

void TestFrmCalculation::opensBesideTheMainWindowWithTheWorking()
{
    walkToResults();
    FrmCalculation* window = openCalculation();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QVERIFY(!window->isModal());
    QCOMPARE(window->windowTitle(), QStringLiteral("Calculation"));
    QVERIFY(!window->windowIcon().isNull());
    QCOMPARE(window->font().family(), sansSerifFont().family());
    QCOMPARE(window->font().pointSizeF(), sansSerifFont().pointSizeF());
    // Not over the main window where the screen has room beside it.
    const QRect main = m_window->frameGeometry();
    const QRect screen = m_window->screen()->availableGeometry();
    if (main.right() + window->frameGeometry().width() < screen.right()
        || main.left() - window->frameGeometry().width() > screen.left())
        QVERIFY(!window->frameGeometry().intersects(main));
    // Nor, where the screen has no room beside it (this one has none), over the
    // results' figures.
    for (const char* figure : {"lblSumDim1", "LblSumStrikes", "LblSumFactorE", "LblSumArea", "LblSumFactor",
                               "LblProb", "lblRisk"}) {
        // Each results label is mapped to global coordinates because the window's frame geometry
        // is in screen coordinates.
        const QWidget* label = control(QString::fromLatin1(figure));
        const QRect shown(label->mapToGlobal(QPoint(0, 0)), label->size());
        QVERIFY2(!window->frameGeometry().intersects(shown), figure);
    }

    // Each expected line comes from the worked example: Ac 578.54 times Ng 0.6 times 1E-6 gives p
    // 0.000347124; times the overall factor 0.027 that is po 9.372348E-06; and 1 / po rounds to 1
    // in 106697.
    const QString shown = text(window);
    for (const char* want : {"Ac = 20·10 + 2·20·5 + 2·10·5 + 3.1415926·5²", "Ac = 578.54 square metres",
                             "Ng = 0.6", "p = 0.000347124", "rounded to four decimals: 0.027",
                             "po = 9.372348E-06", "1 in 106697", "Verdict: PROTECTION IS NOT REQUIRED", "6. Margin"})
        QVERIFY2(shown.contains(QString::fromUtf8(want)), want);
    // The plan must be drawn, and an outline of four points matches the rectangular footprint of
    // this example.
    auto* plan = window->findChild<PlanWidget*>(QStringLiteral("picPlan"));
    QVERIFY(plan->plan().drawn);
    QCOMPARE(plan->plan().outline.size(), std::size_t(4));
    // The main window keeps working while it is open.
    QVERIFY(m_window->isEnabled());
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

void TestFrmCalculation::screenPlanIsThePagePlan()
{
    walkToResults();
    FrmCalculation* window = openCalculation();
    auto* plan = window->findChild<PlanWidget*>(QStringLiteral("picPlan"));
    // Both recording devices use the widget's own size and DPI so the two drawings share one
    // coordinate space and their rectangles can be compared exactly.
    const int dpi = plan->logicalDpiX();
    RecordingPaintDevice screen(plan->size(), dpi);
    plan->render(&screen, QPoint(), QRegion(), QWidget::RenderFlags());
    RecordingPaintDevice page(plan->size(), dpi);
    QPainter painter(&page);
    // Builds the plan from the main window's results and paints it the way the page does, into the
    // widget's rectangle.
    paintPlan(painter, BuildPlan(m_window->results()), QRectF(plan->rect()));
    painter.end();

    QStringList screenTexts;
    QStringList pageTexts;
    for (const auto& item : screen.items(RecordingPaintDevice::Kind::Text))
        screenTexts << item.text;
    for (const auto& item : page.items(RecordingPaintDevice::Kind::Text))
        pageTexts << item.text;
    // Texts are compared in drawing order, so the screen must also draw its labels in the same
    // sequence as the page.
    QCOMPARE(screenTexts, pageTexts);
    QVERIFY(screenTexts.contains(QStringLiteral("L = 20 m")));
    const auto screenPaths = screen.items(RecordingPaintDevice::Kind::Path);
    const auto pagePaths = page.items(RecordingPaintDevice::Kind::Path);
    // Paths are matched one by one by their bounding rectangles after checking that the counts
    // agree.
    QCOMPARE(screenPaths.size(), pagePaths.size());
    for (qsizetype i = 0; i < screenPaths.size(); ++i)
        QCOMPARE(screenPaths[i].rect, pagePaths[i].rect);
}

void TestFrmCalculation::copyPutsTheStepsOnTheClipboard()
{
    walkToResults();
    FrmCalculation* window = openCalculation();
    // Clearing first means a leftover clipboard value cannot make the comparison pass.
    QGuiApplication::clipboard()->clear();
    auto* copy = window->findChild<QPushButton*>(QStringLiteral("cmdCopy"));
    QTest::mouseClick(copy, Qt::LeftButton);
    const QString copied = QGuiApplication::clipboard()->text();
    // The copied text must be exactly the text built from the sheet the window holds, not a
    // version of it re-read from the text edit.
    QCOMPARE(copied, QString::fromStdString(calculationSheetText(window->working().sheet)));
    QVERIFY(copied.startsWith(QStringLiteral("1. Collection area of the structure (Ac)\n")));
    QVERIFY(copied.contains(QStringLiteral("   po = 9.372348E-06\n")));
}

void TestFrmCalculation::okAndEscapeHideAndKeepTheWindow()
{
    walkToResults();
    FrmCalculation* window = openCalculation();
    auto* ok = window->findChild<QPushButton*>(QStringLiteral("cmdCalculationOk"));
    QCOMPARE(ok->text(), QStringLiteral("Ok"));
    QCOMPARE(ok->toolTip(), QStringLiteral("Left click to close"));
    // Ok must not be the default button, so Return closes the window only while Ok itself has
    // focus.
    QVERIFY(!ok->isDefault());
    // Escape does what the title bar's close does: the window hides, as by Ok.
    QTest::keyClick(window, Qt::Key_Escape);
    QVERIFY(!window->isVisible());
    // Each way of closing only hides the window: reopening gives back the same object, so its
    // state is kept between openings.
    QCOMPARE(openCalculation(), window);
    ok->setFocus();
    QTest::keyClick(ok, Qt::Key_Return);
    QVERIFY(!window->isVisible());
    QCOMPARE(openCalculation(), window);
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(!window->isVisible());
    QCOMPARE(openCalculation(), window);
    QVERIFY(window->isVisible());
}

void TestFrmCalculation::followsTheCurrentResults()
{
    walkToResults();
    FrmCalculation* window = openCalculation();
    QVERIFY(text(window).contains(QStringLiteral("PROTECTION IS NOT REQUIRED")));
    // Hill country instead of flat: factor E 1, overall 0.09, po 3.124116E-05.
    control<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(5);
    click(QStringLiteral("Option26"));
    click(QStringLiteral("cmdContinue6"));
    const QString shown = text(window);
    // The expected po comes from the main window's current result sheet, so the test only checks
    // that the window follows it.
    QVERIFY2(shown.contains(QStringLiteral("po = ") + QString::fromStdString(m_window->resultSheet().probabilityText)),
             qPrintable(shown));
    QVERIFY(shown.contains(QStringLiteral("E = 1, type of terrain (Table 12): Hill country")));
    QVERIFY(shown.contains(QStringLiteral("Verdict: PROTECTION IS RECOMMENDED")));
    QVERIFY(window->findChild<PlanWidget*>(QStringLiteral("picPlan"))->plan().drawn);
}

// Going back to factor E and choosing Hill country changes nothing that describes the
// calculation until Results is reached again: the window says its inputs have changed,
// and it, Copy and both pages of the report show the factors that were used.
void TestFrmCalculation::describesTheLastCalculationUntilResultsAgain()
{
    // The test needs pdftotext to read back the exported pages.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    walkToResults();
    FrmCalculation* window = openCalculation();
    auto* outOfDate = window->findChild<QLabel*>(QStringLiteral("lblOutOfDate"));
    QVERIFY(outOfDate);
    QVERIFY(!window->isOutOfDate());
    const QString before = text(window);

    control<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(5);
    click(QStringLiteral("Option26"));
    // Picking a different option without recalculating marks the window out of date, while its
    // text stays as it was.
    QVERIFY(window->isOutOfDate());
    QVERIFY(outOfDate->isVisible());
    QCOMPARE(outOfDate->text(), QStringLiteral("The inputs have changed since this calculation; it is brought up to "
                                               "date when Results is reached again"));
    QCOMPARE(text(window), before);
    QVERIFY(before.contains(QStringLiteral("E = 0.3, type of terrain (Table 12): Flat country at any level")));
    QVERIFY(before.contains(QStringLiteral("Overall weighting factor = 0.3 × 1 × 0.3 × 1 × 0.3")));
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("cmdCopy")), Qt::LeftButton);
    QVERIFY(QGuiApplication::clipboard()->text().contains(QStringLiteral("E = 0.3, type of terrain (Table 12)")));
    // Going back to an earlier tab disables none of Print, Export PDF or Calculation.
    QVERIFY(action("mnuPrint")->isEnabled());
    QVERIFY(action("mnuExportPdf")->isEnabled());
    QVERIFY(action("mnuCalculation")->isEnabled());

    QTemporaryDir dir;
    action("mnuIncludeCalculation")->trigger();
    const QString path = dir.filePath(QStringLiteral("after-going-back.pdf"));
    // The harness answers the save dialog with this path, and the empty alert list shows the
    // export raised no error.
    m_fileDialogs.answers << path;
    control<QAction>(QStringLiteral("mnuExportPdf"))->trigger();
    QCOMPARE(m_alerts.events, QStringList());
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    QVERIFY(process.waitForFinished(30000));
    // pdftotext puts a form feed between pages, so splitting on it gives one string per page.
    const QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(u'\f', Qt::SkipEmptyParts);
    QVERIFY(pages.size() >= 2);
    // The first page's five factors multiply to its overall factor.
    double product = 1;
    // With -layout each caption and its value share a line, so the expression takes the first
    // non-blank word after the caption as the factor; 0.3 × 1 × 0.3 × 1 × 0.3 = 0.027.
    for (const char* caption : {"A - Use of Structure:", "B - Type of construction:",
                                "C - Contents or consequential effects:", "D - Degree of isolation:",
                                "E - Type of terrain:"}) {
        const QRegularExpression line(QRegularExpression::escape(QLatin1String(caption)) + QStringLiteral(" +(\\S+)"));
        const QRegularExpressionMatch match = line.match(pages[0]);
        QVERIFY2(match.hasMatch(), caption);
        product *= match.captured(1).toDouble();
    }
    QVERIFY2(pages[0].contains(QStringLiteral("Overall weighting factor = AxBxCxDxE = 0.027")), qPrintable(pages[0]));
    // The product of the parsed doubles is compared with a tolerance because it is not exactly
    // 0.027 in binary.
    QVERIFY(std::abs(product - 0.027) < 1e-9);
    QVERIFY2(pages[1].contains(QStringLiteral("E = 0.3, type of terrain (Table 12): Flat country at any level")),
             qPrintable(pages[1]));

    // Putting the choice back is no change; Results brings the window up to date.
    click(QStringLiteral("Option25"));
    QVERIFY(!window->isOutOfDate());
    click(QStringLiteral("Option26"));
    QVERIFY(window->isOutOfDate());
    click(QStringLiteral("cmdContinue6"));
    QVERIFY(!window->isOutOfDate());
    QVERIFY(text(window).contains(QStringLiteral("E = 1, type of terrain (Table 12): Hill country")));
    // Hill country gives 0.3 × 1 × 0.3 × 1 × 1 = 0.09.
    QVERIFY(text(window).contains(QStringLiteral("rounded to four decimals: 0.09")));

    // Cancel empties the dimensions: a change too.
    control<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(1);
    // Cancel on the dimensions tab empties the fields; the window still shows the dimensions of
    // the last calculation.
    click(QStringLiteral("cmdCancel"));
    QVERIFY(window->isOutOfDate());
    QVERIFY(text(window).contains(QStringLiteral("L = 20 m, W = 10 m, H = 5 m")));
}

void TestFrmCalculation::ctrlKFromADimensionField()
{
    walkToResults();
    control<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(0);
    auto* field = control<QLineEdit>(QStringLiteral("txtDim1"));
    field->setFocus();
    // With the cursor at the start, a K typed into the field would appear before "20", so the
    // unchanged text shows the shortcut did not reach the field as text.
    field->setCursorPosition(0);
    QTest::keyClick(field, Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(field->text(), QStringLiteral("20"));
    // The window is looked up directly because the shortcut, not openCalculation, should have
    // opened it.
    auto* window = m_window->findChild<FrmCalculation*>(QStringLiteral("frmCalculation"));
    QVERIFY(window);
    QVERIFY(window->isVisible());
}

void TestFrmCalculation::includeEntryIsTheFilesFlag()
{
    QAction* include = action("mnuIncludeCalculation");
    // One trigger sets both the main window's flag and the flag stored in its inputs.
    include->trigger();
    QVERIFY(m_window->includeCalculation());
    QVERIFY(m_window->inputs().includeCalculation);
    // Setting the flag in code must also move the menu tick, in both directions.
    m_window->setIncludeCalculation(false);
    QVERIFY(!include->isChecked());
    m_window->setIncludeCalculation(true);
    QVERIFY(include->isChecked());
}

void TestFrmCalculation::newHidesTheWindowAndDisablesTheEntry()
{
    walkToResults();
    m_window->setIncludeCalculation(true);
    FrmCalculation* window = openCalculation();
    QVERIFY(window->isVisible());
    // Discard answers the save prompt so that New goes ahead.
    m_alerts.answer = SaveAnswer::Discard;
    control<QAction>(QStringLiteral("mnuNew"))->trigger();
    // After New the entry is disabled as at start, the window is hidden and the include flag is
    // cleared.
    QVERIFY(!action("mnuCalculation")->isEnabled());
    QVERIFY(!window->isVisible());
    QVERIFY(!action("mnuIncludeCalculation")->isChecked());
}

void TestFrmCalculation::exportPdfCarriesTheCalculationPage()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    QTemporaryDir dir;
    walkToResults();
    action("mnuIncludeCalculation")->trigger();
    const QString path = dir.filePath(QStringLiteral("exported.pdf"));
    m_fileDialogs.answers << path;
    control<QAction>(QStringLiteral("mnuExportPdf"))->trigger();
    QCOMPARE(m_alerts.events, QStringList());

    QProcess process;
    process.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    QVERIFY(process.waitForFinished(30000));
    // pdftotext ends its output with a form feed, so trailing blank pieces are removed before the
    // pages are counted.
    QStringList texts = QString::fromUtf8(process.readAllStandardOutput()).split(u'\f');
    while (!texts.isEmpty() && texts.last().trimmed().isEmpty())
        texts.removeLast();
    // Two pages: the report first, then the calculation page with its verdict and plan.
    QCOMPARE(texts.size(), 2);
    QVERIFY(texts[0].contains(QStringLiteral("Lightning Protection Calculations")));
    QVERIFY(texts[1].contains(QStringLiteral("Verdict: PROTECTION IS NOT REQUIRED")));
    QVERIFY(texts[1].contains(QStringLiteral("Plan of the collection area")));
}

void TestFrmCalculation::includedCalculationAddsAPagePerCopy_data()
{
    // Each row gives whether the include entry is ticked and how many pages two printed copies
    // should give.
    QTest::addColumn<bool>("included");
    QTest::addColumn<int>("pages");
    QTest::newRow("not ticked: the report alone") << false << 2;
    QTest::newRow("ticked: a calculation page after each copy") << true << 4;
}

void TestFrmCalculation::includedCalculationAddsAPagePerCopy()
{
    QFETCH(bool, included);
    QFETCH(int, pages);
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    QTemporaryDir dir;
    // A PDF printer stands in for a real one; the harness print dialog hands this printer to the
    // print code.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("report.pdf")));
    // Two copies make the page order visible: with the calculation included it must follow each
    // copy of the report.
    printer.setCopyCount(2);
    m_printDialog.printer = &printer;

    walkToResults();
    if (included)
        action("mnuIncludeCalculation")->trigger();
    QCOMPARE(action("mnuIncludeCalculation")->isChecked(), included);
    click(QStringLiteral("cmdPrint"));

    QProcess process;
    process.start(QStringLiteral("pdftotext"), {printer.outputFileName(), QStringLiteral("-")});
    QVERIFY(process.waitForFinished(30000));
    QStringList texts = QString::fromUtf8(process.readAllStandardOutput()).split(u'\f');
    while (!texts.isEmpty() && texts.last().trimmed().isEmpty())
        texts.removeLast();
    QCOMPARE(texts.size(), pages);
    for (int i = 0; i < pages; ++i) {
        // With the calculation included the pages alternate report, calculation, report,
        // calculation, so odd indices are calculation pages; without it, every page is a report.
        const bool calculation = included && i % 2 == 1;
        QCOMPARE(texts[i].contains(QStringLiteral("Lightning Protection Calculations")), !calculation);
        QCOMPARE(texts[i].contains(QStringLiteral("Verdict: PROTECTION IS NOT REQUIRED")), calculation);
    }
}

QTEST_MAIN(TestFrmCalculation)
#include "tst_frmcalculation.moc"
