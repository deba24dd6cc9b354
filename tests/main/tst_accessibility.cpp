/*
 * Qt Test suite that checks what assistive tools get from the main window and its dialogs:
 * accessible names, descriptions, label relations, roles and states, the reading order of the map,
 * and whether the keyboard focus ring can be seen. initTestCase prepares the application once, and
 * init and cleanup start and stop the window around every test function. The helpers in the
 * anonymous namespace look up an object's accessible interface, read its name or the names of the
 * objects labelling it, and count focus-ring pixels in a rendered grab. Data-driven tests pair a
 * _data function, which declares the columns, with a body that fetches them by the same names.
 * Tests that need pages past the first call walkToResults first.
 */
#include "tests/support/mainwindowharness.h"
#include "ui/common/focusframestyle.h"
#include "ui/common/picturebox.h"
#include "ui/dialogs/frmabout.h"
#include "ui/dialogs/frmdetails.h"
#include "ui/calculation/frmcalculation.h"
#include "ui/map/frmmap.h"
#include "ui/map/mapcanvas.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QScrollBar>
#include <QStackedWidget>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <tuple>
#include <vector>

using namespace vantorel;
using namespace vantorel::test;

namespace {

// Returns the object's accessible interface. If there is none, qFatal aborts the whole test run,
// not just the current test, and the message carries the object's name.
QAccessibleInterface* accessible(QObject* object)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    if (!iface)
        qFatal("no accessible interface for %s", qPrintable(object->objectName()));
    return iface;
}

QString nameOf(QObject* object)
{
    // Reads the Name text through accessible, so an object without an interface stops the run
    // instead of yielding an empty name.
    return accessible(object)->text(QAccessible::Name);
}

QStringList labelsOf(QObject* object)
{
    // Collects the Name of every interface that stands in a Label relation to the object. The
    // relation flags in each pair go unused, and the list is empty when nothing labels the object.
    QStringList labels;
    for (const auto& [label, relation] : accessible(object)->relations(QAccessible::Label))
        labels << label->text(QAccessible::Name);
    return labels;
}

// How many pixels of the widget, as drawn now, are of the focus ring's colour.
int ringPixels(QWidget* widget)
{
    // grab renders the widget as it would paint now, so a ring that is shown only under some
    // conditions is counted only when those conditions hold.
    const QImage image = widget->grab().toImage();
    const QRgb ring = focusRingColour(widget->palette()).rgb();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xffffff) == (ring & 0xffffff);
    }
    return count;
}

}  // namespace

// QObject supplies the slots that QTest runs in declaration order. The private harness base
// supplies control(), m_window, walkToResults, fillStructure and click to the test bodies.
class TestAccessibility : public QObject, private MainWindowHarness {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void fieldsAndListsAreNamed_data();
    void fieldsAndListsAreNamed();
    void shapeIsLabelled();
    void projectDetailsBoxesAreNamed();
    void picturesAreDescribed();
    void mapMarkersNamePlaces();
    void descriptionsWithoutMouseWording_data();
    void descriptionsWithoutMouseWording();
    void greyedPagesAreDisabled();
    void tabListIsNamedAfterThePage();
    void resultValuesAreTiedToCaptions();
    void notesFollowKeyboardFocus();
    void optionsAreNamedByTheirOwnCaption_data();
    void optionsAreNamedByTheirOwnCaption();
    void pagesAreNamedAfterTheirTabs();
    void notesAreInTheirOptionsDescriptions();
    void includeCalculationHasAState();
    void aboutIsHeardWhole();
    void mapTitleComesFirstAndMarkersInReadingOrder();
    void mapSaysWhereTheViewIs();
    void focusRingStandsOut_data();
    void focusRingStandsOut();

private:
    // Fetches the bar of the SSTab1 tab widget on every call, so it always reflects the tab widget
    // that the current window holds.
    QTabBar* tabBar() const { return control<QTabWidget>(QStringLiteral("SSTab1"))->tabBar(); }
    // Clicks the centre of the tab's rectangle, so the change goes through the tab bar's own mouse
    // handling, as a user's click would, rather than through setCurrentIndex.
    void clickTab(int tab) const { QTest::mouseClick(tabBar(), Qt::LeftButton, {}, tabBar()->tabRect(tab).center()); }
};

void TestAccessibility::initTestCase()
{
    prepareApplication();
}

void TestAccessibility::init()
{
    QVERIFY(startWindow());
}

void TestAccessibility::cleanup()
{
    stopWindow();
}

void TestAccessibility::fieldsAndListsAreNamed_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    // Tags and control names are read as Latin-1 and expected names as UTF-8. The shape column is
    // the cboShape index to select before reading the name.
    const auto row = [](const char* tag, int shape, const char* control, const char* name) {
        QTest::newRow(tag) << shape << QString::fromLatin1(control) << QString::fromUtf8(name);
    };
    row("flat length", 0, "txtDim1", "Length (L) in metres");
    row("flat width", 0, "txtDim2", "Width (W) in metres");
    row("flat height", 0, "txtDim3", "Height (H) in metres");
    // txtDim3 is named "Height (H)" for shape 0 but "Height to eaves" for shape 1, so these rows
    // show that the same field is renamed when the shape changes.
    row("gabled eaves", 1, "txtDim3", "Height to eaves (He) in metres");
    row("gabled ridge", 1, "txtDim4", "Height to ridge (Hr) in metres");
    row("hipped ridge", 2, "txtDim4", "Height to ridge (Hr) in metres");
    row("cylinder diameter", 3, "txtDim1", "Diameter (D) in metres");
    row("cylinder height", 3, "txtDim2", "Height (H) in metres");
    row("complex area", 4, "txtDim1", "Collection area in square metres");
    row("UK list", 0, "List1", "Number of flashes per km square per year taken from fig 1 of BS6651");
    row("world list", 0, "List2", "Number of thunderstorm days per year taken from fig 3 of BS6651");
}

// A field is named by the caption beside it, which follows the shape.
void TestAccessibility::fieldsAndListsAreNamed()
{
    QFETCH(int, shape);
    QFETCH(QString, control);
    QFETCH(QString, name);
    // this-> is required because the fetched QString called control hides the member function. The
    // shape is set first so the caption has followed it before the name is read.
    this->control<QComboBox>(QStringLiteral("cboShape"))->setCurrentIndex(shape);
    QCOMPARE(nameOf(this->control(control)), name);
}

void TestAccessibility::shapeIsLabelled()
{
    QWidget* shape = control(QStringLiteral("cboShape"));
    // The accessible name has no colon, while the first label tied to the combo is the on-screen
    // caption with its colon.
    QCOMPARE(shape->accessibleName(), QStringLiteral("Shape"));
    QCOMPARE(labelsOf(shape).first(), QStringLiteral("Shape:"));
}

void TestAccessibility::projectDetailsBoxesAreNamed()
{
    // Pairs each box's object name with its expected name. Each box must both carry that name and
    // be labelled by a caption with the same text.
    const std::pair<const char*, const char*> boxes[] = {
        {"txtCompany", "Company"}, {"txtContact", "Contact"}, {"txtTel", "Telephone"}, {"txtFax", "Fax"},
        {"txtProject", "Project name"}, {"txtLocation", "Project address"}, {"txtRef", "Project ref"},
    };
    FrmDetails* details = m_window->detailsDialog();
    for (const auto& [box, name] : boxes) {
        QWidget* widget = details->findChild<QWidget*>(QString::fromLatin1(box));
        QCOMPARE(nameOf(widget), QString::fromLatin1(name));
        // Passing the box name as the failure message identifies which entry failed.
        QVERIFY2(labelsOf(widget).contains(QString::fromLatin1(name)), box);
    }
}

void TestAccessibility::picturesAreDescribed()
{
    // Every picture must carry its title as its Description. Only PictureBox widgets are also
    // checked for the Graphic role and for a Name equal to that title.
    const std::pair<QWidget*, const char*> pictures[] = {
        {control(QStringLiteral("Picture1(0)")), "Flat roof: length L, width W, height H"},
        {control(QStringLiteral("Picture1(3)")), "Cylinder: diameter D, height H"},
        {control(QStringLiteral("Image2")), "Calden"},
        {m_window->aboutDialog()->findChild<QWidget*>(QStringLiteral("Image1")), "Lightning over a city at night"},
        {m_window->mapWindow()->findChild<QWidget*>(QStringLiteral("Picture2")), "UK lightning flash density map"},
    };
    for (const auto& [picture, title] : pictures) {
        QAccessibleInterface* iface = accessible(picture);
        QCOMPARE(iface->text(QAccessible::Description), QString::fromUtf8(title));
        // qobject_cast yields null for widgets of any other class, so those skip the role and name
        // checks.
        if (qobject_cast<PictureBox*>(picture)) {
            QCOMPARE(iface->role(), QAccessible::Graphic);
            QCOMPARE(iface->text(QAccessible::Name), QString::fromUtf8(title));
        }
    }
}

void TestAccessibility::mapMarkersNamePlaces()
{
    FrmMap* map = m_window->mapWindow();
    // Markers are indexed from 0 but numbered from 1 in their names. Marker 30 shows only "30" on
    // screen, so its place name reaches assistive tools alone.
    QCOMPARE(nameOf(map->lblMap[0]), QStringLiteral("Marker 1: Edinburgh"));
    QCOMPARE(nameOf(map->lblMap[29]), QStringLiteral("Marker 30: Neath & Port Talbot"));
    QCOMPARE(map->lblMap[29]->text(), QStringLiteral("30"));
}

void TestAccessibility::descriptionsWithoutMouseWording_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("tooltip");
    QTest::addColumn<QString>("description");
    const auto row = [](const char* window, const char* control, const char* tooltip, const char* description) {
        // Each row's tag is its control name, so the control names in this table must differ from
        // one another.
        QTest::newRow(control) << QString::fromLatin1(window) << QString::fromLatin1(control)
                               << QString::fromLatin1(tooltip) << QString::fromLatin1(description);
    };
    // The expected description is the tooltip with "Left click to " removed and the next word
    // capitalised; for example, "Left click to close" becomes "Close".
    row("frmMain", "cmdContinue1", "Left click to continue and apply weighting factors",
        "Continue and apply weighting factors");
    row("frmMain", "Option4", "Left click to choose the option", "Choose the option");
    row("frmMain", "cmdCancel", "Left click to cancel and return to the begining", "Cancel and return to the begining");
    row("frmMain", "cmdExit", "Left click to exit the program", "Exit the program");
    // A tooltip without that opening wording is expected unchanged as the description.
    row("frmMain", "cboShape", "Choose the shape of the structure", "Choose the shape of the structure");
    row("frmDetails", "cmdDetailsOk", "Left click to close", "Close");
    row("frmDetails", "txtRef", "Enter a referance or quotation number for the project.",
        "Enter a referance or quotation number for the project.");
    row("frmAbout", "cmdAboutOk", "Left click to close", "Close");
    row("frmMap", "cmdMapOk", "Left click to close", "Close");
    row("frmCalculation", "cmdCopy", "Left click to copy the calculation as text", "Copy the calculation as text");
}

// The tooltip on screen keeps its words; assistive tools get them without the mouse.
void TestAccessibility::descriptionsWithoutMouseWording()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QString, tooltip);
    QFETCH(QString, description);
    // The chained conditional picks the top-level widget to search. Any other window name, frmMain
    // included, falls through to the main window. The static_casts give every branch the same
    // type.
    QWidget* root = window == QLatin1String("frmDetails") ? static_cast<QWidget*>(m_window->detailsDialog())
        : window == QLatin1String("frmAbout")             ? static_cast<QWidget*>(m_window->aboutDialog())
        : window == QLatin1String("frmMap")               ? static_cast<QWidget*>(m_window->mapWindow())
        : window == QLatin1String("frmCalculation")       ? static_cast<QWidget*>(m_window->calculationWindow())
                                                           : static_cast<QWidget*>(m_window.get());
    QWidget* widget = root->findChild<QWidget*>(control);
    QVERIFY(widget);
    QCOMPARE(widget->toolTip(), tooltip);
    QCOMPARE(accessible(widget)->text(QAccessible::Description), description);
}

void TestAccessibility::greyedPagesAreDisabled()
{
    QAccessibleInterface* strip = accessible(tabBar());
    // Before any results are reached, the strip must hold seven page tabs, and only the first may
    // be enabled.
    QCOMPARE(strip->role(), QAccessible::PageTabList);
    QCOMPARE(strip->childCount(), 7);
    for (int i = 0; i < 7; ++i) {
        QAccessibleInterface* tab = strip->child(i);
        QCOMPARE(tab->role(), QAccessible::PageTab);
        QCOMPARE(tab->text(QAccessible::Name), tabBar()->tabText(i));
        QVERIFY2(tab->state().disabled == (i != 0), qPrintable(tab->text(QAccessible::Name)));
        // indexOfChild must return the index the child was fetched by, so moving between a tab and
        // its position is consistent both ways.
        QCOMPARE(strip->indexOfChild(tab), i);
    }
    // A disabled tab cannot be chosen through its action either.
    strip->child(3)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The current page is still the first one after the press action on tab 3.
    QCOMPARE(tabBar()->currentIndex(), 0);

    // Once the results are reached, all seven tabs are enabled.
    walkToResults();
    for (int i = 0; i < 7; ++i)
        QVERIFY(!strip->child(i)->state().disabled);
    // After going back to tab 2, the tabs after it are disabled again and tabs 0 to 2 stay
    // enabled: i > 2 gives disabled for tabs 3 to 6.
    clickTab(2);
    for (int i = 0; i < 7; ++i)
        QCOMPARE(strip->child(i)->state().disabled, i > 2);
}

void TestAccessibility::tabListIsNamedAfterThePage()
{
    // The strip's name follows the current page: "Structure" at first, then the second page's
    // title after the structure is filled in and Continue is clicked.
    QCOMPARE(nameOf(tabBar()), QStringLiteral("Structure"));
    fillStructure(9, 0, {QStringLiteral("20"), QStringLiteral("10"), QStringLiteral("5")});
    click(QStringLiteral("cmdContinue1"));
    QCOMPARE(nameOf(tabBar()), QStringLiteral("Weighting factor A"));
}

// Each value is named by its own text and tied to its caption, so that going over the
// page reads every caption and value once ("Collection area", "578.54 square metres").
void TestAccessibility::resultValuesAreTiedToCaptions()
{
    walkToResults();
    // Each row holds the value label's object name, the caption it must be tied to, and its
    // expected accessible name.
    const std::tuple<const char*, const char*, const char*> rows[] = {
        {"LblSumArea", "Collection area", "578.54 square metres"},
        {"LblSumFactor", "Total weighting factor", "0.027"},
        {"lblRisk", "Overall risk factor", "1 in 106697"},
        {"lblSumDim1", "Length (L) in metres", "20"},
        {"LblSumFactorA", "Weighting factor A (Table 8): Use of structure", "0.3"},
        {"lblResult", "", "PROTECTION IS NOT REQUIRED"},
    };
    for (const auto& [value, caption, name] : rows) {
        QWidget* label = control(QString::fromLatin1(value));
        QCOMPARE(nameOf(label), QString::fromUtf8(name));
        // An empty caption, tested by its first character, means the label must be tied to
        // whatever Label29 currently shows rather than to a fixed string.
        const QString tiedTo = *caption ? QString::fromUtf8(caption) : control<QLabel>(QStringLiteral("Label29"))->text();
        QVERIFY2(labelsOf(label).contains(tiedTo), value);
    }
    // The flat roof's unused fourth row is not read at all (an empty label in a frame
    // would be read by the frame's title).
    for (const char* unused : {"lblDim4cap", "lblSumDim4"})
        QVERIFY2(accessible(control(QString::fromLatin1(unused)))->state().invisible, unused);
}

// Once the keyboard moves the focus, an option with a note shows or hides it as the
// pointer over it would; focus that the mouse or the program moved leaves the notes.
void TestAccessibility::notesFollowKeyboardFocus()
{
    walkToResults();
    clickTab(2);
    auto* note = control<QLabel>(QStringLiteral("lblNote1"));
    QVERIFY(note->isHidden());
    // The focus reason alone is not enough here: no key press has moved the focus yet, so the note
    // must stay hidden.
    control(QStringLiteral("Option14"))->setFocus(Qt::TabFocusReason);
    QVERIFY2(note->isHidden(), "shown without keyboard use");

    // Shift+Tab from the page's Continue reaches the group's tab stop, which followed
    // the focus to Option14.
    control(QStringLiteral("cmdContinue3"))->setFocus(Qt::MouseFocusReason);
    // A real key event goes through Qt's focus handling, which marks the window with
    // WA_KeyboardFocusChange; the check on the next lines relies on that.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Option14"));
    QVERIFY(m_window->testAttribute(Qt::WA_KeyboardFocusChange));
    QVERIFY(note->isVisible());
    // Alternating shown and hidden steps check that the note both appears and disappears as the
    // keyboard focus moves between options.
    const std::pair<const char*, bool> steps[] = {
        {"Option12", true}, {"Option15", false}, {"Option16", true}, {"Option10", true}, {"Option13", false},
    };
    for (const auto& [option, shown] : steps) {
        control(QString::fromLatin1(option))->setFocus(Qt::TabFocusReason);
        QVERIFY2(note->isVisible() == shown, option);
    }
}

void TestAccessibility::optionsAreNamedByTheirOwnCaption_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("tab");
    QTest::newRow("flash density") << QStringLiteral("Option1") << 0;
    QTest::newRow("factor A") << QStringLiteral("Option4") << 1;
    QTest::newRow("factor B, with a note") << QStringLiteral("Option14") << 2;
}

// The frame around the options announces their group; it is no longer their label too,
// which had its title read twice.
void TestAccessibility::optionsAreNamedByTheirOwnCaption()
{
    QFETCH(QString, option);
    QFETCH(int, tab);
    // Tabs past the first are enabled only after the results have been reached.
    if (tab > 0)
        walkToResults();
    clickTab(tab);
    auto* button = control<QRadioButton>(option);
    // The option's parent is expected to be a QGroupBox, whose title is the frame text that must
    // not be among the option's labels.
    const QString frame = qobject_cast<QGroupBox*>(button->parentWidget())->title();
    QAccessibleInterface* iface = accessible(button);
    QCOMPARE(iface->role(), QAccessible::RadioButton);
    QCOMPARE(iface->text(QAccessible::Name), button->text());
    // On failure, the message lists the labels actually found, joined by '|'.
    QVERIFY2(!labelsOf(button).contains(frame), qPrintable(labelsOf(button).join(u'|')));
    QVERIFY(iface->state().checkable);
    QCOMPARE(bool(iface->state().checked), button->isChecked());
    // The press action must check the button, and the accessible state must follow the widget.
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(button->isChecked());
    QVERIFY(iface->state().checked);
}

// Arriving on a page, a screen reader names it after its tab; the stack holding the
// pages has nothing to say.
void TestAccessibility::pagesAreNamedAfterTheirTabs()
{
    auto* tabs = control<QTabWidget>(QStringLiteral("SSTab1"));
    for (int i = 0; i < tabs->count(); ++i) {
        QAccessibleInterface* page = accessible(tabs->widget(i));
        // Each page widget takes its tab's text as its name and reports the Pane role.
        QCOMPARE(page->text(QAccessible::Name), tabs->tabText(i));
        QCOMPARE(page->role(), QAccessible::Pane);
    }
    QCOMPARE(nameOf(tabs->widget(2)), QStringLiteral("Weighting factor B"));
    // findChild reaches the QTabWidget's internal QStackedWidget. It must neither report the
    // LayeredPane role nor carry a name, so reading passes straight through it.
    QAccessibleInterface* stack = accessible(tabs->findChild<QStackedWidget*>());
    QVERIFY(stack->role() != QAccessible::LayeredPane);
    QVERIFY(stack->text(QAccessible::Name).isEmpty());
}

// The notes show while the keyboard focus is on certain options; a screen reader hears
// them as part of those options' descriptions, and only of those.
void TestAccessibility::notesAreInTheirOptionsDescriptions()
{
    // Each row gives an option, a note label, and whether that note's text must appear in the
    // option's description.
    const std::tuple<const char*, const char*, bool> rows[] = {
        {"Option14", "lblNote1", true}, {"Option16", "lblNote1", true}, {"Option12", "lblNote1", false},
        {"Option21", "lblNote2", true}, {"Option4", "lblNote2", false},
    };
    for (const auto& [option, note, described] : rows) {
        const QString description = accessible(control(QString::fromLatin1(option)))->text(QAccessible::Description);
        // Comparing contains() with the flag checks that the note is absent where it is not
        // expected as well as present where it is.
        QVERIFY2(description.contains(control<QLabel>(QString::fromLatin1(note))->text()) == described,
                 qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(option), description)));
        // Every option's description still starts with its tooltip wording, with the mouse
        // phrasing removed.
        QVERIFY2(description.startsWith(QStringLiteral("Choose the option")), option);
    }
}

// A menu entry with a state whether ticked or not: "not checked" in its description
// while unticked, the checked state once ticked.
void TestAccessibility::includeCalculationHasAState()
{
    auto* include = m_window->findChild<QAction*>(QStringLiteral("mnuIncludeCalculation"));
    QVERIFY(include);
    QAccessibleInterface* iface = accessible(include);
    QCOMPARE(iface->role(), QAccessible::MenuItem);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Include the calculation in the report"));
    QVERIFY(iface->state().checkable);
    QVERIFY(!iface->state().checked);
    QCOMPARE(iface->text(QAccessible::Description), QStringLiteral("not checked"));
    // The action's parent interface must be the first object the action is associated with.
    // value(0) returns null when the action has no associated objects.
    QAccessibleInterface* menu = iface->parent();
    QCOMPARE(menu->object(), include->associatedObjects().value(0));
    QCOMPARE(menu->child(menu->indexOfChild(iface)), iface);
    // Once the option is ticked, the checked state carries the meaning, and the "not checked"
    // description becomes empty.
    m_window->setIncludeCalculation(true);
    QVERIFY(iface->state().checked);
    QVERIFY(iface->text(QAccessible::Description).isEmpty());
    // The toggle action must flip the window's own setting back to false.
    iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(!m_window->includeCalculation());
}

// The name and version are in the dialog's name (too short to be read among its texts),
// and the copyright warning is not tied to its frame, which would leave it unread.
void TestAccessibility::aboutIsHeardWhole()
{
    FrmAbout* about = m_window->aboutDialog();
    // The accessible name includes the version, while the visible window title does not.
    QCOMPARE(nameOf(about), QStringLiteral("About Vantorel V 2.0"));
    QCOMPARE(about->windowTitle(), QStringLiteral("About Vantorel"));
    auto* warning = about->findChild<QLabel*>(QStringLiteral("Label5"));
    // relations() with its default argument returns relations of every kind, so the warning must
    // have no relations at all.
    QVERIFY(accessible(warning)->relations().isEmpty());
}

// The title is the window's first child; the map's children are its markers from top to
// bottom, each a label for the map, and those scrolled out of the view are not showing.
void TestAccessibility::mapTitleComesFirstAndMarkersInReadingOrder()
{
    FrmMap* map = m_window->mapWindow();
    // A fixed window size gives the scroll bars a known range before the search for Edinburgh.
    map->resize(1000, 800);
    map->show();
    QVERIFY(QTest::qWaitForWindowExposed(map));
    // The view moved until Edinburgh is in it; the Welsh markers are then far below.
    QLabel* edinburgh = map->lblMap[0];
    // Steps both scroll bars by a page at a time until Edinburgh is visible. For example, a
    // maximum of 900 and a page step of 300 tries h = 0, 300, 600, 900, each with every v. The
    // visibility test in both loop conditions stops both loops as soon as it holds.
    for (int h = 0; h <= map->HScroll1->maximum() && edinburgh->visibleRegion().isEmpty(); h += map->HScroll1->pageStep()) {
        for (int v = 0; v <= map->VScroll1->maximum() && edinburgh->visibleRegion().isEmpty(); v += map->VScroll1->pageStep()) {
            map->HScroll1->setValue(h);
            map->VScroll1->setValue(v);
        }
    }
    // Fails if no scroll position showed Edinburgh.
    QVERIFY(!edinburgh->visibleRegion().isEmpty());
    QCOMPARE(accessible(map)->child(0)->object(), map->lblMapTitle);

    QAccessibleInterface* canvas = accessible(map->Picture2);
    QCOMPARE(canvas->childCount(), int(map->lblMap.size()));
    // Starting at -1 lets the first marker pass the top-to-bottom check whatever its y.
    int lastTop = -1;
    int shown = 0;
    for (int i = 0; i < canvas->childCount(); ++i) {
        QAccessibleInterface* marker = canvas->child(i);
        auto* label = qobject_cast<QLabel*>(marker->object());
        QVERIFY(label);
        // Marker tops must never decrease, so reading the children in order goes down the map.
        QVERIFY2(label->y() >= lastTop, qPrintable(marker->text(QAccessible::Name)));
        lastTop = label->y();
        QCOMPARE(canvas->indexOfChild(marker), i);
        // Each marker has exactly one Labelled relation, and that relation points at the map.
        const auto relations = marker->relations(QAccessible::Labelled);
        QCOMPARE(relations.size(), 1);
        QCOMPARE(relations.first().first->object(), map->Picture2);
        // The invisible state must match exactly whether any part of the marker is visible in the
        // view.
        QCOMPARE(bool(marker->state().invisible), label->visibleRegion().isEmpty());
        shown += !marker->state().invisible;
    }
    // At least one marker is shown and at least one is hidden, so this scroll position separates
    // the two cases.
    QVERIFY(shown > 0 && shown < canvas->childCount());
    QVERIFY(!accessible(edinburgh)->state().invisible);
    QVERIFY(accessible(map->lblMap[29])->state().invisible);
    map->hide();
}

void TestAccessibility::mapSaysWhereTheViewIs()
{
    FrmMap* map = m_window->mapWindow();
    map->resize(1000, 800);
    map->show();
    QVERIFY(QTest::qWaitForWindowExposed(map));
    // With the view reset, it lies at the north-west. With both bars at their maximum, it lies at
    // the south-east, and the text ends with a percentage down.
    map->resetScroll();
    QVERIFY2(map->whereTheViewIs().startsWith(QStringLiteral("Map view: north-west, ")), qPrintable(map->whereTheViewIs()));
    map->VScroll1->setValue(map->VScroll1->maximum());
    map->HScroll1->setValue(map->HScroll1->maximum());
    QVERIFY2(map->whereTheViewIs().startsWith(QStringLiteral("Map view: south-east, ")), qPrintable(map->whereTheViewIs()));
    QVERIFY2(map->whereTheViewIs().endsWith(QStringLiteral("% down")), qPrintable(map->whereTheViewIs()));
    map->hide();
}

void TestAccessibility::focusRingStandsOut_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("tab");
    QTest::newRow("option button") << QStringLiteral("Option1") << 0;
    // Option21 is on tab 3, which requires walkToResults first.
    QTest::newRow("factor option") << QStringLiteral("Option21") << 3;
    QTest::newRow("UK list") << QStringLiteral("List1") << 0;
    QTest::newRow("tab strip") << QStringLiteral("SSTab1") << 0;
}

// The ring stands out at least 3:1 from the page; it is drawn only once the keyboard has
// moved the focus, so a mouse user sees the window as before.
void TestAccessibility::focusRingStandsOut()
{
    QFETCH(QString, control);
    QFETCH(int, tab);
    const QPalette palette = m_window->palette();
    // The ring must reach at least 3:1 contrast against both the Window and Base palette colours,
    // the two backgrounds it may be drawn on.
    QVERIFY(contrastRatio(focusRingColour(palette), palette.color(QPalette::Window)) >= 3);
    QVERIFY(contrastRatio(focusRingColour(palette), palette.color(QPalette::Base)) >= 3);

    if (tab > 0)
        walkToResults();
    clickTab(tab);
    QWidget* widget = this->control(control);
    // For the tab widget, the ring is looked for on its tab bar, the widget that holds the focus
    // and paints the ring.
    QWidget* drawn = widget == this->control(QStringLiteral("SSTab1")) ? tabBar() : widget;
    widget->setFocus(Qt::MouseFocusReason);
    QVERIFY(drawn->hasFocus());
    // With focus given by the mouse, no pixel of the ring's colour may appear.
    QCOMPARE(ringPixels(drawn), 0);
    // Setting the attribute directly stands for the keyboard having moved the focus. The update
    // then asks the widget to paint again.
    m_window->setAttribute(Qt::WA_KeyboardFocusChange);
    drawn->update();
    // More than 20 ring-coloured pixels must appear, and the failure message reports the count.
    QVERIFY2(ringPixels(drawn) > 20, qPrintable(QString::number(ringPixels(drawn))));
}

// QTEST_MAIN creates the application and runs the slots. The moc include is needed because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
