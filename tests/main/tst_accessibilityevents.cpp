#include "tests/support/mainwindowharness.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <vector>

using namespace vantorel;
using namespace vantorel::test;

namespace {

// What the window told assistive tools: the event, and the object's role, name and
// state at that moment.
struct Told {
    QAccessible::Event event;
    QAccessible::Role role;
    QString name;
    bool disabled;
    QObject* object;
};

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
                      event->object()});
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
    void factorChoiceIsAnnounced();

private:
    QTabBar* tabBar() const { return control<QTabWidget>(QStringLiteral("SSTab1"))->tabBar(); }
    QList<Told> announcements() const { return toldOf(QAccessible::ObjectShow, QAccessible::Notification); }
};

void TestAccessibilityEvents::initTestCase()
{
    prepareApplication();
    QAccessible::installUpdateHandler(record);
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
    QCOMPARE(announcements().size(), 1 + 5);  // the results, after the five factor choices
    const QString spoken = announcements().last().name;
    for (const char* part : {"Results", "Collection area: 578.54 square metres", "Overall risk factor: 1 in 106697",
                             "PROTECTION IS NOT REQUIRED"})
        QVERIFY2(spoken.contains(QString::fromUtf8(part)), qPrintable(spoken));
    QCOMPARE(m_window->focusWidget(), focus);
}

void TestAccessibilityEvents::factorChoiceIsAnnounced()
{
    fillStructure(9, 0, {QStringLiteral("20"), QStringLiteral("10"), QStringLiteral("5")});
    click(QStringLiteral("cmdContinue1"));
    QTest::qWait(1);
    told().clear();
    click(QStringLiteral("Option4"));
    QVERIFY(announcements().isEmpty());
    QTRY_COMPARE(announcements().size(), 1);
    QCOMPARE(announcements().first().name, QStringLiteral("Multiplying factor = 0.3"));
    QCOMPARE(m_window->focusWidget()->objectName(), QStringLiteral("cmdContinue2"));
}

QTEST_MAIN(TestAccessibilityEvents)
#include "tst_accessibilityevents.moc"
