#include "tests/support/mainwindowharness.h"
#include "ui/calculation/frmcalculation.h"
#include "ui/dialogs/frmdetails.h"

#include <QAccessible>
#include <QAction>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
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
    bool active;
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
                      iface && iface->state().active, event->object(), g_alerts ? g_alerts->events.size() : 0});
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
    void listTellsItsCurrentEntryOnFocus_data();
    void listTellsItsCurrentEntryOnFocus();
    void continueFocusIsNotInterrupted();
    void fieldTextIsReadWhole_data();
    void fieldTextIsReadWhole();
    void flashDensityStaysInTheChainAfterWorld();
    void calculationClosesOnEscapeAndNamesItsSteps();
    void announcementWaitsForTheWindowToBeActive();
    void refusedKeyIsTold();
    void pagesNotOpenAreTold();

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

void TestAccessibilityEvents::listTellsItsCurrentEntryOnFocus_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("entry");
    QTest::newRow("0.6 chosen") << 9 << QStringLiteral("0.6");
    QTest::newRow("nothing chosen") << -1 << QString();
}

// Back on the UK list with 0.6 chosen, the entry is told as the focus after the list;
// with nothing chosen, no entry is told, as none is chosen.
void TestAccessibilityEvents::listTellsItsCurrentEntryOnFocus()
{
    QFETCH(int, row);
    QFETCH(QString, entry);
    activate();
    fillStructure(row, 0, {});
    control(QStringLiteral("cboShape"))->setFocus(Qt::TabFocusReason);
    told().clear();
    auto* list = control<QListWidget>(QStringLiteral("List1"));
    list->setFocus(Qt::BacktabFocusReason);
    if (entry.isEmpty()) {
        QTest::qWait(100);
        QVERIFY(toldOf(QAccessible::Focus, QAccessible::ListItem).isEmpty());
        QCOMPARE(list->currentRow(), -1);
        // The first Down chooses the first entry.
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->selectedItems().value(0), list->item(0));
        return;
    }
    QTRY_VERIFY(!toldOf(QAccessible::Focus, QAccessible::ListItem).isEmpty());
    const Told& last = told().back();
    QCOMPARE(last.event, QAccessible::Focus);
    QCOMPARE(last.role, QAccessible::ListItem);
    QCOMPARE(last.name, entry);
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

void TestAccessibilityEvents::fieldTextIsReadWhole_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::newRow("length") << QStringLiteral("txtDim1") << QStringLiteral("20");
    QTest::newRow("height") << QStringLiteral("txtDim3") << QStringLiteral("5");
    QTest::newRow("company") << QStringLiteral("txtCompany") << QStringLiteral("Acme Ltd");
    QTest::newRow("a file name") << QString() << QStringLiteral("assessment.vantorel");
}

// A field's text as a screen reader reads it: whole, its selection whole, and one run
// of attributes over it from any offset (Qt's empty run had the last character dropped).
void TestAccessibilityEvents::fieldTextIsReadWhole()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QLineEdit plain;  // as the file dialogs' name field
    QLineEdit* edit = field.isEmpty() ? &plain
                      : field == QLatin1String("txtCompany")
                          ? m_window->detailsDialog()->findChild<QLineEdit*>(field)
                          : control<QLineEdit>(field);
    QVERIFY(edit);
    edit->setText(text);
    edit->selectAll();
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(edit);
    QCOMPARE(iface->role(), QAccessible::EditableText);
    QCOMPARE(iface->text(QAccessible::Value), text);
    QAccessibleTextInterface* readable = iface->textInterface();
    QVERIFY(readable);
    QCOMPARE(readable->characterCount(), int(text.size()));
    QCOMPARE(readable->text(0, readable->characterCount()), text);
    int start = -1;
    int end = -1;
    readable->selection(0, &start, &end);
    QCOMPARE(std::pair(start, end), std::pair(0, int(text.size())));
    for (int offset : {0, int(text.size()) - 1, int(text.size())}) {
        readable->attributes(offset, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(0, int(text.size())));
    }
    int lineStart = -1;
    int lineEnd = -1;
    QCOMPARE(readable->textAtOffset(0, QAccessible::LineBoundary, &lineStart, &lineEnd), text);
    QVERIFY(iface->state().editable && iface->state().selectableText);
}

// Tab, Down (World), then round the window by Tab: the option group comes back, at
// World, and Up goes back to the United Kingdom without New.
void TestAccessibilityEvents::flashDensityStaysInTheChainAfterWorld()
{
    activate();
    control(QStringLiteral("List1"))->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), control(QStringLiteral("Option2")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    told().clear();
    QWidget* start = QApplication::focusWidget();
    do
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    while (QApplication::focusWidget() != start && QApplication::focusWidget() != control(QStringLiteral("Option2")));
    const QList<Told> options = toldOf(QAccessible::Focus, QAccessible::RadioButton);
    QCOMPARE(options.size(), 1);
    QCOMPARE(options.first().name, QStringLiteral("World"));

    told().clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QVERIFY(control<QRadioButton>(QStringLiteral("Option1"))->isChecked());
    QCOMPARE(toldOf(QAccessible::Focus, QAccessible::RadioButton).last().name, QStringLiteral("United Kingdom"));
    QVERIFY(control(QStringLiteral("List1"))->isVisible());
}

void TestAccessibilityEvents::calculationClosesOnEscapeAndNamesItsSteps()
{
    walkToResults();
    m_window->findChild<QAction*>(QStringLiteral("mnuCalculation"))->trigger();
    FrmCalculation* window = m_window->calculationWindow();
    QVERIFY(window->isVisible());
    QApplication::setActiveWindow(window);
    QAccessibleInterface* steps = QAccessible::queryAccessibleInterface(window->findChild<QTextEdit*>(QStringLiteral("txtWorking")));
    QCOMPARE(steps->text(QAccessible::Name), QStringLiteral("Steps of the calculation"));

    told().clear();
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("cmdCopy")), Qt::LeftButton);
    QTRY_VERIFY(!announcements().isEmpty());
    QCOMPARE(announcements().last().name, QStringLiteral("The calculation was copied as text"));

    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_Escape);
    QVERIFY(!window->isVisible());
}

// A file opened while a dialog is in front (the question about unsaved changes,
// answered Discard) is announced once the window is active again, after it was told
// so: amid the events of the window's return a screen reader drops notifications.
void TestAccessibilityEvents::announcementWaitsForTheWindowToBeActive()
{
    activate();
    walkToResults();
    QTRY_VERIFY(!announcements().isEmpty());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept.vantorel"));
    m_fileDialogs.answers = {path};
    m_window->findChild<QAction*>(QStringLiteral("mnuSaveAs"))->trigger();
    QVERIFY(QFileInfo::exists(path));

    QWidget dialog;
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QVERIFY(!m_window->isActiveWindow());
    told().clear();
    QVERIFY(m_window->openFile(path));
    QTest::qWait(100);
    QVERIFY(announcements().isEmpty());

    QApplication::setActiveWindow(m_window.get());
    QTRY_VERIFY(!announcements().isEmpty());
    QCOMPARE(announcements().size(), 1);
    QVERIFY2(announcements().first().name.contains(QStringLiteral("PROTECTION IS NOT REQUIRED")),
             qPrintable(announcements().first().name));
    const auto active = std::find_if(told().begin(), told().end(), [this](const Told& event) {
        return event.event == QAccessible::StateChanged && event.object == m_window.get() && event.active;
    });
    const auto spoken = std::find_if(told().begin(), told().end(), [](const Told& event) {
        return event.event == QAccessible::ObjectShow && event.role == QAccessible::Notification;
    });
    QVERIFY2(active != told().end(), "the window was not told active");
    QVERIFY(active < spoken);
}

// A key the field refuses is echoed by the screen reader as if typed; it is told the
// key went nowhere.
void TestAccessibilityEvents::refusedKeyIsTold()
{
    activate();
    QWidget* length = control(QStringLiteral("txtDim1"));
    length->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(length, QStringLiteral("2a"));
    QCOMPARE(m_alerts.events, QStringList{QStringLiteral("beep")});
    QTRY_VERIFY(!announcements().isEmpty());
    QCOMPARE(announcements().last().name, QStringLiteral("a not entered"));
    QCOMPARE(length->property("text").toString(), QStringLiteral("2"));
}

// Going back by the tab strip says which pages closed; the arrow toward a page not
// reached says why nothing moved.
void TestAccessibilityEvents::pagesNotOpenAreTold()
{
    activate();
    walkToResults();
    tabBar()->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(!announcements().isEmpty());
    told().clear();
    QTest::keyClick(tabBar(), Qt::Key_Left);
    QTRY_VERIFY(!announcements().isEmpty());
    QCOMPARE(announcements().last().name, QStringLiteral("Results is closed until Continue is pressed again"));
    told().clear();
    QTest::mouseClick(tabBar(), Qt::LeftButton, {}, tabBar()->tabRect(2).center());
    QTRY_VERIFY(!announcements().isEmpty());
    QCOMPARE(announcements().last().name,
             QStringLiteral("Weighting factor C to Weighting factor E are closed until Continue is pressed again"));

    tabBar()->setFocus(Qt::TabFocusReason);
    told().clear();
    QTest::keyClick(tabBar(), Qt::Key_Right);
    QCOMPARE(tabBar()->currentIndex(), 2);
    QTRY_VERIFY(!announcements().isEmpty());
    QCOMPARE(announcements().last().name,
             QStringLiteral("Weighting factor C is not open yet: Continue on this page opens it"));
}

QTEST_MAIN(TestAccessibilityEvents)
#include "tst_accessibilityevents.moc"
