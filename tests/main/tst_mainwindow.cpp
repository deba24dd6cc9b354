/*
 * Drives the main window through its wizard as a user would, by clicks, key presses, pointer
 * moves, pastes and drops, and checks what each page shows, refuses and announces. Every slot runs
 * on a window that init starts and cleanup stops through the shared harness, so rows do not carry
 * state between them. Most tests first reach a page with walkToResults or fillStructure and the
 * Continue buttons, then act on it. Alerts, print and file dialog requests and print system
 * answers are read back from what the harness records in m_alerts, m_printDialog, m_printSystem
 * and m_fileDialogs. Each `_data` slot feeds rows to the slot of the same name.
 */
#include "tests/support/dimensiontexts.h"
#include "tests/support/mainwindowharness.h"
#include "tests/support/pasting.h"
#include "ui/common/fonts.h"
#include "ui/main/mainwindow.h"
#include "ui/common/picturebox.h"
#include "ui/dialogs/frmabout.h"
#include "files/assessmentfile.h"
#include "ui/dialogs/frmdetails.h"
#include "ui/map/frmmap.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>
#include <QScreen>

#include <functional>
#include <memory>

using namespace vantorel;
using namespace Qt::Literals::StringLiterals;
using namespace vantorel::test;

namespace {

// A key as a keyboard layout delivers it: the key, the text it types, and whether it is
// on the numpad.
struct LayoutKey {
    // Key code of the event; Key_unknown is used for a separator character that has no key code of
    // its own.
    int key = 0;
    // Text the event carries, which can differ from the key: the numpad decimal key types a comma,
    // a full stop or U+066B depending on the layout, and the field must read each of them as a
    // point.
    QString text;
    // When set, the event is sent with Qt::KeypadModifier, which is what lets the filter tell the
    // numpad decimal key from the main keyboard's comma.
    bool numpad = false;
};

}  // namespace

// Registers LayoutKey with Qt's meta-type system, which QTest::addColumn and QFETCH need for the
// QList<LayoutKey> column of numpadDecimalKey_data.
Q_DECLARE_METATYPE(LayoutKey)

class TestMainWindow : public QObject, private MainWindowHarness {
    Q_OBJECT

private slots:
    // QTest calls initTestCase once before everything, init before every slot and every data row,
    // and cleanup after each.
    void initTestCase();
    void init();
    void cleanup();

    void startState();
    void windowSizeIsLocked();
    void walkingForwardToTheResults();
    void resultsAreWorkedOutOnceOnArrival();
    void goingBackByATabKeepsChoices();
    void structureTabFromLaterPage();
    void cancelResetsStructureOnly();
    void disabledTabIgnoresClicks();
    void structureRefusals_data();
    void structureRefusals();
    void chooseAnOption();
    void optionClickShowsFactor();
    void unitedKingdomAndWorld();
    void shapeChangeSetsUpFields();
    void focusChain_data();
    void focusChain();
    void startFocusIsOnTheFirstList();
    void hiddenButtonHandsFocusOn_data();
    void hiddenButtonHandsFocusOn();
    void hiddenWhileInactive();
    void enterPressesTheFocusedButton();
    void keyboardAloneReachesTheResults();
    void wheelOverTheTabsKeepsThePage();
    void disabledShowMapGivesNoHint_data();
    void disabledShowMapGivesNoHint();
    void centredByTheFrame();
    void keyFilter_data();
    void keyFilter();
    void numpadDecimalKey_data();
    void numpadDecimalKey();
    void pasteIntoDimensionField_data();
    void pasteIntoDimensionField();
    void everyWayOfPastingKeepsTheRule();
    void editingShortcutsInDimensionField();
    void ctrlXExitsFromDimensionField();
    void closeButtonExits();
    void tooltips_data();
    void tooltips();
    void hints_data();
    void hints();
    void factorPageHintsAndNotes();
    void summaryRowsPerShape_data();
    void summaryRowsPerShape();
    void verdicts_data();
    void verdicts();

    // Printing tests; each sets up m_printDialog or m_printSystem before pressing Print, so the
    // window's print path meets the answers the row needs.
    void printNeedsTheResultsPage();
    void printCancelledSaysNothing();
    void printBeforeProjectDetailsWereOpened();
    void printSaysWhereItWent_data();
    void printSaysWhereItWent();
    void printSystemNotAnsweringOffersExport();
    void printToFileProposesTheProjectsName();
    void showMapShowsHourglassUntilOk();
    void unitedKingdomResetsTheMap();
    void projectDetailsOkKeepsTitleBarCloseCancels();
    void aboutOpensAndHides();

private:
    // The page control holding the seven pages; clicks and focus checks go through its tab bar.
    QTabWidget* tabs() const { return control<QTabWidget>(QStringLiteral("SSTab1")); }
    // Text of the panel the hints appear in; an empty string means no hint is shown.
    QString hint() const { return control<QLabel>(QStringLiteral("hintPanel"))->text(); }
    // Moves the pointer over a named control, see below.
    void pointAt(const QString& name) const;
    // Clicks a tab's caption through the tab bar, see below.
    void clickTab(int tab) const;
};

void TestMainWindow::initTestCase()
{
    prepareApplication();
}

void TestMainWindow::init()
{
    // A false return fails init, and QTest then skips the slot body for that row.
    QVERIFY(startWindow());
}

void TestMainWindow::cleanup()
{
    // Runs after every row, failed or passed, so the next init starts from a new window.
    stopWindow();
}

// Pointer movement as the window system delivers it: the application's propagation
// rules and the window's filter both apply.
void TestMainWindow::pointAt(const QString& name) const
{
    // Items of a list widget live on its viewport, so the move is sent there to reach the same
    // handling a real pointer over the list would.
    QWidget* target = control(name);
    if (auto* list = qobject_cast<QListWidget*>(target))
        target = list->viewport();
    // A spot of the widget's own background, not covered by a child.
    QPoint local = target->rect().center();
    // The centre may sit on a child; then the widget is scanned in 2-pixel steps. The break ends
    // only the x loop, but once local is a free spot the y loop's own test, childAt(local), turns
    // false and ends it too: for a widget whose centre is covered and whose spot (2, 2) is free,
    // the scan stops there with local = (2, 2).
    for (int y = 2; target->childAt(local) && y < target->height(); y += 2)
        for (int x = 2; x < target->width(); x += 2)
            if (!target->childAt(QPoint(x, y))) {
                local = QPoint(x, y);
                break;
            }
    // Fails with the control's name when no free spot was found, since a move over a child would
    // be delivered to the child, not to the control asked for.
    QVERIFY2(!target->childAt(local), qPrintable(name));
    // Both local and global positions are filled in, as the window system would, because the event
    // is built by hand.
    QMouseEvent move(QEvent::MouseMove, local, target->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // sendEvent passes through QApplication::notify, so application-wide event filters and the
    // window's own filter see the move just as they see real pointer movement.
    QApplication::sendEvent(target, &move);
}

void TestMainWindow::clickTab(int tab) const
{
    QTabBar* bar = tabs()->tabBar();
    // Clicking the caption, rather than calling setCurrentIndex, leaves the tab bar to ignore a
    // disabled tab as it would for a user.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
}

void TestMainWindow::startState()
{
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Calden Vantorel V2.0"));
    QCOMPARE(m_window->objectName(), QStringLiteral("frmMain"));
    const QStringList captions = {"Structure", "Weighting factor A", "Weighting factor B", "Weighting factor C",
                                  "Weighting factor D", "Weighting factor E", "Results"};
    // Seven pages, of which only Structure is enabled before any Continue.
    QCOMPARE(tabs()->count(), 7);
    QCOMPARE(tabs()->currentIndex(), 0);
    for (int i = 0; i < 7; ++i) {
        QCOMPARE(tabs()->tabText(i), captions[i]);
        QCOMPARE(tabs()->isTabEnabled(i), i == 0);
    }
    QVERIFY(control(QStringLiteral("cmdCancel"))->isHidden());
    QVERIFY(control(QStringLiteral("cmdPrint"))->isHidden());
    QVERIFY(control(QStringLiteral("cmdExit"))->isVisible());
    // Print is offered only once results exist, so the menu entry starts disabled while already
    // holding Ctrl+P.
    QVERIFY(!control<QAction>(QStringLiteral("mnuPrint"))->isEnabled());
    QCOMPARE(control<QAction>(QStringLiteral("mnuPrint"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
    QCOMPARE(control<QAction>(QStringLiteral("mnuExit"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+X")));
    QCOMPARE(hint(), QString());
    // The expected date is m_clock.today() in the current locale's short format.
    QCOMPARE(control<QLabel>(QStringLiteral("datePanel"))->text(), QLocale().toString(m_clock.today(), QLocale::ShortFormat));
    QVERIFY(control(QStringLiteral("lblNote1"))->isHidden());
    QVERIFY(control(QStringLiteral("lblNote2"))->isHidden());
    QVERIFY(control<QRadioButton>(QStringLiteral("Option1"))->isChecked());
    QVERIFY(control(QStringLiteral("List1"))->isVisible());
    QVERIFY(control(QStringLiteral("List2"))->isHidden());
    QVERIFY(control<QListWidget>(QStringLiteral("List1"))->selectedItems().isEmpty());
    // The United Kingdom list holds 16 rows and the world list 9, with nothing chosen at start.
    QCOMPARE(control<QListWidget>(QStringLiteral("List1"))->count(), 16);
    QCOMPARE(control<QListWidget>(QStringLiteral("List2"))->count(), 9);
    QCOMPARE(control<QListWidget>(QStringLiteral("List1"))->toolTip(), QString());
    QCOMPARE(control<QComboBox>(QStringLiteral("cboShape"))->currentIndex(), 0);
    QCOMPARE(control<QLabel>(QStringLiteral("lblDim3"))->text(), QStringLiteral("Height (H) in metres"));
    QVERIFY(control(QStringLiteral("txtDim4"))->isHidden());
    QVERIFY(control(QStringLiteral("Picture1(0)"))->isVisible());
    for (const char* label : {"lblFactorA", "lblFactorB", "lblFactorC", "lblFactorD", "LblFactorE", "lblResult"})
        QCOMPARE(control<QLabel>(QString::fromLatin1(label))->text(), QString());
    // All five shape diagrams must be loaded, although only Picture1(0) is shown for the first
    // shape.
    for (int i = 0; i < 5; ++i)
        QVERIFY2(control<PictureBox>(QStringLiteral("Picture1(%1)").arg(i))->hasPicture(), "diagram missing");
}

void TestMainWindow::windowSizeIsLocked()
{
    // Equal minimum and maximum sizes fix the window, so the resize below must leave its size as
    // it was.
    QCOMPARE(m_window->minimumSize(), m_window->maximumSize());
    QVERIFY(!(m_window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(m_window->windowFlags() & Qt::WindowMinimizeButtonHint);
    const QSize before = m_window->size();
    m_window->resize(before + QSize(200, 100));
    QCOMPARE(m_window->size(), before);
}

void TestMainWindow::walkingForwardToTheResults()
{
    // walkToResults fills the structure, chooses an option on each factor page and presses each
    // Continue; the figures below come from those choices.
    walkToResults();
    QCOMPARE(tabs()->currentIndex(), 6);
    for (int i = 0; i < 7; ++i)
        QVERIFY(tabs()->isTabEnabled(i));
    QVERIFY(control(QStringLiteral("cmdPrint"))->isVisible());
    QVERIFY(control(QStringLiteral("cmdCancel"))->isHidden());
    QVERIFY(control<QAction>(QStringLiteral("mnuPrint"))->isEnabled());
    QCOMPARE(hint(), QString());
    QCOMPARE(control<QLabel>(QStringLiteral("LblSumArea"))->text(), QStringLiteral("578.54 square metres"));
    QCOMPARE(control<QLabel>(QStringLiteral("LblProb"))->text(), QStringLiteral("9.372348E-06"));
    QCOMPARE(control<QLabel>(QStringLiteral("lblRisk"))->text(), QStringLiteral("1 in 106697"));
    QCOMPARE(control<QLabel>(QStringLiteral("LblSumFactor"))->text(), QStringLiteral("0.027"));
    QCOMPARE(control<QLabel>(QStringLiteral("LblSumStrikes"))->text(), QStringLiteral("0.6"));
    QCOMPARE(control<QLabel>(QStringLiteral("lblResult"))->text(), QStringLiteral("PROTECTION IS NOT REQUIRED"));
    QCOMPARE(control<QLabel>(QStringLiteral("Label29"))->text(),
             QStringLiteral("This value falls above the 1 in 100,000 threshold set by the British Standard,"));
    // The results structure behind the page must hold the same verdict the label shows.
    QCOMPARE(m_window->results().Result, std::string("PROTECTION IS NOT REQUIRED"));
}

// Reaching the results works them out once, by Continue or from an opened file; going
// back and forth between other pages works out nothing.
void TestMainWindow::resultsAreWorkedOutOnceOnArrival()
{
    // calculations() counts how often the results were worked out; a new window has done none.
    QCOMPARE(calculations(), 0);
    walkToResults();
    QCOMPARE(calculations(), 1);
    QCOMPARE(control<QLabel>(QStringLiteral("lblRisk"))->text(), QStringLiteral("1 in 106697"));

    // Going back by tabs to page C, then to page A, calculates nothing.
    clickTab(3);
    clickTab(1);
    QCOMPARE(calculations(), 1);
    // Option5 changes factor A; Continue on pages A to E reaches the results again, which counts
    // one more calculation.
    click(QStringLiteral("Option5"));
    for (int page = 2; page <= 6; ++page)
        click(QStringLiteral("cmdContinue%1").arg(page));
    QCOMPARE(tabs()->currentIndex(), 6);
    QCOMPARE(calculations(), 2);
    // The new choice, 0.7 in place of 0.3, is in the results shown.
    QCOMPARE(control<QLabel>(QStringLiteral("LblSumFactor"))->text(), QStringLiteral("0.063"));

    // Printing and then going back to Structure work nothing out.
    click(QStringLiteral("cmdPrint"));
    clickTab(0);
    QCOMPARE(calculations(), 2);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("walked.vantorel"));
    // writeAssessmentFile returns an empty string when it succeeds; opening the written file lands
    // on the results page and counts as one arrival, the third.
    QVERIFY(writeAssessmentFile(path, m_window->inputs()).isEmpty());
    QVERIFY(m_window->openFile(path));
    QCOMPARE(tabs()->currentIndex(), 6);
    QCOMPARE(calculations(), 3);
}

void TestMainWindow::goingBackByATabKeepsChoices()
{
    walkToResults();
    clickTab(3);
    QCOMPARE(tabs()->currentIndex(), 3);
    // Going back to page C leaves the pages up to C enabled and disables D, E and Results.
    for (int i = 0; i < 7; ++i)
        QCOMPARE(tabs()->isTabEnabled(i), i <= 3);
    QVERIFY(control(QStringLiteral("cmdCancel"))->isVisible());
    QVERIFY(control(QStringLiteral("cmdPrint"))->isHidden());
    // Print's button hides away from the results page, but the menu entry stays enabled.
    QVERIFY(control<QAction>(QStringLiteral("mnuPrint"))->isEnabled());
    QCOMPARE(control<QLabel>(QStringLiteral("lblFactorC"))->text(), QStringLiteral("Multiplying factor = 0.3"));
    QCOMPARE(control<QLabel>(QStringLiteral("lblRisk"))->text(), QStringLiteral("1 in 106697"));

    // C changes to 1.3; D and E pass with their earlier choices.
    click(QStringLiteral("Option18"));
    for (int page = 4; page <= 6; ++page)
        click(QStringLiteral("cmdContinue%1").arg(page));
    QVERIFY(m_alerts.events.isEmpty());
    QCOMPARE(tabs()->currentIndex(), 6);
    QCOMPARE(control<QLabel>(QStringLiteral("LblSumFactor"))->text(), QStringLiteral("0.117"));
    QCOMPARE(control<QLabel>(QStringLiteral("LblSumFactorC"))->text(), QStringLiteral("1.3"));
    QCOMPARE(control<QLabel>(QStringLiteral("lblResult"))->text(), QStringLiteral("PROTECTION IS RECOMMENDED"));
}

void TestMainWindow::structureTabFromLaterPage()
{
    walkToResults();
    // Going back to Structure disables every later page, hides both Cancel and Print, and keeps
    // the entered dimensions.
    clickTab(0);
    QCOMPARE(tabs()->currentIndex(), 0);
    for (int i = 1; i < 7; ++i)
        QVERIFY(!tabs()->isTabEnabled(i));
    QVERIFY(control(QStringLiteral("cmdCancel"))->isHidden());
    QVERIFY(control(QStringLiteral("cmdPrint"))->isHidden());
    QVERIFY(control<QAction>(QStringLiteral("mnuPrint"))->isEnabled());
    QCOMPARE(control<QLineEdit>(QStringLiteral("txtDim1"))->text(), QStringLiteral("20"));

    // Walking forward again needs no new choice.
    click(QStringLiteral("cmdContinue1"));
    // Each factor page still holds its earlier choice, so all five Continues pass without a
    // warning.
    for (int page = 2; page <= 6; ++page)
        click(QStringLiteral("cmdContinue%1").arg(page));
    QVERIFY(m_alerts.events.isEmpty());
    QCOMPARE(tabs()->currentIndex(), 6);
    QCOMPARE(control<QLabel>(QStringLiteral("lblRisk"))->text(), QStringLiteral("1 in 106697"));
}

void TestMainWindow::cancelResetsStructureOnly()
{
    // Shape 1 takes a fourth dimension, the height to the ridge, hence four texts.
    fillStructure(9, 1, {QStringLiteral("20"), QStringLiteral("10"), QStringLiteral("5"), QStringLiteral("8")});
    click(QStringLiteral("cmdContinue1"));
    click(QStringLiteral("Option6"));
    click(QStringLiteral("cmdContinue2"));
    QCOMPARE(tabs()->currentIndex(), 2);

    // Cancel from page B clears only the structure page: shape and dimensions go back to their
    // start, while the flash density row, the factor A choice and its stored value stay.
    click(QStringLiteral("cmdCancel"));
    QCOMPARE(tabs()->currentIndex(), 0);
    for (int i = 1; i < 7; ++i)
        QVERIFY(!tabs()->isTabEnabled(i));
    QVERIFY(control(QStringLiteral("cmdCancel"))->isHidden());
    QCOMPARE(control<QComboBox>(QStringLiteral("cboShape"))->currentIndex(), 0);
    QVERIFY(control(QStringLiteral("txtDim4"))->isHidden());
    for (int i = 1; i <= 4; ++i)
        QCOMPARE(control<QLineEdit>(QStringLiteral("txtDim%1").arg(i))->text(), QString());
    QCOMPARE(control<QListWidget>(QStringLiteral("List1"))->selectedItems().value(0)->text(), QStringLiteral("0.6"));
    QVERIFY(control<QRadioButton>(QStringLiteral("Option6"))->isChecked());
    QCOMPARE(control<QLabel>(QStringLiteral("lblFactorA"))->text(), QStringLiteral("Multiplying factor = 1"));
    QCOMPARE(m_window->inputs().factors[0], 2);

    // The same round once more: page A passes at once with the earlier choice.
    fillStructure(-1, 0, {QStringLiteral("20"), QStringLiteral("10"), QStringLiteral("5")});
    click(QStringLiteral("cmdContinue1"));
    click(QStringLiteral("cmdContinue2"));
    QVERIFY(m_alerts.events.isEmpty());
    QCOMPARE(tabs()->currentIndex(), 2);
}

// A click on a disabled tab caption must neither change the page nor enable it.
void TestMainWindow::disabledTabIgnoresClicks()
{
    clickTab(4);
    QCOMPARE(tabs()->currentIndex(), 0);
    QVERIFY(!tabs()->isTabEnabled(4));
}

void TestMainWindow::structureRefusals_data()
{
    QTest::addColumn<bool>("world");
    QTest::addColumn<int>("ukRow");
    QTest::addColumn<int>("shape");
    QTest::addColumn<QStringList>("dims");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    // emptied names the field the window clears before its warning; empty when the refusal is for
    // a missing value or a missing list choice.
    QTest::addColumn<QString>("emptied");
    // The control holding the focus once the warning has gone: the refused field, or Continue when
    // no field is at fault.
    QTest::addColumn<QString>("focus");

    const QString dims = QStringLiteral("Structure dimensions");
    // With nothing chosen and nothing filled, the flash density list is checked before any
    // dimension.
    QTest::newRow("no flash density, all empty")
        << false << -1 << 0 << QStringList() << "Strikes to ground" << "Please choose the value of strikes to ground"
        << "" << "cmdContinue1";
    // With World chosen, the world list is the one that needs a row, even though List1 holds one.
    QTest::newRow("world list without entry")
        << true << 9 << 0 << QStringList{"20", "10", "5"} << "Strikes to ground"
        << "Please choose the value of thunderstorm days" << "" << "cmdContinue1";
    QTest::newRow("length empty") << false << 9 << 0 << QStringList{"", "10", "5"} << dims
                                  << "Please enter the length of the structure" << "" << "txtDim1";
    QTest::newRow("length below 1") << false << 9 << 0 << QStringList{"0.5", "10", "5"} << " Structure dimensions"
                                    << "The length cannot be less than 1" << "txtDim1" << "txtDim1";
    QTest::newRow("length above 1000") << false << 9 << 0 << QStringList{"1000.5", "10", "5"} << dims
                                       << "The length cannot exceed 1000" << "txtDim1" << "txtDim1";
    QTest::newRow("width empty") << false << 9 << 0 << QStringList{"20", "", "5"} << dims
                                 << "Please enter the width of the structure" << "" << "txtDim2";
    QTest::newRow("width below 1") << false << 9 << 0 << QStringList{"20", ".", "5"} << dims
                                   << "The width cannot be less than 1" << "txtDim2" << "txtDim2";
    QTest::newRow("width above 1000") << false << 9 << 0 << QStringList{"20", "1000.00001", "5"} << dims
                                      << "The width cannot exceed 1000" << "txtDim2" << "txtDim2";
    QTest::newRow("height empty") << false << 9 << 0 << QStringList{"20", "10", ""} << dims
                                  << "Please enter the height of the structure" << "" << "txtDim3";
    QTest::newRow("hipped ridge empty") << false << 9 << 2 << QStringList{"20", "10", "5", ""} << dims
                                        << "Please enter the height to the ridge of the structur" << "" << "txtDim4";
    QTest::newRow("gabled ridge at eaves")
        << false << 9 << 1 << QStringList{"20", "10", "5", "5"} << dims
        << "The height to the ridge must be greater than the height to the eaves" << "txtDim4" << "txtDim4";
    // A cylinder has only diameter and height, so its height is the second field.
    QTest::newRow("cylinder too high") << false << 9 << 3 << QStringList{"10", "1001"} << dims
                                       << "The height cannot exceed 1000" << "txtDim2" << "txtDim2";
    QTest::newRow("complex area above limit") << false << 9 << 4 << QStringList{"10000001"} << dims
                                              << "The collection area cannot exceed 10,000,000" << "txtDim1"
                                              << "txtDim1";
}

void TestMainWindow::structureRefusals()
{
    QFETCH(bool, world);
    QFETCH(int, ukRow);
    QFETCH(int, shape);
    QFETCH(QStringList, dims);
    QFETCH(QString, title);
    QFETCH(QString, message);
    QFETCH(QString, emptied);
    QFETCH(QString, focus);

    // fillStructure chooses the list row and shape and fills the fields in order; World is chosen
    // afterwards so the world list is shown empty.
    fillStructure(ukRow, shape, dims);
    if (world)
        click(QStringLiteral("Option2"));
    // Records which fields were given text, to tell which ones the refusal emptied.
    QStringList filledBefore;
    for (int i = 0; i < dims.size(); ++i)
        if (!dims[i].isEmpty())
            filledBefore << QStringLiteral("txtDim%1").arg(i + 1);

    click(QStringLiteral("cmdContinue1"));

    // Every refusal is exactly one beep followed by one warning with its title and message, never
    // more boxes.
    QCOMPARE(m_alerts.events, (QStringList{QStringLiteral("beep"), QStringLiteral("warning:%1:%2").arg(title, message)}));
    QStringList filledAtWarning = filledBefore;
    filledAtWarning.removeAll(emptied);  // the refused field is emptied before the box opens
    // filledFieldsAtWarning is the list of fields holding text when the warning opened; for
    // "length below 1" all three were filled, so only txtDim2 and txtDim3 hold text then.
    QCOMPARE(m_alerts.filledFieldsAtWarning, filledAtWarning);
    // The focus is still on Continue while the warning is up; it moves to the faulty field only
    // afterwards.
    QCOMPARE(m_alerts.focusAtWarning, QStringLiteral("cmdContinue1"));
    for (int i = 1; i <= 4; ++i) {
        const QString name = QStringLiteral("txtDim%1").arg(i);
        const bool wasFilled = filledBefore.contains(name);
        // A field is empty afterwards just when it was never filled or it is the one refused; for
        // "width empty", txtDim1 and txtDim3 keep their text while txtDim2 and txtDim4 are empty.
        QCOMPARE(control<QLineEdit>(name)->text().isEmpty(), !wasFilled || name == emptied);
    }
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QCOMPARE(tabs()->currentIndex(), 0);
    QVERIFY(!tabs()->isTabEnabled(1));
    QVERIFY(control(QStringLiteral("cmdCancel"))->isHidden());
}

void TestMainWindow::chooseAnOption()
{
    static const char* const titles[] = {"Weighting factor A", "Weighting factor B", "Weighting factor C",
                                         "Weighting factor D", "Weighting factor E"};
    fillStructure(9, 0, {QStringLiteral("20"), QStringLiteral("10"), QStringLiteral("5")});
    click(QStringLiteral("cmdContinue1"));
    // Page i+1 is left by cmdContinue(i+2); for i = 0 that is page A on tab 1, and tab 2 must stay
    // disabled until an option is chosen.
    for (int i = 0; i < 5; ++i) {
        const QString next = QStringLiteral("cmdContinue%1").arg(i + 2);
        m_alerts.events.clear();
        click(next);
        QCOMPARE(m_alerts.events,
                 (QStringList{QStringLiteral("beep"), QStringLiteral("warning:%1:Choose an option").arg(titles[i])}));
        QCOMPARE(tabs()->currentIndex(), i + 1);
        QVERIFY(!tabs()->isTabEnabled(i + 2));
        // After the warning the focus is back on the Continue that was refused.
        QCOMPARE(QApplication::focusWidget()->objectName(), next);

        // kWorkedFactors names the worked option for each factor page, the same choices that lead
        // to the figures in walkingForwardToTheResults.
        click(QString::fromLatin1(kWorkedFactors[static_cast<std::size_t>(i)]));
        click(next);
        QCOMPARE(tabs()->currentIndex(), i + 2);
    }
}

void TestMainWindow::optionClickShowsFactor()
{
    fillStructure(9, 0, {QStringLiteral("20"), QStringLiteral("10"), QStringLiteral("5")});
    click(QStringLiteral("cmdContinue1"));
    click(QStringLiteral("Option6"));
    QCOMPARE(control<QLabel>(QStringLiteral("lblFactorA"))->text(), QStringLiteral("Multiplying factor = 1"));
    // The shown factor and the stored value differ; the test checks both as they stand.
    QCOMPARE(m_window->inputs().factors[0], 2);
    // Choosing an option moves the focus to the page's Continue.
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("cmdContinue2"));
    // A click on the second line of a wrapped option chooses it too.
    auto* places = control<QRadioButton>(QStringLiteral("Option8"));
    // Three pixels above the bottom edge aims at the last line of the option's wrapped caption.
    QTest::mouseClick(places, Qt::LeftButton, {}, QPoint(places->width() / 2, places->height() - 3));
    QVERIFY(places->isChecked());
    QCOMPARE(control<QLabel>(QStringLiteral("lblFactorA"))->text(), QStringLiteral("Multiplying factor = 1.3"));
}

void TestMainWindow::unitedKingdomAndWorld()
{
    auto* uk = control<QListWidget>(QStringLiteral("List1"));
    auto* world = control<QListWidget>(QStringLiteral("List2"));
    uk->setCurrentRow(9);
    click(QStringLiteral("Option2"));
    // World hides the United Kingdom list, swaps the two captions and disables Show Map.
    QVERIFY(world->isVisible() && uk->isHidden());
    QVERIFY(control(QStringLiteral("Label10"))->isVisible());
    QVERIFY(control(QStringLiteral("Label11(1)"))->isHidden());
    QVERIFY(!control(QStringLiteral("cmdMap"))->isEnabled());
    world->setCurrentRow(4);

    click(QStringLiteral("Option1"));
    QVERIFY(uk->isVisible() && world->isHidden());
    QVERIFY(control(QStringLiteral("Label11(1)"))->isVisible());
    QVERIFY(control(QStringLiteral("Label10"))->isHidden());
    QVERIFY(control(QStringLiteral("cmdMap"))->isEnabled());
    // Each list keeps its own choice while hidden: row 9 of List1 shows 0.6 again and row 4 of
    // List2 still shows 40.
    QCOMPARE(uk->selectedItems().value(0)->text(), QStringLiteral("0.6"));
    QCOMPARE(world->selectedItems().value(0)->text(), QStringLiteral("40"));
}

void TestMainWindow::shapeChangeSetsUpFields()
{
    auto* shape = control<QComboBox>(QStringLiteral("cboShape"));
    control<QLineEdit>(QStringLiteral("txtDim1"))->setText(QStringLiteral("20"));
    // Index 4 is the complex shape, with a single area field; changing the shape empties the
    // fields.
    shape->setCurrentIndex(4);
    QCOMPARE(control<QLineEdit>(QStringLiteral("txtDim1"))->text(), QString());
    QCOMPARE(control<QLabel>(QStringLiteral("lblDim1"))->text(), QStringLiteral("Collection area in square metres"));
    for (int i = 2; i <= 4; ++i)
        QVERIFY(control(QStringLiteral("txtDim%1").arg(i))->isHidden());
    for (int i = 0; i < 5; ++i)
        QCOMPARE(control(QStringLiteral("Picture1(%1)").arg(i))->isVisible(), i == 4);
    auto* plan = control<PictureBox>(QStringLiteral("Picture1(4)"));
    // The complex shape's plan is drawn in a content area of exactly 245 by 181 pixels.
    QCOMPARE(plan->contentsRect().size(), QSize(245, 181));

    shape->setCurrentIndex(1);
    QVERIFY(control(QStringLiteral("txtDim4"))->isVisible());
    QCOMPARE(control<QLabel>(QStringLiteral("lblDim4"))->text(), QStringLiteral("Height to ridge (Hr) in metres"));
    // Labels sized to their text keep clear of the diagram beside them.
    QVERIFY(control(QStringLiteral("lblDim3"))->geometry().right() < control(QStringLiteral("Picture1(1)"))->x());
}

void TestMainWindow::focusChain_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QList<int>>("arrows");  // pressed on the option group first
    QTest::addColumn<QStringList>("chain");
    const QStringList unitedKingdom = {"List1", "Option1", "cmdMap", "cboShape", "txtDim1", "txtDim2", "txtDim3",
                                       "cmdContinue1", "cmdExit", "SSTab1"};
    // World: its list and option, and no map to show.
    const QStringList world = {"List2", "Option2", "cboShape", "txtDim1", "txtDim2", "txtDim3",
                               "cmdContinue1", "cmdExit", "SSTab1"};
    QTest::newRow("United Kingdom") << 0 << QList<int>{} << unitedKingdom;
    // Down on the option group checks World, which drops Show Map from the round.
    QTest::newRow("World") << 0 << QList<int>{Qt::Key_Down} << world;
    QTest::newRow("World, then United Kingdom again") << 0 << QList<int>{Qt::Key_Down, Qt::Key_Up} << unitedKingdom;
    // A factor page whose chosen option was not the first (Option13 is B's fourth).
    QTest::newRow("factor B") << 2 << QList<int>{} << QStringList{"Option13", "cmdContinue3", "cmdCancel", "SSTab1", "cmdExit"};
}

// Tab and Shift+Tab go round the controls on screen, each option group once at the
// option chosen, whichever option that is.
void TestMainWindow::focusChain()
{
    QFETCH(int, tab);
    QFETCH(QList<int>, arrows);
    QFETCH(QStringList, chain);
    const auto focusName = [this] {
        QWidget* focus = QApplication::focusWidget();
        // The tab widget's keyboard focus lands on its tab bar, which the chains name SSTab1.
        return focus == tabs()->tabBar() ? QStringLiteral("SSTab1") : focus ? focus->objectName() : QString();
    };
    // Factor rows walk to the results first so the page is enabled, then put the focus straight on
    // the chosen option.
    if (tab > 0) {
        walkToResults();
        clickTab(tab);
        control(chain.first())->setFocus(Qt::TabFocusReason);
    } else {
        // Structure rows start on List1; one Tab reaches the option group, which for a new window
        // is Option1.
        control(QStringLiteral("List1"))->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // Arrow keys inside the radio group move and check the neighbouring option, switching between
    // United Kingdom and World before the round.
    for (int arrow : arrows)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(arrow));
    // From the option group, once round the window in each direction.
    const qsizetype start = chain.indexOf(focusName());
    QVERIFY2(start >= 0, qPrintable(focusName()));
    // A full round of Tab: in the United Kingdom chain of 10 with the start on Option1 at index 1,
    // the first Tab expects index 2, cmdMap, and the tenth expects (1 + 10) % 10 = 1, Option1
    // again.
    for (qsizetype step = 1; step <= chain.size(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(focusName(), chain[(start + step) % chain.size()]);
    }
    // The same round backwards: for the same start the first Shift+Tab expects (1 + 10 - 1) % 10 =
    // 0, List1.
    for (qsizetype step = 1; step <= chain.size(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focusName(), chain[(start + chain.size() - step) % chain.size()]);
    }
}

void TestMainWindow::startFocusIsOnTheFirstList()
{
    QCOMPARE(QApplication::focusWidget(), control(QStringLiteral("List1")));
    // Space on the first list must not press Exit and close the window.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(m_window->isVisible());
}

// The focused Print or Cancel goes away when the page changes: the focus passes on
// along the focus order to a control on screen, never to Exit.
void TestMainWindow::hiddenButtonHandsFocusOn_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("expected");

    QTest::newRow("Print, then Structure") << "cmdPrint" << 0 << "List1";
    // Print is focused on the results, and the click on page C must hand the focus to that page's
    // chosen option, not to Exit.
    QTest::newRow("Print, then factor C") << "cmdPrint" << 3 << "Option21";
    QTest::newRow("Print, then factor E") << "cmdPrint" << 5 << "Option25";
    // A tab of -1 means the button is pressed with Space instead of a tab being clicked.
    QTest::newRow("Cancel on factor B") << "cmdCancel" << -1 << "SSTab1";
}

void TestMainWindow::hiddenButtonHandsFocusOn()
{
    QFETCH(QString, button);
    QFETCH(int, tab);
    QFETCH(QString, expected);

    walkToResults();
    // Cancel is shown only on the factor pages, so page B is opened and Cancel focused by hand;
    // Print is visible on the results and a click focuses it.
    if (button == QLatin1String("cmdCancel")) {
        clickTab(2);
        control(button)->setFocus();
    } else {
        click(button);
    }
    // The button holds the focus at the moment it is hidden, which is the case this test is about.
    QCOMPARE(QApplication::focusWidget(), control(button));
    if (tab >= 0)
        clickTab(tab);
    else
        QTest::keyClick(control(button), Qt::Key_Space);
    QVERIFY(control(button)->isHidden());
    QWidget* expectedWidget = control(expected);
    // A control that passes its focus on to a proxy is compared by that proxy.
    if (expectedWidget->focusProxy())
        expectedWidget = expectedWidget->focusProxy();
    QCOMPARE(QApplication::focusWidget(), expectedWidget);
    // Space on the new focus must not close the window, as it would if the focus had gone to Exit.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(m_window->isVisible());
}

// Print's dialog has gone and the window is not active again yet when the click on
// an earlier tab hides Print: the focus must still not come back on Exit.
void TestMainWindow::hiddenWhileInactive()
{
    walkToResults();
    click(QStringLiteral("cmdPrint"));
    QWidget other;
    other.show();
    // Another window is made active so the tab click below hides Print while the main window is
    // inactive.
    QApplication::setActiveWindow(&other);
    QVERIFY(QTest::qWaitForWindowActive(&other));
    clickTab(3);
    QVERIFY(control(QStringLiteral("cmdPrint"))->isHidden());
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // On reactivation the focus must be on page C's chosen option, not on Exit.
    QCOMPARE(QApplication::focusWidget(), control(QStringLiteral("Option21")));
}

void TestMainWindow::enterPressesTheFocusedButton()
{
    fillStructure(9, 0, {QStringLiteral("20"), QStringLiteral("10"), QStringLiteral("5")});
    control(QStringLiteral("cmdContinue1"))->setFocus();
    // Return on the focused Continue presses it, the same as a click.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(tabs()->currentIndex(), 1);

    // Choosing an option puts the focus on Continue; Enter goes on.
    click(QStringLiteral("Option4"));
    QCOMPARE(QApplication::focusWidget(), control(QStringLiteral("cmdContinue2")));
    // Key_Enter with KeypadModifier is the numpad's Enter key, which must press the button as
    // well.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(tabs()->currentIndex(), 2);
    click(QStringLiteral("Option13"));
    // Choosing Option13 moved the focus to Continue, so Space presses it too.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(tabs()->currentIndex(), 3);
    QVERIFY(m_alerts.events.isEmpty());

    // Enter in a dimension field is still refused with a beep, and goes nowhere.
    clickTab(0);
    auto* field = control<QLineEdit>(QStringLiteral("txtDim1"));
    field->setFocus();
    // A dimension field takes no Enter: it is refused with one beep and the page stays.
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(m_alerts.events, QStringList{QStringLiteral("beep")});
    QCOMPARE(tabs()->currentIndex(), 0);

    // In the map window Enter presses the focused Ok.
    bool mapShown = false;
    // The callback runs once the map shows modally; it checks the map is visible and presses Ok
    // with Return so the modal wait can end.
    whenModalShows([&] {
        FrmMap* map = m_window->mapWindow();
        mapShown = map->isVisible();
        map->cmdMapOk->setFocus();
        QTest::keyClick(map->cmdMapOk, Qt::Key_Return);
    });
    control(QStringLiteral("cmdMap"))->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(mapShown);
    QVERIFY(m_window->mapWindow()->isHidden());
    // Continue is not a default button, else Return in any field would press it.
    QVERIFY(!control<QPushButton>(QStringLiteral("cmdContinue1"))->isDefault());
}

// From the first focus on, Tab, Space and Enter walk the whole wizard.
void TestMainWindow::keyboardAloneReachesTheResults()
{
    const auto key = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
    key(Qt::Key_Down);
    // From List1 four Tabs pass Option1, cmdMap and cboShape and land on txtDim1, following the
    // United Kingdom chain of focusChain_data.
    for (int i = 0; i < 4; ++i)
        key(Qt::Key_Tab);
    // Each dimension is typed and followed by Tab, so after the third the focus is on Continue.
    for (const char* text : {"20", "10", "5"}) {
        QTest::keyClicks(QApplication::focusWidget(), QLatin1String(text));
        key(Qt::Key_Tab);
    }
    QCOMPARE(QApplication::focusWidget(), control(QStringLiteral("cmdContinue1")));
    key(Qt::Key_Return);
    // On each factor page the focus must be on an option; Space chooses it, which moves the focus
    // to Continue, and Return then presses it.
    for (int page = 1; page <= 5; ++page) {
        QCOMPARE(tabs()->currentIndex(), page);
        QVERIFY2(qobject_cast<QRadioButton*>(QApplication::focusWidget()),
                 qPrintable(QStringLiteral("page %1: focus on %2").arg(page).arg(QApplication::focusWidget()->objectName())));
        key(Qt::Key_Space);
        key(Qt::Key_Return);
    }
    QCOMPARE(tabs()->currentIndex(), 6);
    QVERIFY(m_alerts.events.isEmpty());
}

void TestMainWindow::wheelOverTheTabsKeepsThePage()
{
    walkToResults();
    QTabBar* bar = tabs()->tabBar();
    for (QWidget* target : {static_cast<QWidget*>(bar), static_cast<QWidget*>(tabs())}) {
        // 120 is one wheel notch each way, 360 three notches at once.
        for (int notch : {120, -120, 360}) {
            // On the bar the wheel turns over the results tab's caption; on the page control, at a
            // point four pixels in from its top right corner.
            const QPoint pos = target == bar ? bar->tabRect(6).center() : QPoint(tabs()->width() - 4, 4);
            QWheelEvent wheel(pos, target->mapToGlobal(pos), QPoint(), QPoint(0, notch), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            // Sent straight to the widget, so its own wheel handling is what is tested.
            QApplication::sendEvent(target, &wheel);
            QCOMPARE(tabs()->currentIndex(), 6);
        }
    }
    QVERIFY(tabs()->isTabEnabled(6));
    QVERIFY(control(QStringLiteral("cmdPrint"))->isVisible());
}

void TestMainWindow::disabledShowMapGivesNoHint_data()
{
    QTest::addColumn<bool>("world");
    QTest::addColumn<QString>("hintText");
    QTest::addColumn<QString>("tooltip");
    QTest::newRow("enabled while United Kingdom") << false << "Show the UK map" << "Left click to show the map";
    QTest::newRow("disabled while World") << true << "" << "";
}

void TestMainWindow::disabledShowMapGivesNoHint()
{
    QFETCH(bool, world);
    QFETCH(QString, hintText);
    QFETCH(QString, tooltip);

    if (world)
        click(QStringLiteral("Option2"));
    QWidget* map = control(QStringLiteral("cmdMap"));
    QCOMPARE(map->isEnabled(), !world);
    // Pointing at Exit first puts its hint in the panel, so a disabled Show Map must clear the
    // panel rather than leave Exit's hint standing.
    pointAt(QStringLiteral("cmdExit"));
    pointAt(QStringLiteral("cmdMap"));
    QCOMPARE(hint(), hintText);

    // Any earlier tooltip is hidden so the check below sees only what this help event brought.
    QToolTip::hideText();
    const QPoint spot = map->rect().center();
    // A tooltip request is sent by hand, as the application sends one when the pointer rests.
    QHelpEvent help(QEvent::ToolTip, spot, map->mapToGlobal(spot));
    QApplication::sendEvent(map, &help);
    QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), tooltip);
    QToolTip::hideText();
}

// The main window in the middle of the screen and both dialogs over it, each by its
// outer frame, from the first showing on.
void TestMainWindow::centredByTheFrame()
{
    // Offset between the centre of a frame and the centre of the area it is placed in.
    const auto offset = [](const QRect& frame, const QRect& area) { return frame.center() - area.center(); };
    // One pixel either way allows for rounding when a size is odd.
    const auto near = [](QPoint p) { return qAbs(p.x()) <= 1 && qAbs(p.y()) <= 1; };
    const QPoint main = offset(m_window->frameGeometry(), m_window->screen()->availableGeometry());
    QVERIFY2(near(main), qPrintable(QStringLiteral("main window off by %1, %2").arg(main.x()).arg(main.y())));

    for (int round = 0; round < 2; ++round) {
        // The second round after the main window has moved.
        if (round == 1)
            m_window->move(m_window->pos() + QPoint(37, -23));
        for (const char* entry : {"mnuProject", "mnuAbout"}) {
            // Starts far off so that a dialog that never shows fails the check.
            QPoint off(99, 99);
            // The callback measures the dialog's frame and hides it so the trigger below can
            // return.
            whenModalShows([&] {
                QWidget* dialog = QApplication::activeModalWidget();
                off = offset(dialog->frameGeometry(), m_window->frameGeometry());
                dialog->hide();
            });
            control<QAction>(QLatin1String(entry))->trigger();
            QVERIFY2(near(off), qPrintable(QStringLiteral("%1 off by %2, %3, round %4")
                                               .arg(QLatin1String(entry)).arg(off.x()).arg(off.y()).arg(round)));
        }
    }
}

void TestMainWindow::keyFilter_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("beeps");

    QTest::newRow("number") << QList<int>{Qt::Key_1, Qt::Key_2, Qt::Key_Period, Qt::Key_5} << "12.5" << 0;
    QTest::newRow("slash passes") << QList<int>{Qt::Key_1, Qt::Key_Slash, Qt::Key_2} << "1/2" << 0;
    // Refused keys leave the field as it was and each gives a beep.
    QTest::newRow("letter") << QList<int>{Qt::Key_A} << "" << 1;
    QTest::newRow("minus") << QList<int>{Qt::Key_Minus} << "" << 1;
    QTest::newRow("comma") << QList<int>{Qt::Key_Comma} << "" << 1;
    QTest::newRow("space") << QList<int>{Qt::Key_Space} << "" << 1;
    QTest::newRow("enter") << QList<int>{Qt::Key_Return} << "" << 1;
    QTest::newRow("escape") << QList<int>{Qt::Key_Escape} << "" << 1;
    // Backspace is let through: "42" loses its 2 without a beep.
    QTest::newRow("backspace") << QList<int>{Qt::Key_4, Qt::Key_2, Qt::Key_Backspace} << "4" << 0;
}

void TestMainWindow::keyFilter()
{
    QFETCH(QList<int>, keys);
    QFETCH(QString, text);
    QFETCH(int, beeps);

    auto* field = control<QLineEdit>(QStringLiteral("txtDim2"));
    field->setFocus();
    for (int key : keys)
        QTest::keyClick(field, Qt::Key(key));
    QCOMPARE(field->text(), text);
    QCOMPARE(m_alerts.events.count(QStringLiteral("beep")), beeps);
    QCOMPARE(m_alerts.events.size(), beeps);  // a refused key never shows a message
    // The focus stays in the field after a refused key.
    QCOMPARE(QApplication::focusWidget(), field);
}

void TestMainWindow::numpadDecimalKey_data()
{
    QTest::addColumn<QList<LayoutKey>>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("beeps");

    const LayoutKey one{Qt::Key_1, QStringLiteral("1"), false};
    const LayoutKey two{Qt::Key_2, QStringLiteral("2"), false};
    const LayoutKey five{Qt::Key_5, QStringLiteral("5"), true};
    // The numpad decimal key is taken as a point whatever it types, so 1, 2, the key and 5 give
    // "12.5".
    QTest::newRow("German numpad decimal key types a comma")
        << QList<LayoutKey>{one, two, {Qt::Key_Comma, QStringLiteral(","), true}, five} << "12.5" << 0;
    QTest::newRow("English numpad decimal key")
        << QList<LayoutKey>{one, two, {Qt::Key_Period, QStringLiteral("."), true}, five} << "12.5" << 0;
    QTest::newRow("Arabic decimal separator on the numpad")
        << QList<LayoutKey>{one, two, {Qt::Key_unknown, QString(QChar(0x066B)), true}, five} << "12.5" << 0;
    // Only the numpad's comma is read as a point; the main keyboard's comma is refused with a
    // beep, giving "125".
    QTest::newRow("main keyboard's comma still refused")
        << QList<LayoutKey>{one, two, {Qt::Key_Comma, QStringLiteral(","), false}, five} << "125" << 1;
    // The numpad slash is taken like any slash while the numpad minus is refused, giving "1/" with
    // one beep.
    QTest::newRow("other numpad keys pass through the filter")
        << QList<LayoutKey>{one, {Qt::Key_Slash, QStringLiteral("/"), true}, {Qt::Key_Minus, QStringLiteral("-"), true}}
        << "1/" << 1;
}

void TestMainWindow::numpadDecimalKey()
{
    QFETCH(QList<LayoutKey>, keys);
    QFETCH(QString, text);
    QFETCH(int, beeps);

    auto* field = control<QLineEdit>(QStringLiteral("txtDim2"));
    field->setFocus();
    // sendKeyEvent carries the row's text as given, so the layout's character arrives and not one
    // derived from the key code.
    for (const LayoutKey& key : keys)
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key(key.key), key.text,
                            key.numpad ? Qt::KeypadModifier : Qt::NoModifier);
    QCOMPARE(field->text(), text);
    QCOMPARE(m_alerts.events.count(QStringLiteral("beep")), beeps);
    QCOMPARE(m_alerts.events.size(), beeps);
}

void TestMainWindow::pasteIntoDimensionField_data()
{
    QTest::addColumn<QString>("clipboard");
    // The null marker in taken selects the refused branch of pasteIntoDimensionField.
    QTest::addColumn<QString>("taken");  // null: refused whole
    for (const test::DimensionTextCase& c : test::kRefusedDimensionTexts)
        QTest::newRow(c.name) << QString::fromUtf8(c.text) << QString();
    for (const test::DimensionTextCase& c : test::kAcceptedDimensionTexts)
        QTest::newRow(c.name) << QString::fromUtf8(c.text) << QString::fromUtf8(c.taken);
}

// A paste is read as text from outside is: whole and without the spaces at its ends,
// or refused whole with the key filter's beep.
void TestMainWindow::pasteIntoDimensionField()
{
    QFETCH(QString, clipboard);
    QFETCH(QString, taken);
    auto* field = control<QLineEdit>(QStringLiteral("txtDim2"));
    field->setFocus();
    // A digit is typed first so a taken paste must land after it and a refused one must leave it
    // alone.
    QTest::keyClicks(field, QStringLiteral("1"));
    QApplication::clipboard()->setText(clipboard);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    // A null taken means the whole paste is refused: the field keeps its "1" and the only event is
    // the key filter's beep.
    if (taken.isNull()) {
        QCOMPARE(field->text(), QStringLiteral("1"));
        QCOMPARE(m_alerts.events, QStringList{QStringLiteral("beep")});
    } else {
        QCOMPARE(field->text(), QStringLiteral("1") + taken);
        QCOMPARE(m_alerts.events, QStringList());
    }
    QCOMPARE(QApplication::focusWidget(), field);
}

void TestMainWindow::everyWayOfPastingKeepsTheRule()
{
    auto* field = control<QLineEdit>(QStringLiteral("txtDim1"));
    field->setFocus();
    // For each way of pasting, a text with a comma is refused, then a text with a blank at each
    // end is taken without them.
    const auto pasteEach = [&](const char* way, const std::function<void()>& paste) {
        field->clear();
        m_alerts.events.clear();
        QApplication::clipboard()->setText(QStringLiteral("10,5"));
        paste();
        QVERIFY2(field->text().isEmpty(), way);
        // Events are not cleared between the two pastes, so the single beep after the second paste
        // is still the first one's: the accepted paste adds no event.
        QVERIFY2(m_alerts.events == QStringList{QStringLiteral("beep")}, way);
        QApplication::clipboard()->setText(QStringLiteral(" 10.5 "));
        paste();
        QVERIFY2(field->text() == QStringLiteral("10.5"), way);
        QVERIFY2(m_alerts.events == QStringList{QStringLiteral("beep")}, way);
    };
    pasteEach("context menu", [&] { QVERIFY(pasteThroughContextMenu(field)); });
    pasteEach("Shift+Insert", [&] { QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier); });
    // A drag brings the text through enter, move and drop events in that order, carrying the
    // clipboard's text in the drop's data.
    pasteEach("drop", [&] {
        QMimeData data;
        data.setText(QApplication::clipboard()->text());
        const QPoint at = field->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &move);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &drop);
    });
}

// In a dimension field the editing shortcuts keep working.
void TestMainWindow::editingShortcutsInDimensionField()
{
    auto* field = control<QLineEdit>(QStringLiteral("txtDim1"));
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("12.5"));
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    // Ctrl+A selects the whole text and Ctrl+C copies it, so the clipboard holds "12.5".
    QCOMPARE(field->selectedText(), QStringLiteral("12.5"));
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("12.5"));
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(field->text(), QStringLiteral("12.512.5"));
    // Ctrl+Z undoes the paste, back to "12.5", and none of these shortcuts beeps.
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(field->text(), QStringLiteral("12.5"));
    QCOMPARE(m_alerts.events, QStringList());
}

// Ctrl+X is Exit, not Cut: the typed work is asked about, as Exit asks, and stays.
void TestMainWindow::ctrlXExitsFromDimensionField()
{
    auto* field = control<QLineEdit>(QStringLiteral("txtDim1"));
    field->setFocus();
    field->setText(QStringLiteral("12"));
    field->selectAll();
    // Discard is the answer given to the save question, so the exit goes ahead.
    m_alerts.answer = SaveAnswer::Discard;
    // The text is selected, so if Ctrl+X cut it the field would be left empty.
    QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(m_alerts.events, QStringList{QStringLiteral("question:Calden Vantorel V2.0:Save changes to the new assessment?")});
    QVERIFY(m_window->isHidden());
    // The field still holds its text after the window closed, so nothing was cut.
    QCOMPARE(field->text(), QStringLiteral("12"));
}

void TestMainWindow::closeButtonExits()
{
    // close() returns true when the close is accepted, and the window is hidden.
    QVERIFY(m_window->close());
    QVERIFY(m_window->isHidden());
}

void TestMainWindow::tooltips_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("tooltip");

    // Continue on pages A to D shares one tooltip; the first and last Continues have their own.
    const QString next = QStringLiteral("Left click to continue and apply the next weighting factor");
    QTest::newRow("cmdContinue1") << "cmdContinue1" << "Left click to continue and apply weighting factors";
    QTest::newRow("cmdContinue2") << "cmdContinue2" << next;
    QTest::newRow("cmdContinue5") << "cmdContinue5" << next;
    QTest::newRow("cmdContinue6") << "cmdContinue6" << "Left click to continue and see the results";
    QTest::newRow("cmdMap") << "cmdMap" << "Left click to show the map";
    QTest::newRow("cboShape") << "cboShape" << "Choose the shape of the structure";
    QTest::newRow("cmdCancel") << "cmdCancel" << "Left click to cancel and return to the begining";
    QTest::newRow("cmdExit") << "cmdExit" << "Left click to exit the program";
    QTest::newRow("Option4") << "Option4" << "Left click to choose the option";
    QTest::newRow("Option28") << "Option28" << "Left click to choose the option";
    // Print and the dimension fields carry no tooltip.
    QTest::newRow("cmdPrint has none") << "cmdPrint" << "";
    QTest::newRow("txtDim1 has none") << "txtDim1" << "";
}

void TestMainWindow::tooltips()
{
    QFETCH(QString, name);
    QFETCH(QString, tooltip);
    QCOMPARE(control(name)->toolTip(), tooltip);
}

void TestMainWindow::hints_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("shape");
    QTest::addColumn<bool>("world");
    QTest::addColumn<QString>("expected");

    // Pointing at these leaves the hint Exit put in the panel.
    const QString unchanged = QStringLiteral("Closes down the program");
    const QString uk = QStringLiteral(
        "Choose the number of strikes to ground per kilometre square per year (United Kingdom map)");
    QTest::newRow("Continue 1") << "cmdContinue1" << 0 << false << "Continue and apply structural weighting factors";
    QTest::newRow("Show Map") << "cmdMap" << 0 << false << "Show the UK map";
    QTest::newRow("length of flat roof") << "txtDim1" << 0 << false << "Enter the structure length in metres";
    QTest::newRow("ridge of gabled roof") << "txtDim4" << 1 << false << "Enter the height to the ridge of the roof in metres";
    QTest::newRow("diameter") << "txtDim1" << 3 << false << "Enter the structure diameter in metres";
    QTest::newRow("UK list") << "List1" << 0 << false << uk;
    QTest::newRow("world list") << "List2" << 0 << true << "Choose the number of thunderstorm days per year (World map)";
    // Pointing at frames, the diagram, the logo and the page control clears the panel.
    QTest::newRow("flash density frame") << "Frame9" << 0 << false << "";
    QTest::newRow("structure frame") << "Frame8" << 0 << false << "";
    QTest::newRow("diagram") << "Picture1(0)" << 0 << false << "";
    QTest::newRow("logo") << "Image2" << 0 << false << "";
    QTest::newRow("tab control") << "SSTab1" << 0 << false << "";
    QTest::newRow("shape list") << "cboShape" << 0 << false << unchanged;
    QTest::newRow("United Kingdom option") << "Option1" << 0 << false << unchanged;
    QTest::newRow("label") << "Label11(1)" << 0 << false << unchanged;
    QTest::newRow("dimension label") << "lblDim1" << 0 << false << unchanged;
}

void TestMainWindow::hints()
{
    QFETCH(QString, target);
    QFETCH(int, shape);
    QFETCH(bool, world);
    QFETCH(QString, expected);

    // The shape is set first because some hints depend on it, such as diameter for the cylinder.
    control<QComboBox>(QStringLiteral("cboShape"))->setCurrentIndex(shape);
    if (world)
        click(QStringLiteral("Option2"));
    // Exit's hint is put in place first so that a hint left unchanged and a hint cleared can be
    // told apart.
    pointAt(QStringLiteral("cmdExit"));
    QCOMPARE(hint(), QStringLiteral("Closes down the program"));
    pointAt(target);
    QCOMPARE(hint(), expected);
    // The two lists also carry their hint as their tooltip.
    if (auto* list = qobject_cast<QListWidget*>(control(target)))
        QCOMPARE(list->toolTip(), expected);
}

void TestMainWindow::factorPageHintsAndNotes()
{
    struct Step {
        const char* pointer;
        // Where the hint is nullptr the panel is expected to keep the last hint the loop set.
        const char* hint;  // nullptr: the panel keeps what it had
        bool note1;
        bool note2;
    };
    // Over Option14, Option16 and Option10 the first note shows; over Option13 and Option15 it
    // hides; the frame clears both hint and note.
    static const Step steps[] = {
        {"cmdContinue3", "Continue to the next weighting factor", false, false},
        {"Option14", nullptr, true, false},
        {"Option15", nullptr, false, false},
        {"Option16", nullptr, true, false},
        {"Option10", nullptr, true, false},
        {"Option13", nullptr, false, false},
        {"Option14", nullptr, true, false},
        {"Frame1", "", false, false},
    };

    fillStructure(9, 0, {QStringLiteral("20"), QStringLiteral("10"), QStringLiteral("5")});
    click(QStringLiteral("cmdContinue1"));
    click(QStringLiteral("Option4"));
    click(QStringLiteral("cmdContinue2"));
    // Carries the expected panel text over steps that have no hint of their own.
    QString lastHint;
    for (const Step& step : steps) {
        pointAt(QString::fromLatin1(step.pointer));
        if (step.hint)
            lastHint = QString::fromLatin1(step.hint);
        QVERIFY2(hint() == lastHint, step.pointer);
        QVERIFY2(control(QStringLiteral("lblNote1"))->isVisible() == step.note1, step.pointer);
    }

    // Option16 is pointed at last on page B, so its note stays visible while the page is away.
    pointAt(QStringLiteral("Option16"));
    click(QStringLiteral("Option16"));
    click(QStringLiteral("cmdContinue3"));
    auto* note2 = control<QLabel>(QStringLiteral("lblNote2"));
    QCOMPARE(note2->text(), QStringLiteral("Specially valuable plant or materials vunerable to fire or the results of fire"));
    // On page C the second note shows over Option21 and Option17, hides over Option20, and stays
    // hidden over the page's frame even after Option21.
    pointAt(QStringLiteral("Option21"));
    QVERIFY(note2->isVisible());
    pointAt(QStringLiteral("Option17"));
    QVERIFY(note2->isVisible());
    pointAt(QStringLiteral("Option20"));
    QVERIFY(note2->isHidden());
    pointAt(QStringLiteral("Option21"));
    pointAt(QStringLiteral("Frame4"));
    QVERIFY(note2->isHidden());

    // The first note kept its state while its page was away.
    clickTab(2);
    // The first note shows again on page B, as it was left by pointing at Option16.
    QVERIFY(control(QStringLiteral("lblNote1"))->isVisible());
}

void TestMainWindow::summaryRowsPerShape_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<QStringList>("dims");
    QTest::addColumn<QStringList>("captions");

    QTest::newRow("flat roof") << 0 << QStringList{"20", "10", "5"}
                               << QStringList{"Length (L) in metres", "Width (W) in metres", "Height (H) in metres", ""};
    QTest::newRow("gabled roof") << 1 << QStringList{"20", "10", "5", "8"}
                                 << QStringList{"Length (L) in metres", "Width (W) in metres",
                                                "Height to eaves (He) in metres", "Height to ridge (Hr) in metres"};
    QTest::newRow("cylinder") << 3 << QStringList{"10", "30"}
                              << QStringList{"Diameter (D) in metres", "Height (H) in metres", "", ""};
    QTest::newRow("complex") << 4 << QStringList{"5000"}
                             << QStringList{"Collection area in square metres", "", "", ""};
}

void TestMainWindow::summaryRowsPerShape()
{
    QFETCH(int, shape);
    QFETCH(QStringList, dims);
    QFETCH(QStringList, captions);

    fillStructure(9, shape, dims);
    click(QStringLiteral("cmdContinue1"));
    for (int i = 0; i < 5; ++i) {
        click(QString::fromLatin1(kWorkedFactors[static_cast<std::size_t>(i)]));
        click(QStringLiteral("cmdContinue%1").arg(i + 2));
    }
    QCOMPARE(tabs()->currentIndex(), 6);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(control<QLabel>(QStringLiteral("lblDim%1cap").arg(i + 1))->text(), captions[i]);
        // value(i) gives an empty string past the list's end, matching the empty summary rows: for
        // the cylinder, rows 3 and 4 must be empty.
        QCOMPARE(control<QLabel>(QStringLiteral("lblSumDim%1").arg(i + 1))->text(), dims.value(i));
    }
}

void TestMainWindow::verdicts_data()
{
    QTest::addColumn<int>("ukRow");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QColor>("colour");

    QTest::newRow("not required") << 9 << QStringList{"Option4", "Option13", "Option21", "Option24", "Option25"}
                                  << "This value falls above the 1 in 100,000 threshold set by the British Standard,"
                                  << "PROTECTION IS NOT REQUIRED" << QColor(0, 0, 255);
    // List row 15 and the heavier options turn the verdict to required, shown in red where not
    // required is blue.
    QTest::newRow("required") << 15 << QStringList{"Option9", "Option10", "Option17", "Option22", "Option28"}
                              << "This value falls below the 1 in 100,000 threshold set by the British Standard,"
                              << "PROTECTION IS REQUIRED" << QColor(255, 0, 0);
}

void TestMainWindow::verdicts()
{
    QFETCH(int, ukRow);
    QFETCH(QStringList, options);
    QFETCH(QString, sentence);
    QFETCH(QString, verdict);
    QFETCH(QColor, colour);

    fillStructure(ukRow, 0, {QStringLiteral("20"), QStringLiteral("10"), QStringLiteral("5")});
    click(QStringLiteral("cmdContinue1"));
    for (int i = 0; i < 5; ++i) {
        click(options[i]);
        click(QStringLiteral("cmdContinue%1").arg(i + 2));
    }
    auto* frame = control(QStringLiteral("Frame7"));
    struct Line {
        const char* name;
        QString text;
        double designCentreTwips;
    };
    // Each line's expected centre in twips; at 96 dpi the sentence's 3645 + 360 = 4005 twips is
    // 4005 × 96 / 1440 = 267 pixels, and the verdict's 4027.5 twips is 268.5 pixels.
    for (const Line& line : {Line{"Label29", sentence, 3645 + 360}, Line{"lblResult", verdict, 3555 + 472.5}}) {
        auto* label = control<QLabel>(QString::fromLatin1(line.name));
        QCOMPARE(label->text(), line.text);
        QCOMPARE(label->palette().color(QPalette::WindowText), colour);
        // Both lines must lie wholly inside their frame.
        QVERIFY2(frame->rect().contains(label->geometry()), line.name);
        const double centre = line.designCentreTwips * label->logicalDpiX() / 1440.0;
        // The label's centre may differ from the expected one by at most 1.5 pixels.
        QVERIFY2(qAbs(label->geometry().center().x() - centre) <= 1.5, line.name);
    }
}

void TestMainWindow::printNeedsTheResultsPage()
{
    auto* mnuPrint = m_window->findChild<QAction*>(QStringLiteral("mnuPrint"));
    QVERIFY(mnuPrint);
    QVERIFY(!mnuPrint->isEnabled());
    // Ctrl+P while the menu entry is disabled asks for no print dialog.
    QTest::keyClick(m_window.get(), Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(m_printDialog.requests, 0);

    walkToResults();
    QVERIFY(mnuPrint->isEnabled());
    click(QStringLiteral("cmdPrint"));
    QCOMPARE(m_printDialog.requests, 1);
    // Once results exist, both the button and Ctrl+P reach the print dialog.
    QTest::keyClick(m_window.get(), Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(m_printDialog.requests, 2);

    // Still offered after going back to the first page.
    clickTab(0);
    // The menu entry stays usable after going back to the first page.
    mnuPrint->trigger();
    QCOMPARE(m_printDialog.requests, 3);
}

void TestMainWindow::printCancelledSaysNothing()
{
    walkToResults();
    m_alerts.events.clear();
    click(QStringLiteral("cmdPrint"));
    // The print dialog is asked for once and nothing is announced.
    QCOMPARE(m_printDialog.requests, 1);
    QVERIFY(m_alerts.events.isEmpty());
    // The report sheet still holds the risk of the worked results.
    QCOMPARE(m_window->resultSheet().riskText, std::string("1 in 106697"));
}

void TestMainWindow::printSaysWhereItWent_data()
{
    QTest::addColumn<QString>("file");     // printed to this file in a fresh folder, when set
    QTest::addColumn<QString>("refuses");  // what the print system says of the queue
    QTest::addColumn<int>("copies");
    QTest::addColumn<QString>("said");     // %1: the file, %2: the queue

    // %1 is the file, %3 the system's reason, filled in by the test below.
    const QString failed = QStringLiteral(
        "warning:Print:The report could not be printed on %1: %3.\n\nIt can still be exported as a PDF file "
        "with File > Export PDF.");
    QTest::newRow("to a file") << "report.pdf" << QString() << 1 << "status:Printed to %1: 1 copy";
    QTest::newRow("two copies to a file") << "report.pdf" << QString() << 2 << "status:Printed to %1: 2 copies";
    // For the queue row %1 becomes %2, so the warning must name the printer instead of a file.
    QTest::newRow("queue not accepting jobs") << QString() << "it is not accepting jobs" << 1
                                              << QString(failed).replace(u"%1"_s, u"%2"_s);
    // The file's folder does not exist, so writing it fails and the warning names the file.
    QTest::newRow("file in a folder that has gone") << "gone/report.pdf" << QString() << 1 << failed;
}

// A print says where it went in the status bar, or why it could not be made in a
// warning that names the printer or the file.
void TestMainWindow::printSaysWhereItWent()
{
    QFETCH(QString, file);
    QFETCH(QString, refuses);
    QFETCH(int, copies);
    QFETCH(QString, said);
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // With an empty name, printing to a file is turned off, so the queue row prints to the
    // printer.
    const QString path = file.isEmpty() ? QString() : dir.filePath(file);
    printer.setOutputFileName(path);
    printer.setCopyCount(copies);
    m_printDialog.printer = &printer;
    // The reason the print system gives for refusing the queue; empty rows refuse nothing.
    m_printSystem->refuses = refuses;
    walkToResults();
    m_alerts.events.clear();
    click(QStringLiteral("cmdPrint"));

    // A status bar message is added as a "status:" event so alerts and status are compared in one
    // list.
    QStringList events = m_alerts.events;
    const QString status = m_window->statusBar()->currentMessage();
    if (!status.isEmpty())
        events << u"status:"_s + status;
    QString expected = said;
    // The file appears in native separators, as the user would see it.
    expected.replace(u"%1"_s, QDir::toNativeSeparators(path)).replace(u"%2"_s, printer.printerName());
    // Only the text around %3 is checked, since the reason comes from the system; when the row set
    // the queue's refusal, the whole text is known and compared.
    if (expected.contains(u"%3"_s)) {
        // The reason is the system's own words; the rest is ours.
        QCOMPARE(events.size(), 1);
        const QStringList parts = expected.split(u"%3"_s);
        QVERIFY2(events[0].startsWith(parts[0]) && events[0].endsWith(parts[1]), qPrintable(events[0]));
        if (!refuses.isEmpty())
            QCOMPARE(events[0], QString(expected).replace(u"%3"_s, refuses));
    } else {
        QCOMPARE(events, QStringList{expected});
        // A print that is reported as done must have written a non-empty file.
        QVERIFY(QFileInfo(path).size() > 0);
    }
}

// A print system that does not answer is said so, and Export PDF is offered instead;
// the print dialog, which would wait for it, is not shown.
void TestMainWindow::printSystemNotAnsweringOffersExport()
{
    walkToResults();
    m_printDialog.unavailable = QStringLiteral("the print system is not answering");
    m_alerts.events.clear();
    // Ctrl+P is pressed twice: once declining the offer of Export PDF, once taking it.
    for (const bool take : {false, true}) {
        m_alerts.takeOffer = take;
        m_fileDialogs.requests.clear();
        QTest::keyClick(m_window.get(), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(m_alerts.events.constLast(),
                 QStringLiteral("offer:Print:Printing is not available: the print system is not answering.\n\n"
                                "The report can be exported as a PDF file instead.:Export PDF..."));
        // The print dialog is never asked for while the print system does not answer.
        QCOMPARE(m_printDialog.requests, 0);
        // Taking the offer opens one save dialog titled Export PDF; declining opens none.
        QCOMPARE(m_fileDialogs.requests.size(), take ? 1 : 0);
        if (take)
            QVERIFY(m_fileDialogs.requests[0].startsWith(QStringLiteral("save:Export PDF:")));
    }
    // lookUps counts the checks for a print system, one for each Ctrl+P.
    QCOMPARE(m_printDialog.lookUps, 2);
}

// Printing to a file proposes the project's name every time, as Export PDF does, and the
// assessment file's once there is one.
void TestMainWindow::printToFileProposesTheProjectsName()
{
    walkToResults();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ProjectDetails project;
    project.projectName = "Tower Block";
    m_window->setProjectDetails(project);
    click(QStringLiteral("cmdPrint"));
    click(QStringLiteral("cmdPrint"));
    project.projectName = "Harbour Depot";
    m_window->setProjectDetails(project);
    click(QStringLiteral("cmdPrint"));
    // fileNames records the name proposed at each print, in the documents folder: the same project
    // twice, then the renamed one.
    QCOMPARE(m_printDialog.fileNames, (QStringList{QDir(documents).filePath(QStringLiteral("Tower Block.pdf")),
                                                  QDir(documents).filePath(QStringLiteral("Tower Block.pdf")),
                                                  QDir(documents).filePath(QStringLiteral("Harbour Depot.pdf"))}));
}

void TestMainWindow::printBeforeProjectDetailsWereOpened()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("report.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    m_printDialog.printer = &printer;

    walkToResults();
    click(QStringLiteral("cmdPrint"));
    QVERIFY(QFileInfo(file).size() > 0);
    // Without the details dialog ever being opened, printing the logo is on.
    QVERIFY(m_window->projectDetails().printLogo);

    // The report's text is checked only where the pdftotext tool is found.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    QProcess pdftotext;
    // The argument "-" makes pdftotext write the text to its standard output.
    pdftotext.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    QVERIFY(pdftotext.waitForFinished());
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    for (const char* expected : {"Company name:", "Ac = 578.54 square metres", "po = 9.372348E-06",
                                 "Risk expressed as a probability of 1 in 106697", "PROTECTION IS NOT REQUIRED"})
        QVERIFY2(text.contains(QLatin1String(expected)), expected);
}

void TestMainWindow::showMapShowsHourglassUntilOk()
{
    Qt::CursorShape duringMap = Qt::ArrowCursor;
    bool mapShown = false;
    whenModalShows([&] {
        FrmMap* map = m_window->mapWindow();
        mapShown = map->isVisible();
        // The window's cursor is read while the map is up, from inside the modal callback.
        duringMap = m_window->cursor().shape();
        map->cmdMapOk->click();
    });
    click(QStringLiteral("cmdMap"));
    QVERIFY(mapShown);
    QCOMPARE(duringMap, Qt::WaitCursor);
    QVERIFY(m_window->mapWindow()->isHidden());
    // After Ok the cursor is an arrow again and the window is enabled.
    QCOMPARE(m_window->cursor().shape(), Qt::ArrowCursor);
    QVERIFY(m_window->isEnabled());
}

void TestMainWindow::unitedKingdomResetsTheMap()
{
    // No map window exists until United Kingdom is chosen again after World.
    QVERIFY(!m_window->hasMapWindow());
    click(QStringLiteral("Option2"));
    QVERIFY(!m_window->hasMapWindow());
    click(QStringLiteral("Option1"));
    QVERIFY(m_window->hasMapWindow());
    FrmMap* map = m_window->mapWindow();
    QVERIFY(map->isHidden());

    // Scroll positions moved away from the start must survive a switch to World.
    map->VScroll1->setValue(3000);
    map->HScroll1->setValue(7000);
    click(QStringLiteral("Option2"));
    QCOMPARE(map->HScroll1->value(), 7000);
    click(QStringLiteral("Option1"));
    // Coming back to United Kingdom scrolls the map back to its start.
    QCOMPARE(map->VScroll1->value(), 0);
    QCOMPARE(map->HScroll1->value(), 0);
}

// Over an attached file: an opening closed by the title bar changes nothing, not even
// the file's modified marker; the next opening's Ok keeps its edits.
void TestMainWindow::projectDetailsOkKeepsTitleBarCloseCancels()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("details.vantorel"));
    AssessmentInputs data = m_window->inputs();
    data.project.company = "Acme";
    // The file holds a company name and logo printing off, so changes to either can be seen.
    data.project.printLogo = false;
    QVERIFY(writeAssessmentFile(path, data).isEmpty());
    QVERIFY(m_window->openFile(path));
    // Opening a file leaves it marked unmodified.
    QVERIFY(!m_window->isWindowModified());

    auto* mnuProject = m_window->findChild<QAction*>(QStringLiteral("mnuProject"));
    // Types into the company and ticks the logo, then closes the dialog as the title bar would.
    whenModalShows([this] {
        FrmDetails* details = m_window->detailsDialog();
        QTest::keyClicks(details->findChild<QLineEdit*>(QStringLiteral("txtCompany")), "X");
        details->findChild<QCheckBox*>(QStringLiteral("chkPrintLogo"))->setChecked(true);
        details->close();
    });
    mnuProject->trigger();
    // The title bar close kept nothing: the details equal the file's and the window is not marked
    // modified.
    QCOMPARE(m_window->projectDetails(), data.project);
    QVERIFY(!m_window->isWindowModified());

    QString company;
    whenModalShows([&] {
        FrmDetails* details = m_window->detailsDialog();
        auto* txtCompany = details->findChild<QLineEdit*>(QStringLiteral("txtCompany"));
        // The second opening must show the stored company, not the text typed before the close.
        company = txtCompany->text();
        QTest::keyClicks(txtCompany, "Y");
        details->findChild<QPushButton*>(QStringLiteral("cmdDetailsOk"))->click();
    });
    mnuProject->trigger();
    QCOMPARE(company, QStringLiteral("Acme"));
    QCOMPARE(m_window->projectDetails().company, std::string("AcmeY"));
    // The logo tick from the closed opening was dropped; Ok kept only this opening's edit and
    // marked the window modified.
    QVERIFY(!m_window->projectDetails().printLogo);
    QVERIFY(m_window->isWindowModified());
}

void TestMainWindow::aboutOpensAndHides()
{
    bool shown = false;
    whenModalShows([&] {
        // Read from inside the callback, while the about box is shown modally, and closed with its
        // Ok.
        shown = m_window->aboutDialog()->isVisible();
        m_window->aboutDialog()->findChild<QPushButton*>(QStringLiteral("cmdAboutOk"))->click();
    });
    m_window->findChild<QAction*>(QStringLiteral("mnuAbout"))->trigger();
    QVERIFY(shown);
    QVERIFY(m_window->aboutDialog()->isHidden());
    // Closing the about box leaves the main window enabled.
    QVERIFY(m_window->isEnabled());
}

// Builds the application and runs every private slot of TestMainWindow with its data rows; the moc
// output included below is needed because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
