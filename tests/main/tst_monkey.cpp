/*
 * Drives the main window with a seeded random sequence of user actions. After each one it checks
 * the wizard's tab, button and menu rules, and that the results page matches the core's own
 * calculation. randomUse runs the steps: it reactivates the main window, closes stray popups and
 * lets mainStep pick one weighted action. It then either restarts the window after an exit or
 * calls checkInvariants, which calls checkResults on the last tab. Modal windows are handled by
 * driveModal, fired by a 5 ms timer that also runs inside their exec() loop, so it acts while the
 * main step's call is still waiting. Every action goes through note into a rolling log, and fail
 * keeps the first failure, which ends the loop and is reported with the seed.
 */
#include "core/assessment.h"
#include "core/tables.h"
#include "files/coretext.h"
#include "tests/support/mainwindowharness.h"
#include "ui/dialogs/frmabout.h"
#include "ui/dialogs/frmdetails.h"
#include "ui/map/frmmap.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <array>
#include <optional>
#include <random>

using namespace vantorel;
using namespace vantorel::test;

namespace {

// Steps and seed of a run; the environment overrides them to replay a failing seed or
// to run longer (make monkey).
constexpr int kDefaultSteps = 600;
// The seed feeds m_random in initTestCase, so the same seed and step count replay the same
// sequence of random choices.
constexpr quint32 kDefaultSeed = 5;

// An unset, empty or non-numeric variable makes toLongLong report failure, and the fallback is
// returned instead.
int environmentNumber(const char* name, qint64 fallback)
{
    bool ok = false;
    const qint64 value = qEnvironmentVariable(name).toLongLong(&ok);
    return ok ? int(value) : int(fallback);
}

// What the wizard shows of its position; no modal window may change it.
struct WizardState {
    // Index of the current tab of SSTab1.
    int current = 0;
    // Enabled flag of each of the wizard's seven tabs, filled by wizardState.
    std::array<bool, 7> enabled{};
    bool cancelShown = false;
    bool printShown = false;
    // The defaulted comparison lets driveModal compare the state before and after a modal window
    // member by member.
    bool operator==(const WizardState&) const = default;
};

}  // namespace

// Random use of the main window, the map and both dialogs from a seed: clicks, keys,
// wheel turns, pointer movement and tab changes, with the alerts and the print dialog
// behind their doubles. Modal windows are driven while they wait in exec() and then
// closed. After each step the invariants a user relies on are checked.
class TestMonkey : public QObject, private MainWindowHarness {
    Q_OBJECT

private slots:
    void initTestCase();
    void randomUse();
    void cleanup();

private:
    // Random choices.
    int below(int n) { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    // True with probability p. Each call, like each call to below, consumes the shared generator,
    // so the order of calls fixes what a seed replays.
    bool chance(double p) { return std::bernoulli_distribution(p)(m_random); }
    template <typename T>
    T* any(const QList<T*>& list) { return list.isEmpty() ? nullptr : list[below(int(list.size()))]; }
    QPoint pointIn(const QWidget* widget);
    QList<QWidget*> reachable(QWidget* window) const;

    // Actions; each names itself in the log.
    void mainStep();
    void clickAt(QWidget* widget, QPoint pos, const QString& what);
    void pressKey(QWidget* window);
    void turnWheel(QWidget* widget);
    void movePointer(QWidget* widget);
    void typeDimension();
    void exitProgram();

    void driveModal();
    void modalStep(QWidget* modal);
    void closeModal(QWidget* modal);

    // Checks.
    WizardState wizardState() const;
    StructurePage pageFromControls() const;
    void checkInvariants();
    void checkResults();
    void fail(const QString& why);
    void note(const QString& action);

    // Single source of every random choice, seeded once in initTestCase.
    std::mt19937 m_random;
    quint32 m_seed = kDefaultSeed;
    int m_steps = kDefaultSteps;
    int m_step = 0;
    // Rolling log of the most recent actions, printed with a failure.
    QStringList m_log;
    // Holds the first failure only; once it is non-empty, the step loop stops.
    QString m_failure;
    // Fires every 5 ms, also inside a modal window's own event loop.
    QTimer m_modalTimer;
    // Set while driveModal runs, so a tick during its own steps does not start a second drive.
    bool m_driving = false;
    // Whether the results tab has been shown since the window was last started; File > Print must
    // be enabled exactly when it has.
    bool m_reachedResults = false;
    // Set by pressKey when the step's key can move the focus; weighed against focus landing on
    // Exit.
    bool m_focusKey = false;
    // Focus widget before the current step; QPointer clears itself if that widget is destroyed.
    QPointer<QWidget> m_focusBefore;
    // Counters reported at the end of randomUse.
    int m_resultsSeen = 0;
    int m_furthestTab = 0;
    int m_modalsDriven = 0;
    int m_exits = 0;
    // Holds the PDF that Ctrl+P steps print to; removed with the test object.
    QTemporaryDir m_dir;
    // Built in initTestCase, after prepareApplication has run.
    std::optional<QPrinter> m_pdf;
};

void TestMonkey::initTestCase()
{
    prepareApplication();
    // The environment overrides are read before seeding, so the logged numbers are the ones in
    // use.
    m_seed = quint32(environmentNumber("VANTOREL_MONKEY_SEED", kDefaultSeed));
    m_steps = environmentNumber("VANTOREL_MONKEY_STEPS", kDefaultSteps);
    m_random.seed(m_seed);
    qInfo("monkey: seed %u, %d steps", m_seed, m_steps);
    // A high-resolution PDF printer in the temporary directory, handed to the print dialog double
    // on half of the Ctrl+P steps.
    m_pdf.emplace(QPrinter::HighResolution);
    m_pdf->setOutputFormat(QPrinter::PdfFormat);
    m_pdf->setOutputFileName(m_dir.filePath(QStringLiteral("monkey.pdf")));
    // Modal windows wait in their own event loop; this drives and closes them there.
    m_modalTimer.setInterval(5);
    connect(&m_modalTimer, &QTimer::timeout, this, &TestMonkey::driveModal);
    m_modalTimer.start();
}

void TestMonkey::cleanup()
{
    // Closes the window after the test slot, whether or not it failed.
    stopWindow();
}

void TestMonkey::randomUse()
{
    // startWindow must succeed before any step; QVERIFY returns from the slot otherwise.
    QVERIFY(startWindow());
    // Stops at the step count or at the first failure recorded by fail.
    for (m_step = 0; m_step < m_steps && m_failure.isEmpty(); ++m_step) {
        // As a window manager does, the main window is active again once a modal
        // window has gone.
        if (QApplication::activeWindow() != m_window.get()) {
            QApplication::setActiveWindow(m_window.get());
            if (!QTest::qWaitForWindowActive(m_window.get()))
                fail(QStringLiteral("the main window cannot be activated"));
        }
        // A popup left open (a drop-down list, a menu) goes with the next click
        // elsewhere; closing it here keeps a run the same whatever the timing.
        while (QWidget* popup = QApplication::activePopupWidget()) {
            note(QStringLiteral("close popup %1").arg(QString::fromLatin1(popup->metaObject()->className())));
            popup->close();
        }
        // Recorded before the action, so checkInvariants can tell whether focus reached Exit
        // during this step.
        m_focusBefore = QApplication::focusWidget();
        m_focusKey = false;
        mainStep();
        // Delivers events posted by the action before anything is checked.
        QCoreApplication::processEvents();
        // Exit, or Enter or Space on a focused Exit, or a click that hit it.
        if (m_failure.isEmpty() && !m_window->isVisible()) {
            // Exit must also have closed the map.
            if (m_window->hasMapWindow() && m_window->mapWindow()->isVisible())
                fail(QStringLiteral("the map stayed open after Exit"));
            ++m_exits;
            stopWindow();
            QVERIFY(startWindow());
            // A fresh window has not shown its results page, so File > Print must be disabled
            // again; continue skips the checks for this step.
            m_reachedResults = false;
            continue;
        }
        if (m_failure.isEmpty())
            checkInvariants();
        // Tracks the furthest tab reached over the run for the summary.
        m_furthestTab = std::max(m_furthestTab, wizardState().current);
    }
    if (!m_failure.isEmpty()) {
        // The message carries the seed, the step and the log, so the run can be replayed.
        QFAIL(qPrintable(QStringLiteral("%1\nat step %2 of seed %3; last actions:\n  %4\nreplay with "
                                        "make monkey MONKEY_SEED=%3 MONKEY_STEPS=%5, or "
                                        "VANTOREL_MONKEY_SEED=%3 VANTOREL_MONKEY_STEPS=%5 tst_monkey")
                             .arg(m_failure)
                             .arg(m_step)
                             .arg(m_seed)
                             .arg(m_log.join(QStringLiteral("\n  ")))
                             .arg(m_steps)));
    }
    qInfo("monkey: furthest tab %d, results page checked %d times, %d modal windows driven, %d exits", m_furthestTab,
          m_resultsSeen, m_modalsDriven, m_exits);
}

// Prefixes the step number and drops the oldest entry once more than 25 are kept, so a failure
// shows only the 25 most recent actions.
void TestMonkey::note(const QString& action)
{
    m_log << QStringLiteral("%1: %2").arg(m_step).arg(action);
    if (m_log.size() > 25)
        m_log.removeFirst();
}

// Only the first reason is kept; later failures in the same run are dropped.
void TestMonkey::fail(const QString& why)
{
    if (m_failure.isEmpty())
        m_failure = why;
}

QPoint TestMonkey::pointIn(const QWidget* widget)
{
    // below returns 0 for n of 0 or 1, and std::max keeps n at least 1, so a zero-size widget
    // gives (0,0). A 100 by 30 widget gives x in 0..99 and y in 0..29.
    return {below(std::max(1, widget->width())), below(std::max(1, widget->height()))};
}

// The widgets of a window that the pointer can reach: shown, with some area.
QList<QWidget*> TestMonkey::reachable(QWidget* window) const
{
    QList<QWidget*> widgets;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // Child windows, such as the secondary windows the main window owns, are left out; only
        // widgets drawn inside this window are kept.
        if (widget->isVisible() && widget->width() > 0 && widget->height() > 0 && !widget->isWindow())
            widgets << widget;
    }
    return widgets;
}

void TestMonkey::clickAt(QWidget* widget, QPoint pos, const QString& what)
{
    // A null target, from an empty candidate list, makes the call do nothing.
    if (!widget)
        return;
    note(QStringLiteral("click %1 at %2,%3").arg(what).arg(pos.x()).arg(pos.y()));
    // pos is in the widget's own coordinates.
    QTest::mouseClick(widget, Qt::LeftButton, {}, pos);
}

void TestMonkey::mainStep()
{
    QWidget* window = m_window.get();
    // SSTab1 is the wizard's tab widget; its current page limits which controls the step looks at.
    auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    QWidget* page = tabs->currentWidget();
    // Weighted towards the steps that walk the wizard forward, so that the results page
    // is reached often.
    const int roll = below(1000);

    // roll is 0..999. The weights are: 10% a random click, 2% the tab bar, 30% a Continue button,
    // 14% a radio button, 5% list rows, 11% typing a dimension, 11% a key, 5% the wheel and 5% a
    // pointer move. The rest is 3% Ctrl+P, 1.3% for each of the two dialogs, 1.1% Show Map and
    // 0.3% exit.
    if (roll < 100) {
        QWidget* target = any(reachable(window));
        // The log names the widget by objectName, or by class when it has none.
        clickAt(target, pointIn(target), target->objectName().isEmpty() ? QString::fromLatin1(target->metaObject()->className())
                                                                       : target->objectName());
    } else if (roll < 120) {
        QTabBar* bar = tabs->tabBar();
        // Any tab, enabled or not, is hit at a random point inside its rectangle; a 90 by 24 tab
        // at (0,0) gives a point from (0,0) to (89,23).
        const int tab = below(bar->count());
        const QRect rect = bar->tabRect(tab);
        clickAt(bar, rect.topLeft() + QPoint(below(rect.width()), below(rect.height())), QStringLiteral("tab %1").arg(tab));
    } else if (roll < 420) {
        // Push buttons on the current page whose name starts with cmdContinue. A hidden one drawn
        // by chance is skipped, and the step then does nothing.
        const QList<QPushButton*> buttons = page->findChildren<QPushButton*>(QRegularExpression(QStringLiteral("^cmdContinue")));
        if (QPushButton* button = any(buttons); button && button->isVisible())
            clickAt(button, pointIn(button), button->objectName());
    } else if (roll < 560) {
        QList<QRadioButton*> options;
        for (QRadioButton* option : page->findChildren<QRadioButton*>())
            if (option->isVisible())
                options << option;
        if (QRadioButton* option = any(options))
            clickAt(option, QPoint(4 + below(20), option->height() / 2), option->objectName());
    } else if (roll < 610) {
        // Every visible list on the page gets one click on a random row.
        for (QListWidget* list : page->findChildren<QListWidget*>()) {
            if (!list->isVisible())
                continue;
            QListWidgetItem* item = list->item(below(list->count()));
            // Scrolling first brings the row into the viewport, so its visual rectangle is where
            // the click lands.
            list->scrollToItem(item);
            const QRect rect = list->visualItemRect(item);
            // Clicks go to the viewport, which receives a list's mouse events.
            clickAt(list->viewport(), rect.center(), QStringLiteral("%1 row %2").arg(list->objectName()).arg(list->row(item)));
        }
    } else if (roll < 720) {
        typeDimension();
    } else if (roll < 830) {
        pressKey(window);
    } else if (roll < 880) {
        // 40% of wheel turns go to the tab bar, the rest to any reachable widget.
        turnWheel(chance(0.4) ? tabs->tabBar() : any(reachable(window)));
    } else if (roll < 930) {
        movePointer(any(reachable(window)));
    } else if (roll < 960) {
        // Half the requests get no printer from the dialog double and half get the PDF printer, so
        // both the cancelled and the printed path run.
        if (chance(0.5))
            m_printDialog.printer = nullptr;
        else
            m_printDialog.printer = &*m_pdf;
        note(QStringLiteral("Ctrl+P"));
        QTest::keyClick(window, Qt::Key_P, Qt::ControlModifier);
    } else if (roll < 973) {
        note(QStringLiteral("Options > Project details..."));
        // The menu action is triggered directly; the modal dialog it opens is then handled by
        // driveModal.
        window->findChild<QAction*>(QStringLiteral("mnuProject"))->trigger();
    } else if (roll < 986) {
        note(QStringLiteral("Help > About Vantorel..."));
        window->findChild<QAction*>(QStringLiteral("mnuAbout"))->trigger();
    } else if (roll < 997) {
        // Show Map is clicked only while it is visible.
        if (auto* map = window->findChild<QPushButton*>(QStringLiteral("cmdMap")); map->isVisible())
            clickAt(map, pointIn(map), QStringLiteral("cmdMap"));
    } else {
        // Three rolls in a thousand leave the program.
        exitProgram();
    }
}

void TestMonkey::pressKey(QWidget* window)
{
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* name;
    };
    static const Key keys[] = {
        {Qt::Key_Tab, Qt::NoModifier, "Tab"},           {Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab"},
        {Qt::Key_Space, Qt::NoModifier, "Space"},       {Qt::Key_Return, Qt::NoModifier, "Enter"},
        {Qt::Key_Enter, Qt::KeypadModifier, "keypad Enter"},
        {Qt::Key_Up, Qt::NoModifier, "Up"},             {Qt::Key_Down, Qt::NoModifier, "Down"},
        {Qt::Key_Left, Qt::NoModifier, "Left"},         {Qt::Key_Right, Qt::NoModifier, "Right"},
        {Qt::Key_Home, Qt::NoModifier, "Home"},         {Qt::Key_End, Qt::NoModifier, "End"},
        {Qt::Key_PageUp, Qt::NoModifier, "PageUp"},     {Qt::Key_PageDown, Qt::NoModifier, "PageDown"},
        {Qt::Key_Escape, Qt::NoModifier, "Escape"},     {Qt::Key_Backspace, Qt::NoModifier, "Backspace"},
        {Qt::Key_5, Qt::NoModifier, "5"},               {Qt::Key_Period, Qt::NoModifier, "."},
        {Qt::Key_A, Qt::NoModifier, "a"},               {Qt::Key_Minus, Qt::NoModifier, "-"},
        {Qt::Key_Tab, Qt::ControlModifier, "Ctrl+Tab"}, {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+Tab"},
    };
    // Each key in the table has equal weight.
    const Key& key = keys[below(int(std::size(keys)))];
    // Keys go where a user's would: to the focused widget, or to the window when nothing inside
    // has focus.
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    note(QStringLiteral("%1 on %2").arg(QLatin1String(key.name), target->objectName()));
    QTest::keyClick(target, key.key, key.modifiers);
    // Tab and, on a push button, the arrow keys move the focus along the order.
    static const Qt::Key focusKeys[] = {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Up, Qt::Key_Down, Qt::Key_Left,
                                        Qt::Key_Right};
    // Ctrl+Tab and Ctrl+Shift+Tab share their key codes with Tab and Shift+Tab, so they count as
    // focus keys too.
    if (std::find(std::begin(focusKeys), std::end(focusKeys), key.key) != std::end(focusKeys))
        m_focusKey = true;
}

void TestMonkey::turnWheel(QWidget* widget)
{
    if (!widget)
        return;
    const QPoint pos = pointIn(widget);
    // below(2) picks the sign and 1 + below(3) the count; draws of 0 and 2 give -3 notches, an
    // angle delta of -360, at 120 eighths of a degree per notch.
    const int notches = (below(2) ? 1 : -1) * (1 + below(3));
    note(QStringLiteral("wheel %1 over %2").arg(notches).arg(widget->objectName()));
    // Sent straight to the widget, so whatever lies under the real pointer does not matter.
    QWheelEvent wheel(pos, widget->mapToGlobal(pos), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
}

void TestMonkey::movePointer(QWidget* widget)
{
    if (!widget)
        return;
    const QPoint pos = pointIn(widget);
    note(QStringLiteral("pointer over %1").arg(widget->objectName()));
    QTest::mouseMove(widget, pos);
}

// Clicks a dimension field, clears it with Backspace and types a number, now and then
// with a character the field refuses.
void TestMonkey::typeDimension()
{
    QList<QLineEdit*> fields;
    // Only fields named txtDim followed by one digit.
    for (QLineEdit* field : m_window->findChildren<QLineEdit*>(QRegularExpression(QStringLiteral("^txtDim\\d$"))))
        if (field->isVisible())
            fields << field;
    QLineEdit* field = any(fields);
    if (!field)
        return;
    // Usually 1..1200; one time in ten up to 20000.
    QString text = QString::number(below(chance(0.1) ? 20000 : 1200) + 1);
    // A decimal part of 0..99 without padding; 734 becomes 734.5 when below(100) gives 5.
    if (chance(0.3))
        text += QStringLiteral(".%1").arg(below(100));
    // The stray character goes before one of the existing characters, never after the last; for
    // 734 the position is 0, 1 or 2.
    if (chance(0.05))
        text.insert(below(int(text.size())), QLatin1Char("a-, /"[below(5)]));
    note(QStringLiteral("type %1 into %2").arg(text, field->objectName()));
    // Clicking near the right end gives the field focus before the keys are sent.
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() - 3, field->height() / 2));
    QTest::keyClick(field, Qt::Key_End);
    // One Backspace per existing character after End empties the field through key events, as a
    // user would, rather than by setting the text.
    for (qsizetype i = field->text().size(); i > 0; --i)
        QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

void TestMonkey::exitProgram()
{
    const int way = below(3);
    // One of three equal ways out: the Exit button, Ctrl+X or closing the window.
    note(QStringLiteral("exit by %1").arg(way == 0 ? "Exit" : way == 1 ? "Ctrl+X" : "title bar"));
    // Unsaved work is asked about first; the work is let go.
    m_alerts.answer = SaveAnswer::Discard;
    // Sets the answer back to Cancel when the function returns, so save questions raised by other
    // steps are answered Cancel again.
    const auto keepAsking = qScopeGuard([this] { m_alerts.answer = SaveAnswer::Cancel; });
    if (way == 0)
        m_window->findChild<QPushButton*>(QStringLiteral("cmdExit"))->click();
    else if (way == 1)
        QTest::keyClick(m_window.get(), Qt::Key_X, Qt::ControlModifier);
    else
        m_window->close();
    // Whichever way was taken, the window must be closed by the time the call returns.
    if (m_window->isVisible())
        fail(QStringLiteral("the main window stayed open after Exit"));
}

// Runs inside a modal window's exec(): a few random steps in it, then it is closed.
void TestMonkey::driveModal()
{
    // Re-entry guard: a tick that arrives while a drive is under way returns at once.
    if (m_driving)
        return;
    QWidget* modal = QApplication::activeModalWidget();
    // Ticks outside a modal exec() find no modal widget and do nothing; the window check covers
    // ticks while no main window exists.
    if (!modal || !m_window)
        return;
    m_driving = true;
    ++m_modalsDriven;
    // Captured first, so the wizard can be compared once the modal window has gone.
    const WizardState before = wizardState();
    note(QStringLiteral("in %1").arg(modal->objectName()));
    // One to ten steps, stopping early if a step closed the window.
    for (int n = 1 + below(10); n > 0 && modal->isVisible(); --n)
        modalStep(modal);
    // If the steps left the window open, one of closeModal's ways closes it.
    if (modal->isVisible())
        closeModal(modal);
    if (modal->isVisible()) {
        fail(QStringLiteral("%1 did not close").arg(modal->objectName()));
        // Hidden so the run can go on after the failure is recorded.
        modal->hide();
    }
    if (!(wizardState() == before))
        fail(QStringLiteral("the wizard changed under %1").arg(modal->objectName()));
    if (!m_window->isEnabled())
        fail(QStringLiteral("the main window stayed disabled after %1").arg(modal->objectName()));
    // After the map, the main window's cursor must be back to the arrow.
    if (modal->objectName() == QLatin1String("frmMap") && m_window->cursor().shape() != Qt::ArrowCursor)
        fail(QStringLiteral("the hourglass stayed after the map"));
    m_driving = false;
}

void TestMonkey::modalStep(QWidget* modal)
{
    // Candidates are recomputed each step, since a step can show or hide widgets.
    QList<QWidget*> widgets = reachable(modal);
    // Ok ends the session early; leave it mostly to closeModal.
    widgets.removeIf([this](QWidget* w) { return w->objectName().endsWith(QLatin1String("Ok")) && !chance(0.1); });
    const int roll = below(100);
    // 35% a click, 20% typing or a key, 15% a key, 15% the wheel and 15% a pointer move.
    if (roll < 35) {
        QWidget* target = any(widgets);
        // target may be null when the list is empty; clickAt then does nothing.
        clickAt(target, pointIn(target), QStringLiteral("%1 %2").arg(modal->objectName(), target ? target->objectName() : QString()));
    } else if (roll < 55) {
        QWidget* focus = modal->focusWidget();
        // Text goes only into a focused text field; otherwise the step becomes a key press.
        if (qobject_cast<QLineEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus)) {
            static const char* const texts[] = {"Acme Ltd", "(01632) 960001", "+44-1", "Mill Lane", "Q-17/3", "\t"};
            const char* text = texts[below(int(std::size(texts)))];
            note(QStringLiteral("type '%1' into %2").arg(QLatin1String(text), focus->objectName()));
            QTest::keyClicks(focus, QLatin1String(text));
        } else {
            pressKey(modal);
        }
    } else if (roll < 70) {
        pressKey(modal);
    } else if (roll < 85) {
        turnWheel(any(widgets));
    } else {
        movePointer(any(widgets));
    }
}

void TestMonkey::closeModal(QWidget* modal)
{
    // The first push button whose name ends in Ok, or null when there is none, since value(0) on
    // an empty list returns a null pointer.
    QPushButton* ok = modal->findChildren<QPushButton*>(QRegularExpression(QStringLiteral("Ok$"))).value(0);
    // Four equal ways; without an Ok button, every way falls back to closing the window.
    const int way = below(4);
    note(QStringLiteral("close %1 by %2").arg(modal->objectName(), QLatin1String(
                                                                        way == 0 ? "click on Ok"
                                                                        : way == 1 ? "Enter on Ok"
                                                                        : way == 2 ? "Space on Ok"
                                                                                   : "title bar")));
    if (way == 0 && ok) {
        QTest::mouseClick(ok, Qt::LeftButton, {}, pointIn(ok));
    } else if ((way == 1 || way == 2) && ok) {
        // Focus first, so the key reaches the button.
        ok->setFocus();
        QTest::keyClick(ok, way == 1 ? Qt::Key_Return : Qt::Key_Space);
    } else {
        modal->close();
    }
}

WizardState TestMonkey::wizardState() const
{
    // Read from the widgets on each call, so main steps and modal windows are judged on the live
    // state.
    auto* tabs = m_window->findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    WizardState state;
    state.current = tabs->currentIndex();
    for (int i = 0; i < 7; ++i)
        state.enabled[std::size_t(i)] = tabs->isTabEnabled(i);
    // isHidden reads the button's own hidden flag, so the result does not depend on whether the
    // page around it is shown.
    state.cancelShown = !m_window->findChild<QWidget*>(QStringLiteral("cmdCancel"))->isHidden();
    state.printShown = !m_window->findChild<QWidget*>(QStringLiteral("cmdPrint"))->isHidden();
    return state;
}

// The structure page as its controls show it, read independently of the window's code.
StructurePage TestMonkey::pageFromControls() const
{
    // Row of the first selected item of the named list, or -1 when nothing is selected.
    const auto row = [this](const char* name) {
        const QList<QListWidgetItem*> selected = control<QListWidget>(QLatin1String(name))->selectedItems();
        return selected.isEmpty() ? -1 : control<QListWidget>(QLatin1String(name))->row(selected.front());
    };
    StructurePage page;
    // The controls are copied into StructurePage, so the core's validation and calculation run on
    // the values the screen shows.
    page.ukChosen = control<QRadioButton>(QStringLiteral("Option1"))->isChecked();
    page.ukEntry = row("List1");
    page.worldEntry = row("List2");
    page.shape = control<QComboBox>(QStringLiteral("cboShape"))->currentIndex();
    for (int i = 0; i < 4; ++i)
        page.dimText[std::size_t(i)] = control<QLineEdit>(QStringLiteral("txtDim%1").arg(i + 1))->text().toStdString();
    return page;
}

void TestMonkey::checkInvariants()
{
    // A hidden window here did not go through the exit handling in randomUse, so it went away some
    // other way.
    if (!m_window->isVisible())
        return fail(QStringLiteral("the main window went away without Exit"));
    // With current 3, tabs 0 to 3 must be enabled and 4 to 6 disabled. Page 0 must pass
    // ValidateStructure, pages 1 and 2 must have their factor labels filled, Cancel must be shown
    // and Print hidden.
    const WizardState state = wizardState();
    const auto& tables = factorTables();
    for (int tab = 0; tab < 7; ++tab) {
        // A page is enabled exactly up to the current one, and only when every page
        // before it is complete.
        if (state.enabled[std::size_t(tab)] != (tab <= state.current))
            return fail(QStringLiteral("tab %1 %2 while on tab %3")
                            .arg(tab)
                            .arg(state.enabled[std::size_t(tab)] ? "enabled" : "disabled")
                            .arg(state.current));
    }
    // Page 0 is checked by the core's validation; factor page n, from 1 on, counts as complete
    // when the label of factor table n - 1 has text.
    for (int done = 0; done < state.current; ++done) {
        if (done == 0) {
            const Validation validation = ValidateStructure(pageFromControls());
            if (!validation.ok)
                return fail(QStringLiteral("past the structure page with \"%1\"").arg(qs(validation.message)));
        } else if (control<QLabel>(qs(tables[std::size_t(done - 1)].labelName))->text().isEmpty()) {
            return fail(QStringLiteral("past factor page %1 with no option chosen").arg(done));
        }
    }
    // Print is shown only on the results tab, 6.
    if (state.printShown != (state.current == 6))
        return fail(QStringLiteral("Print %1 on tab %2").arg(state.printShown ? "shown" : "hidden").arg(state.current));
    // Cancel is shown only on the factor pages 1 to 5, neither on the first page nor on the
    // results.
    if (state.cancelShown != (state.current >= 1 && state.current <= 5))
        return fail(QStringLiteral("Cancel %1 on tab %2").arg(state.cancelShown ? "shown" : "hidden").arg(state.current));
    // Once reached, the results stay reached until the window is restarted, so File > Print
    // remains enabled on earlier tabs.
    m_reachedResults = m_reachedResults || state.current == 6;
    if (control<QAction>(QStringLiteral("mnuPrint"))->isEnabled() != m_reachedResults)
        return fail(QStringLiteral("File > Print enabled: %1").arg(!m_reachedResults));
    // Only keys that move the focus take it to Exit, where Space or Enter would end the
    // program.
    QWidget* exit = control(QStringLiteral("cmdExit"));
    // Exit may hold the focus only if it already had it before the step, or if a focus-moving key
    // was pressed.
    if (QApplication::focusWidget() == exit && m_focusBefore != exit && !m_focusKey)
        return fail(QStringLiteral("the focus fell on Exit"));
    if (state.current == 6)
        checkResults();
}

// The results page shows what the core works out from the inputs on screen now.
void TestMonkey::checkResults()
{
    // Counted for the end-of-run summary.
    ++m_resultsSeen;
    const auto& tables = factorTables();
    // Starts from kNoFactorChoices; a factor with no checked radio button keeps that value.
    vantorel::FactorChoices choices = kNoFactorChoices;
    for (int f = 0; f < 5; ++f) {
        const FactorTable& table = tables[std::size_t(f)];
        // The row of the checked option becomes the factor's choice.
        for (std::size_t row = 0; row < table.options.size(); ++row)
            if (control<QRadioButton>(qs(table.options[row].control))->isChecked())
                choices[std::size_t(f)] = int(row);
    }
    // The expected texts come from the core: the screen's inputs are calculated and formatted with
    // '.' as the decimal separator, apart from the window's own code.
    const ResultSheet sheet = FormatResultSheet(CalculateResults(pageFromControls(), choices), '.');

    // Each label name paired with the text the core expects on it.
    std::vector<std::pair<QString, std::string>> shown = {
        {"LblSumStrikes", sheet.strikesText},   {"LblSumArea", sheet.areaText},
        {"LblSumFactor", sheet.totalFactorText}, {"LblProb", sheet.probabilityText},
        {"lblRisk", sheet.riskText},             {"Label29", sheet.thresholdSentence},
        {"lblResult", sheet.verdictText},
    };
    // Caption and value of each of the four dimensions.
    for (int i = 0; i < 4; ++i) {
        shown.emplace_back(QStringLiteral("lblDim%1cap").arg(i + 1), sheet.dimCaption[std::size_t(i)]);
        shown.emplace_back(QStringLiteral("lblSumDim%1").arg(i + 1), sheet.dimValue[std::size_t(i)]);
    }
    for (int f = 0; f < 5; ++f)
        shown.emplace_back(qs(tables[std::size_t(f)].summaryValueLabel), sheet.factorText[std::size_t(f)]);
    // The first mismatch fails the check, and the message gives both texts.
    for (const auto& [name, text] : shown) {
        const QString onScreen = control<QLabel>(name)->text();
        if (onScreen != QString::fromStdString(text))
            return fail(QStringLiteral("%1 shows \"%2\", the inputs give \"%3\"")
                            .arg(name, onScreen, QString::fromStdString(text)));
    }
}

QTEST_MAIN(TestMonkey)
#include "tst_monkey.moc"
