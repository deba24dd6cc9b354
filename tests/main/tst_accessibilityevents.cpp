#include "tests/support/mainwindowharness.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <vector>

using namespace vantorel;
using namespace vantorel::test;

namespace {

// What the window told assistive tools: the event, and the object's role, name and
// state at that moment, and how many alerts (beep, warning) had been given by then.
struct Told {
    QAccessible::Event event;
    QAccessible::Role role;
    QString name;
    bool disabled;
    QObject* object;
    qsizetype alertsBefore;
};

const RecordingAlerts* g_alerts = nullptr;

std::vector<Told>& told()
{
    static std::vector<Told> events;
    return events;
}

void record(QAccessibleEvent* event)
{
    QAccessibleInterface* iface = event->accessibleInterface();
    told().push_back({event->type(), iface ? iface->role() : QAccessible::NoRole,
                      iface ? iface->text(QAccessible::Name) : QString(), iface && iface->state().disabled,
                      event->object(), g_alerts ? g_alerts->events.size() : 0});
}

QList<Told> toldOf(QAccessible::Event type, QAccessible::Role role)
{
    QList<Told> found;
    for (const Told& event : told()) {
        if (event.event == type && event.role == role)
            found << event;
    }
    return found;
}

}  // namespace

// The events that make a screen reader speak or update what it knows. Qt sends them
// only while accessibility is on, so this test runs with it switched on, on a virtual
// display with an accessibility bus (with-accessibility.sh).
class TestAccessibilityEvents : public QObject, private MainWindowHarness {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void fieldsAreRenamedWithTheShape();
    void tabStatesAndPageNameAreTold();
    void reachingResultsIsAnnounced();
    void chosenShapeIsTheFocus();
    void refusedFieldIsEmptiedBeforeTheWarningAndFocusedLast();
    void listTellsItsCurrentEntryOnFocus();
    void continueFocusIsNotInterrupted();

private:
    QTabBar* tabBar() const { return control<QTabWidget>(QStringLiteral("SSTab1"))->tabBar(); }
    // Qt tells a focus change only in the active window; with no window manager here,
    // the application is told which window that is.
    void activate() const
    {
        QApplication::setActiveWindow(m_window.get());
        QVERIFY(m_window->isActiveWindow());
    }
    QList<Told> announcements() const { return toldOf(QAccessible::ObjectShow, QAccessible::Notification); }
};

void TestAccessibilityEvents::initTestCase()
{
    prepareApplication();
    QAccessible::installUpdateHandler(record);
    g_alerts = &m_alerts;
}

void TestAccessibilityEvents::init()
{
    // No window manager activates the window here; nothing below needs it active.
    QVERIFY(startWindow(false));
    QVERIFY2(QAccessible::isActive(), "accessibility is off: run the test through with-accessibility.sh");
    told().clear();
}

void TestAccessibilityEvents::cleanup()
{
    stopWindow();
}

void TestAccessibilityEvents::fieldsAreRenamedWithTheShape()
{
    control<QComboBox>(QStringLiteral("cboShape"))->setCurrentIndex(1);
    QStringList renamed;
    for (const Told& event : toldOf(QAccessible::NameChanged, QAccessible::EditableText))
        renamed << event.name;
    QCOMPARE(renamed, QStringList({"Length (L) in metres", "Width (W) in metres", "Height to eaves (He) in metres",
                                   "Height to ridge (Hr) in metres"}));
}

void TestAccessibilityEvents::tabStatesAndPageNameAreTold()
{
    walkToResults();
    QList<Told> enabled = toldOf(QAccessible::StateChanged, QAccessible::PageTab);
    QStringList names;
    for (const Told& event : enabled) {
        QVERIFY2(!event.disabled, qPrintable(event.name));
        names << event.name;
    }
    QCOMPARE(names, QStringList({"Weighting factor A", "Weighting factor B", "Weighting factor C",
                                 "Weighting factor D", "Weighting factor E", "Results"}));
    const QList<Told> renamed = toldOf(QAccessible::NameChanged, QAccessible::PageTabList);
    QVERIFY(!renamed.isEmpty());
    QCOMPARE(renamed.last().name, QStringLiteral("Results"));

    told().clear();
    QTest::mouseClick(tabBar(), Qt::LeftButton, {}, tabBar()->tabRect(0).center());
    const QList<Told> disabled = toldOf(QAccessible::StateChanged, QAccessible::PageTab);
    QCOMPARE(disabled.size(), 6);
    QVERIFY(std::all_of(disabled.begin(), disabled.end(), [](const Told& event) { return event.disabled; }));
    QCOMPARE(toldOf(QAccessible::NameChanged, QAccessible::PageTabList).last().name, QStringLiteral("Structure"));
}

// Told once the event in hand is over, and without moving the focus.
void TestAccessibilityEvents::reachingResultsIsAnnounced()
{
    walkToResults();
    QWidget* focus = m_window->focusWidget();
    QTRY_VERIFY(!announcements().isEmpty());
    QCOMPARE(announcements().size(), 1);  // the factor choices are not announced
    const QString spoken = announcements().last().name;
    for (const char* part : {"Results", "Collection area: 578.54 square metres", "Overall risk factor: 1 in 106697",
                             "PROTECTION IS NOT REQUIRED"})
        QVERIFY2(spoken.contains(QString::fromUtf8(part)), qPrintable(spoken));
    QCOMPARE(m_window->focusWidget(), focus);
}

// Down in the closed shape list: Qt tells the new entry only as the box's new name,
// which Orca ignores for a drop-down list; the focus moving to the chosen entry, a
// child of the box, is what it speaks. The box's text is the entry too.
void TestAccessibilityEvents::chosenShapeIsTheFocus()
{
    activate();
    auto* shape = control<QComboBox>(QStringLiteral("cboShape"));
    shape->setFocus(Qt::TabFocusReason);
    QVERIFY(shape->hasFocus());
    told().clear();
    QTest::keyClick(shape, Qt::Key_Down);
    QCOMPARE(shape->currentIndex(), 1);

    const QList<Told> focus = toldOf(QAccessible::Focus, QAccessible::ListItem);
    QCOMPARE(focus.size(), 1);
    QCOMPARE(focus.first().name, QStringLiteral("Rectangular with a pitched gabled roof"));

    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(shape);
    QCOMPARE(box->role(), QAccessible::ComboBox);
    QCOMPARE(box->childCount(), shape->count());
    QAccessibleInterface* entry = box->child(1);
    QCOMPARE(entry->parent(), box);
    QVERIFY(entry->state().focused && entry->state().selected);
    QVERIFY(!box->child(0)->state().selected);
    QVERIFY(box->textInterface());
    QCOMPARE(box->textInterface()->text(0, box->textInterface()->characterCount()),
             QStringLiteral("Rectangular with a pitched gabled roof"));
    QCOMPARE(box->text(QAccessible::Name), QStringLiteral("Shape"));
}

// A width of 0.5 is refused: the field's text goes before the warning opens, and the
// last thing told is the focus returning to the field, under its caption.
void TestAccessibilityEvents::refusedFieldIsEmptiedBeforeTheWarningAndFocusedLast()
{
    activate();
    fillStructure(9, 0, {QStringLiteral("20"), QStringLiteral("0.5"), QStringLiteral("5")});
    control(QStringLiteral("cmdContinue1"))->setFocus(Qt::TabFocusReason);
    told().clear();
    click(QStringLiteral("cmdContinue1"));
    QCOMPARE(m_alerts.events.size(), 2);  // the beep and the warning

    QWidget* width = control(QStringLiteral("txtDim2"));
    const auto removed = std::find_if(told().begin(), told().end(), [width](const Told& event) {
        return event.object == width && (event.event == QAccessible::TextRemoved || event.event == QAccessible::TextUpdated);
    });
    QVERIFY2(removed != told().end(), "the width's text removal was not told");
    QVERIFY2(removed->alertsBefore < 2, "the text was removed after the warning");
    const Told& last = told().back();
    QCOMPARE(last.event, QAccessible::Focus);
    QCOMPARE(last.object, width);
    QCOMPARE(last.name, QStringLiteral("Width (W) in metres"));
    QCOMPARE(last.alertsBefore, 2);
}

// Back on the UK list with 0.6 chosen, the entry is told as the focus after the list.
void TestAccessibilityEvents::listTellsItsCurrentEntryOnFocus()
{
    activate();
    fillStructure(9, 0, {});
    control(QStringLiteral("cboShape"))->setFocus(Qt::TabFocusReason);
    told().clear();
    control(QStringLiteral("List1"))->setFocus(Qt::BacktabFocusReason);
    QTRY_VERIFY(!toldOf(QAccessible::Focus, QAccessible::ListItem).isEmpty());
    const Told& last = told().back();
    QCOMPARE(last.event, QAccessible::Focus);
    QCOMPARE(last.role, QAccessible::ListItem);
    QCOMPARE(last.name, QStringLiteral("0.6"));
}

// Choosing an option moves the focus to Continue, whose description carries the chosen
// factor; nothing is announced after it, which would cut "Continue" short.
void TestAccessibilityEvents::continueFocusIsNotInterrupted()
{
    activate();
    fillStructure(9, 0, {QStringLiteral("20"), QStringLiteral("10"), QStringLiteral("5")});
    click(QStringLiteral("cmdContinue1"));
    QTest::qWait(1);
    told().clear();
    click(QStringLiteral("Option4"));
    QTest::qWait(50);
    QWidget* next = control(QStringLiteral("cmdContinue2"));
    QCOMPARE(m_window->focusWidget(), next);
    const QList<Told> focus = toldOf(QAccessible::Focus, QAccessible::PushButton);
    QVERIFY(!focus.isEmpty());
    QCOMPARE(focus.last().object, next);
    const auto focused = std::find_if(told().rbegin(), told().rend(),
                                      [](const Told& event) { return event.event == QAccessible::Focus; });
    QVERIFY(std::none_of(told().rbegin(), focused, [](const Told& event) {
        return event.role == QAccessible::Notification || event.event == QAccessible::Alert;
    }));
    QVERIFY(announcements().isEmpty());
    QVERIFY2(QAccessible::queryAccessibleInterface(next)->text(QAccessible::Description)
                 .startsWith(QStringLiteral("Multiplying factor = 0.3. ")),
             qPrintable(QAccessible::queryAccessibleInterface(next)->text(QAccessible::Description)));
}

QTEST_MAIN(TestAccessibilityEvents)
#include "tst_accessibilityevents.moc"
