/*
 * Drives the main window's File commands end to end through MainWindowHarness: Open, Save, Save
 * As, New, Exit, the recent files, PDF export, and how settings that cannot be used are handled.
 * Each test begins in init, which empties the recent files, makes a fresh temporary folder and
 * starts a window, and ends in cleanup, which stops the window before that folder is deleted. Test
 * files are copies of the worked example, often with exampleWith swapping text in its bytes, and
 * open queues a path as the file dialog's answer before triggering Open. Results are read from the
 * window's controls, the alerts and file-dialog requests the harness records, and
 * readAssessmentFile. Tests that need POSIX named pipes, permissions or names in raw bytes skip
 * themselves on Windows, and the PDF tests skip where a tool they check for is not found.
 */
#include "core/tables.h"
#include "files/assessmentfile.h"
#include "files/coretext.h"
#include "files/nativename.h"
#include "files/recentfiles.h"
#if !defined(_WIN32)
#include "tests/support/filenames.h"
#endif
#include "tests/support/mainwindowharness.h"
#include "ui/dialogs/frmdetails.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QStatusBar>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>
#include <QScopeGuard>

#include <optional>
#include <sys/stat.h>

using namespace vantorel;
using namespace vantorel::test;

namespace {

// The worked example in the source tree, found through VANTOREL_SOURCE_DIR; the tests only read
// it, and every file they write from it goes into the per-test temporary folder.
const QString kExample = QStringLiteral(VANTOREL_SOURCE_DIR "/examples/worked-example.vantorel");
// The caption with no file attached; once a file is attached the tests expect it followed by " - "
// and the file name and "[*]", Qt's placeholder for the modified marker.
const QString kCaption = QStringLiteral("Calden Vantorel V2.0");

// Gives the whole file, or an empty array when the file cannot be opened, so an unreadable path
// reads as empty here rather than failing the test.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The worked example with one part replaced.
QByteArray exampleWith(const QList<std::pair<const char*, const char*>>& changes)
{
    QByteArray bytes = readAll(kExample);
    // Changes apply in order, so a later pattern is matched against the bytes the earlier ones
    // left.
    for (const auto& [from, to] : changes) {
        if (!bytes.contains(from))
            qFatal("no %s in the example", from);
        // QByteArray::replace changes every occurrence, not only the first: {"20", "199"} turns
        // each "20" in the file into "199". qFatal above stops the whole run when a pattern is
        // absent, so a row whose edit did nothing cannot quietly pass.
        bytes.replace(from, to);
    }
    return bytes;
}

// Runs a tool to its end and returns only its standard output as UTF-8; waitForFinished keeps Qt's
// default limit of 30 seconds, and a tool that cannot start gives an empty string.
QString runTool(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

// Registers AssessmentInputs as a metatype, which QTest data columns and QFETCH need before
// windowRoundTrip can pass it in its rows.
Q_DECLARE_METATYPE(AssessmentInputs)

class TestFileCommands : public QObject, private MainWindowHarness {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Each slot below is a test; a slot ending in _data fills rows, and QTest runs its namesake
    // once for each row.
    void fileMenuOrder();
    void completeFileLandsOnResults();
    void furthestPage_data();
    void furthestPage();
    void badFileChangesNothing();
    void textsFromAFileAreSetExactly();
    void windowRoundTrip_data();
    void windowRoundTrip();
    void savedWizardReadsBack();
    void saveAsAddsTheSuffix_data();
    void saveAsAddsTheSuffix();
    void saveAsAttachesTheFile();
    void captionAndModifiedMarker();
    void unsavedChangesQuestion();
    void unsavedNewAssessmentQuestion();
    void exitAsksAboutNewWork();
    void fileChangedOnDiskQuestion();
    void newReturnsToStart();
    void saveFailureIsReported();
    void recentFiles();
    void namesInTheSystemsBytes();
    void messagesNameWhatFailed_data();
    void messagesNameWhatFailed();
    void settingsThatAreNotAFileAreIgnored_data();
    void settingsThatAreNotAFileAreIgnored();
    void programSaysWhatItDoesWithItsSettings_data();
    void programSaysWhatItDoesWithItsSettings();
    void exportPdfIsThePrintedReport();
    void exportPdfOnTheChosenPaper_data();
    void exportPdfOnTheChosenPaper();
    void shortcutsFromADimensionField();

private:
    // Writes the bytes under the name in the current test's folder and returns the full path; the
    // name may include a subfolder, which must already exist.
    QString writeFile(const QString& name, const QByteArray& bytes) const;
    // Fires the named action directly, as a menu click or its shortcut would, without opening any
    // menu.
    void trigger(const QString& action) const { control<QAction>(action)->trigger(); }
    // Queues the path first because Open asks its dialog only after any question about unsaved
    // work. When that question is answered Cancel, the queued path stays unused, which is why some
    // tests clear the answers afterwards.
    void open(const QString& path)
    {
        m_fileDialogs.answers << path;
        trigger(QStringLiteral("mnuOpen"));
    }
    // The wizard's pages; the tests expect seven, with index 6 the results page.
    QTabWidget* tabs() const { return control<QTabWidget>(QStringLiteral("SSTab1")); }
    QString labelText(const QString& name) const { return control<QLabel>(name)->text(); }
    // The indices of the enabled pages as strings, so a window with only its first two pages
    // enabled gives {"0", "1"}; furthestPage compares this with every index from 0 up to its
    // expected page.
    QStringList enabledTabs() const
    {
        QStringList enabled;
        for (int i = 0; i < tabs()->count(); ++i) {
            if (tabs()->isTabEnabled(i))
                enabled << QString::number(i);
        }
        return enabled;
    }

    // Lives for the whole test case; initTestCase points QSettings' user-scope INI files at it, so
    // recent files written by the tests never reach the user's own settings.
    QTemporaryDir m_settings;
    // Made new in init and deleted in cleanup, so no file from one test is visible to the next.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestFileCommands::initTestCase()
{
    prepareApplication();
    // The recent files go to a scratch folder, never to the user's settings.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
}

void TestFileCommands::init()
{
    // Emptied before startWindow so the new window's File menu starts with no recent entry;
    // fileMenuOrder and recentFiles expect the list to hold only what the test itself added.
    RecentFiles recent;
    for (const QString& path : recent.paths())
        recent.remove(path);
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(startWindow());
}

void TestFileCommands::cleanup()
{
    // The window is stopped first, so it is gone before the files it had open are deleted with
    // their folder.
    stopWindow();
    m_dir.reset();
}

QString TestFileCommands::writeFile(const QString& name, const QByteArray& bytes) const
{
    // A failed open or a short write ends the run with qFatal, since every later step would work
    // on a file other than the one the test meant.
    const QString path = m_dir->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestFileCommands::fileMenuOrder()
{
    const QString first = writeFile(QStringLiteral("first.vantorel"), readAll(kExample));
    open(first);
    QStringList entries;
    // Only visible actions count, since unused recent entries are hidden. A separator becomes "-"
    // and any other entry its text, a space and its shortcut; a recent entry has no shortcut, so
    // it ends in the space, as "&1 first.vantorel ".
    for (QAction* action : control<QMenu>(QStringLiteral("mnuFile"))->actions()) {
        if (action->isVisible())
            entries << (action->isSeparator() ? QStringLiteral("-")
                                              : action->text() + QLatin1Char(' ') + action->shortcut().toString());
    }
    QCOMPARE(entries, (QStringList{"&New Ctrl+N", "&Open... Ctrl+O", "&Save Ctrl+S", "Save &As... Ctrl+Shift+S", "-",
                                   "Export PDF... Ctrl+E", "Print Ctrl+P", "-", "&1 first.vantorel ", "-",
                                   "&Exit Ctrl+X"}));
}

void TestFileCommands::completeFileLandsOnResults()
{
    const QString path = writeFile(QStringLiteral("worked-example.vantorel"), readAll(kExample));
    open(path);
    // Opening a complete file asks and warns nothing and goes straight to the results page, with
    // all seven pages enabled.
    QCOMPARE(m_alerts.events, QStringList());
    QCOMPARE(tabs()->currentIndex(), 6);
    QCOMPARE(enabledTabs().size(), 7);
    QCOMPARE(labelText(QStringLiteral("LblSumArea")), QStringLiteral("578.54 square metres"));
    QCOMPARE(labelText(QStringLiteral("lblRisk")), QStringLiteral("1 in 106697"));
    QCOMPARE(labelText(QStringLiteral("lblResult")), QStringLiteral("PROTECTION IS NOT REQUIRED"));
    QVERIFY(control<QAction>(QStringLiteral("mnuPrint"))->isEnabled());
    QVERIFY(control<QAction>(QStringLiteral("mnuExportPdf"))->isEnabled());
    QVERIFY(control(QStringLiteral("cmdPrint"))->isVisible());
    QVERIFY(!control(QStringLiteral("cmdCancel"))->isVisible());
    // Only the file name follows the caption, and the marker is off because the screen matches the
    // file just read.
    QCOMPARE(m_window->windowTitle(), kCaption + QStringLiteral(" - worked-example.vantorel[*]"));
    QVERIFY(!m_window->isWindowModified());
    QCOMPARE(m_window->filePath(), QFileInfo(path).absoluteFilePath());
    QCOMPARE(control<QLabel>(QStringLiteral("lblFactorB"))->text(), QStringLiteral("Multiplying factor = 1"));
}

void TestFileCommands::furthestPage_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QStringList>("alerts");
    QTest::addColumn<bool>("modified");
    using Changes = QList<std::pair<const char*, const char*>>;
    // Each row holds the example with some text swapped, the page the window should land on, the
    // alerts it should give, and whether it should end up modified, which is false unless given.
    const auto row = [](const char* name, const Changes& changes, int tab, const QStringList& alerts,
                        bool modified = false) {
        QTest::newRow(name) << exampleWith(changes) << tab << alerts << modified;
    };
    // A missing input stops the window at the first page that needs it: no flash density or an
    // empty dimension stops at page 0, no factor A at page 1, no factor C at page 3 and no factor
    // E at page 5.
    row("complete", {}, 6, {});
    row("no flash density", {{R"("uk": "0.6")", R"("uk": null)"}}, 0, {});
    row("a dimension missing", {{R"("10")", R"("")"}}, 0, {});
    row("no factor A", {{R"("A": 1)", R"("A": null)"}}, 1, {});
    row("no factor C", {{R"("C": 1)", R"("C": null)"}}, 3, {});
    row("no factor E", {{R"("E": 1 })", R"("E": null })"}}, 5, {});
    // Switching "uses" to the world list reaches the results only if that list has an entry too,
    // so the row also fills "world".
    row("world list", {{R"("uses": "uk")", R"("uses": "world")"}, {R"("world": null)", R"("world": "40")"}}, 6, {});
    row("text after the number", {{R"("20")", R"("20/3")"}}, 6, {});
    // Spaces around a dimension go: the field holds what a user could have typed.
    row("spaces around the length", {{R"("20")", R"(" 20 ")"}}, 6, {});
    // Dimensions are never refused on opening: Continue refuses them, as typed ones.
    row("length too large", {{R"("20")", R"("1200")"}}, 0,
        {"beep", "warning:Structure dimensions:The length cannot exceed 1000"}, true);
    row("length below 1", {{R"("20")", R"("0.5")"}}, 0,
        {"beep", "warning: Structure dimensions:The length cannot be less than 1"}, true);
    row("ridge not above eaves", {{R"("shape": 0)", R"("shape": 1)"}, {R"(""])", R"("5"])"}}, 0,
        {"beep", "warning:Structure dimensions:The height to the ridge must be greater than the height to the eaves"},
        true);
}

void TestFileCommands::furthestPage()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, tab);
    QFETCH(QStringList, alerts);
    QFETCH(bool, modified);
    open(writeFile(QStringLiteral("partial.vantorel"), bytes));
    QCOMPARE(m_alerts.events, alerts);
    QCOMPARE(tabs()->currentIndex(), tab);
    QStringList expected;
    // Every page up to the landing page is enabled and none after it; a row landing on page 3
    // expects {"0", "1", "2", "3"}.
    for (int i = 0; i <= tab; ++i)
        expected << QString::number(i);
    QCOMPARE(enabledTabs(), expected);
    // Print is enabled exactly when the window reached the results page.
    QCOMPARE(control<QAction>(QStringLiteral("mnuPrint"))->isEnabled(), tab == 6);
    // A refused field is emptied, so the screen no longer matches the file.
    QCOMPARE(m_window->isWindowModified(), modified);
}

void TestFileCommands::badFileChangesNothing()
{
    walkToResults();
    ProjectDetails project;
    project.projectName = "Kept";
    m_window->setProjectDetails(project);
    // A good file is saved first so the window has a file attached; every refused open below must
    // keep that path and the caption that goes with it.
    const QString good = writeFile(QStringLiteral("good.vantorel"), readAll(kExample));
    m_fileDialogs.answers << good;
    trigger(QStringLiteral("mnuSaveAs"));
    control<QLineEdit>(QStringLiteral("txtDim1"));
    // Page 2 is made current so the test can see that a failed open leaves the current page alone.
    tabs()->setCurrentIndex(2);
    const AssessmentInputs before = m_window->inputs();
    const QString caption = m_window->windowTitle();
    // The setup's events are dropped so each check below sees only what the bad open said.
    m_alerts.events.clear();

    // Option 9 of factor B is outside the seven the page has, so the whole file is refused: not
    // even its project details replace the "Kept" name.
    const QString bad = writeFile(QStringLiteral("bad.vantorel"), exampleWith({{R"("B": 4)", R"("B": 9)"}}));
    open(bad);
    QCOMPARE(m_alerts.events,
             QStringList{"warning:Open:bad.vantorel: factor B option 9 does not exist (the page has 7)"});
    QVERIFY(m_window->inputs() == before);
    QCOMPARE(tabs()->currentIndex(), 2);
    QCOMPARE(m_window->windowTitle(), caption);
    QCOMPARE(m_window->filePath(), QFileInfo(good).absoluteFilePath());
    QCOMPARE(m_window->projectDetails().projectName, std::string("Kept"));

    m_alerts.events.clear();
    // Only the first 40 bytes: a file cut short gives one warning and leaves the inputs as they
    // were; the wording of that warning is not checked here.
    open(writeFile(QStringLiteral("truncated.vantorel"), readAll(kExample).left(40)));
    QCOMPARE(m_alerts.warnings(), 1);
    QVERIFY(m_window->inputs() == before);

    // A dimension no user could have typed is refused by name, never read as another number.
    m_alerts.events.clear();
    open(writeFile(QStringLiteral("site.vantorel"), exampleWith({{R"("10")", R"("10,5")"}})));
    QCOMPARE(m_alerts.events, QStringList{"warning:Open:site.vantorel: dimension 2 \"10,5\" is not a number the "
                                          "program can read: use digits and a full stop, for example 10.5"});
    QVERIFY(m_window->inputs() == before);
    QCOMPARE(tabs()->currentIndex(), 2);
    QCOMPARE(m_window->windowTitle(), caption);

    // Numbers a double cannot tell from whole ones, and a key given twice, are refused
    // whole: the file says something other than what it would be read as.
    const struct {
        // The text to find in the example, what replaces it, and the exact warning the open must
        // then give.
        const char* from;
        const char* to;
        const char* warning;
    } refused[] = {
        {R"("shape": 0)", R"("shape": 0.99999999999999999)",
         "warning:Open:odd.vantorel: \"shape\" must be a whole number from 0 to 4, not the number 0.99999999999999999"},
        {R"("version": 1)", R"("version": 9, "version": 1)",
         "warning:Open:odd.vantorel: the key \"version\" appears more than once"},
    };
    // Each case rewrites the same file name, so only the current case's file exists; its warning
    // must match whole, and page 2 must still be current.
    for (const auto& c : refused) {
        m_alerts.events.clear();
        open(writeFile(QStringLiteral("odd.vantorel"), exampleWith({{c.from, c.to}})));
        QCOMPARE(m_alerts.events, QStringList{QString::fromUtf8(c.warning)});
        QVERIFY(m_window->inputs() == before);
        QCOMPARE(tabs()->currentIndex(), 2);
    }
}

// What a file holds is put into the fields as written: no character filter meant for
// typing strips it, and the file is not changed by opening it.
void TestFileCommands::textsFromAFileAreSetExactly()
{
    // The telephone and fax hold characters a typing filter could reject, the company has
    // non-ASCII letters, and the first two dimensions hold texts that are not plain numbers; none
    // of them may change on the way in.
    const QString path = writeFile(
        QStringLiteral("details.vantorel"),
        exampleWith({{R"("tel": "")", R"("tel": "+44 (0)20 7946 0000")"},
                     {R"("fax": "")", R"("fax": "+44-20.7946/0001 ext. 2")"},
                     {R"("company": "")", R"("company": "Ünïcode & Co")"},
                     {R"(["20", "10", "5", ""])", R"(["20/3", "10.5.1", "5", ""])"}}));
    open(path);
    QCOMPARE(m_alerts.events, QStringList());
    const ProjectDetails details = m_window->projectDetails();
    QCOMPARE(details.telephone, std::string("+44 (0)20 7946 0000"));
    QCOMPARE(details.fax, std::string("+44-20.7946/0001 ext. 2"));
    QCOMPARE(details.company, std::string("Ünïcode & Co"));
    QCOMPARE(control<QLineEdit>(QStringLiteral("txtDim1"))->text(), QStringLiteral("20/3"));
    QCOMPARE(control<QLineEdit>(QStringLiteral("txtDim2"))->text(), QStringLiteral("10.5.1"));
    // The dialog shows them as written, and its Ok keeps them so.
    QStringList shown;
    // The details dialog is modal, so trigger does not return until it closes; whenModalShows runs
    // this once it is up, recording the three fields before pressing Ok.
    whenModalShows([&] {
        FrmDetails* dialog = m_window->detailsDialog();
        for (const char* name : {"txtTel", "txtFax", "txtCompany"})
            shown << dialog->findChild<QLineEdit*>(QLatin1String(name))->text();
        dialog->findChild<QPushButton*>(QStringLiteral("cmdDetailsOk"))->click();
    });
    trigger(QStringLiteral("mnuProject"));
    QCOMPARE(shown, (QStringList{qs(details.telephone), qs(details.fax), qs(details.company)}));
    QCOMPARE(m_window->projectDetails(), details);
    // Ok with the values unchanged leaves the window unmodified, since the details still equal
    // what was loaded from the file.
    QVERIFY(!m_window->isWindowModified());
    // Saved again, the file keeps them.
    trigger(QStringLiteral("mnuSave"));
    const AssessmentRead read = readAssessmentFile(path);
    QCOMPARE(read.data.project.telephone, std::string("+44 (0)20 7946 0000"));
    QCOMPARE(read.data.structure.dimText[0], std::string("20/3"));
}

void TestFileCommands::windowRoundTrip_data()
{
    QTest::addColumn<AssessmentInputs>("data");
    const auto& tables = factorTables();
    for (int shape = 0; shape < 5; ++shape) {
        for (bool uk : {true, false}) {
            // Ten rows, one for each shape with each list; row numbers the pair so that every
            // row's choices differ. For shape 2 on the world list, row = 2 * 2 + 1 = 5, so ukEntry
            // = 25 % 16 = 9 and worldEntry = 10 % 9 = 1.
            const int row = shape * 2 + (uk ? 0 : 1);
            AssessmentInputs data;
            data.structure.ukChosen = uk;
            data.structure.ukEntry = (row * 5) % 16;
            data.structure.worldEntry = (row * 2) % 9;
            data.structure.shape = shape;
            // How many dimension fields each shape uses; the rest stay empty, so shape 3 fills
            // "30" and "12.5", and shape 4 fills only "30".
            const std::array<int, 5> shown = {3, 4, 4, 2, 1};
            const std::array<std::string, 4> texts = {"30", "12.5", "6", "9"};
            for (int i = 0; i < shown[std::size_t(shape)]; ++i)
                data.structure.dimText[std::size_t(i)] = texts[std::size_t(i)];
            // The modulo keeps each factor within its own table: with row 5, factor f gets (5 + f)
            // taken modulo that factor's option count.
            for (std::size_t f = 0; f < 5; ++f)
                data.factors[f] = (row + int(f)) % int(tables[f].options.size());
            data.project.company = "Row " + std::to_string(row) + " Ltd";
            // The address holds a CR LF pair, so the line break must come through the file and the
            // window unchanged.
            data.project.address = "1 High St\r\nTown";
            // printLogo and includeCalculation are set from the list choice, so each takes both
            // values across the rows.
            data.project.printLogo = uk;
            data.includeCalculation = !uk;
            QTest::addRow("shape %d %s", shape, uk ? "uk" : "world") << data;
        }
    }
}

// A file opened and saved again by the window is the same file.
void TestFileCommands::windowRoundTrip()
{
    QFETCH(AssessmentInputs, data);
    const QString first = m_dir->filePath(QStringLiteral("first.vantorel"));
    // The reference file comes from writeAssessmentFile, which gives an empty string when it
    // succeeds.
    QCOMPARE(writeAssessmentFile(first, data), QString());
    // Counts includeCalculationChanged: a file that turns the calculation on must emit it once,
    // and one that leaves it off must not emit it at all.
    QSignalSpy include(m_window.get(), &MainWindow::includeCalculationChanged);
    open(first);
    QCOMPARE(m_alerts.events, QStringList());
    QVERIFY(m_window->inputs() == data);
    QCOMPARE(m_window->includeCalculation(), data.includeCalculation);
    QCOMPARE(include.size(), data.includeCalculation ? 1 : 0);
    QCOMPARE(tabs()->currentIndex(), 6);

    const QString second = m_dir->filePath(QStringLiteral("second.vantorel"));
    m_fileDialogs.answers << second;
    trigger(QStringLiteral("mnuSaveAs"));
    // Compared byte for byte, so the window may neither lose nor reorder anything the writer put
    // in the file.
    QCOMPARE(readAll(second), readAll(first));
}

void TestFileCommands::savedWizardReadsBack()
{
    // Entry 4 is picked on the second list before going back to the first; the saved file must
    // keep that entry as worldEntry 4 while ukChosen is true.
    click(QStringLiteral("Option2"));
    control<QListWidget>(QStringLiteral("List2"))->setCurrentRow(4);
    click(QStringLiteral("Option1"));
    walkToResults({"Option9", "Option10", "Option17", "Option22", "Option28"});
    m_window->setIncludeCalculation(true);
    const QString path = m_dir->filePath(QStringLiteral("typed.vantorel"));
    m_fileDialogs.answers << path;
    // With no file attached, Save goes through the Save As dialog, as the one recorded request
    // shows.
    trigger(QStringLiteral("mnuSave"));
    QCOMPARE(m_fileDialogs.requests.size(), 1);
    QVERIFY(m_fileDialogs.requests[0].startsWith(QStringLiteral("save:Save As:")));

    const AssessmentRead read = readAssessmentFile(path);
    QVERIFY2(read.ok(), qPrintable(read.problem));
    QVERIFY(read.data.structure.ukChosen);
    QCOMPARE(read.data.structure.ukEntry, 9);
    QCOMPARE(read.data.structure.worldEntry, 4);
    QCOMPARE(read.data.structure.dimText, (std::array<std::string, 4>{"20", "10", "5", ""}));
    QCOMPARE(read.data.factors, (std::array<int, 5>{5, 6, 4, 2, 3}));
    QVERIFY(read.data.project == ProjectDetails());
    QVERIFY(read.data.includeCalculation);
    const QByteArray json = readAll(path);
    // Besides the entry indices, the JSON holds each list's chosen value as text.
    QVERIFY(json.contains(R"("uk": "0.6")"));
    QVERIFY(json.contains(R"("world": "40")"));
    QVERIFY(json.contains(R"("includeCalculation": true)"));
}

void TestFileCommands::saveAsAddsTheSuffix_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    const auto row = [](const char* typed, const char* saved) { QTest::newRow(typed) << typed << saved; };
    // The suffix is added unless the name already ends in it, in any case of letters. Other dots
    // count for nothing, so "named.json" keeps its ".json"; a trailing dot is not doubled, so
    // "trailing." gets only the suffix's letters added.
    row("plain", "plain.vantorel");
    row("Smith Rd. No 12", "Smith Rd. No 12.vantorel");
    row("site v1.2", "site v1.2.vantorel");
    row("named.json", "named.json.vantorel");
    row("trailing.", "trailing.vantorel");
    row("Shouting.VANTOREL", "Shouting.VANTOREL");
    row("kept.vantorel", "kept.vantorel");
}

// Open's filter shows every file that Save As writes.
void TestFileCommands::saveAsAddsTheSuffix()
{
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    m_fileDialogs.answers << m_dir->filePath(typed);
    trigger(QStringLiteral("mnuSaveAs"));
    QCOMPARE(m_alerts.events, QStringList());
    // Exactly one file is in the folder: nothing is also written under the name as typed.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{saved});
    QCOMPARE(m_window->windowTitle(), kCaption + QStringLiteral(" - %1[*]").arg(saved));
}

void TestFileCommands::saveAsAttachesTheFile()
{
    const QString path = m_dir->filePath(QStringLiteral("named.vantorel"));
    m_fileDialogs.answers << path;
    trigger(QStringLiteral("mnuSaveAs"));
    QCOMPARE(m_window->filePath(), path);

    // Save on an attached file asks nothing; a cancelled Save As changes nothing.
    const qsizetype asked = m_fileDialogs.requests.size();
    trigger(QStringLiteral("mnuSave"));
    QCOMPARE(m_fileDialogs.requests.size(), asked);
    // No answer is queued for this Save As; the attached path must stay as it was, and nothing may
    // be reported.
    trigger(QStringLiteral("mnuSaveAs"));
    QCOMPARE(m_window->filePath(), path);
    QCOMPARE(m_alerts.events, QStringList());
}

void TestFileCommands::captionAndModifiedMarker()
{
    auto* length = control<QLineEdit>(QStringLiteral("txtDim1"));
    // Typing in a window with no file attached leaves the caption bare and the marker off.
    length->setText(QStringLiteral("20"));
    QCOMPARE(m_window->windowTitle(), kCaption);
    QVERIFY(!m_window->isWindowModified());

    m_alerts.answer = SaveAnswer::Discard;  // the typed length
    open(writeFile(QStringLiteral("marked.vantorel"), readAll(kExample)));
    QCOMPARE(m_window->windowTitle(), kCaption + QStringLiteral(" - marked.vantorel[*]"));
    QVERIFY(!m_window->isWindowModified());

    struct Change {
        const char* what;
        std::function<void()> make;
        std::function<void()> undo;
    };
    auto* list = control<QListWidget>(QStringLiteral("List1"));
    auto* shape = control<QComboBox>(QStringLiteral("cboShape"));
    // Each change is made and then undone, and the marker must come on and go off again, so it
    // follows whether the screen differs from the file, not whether anything was touched. The undo
    // values, row 9 and Option4, are the ones the example holds.
    const Change changes[] = {
        {"dimension", [=] { length->setText(QStringLiteral("21")); }, [=] { length->setText(QStringLiteral("20")); }},
        {"flash density", [=] { list->setCurrentRow(3); }, [=] { list->setCurrentRow(9); }},
        {"factor", [this] { control<QRadioButton>(QStringLiteral("Option5"))->click(); },
         [this] { control<QRadioButton>(QStringLiteral("Option4"))->click(); }},
        {"include calculation", [this] { m_window->setIncludeCalculation(true); },
         [this] { m_window->setIncludeCalculation(false); }},
    };
    for (const Change& change : changes) {
        change.make();
        QVERIFY2(m_window->isWindowModified(), change.what);
        change.undo();
        QVERIFY2(!m_window->isWindowModified(), change.what);
    }

    // The details dialog gets a new reference; Ok marks the window modified, Save clears the
    // marker, and the reference is then read back from the file.
    whenModalShows([this] {
        m_window->detailsDialog()->findChild<QLineEdit*>(QStringLiteral("txtRef"))->setText(QStringLiteral("Q1"));
        m_window->detailsDialog()->findChild<QPushButton*>(QStringLiteral("cmdDetailsOk"))->click();
    });
    trigger(QStringLiteral("mnuProject"));
    QVERIFY(m_window->isWindowModified());
    trigger(QStringLiteral("mnuSave"));
    QVERIFY(!m_window->isWindowModified());
    QCOMPARE(readAssessmentFile(m_window->filePath()).data.project.reference, std::string("Q1"));

    // A shape change empties the dimensions: a change even when the shape comes back.
    shape->setCurrentIndex(3);
    shape->setCurrentIndex(0);
    QVERIFY(m_window->isWindowModified());
}

void TestFileCommands::unsavedChangesQuestion()
{
    const QString path = writeFile(QStringLiteral("asked.vantorel"), readAll(kExample));
    open(path);
    auto* length = control<QLineEdit>(QStringLiteral("txtDim1"));
    length->setText(QStringLiteral("30"));
    // The question names the attached file; each entry expected below is one such question.
    const QString question = QStringLiteral("question:Calden Vantorel V2.0:Save changes to asked.vantorel?");

    // Cancel: nothing happens, for New, Open and closing alike.
    m_alerts.answer = SaveAnswer::Cancel;
    m_alerts.events.clear();
    m_fileDialogs.requests.clear();
    trigger(QStringLiteral("mnuNew"));
    // Cancel stops this Open before its dialog, so the path open queued is never used; it is
    // cleared below so it cannot answer a later dialog.
    open(path);
    // close gives false because Cancel keeps the window open.
    QVERIFY(!m_window->close());
    QCOMPARE(m_alerts.events, QStringList({question, question, question}));
    QCOMPARE(m_fileDialogs.requests, QStringList());
    QVERIFY(m_window->isVisible());
    QCOMPARE(length->text(), QStringLiteral("30"));
    QCOMPARE(m_window->filePath(), QFileInfo(path).absoluteFilePath());
    m_fileDialogs.answers.clear();

    // Save: the file takes the change, then New goes ahead.
    m_alerts.answer = SaveAnswer::Save;
    // Save writes to the attached file without a dialog; New then detaches the file and empties
    // the fields.
    trigger(QStringLiteral("mnuNew"));
    QCOMPARE(readAssessmentFile(path).data.structure.dimText[0], std::string("30"));
    QCOMPARE(m_window->filePath(), QString());
    QCOMPARE(length->text(), QString());

    // Discard: the file stays as it was.
    open(path);
    length->setText(QStringLiteral("40"));
    m_alerts.answer = SaveAnswer::Discard;
    m_alerts.events.clear();
    // After Discard, Exit hides the window, and the file keeps the 30 saved earlier rather than
    // the typed 40.
    trigger(QStringLiteral("mnuExit"));
    QCOMPARE(m_alerts.events, QStringList{question});
    QVERIFY(!m_window->isVisible());
    QCOMPARE(readAssessmentFile(path).data.structure.dimText[0], std::string("30"));
}

// Typed work never saved is asked about before New, Open or a recent file replaces it.
void TestFileCommands::unsavedNewAssessmentQuestion()
{
    const QString recent = writeFile(QStringLiteral("recent.vantorel"), readAll(kExample));
    open(recent);
    // New after an open gives an untitled assessment, so the question's wording changes to name
    // the new assessment instead of a file.
    trigger(QStringLiteral("mnuNew"));
    QCOMPARE(m_window->filePath(), QString());
    const QString question = QStringLiteral("question:Calden Vantorel V2.0:Save changes to the new assessment?");

    // Nothing typed since New: nothing to ask.
    m_alerts.events.clear();
    trigger(QStringLiteral("mnuNew"));
    QCOMPARE(m_alerts.events, QStringList());

    // Cancel keeps the work, for New, Open and a recent file alike.
    auto* length = control<QLineEdit>(QStringLiteral("txtDim1"));
    length->setText(QStringLiteral("30"));
    m_alerts.answer = SaveAnswer::Cancel;
    m_fileDialogs.requests.clear();
    trigger(QStringLiteral("mnuNew"));
    // Open is triggered with no path queued: Cancel must stop it before any dialog, as the empty
    // request list checked below shows.
    trigger(QStringLiteral("mnuOpen"));
    // The first recent entry is the file opened at the start of this test.
    trigger(QStringLiteral("mnuRecent1"));
    QCOMPARE(m_alerts.events, QStringList({question, question, question}));
    QCOMPARE(m_fileDialogs.requests, QStringList());
    QCOMPARE(length->text(), QStringLiteral("30"));

    // Save goes through Save As; then the file opens.
    const QString kept = m_dir->filePath(QStringLiteral("kept.vantorel"));
    m_alerts.answer = SaveAnswer::Save;
    m_alerts.events.clear();
    m_fileDialogs.answers << kept;
    // Save sends the work through Save As into kept first, and only then does the recent file open
    // in its place.
    trigger(QStringLiteral("mnuRecent1"));
    QCOMPARE(m_alerts.events, QStringList{question});
    QVERIFY(m_fileDialogs.requests.constLast().startsWith(QStringLiteral("save:Save As:")));
    QCOMPARE(readAssessmentFile(kept).data.structure.dimText[0], std::string("30"));
    QCOMPARE(m_window->filePath(), recent);

    // A cancelled Save As keeps the work too.
    trigger(QStringLiteral("mnuNew"));
    length->setText(QStringLiteral("40"));
    // Save is still the answer but no path is queued for the Save As it leads to, so New must keep
    // the typed 40.
    trigger(QStringLiteral("mnuNew"));
    QCOMPARE(length->text(), QStringLiteral("40"));

    // Discard lets it go.
    m_alerts.answer = SaveAnswer::Discard;
    trigger(QStringLiteral("mnuNew"));
    QCOMPARE(length->text(), QString());
}

// Work never saved is asked about before Exit or the close button ends it, as New and
// Open ask; the program as it started ends without a question.
void TestFileCommands::exitAsksAboutNewWork()
{
    const QString question = QStringLiteral("question:Calden Vantorel V2.0:Save changes to the new assessment?");
    walkToResults();
    m_alerts.answer = SaveAnswer::Cancel;
    // Exit and the close button each meet the question once; Cancel keeps the window open and the
    // dimension the walk typed.
    trigger(QStringLiteral("mnuExit"));
    QVERIFY(!m_window->close());
    QCOMPARE(m_alerts.events, QStringList({question, question}));
    QVERIFY(m_window->isVisible());
    QCOMPARE(control<QLineEdit>(QStringLiteral("txtDim1"))->text(), QStringLiteral("20"));

    // Save: the work goes into the file chosen, then the program ends.
    const QString path = m_dir->filePath(QStringLiteral("kept.vantorel"));
    m_alerts.answer = SaveAnswer::Save;
    // Assigned rather than appended, so no path left over from earlier can answer this Save As.
    m_fileDialogs.answers = {path};
    trigger(QStringLiteral("mnuExit"));
    QVERIFY(!m_window->isVisible());
    QCOMPARE(readAssessmentFile(path).data.structure.dimText[0], std::string("20"));

    // Nothing typed: nothing to ask about.
    QVERIFY(startWindow());
    // A fresh window with nothing typed exits without a question.
    trigger(QStringLiteral("mnuExit"));
    QCOMPARE(m_alerts.events, QStringList());
    QVERIFY(!m_window->isVisible());
}

// Save does not silently write over what another program put in the file since.
void TestFileCommands::fileChangedOnDiskQuestion()
{
    const QString path = writeFile(QStringLiteral("shared.vantorel"), readAll(kExample));
    open(path);
    auto* length = control<QLineEdit>(QStringLiteral("txtDim1"));
    length->setText(QStringLiteral("25"));
    const QByteArray theirs = exampleWith({{R"("20")", R"("199")"}});
    // The file is rewritten under the same name after the window opened it, as another program
    // would do.
    writeFile(QStringLiteral("shared.vantorel"), theirs);
    const QString changed = QStringLiteral(
        "overwrite:Calden Vantorel V2.0:shared.vantorel was changed by another program since it was opened. "
        "Overwrite it?");

    m_alerts.events.clear();
    // Declining keeps the other program's bytes on disk and leaves the window marked modified.
    m_alerts.overwrite = false;
    trigger(QStringLiteral("mnuSave"));
    QCOMPARE(m_alerts.events, QStringList{changed});
    QCOMPARE(readAll(path), theirs);
    QVERIFY(m_window->isWindowModified());

    m_alerts.overwrite = true;
    // Accepting writes the typed 25 and clears the marker.
    trigger(QStringLiteral("mnuSave"));
    QCOMPARE(readAssessmentFile(path).data.structure.dimText[0], std::string("25"));
    QVERIFY(!m_window->isWindowModified());

    // Its own save changes nothing to ask about.
    m_alerts.events.clear();
    // The window's own save is not taken as a change made on disk, so the next save asks nothing.
    length->setText(QStringLiteral("26"));
    trigger(QStringLiteral("mnuSave"));
    QCOMPARE(m_alerts.events, QStringList());

    // A file removed is asked about too.
    QVERIFY(QFile::remove(path));
    length->setText(QStringLiteral("27"));
    m_alerts.overwrite = false;
    // Declined, the removed file is not written again.
    trigger(QStringLiteral("mnuSave"));
    QCOMPARE(m_alerts.events,
             QStringList{QStringLiteral("overwrite:Calden Vantorel V2.0:shared.vantorel was removed by another "
                                        "program since it was opened. Save it again?")});
    QVERIFY(!QFile::exists(path));

#if !defined(_WIN32)
    // A named pipe put in its place is refused for what it is, with no question first
    // about writing over it.
    QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    // The answer would be yes to any overwrite question, so the warning alone, with no question,
    // shows that the pipe was refused before asking.
    m_alerts.events.clear();
    m_alerts.overwrite = true;
    trigger(QStringLiteral("mnuSave"));
    QCOMPARE(m_alerts.events, QStringList{QStringLiteral("warning:Save:shared.vantorel could not be saved: this is a "
                                                         "named pipe, not a file")});
    QVERIFY(!QFileInfo(path).isFile());
#endif
}

void TestFileCommands::newReturnsToStart()
{
    // Builds up state in everything New resets: the second list picked and left, results reached,
    // the calculation and project details set, a return to page 0 with the second list picked
    // again, and a file saved and attached.
    click(QStringLiteral("Option2"));
    control<QListWidget>(QStringLiteral("List2"))->setCurrentRow(2);
    click(QStringLiteral("Option1"));
    walkToResults();
    m_window->setIncludeCalculation(true);
    m_window->setProjectDetails({"Co", "", "", "", "Name", "Street", "Ref", false});
    tabs()->setCurrentIndex(0);
    click(QStringLiteral("Option2"));
    m_fileDialogs.answers << m_dir->filePath(QStringLiteral("was.vantorel"));
    trigger(QStringLiteral("mnuSave"));

    // Nothing is asked because the work was just saved.
    trigger(QStringLiteral("mnuNew"));
    QCOMPARE(m_alerts.events, QStringList());
    QCOMPARE(tabs()->currentIndex(), 0);
    QCOMPARE(enabledTabs(), QStringList{"0"});
    QVERIFY(control<QRadioButton>(QStringLiteral("Option1"))->isChecked());
    QVERIFY(control(QStringLiteral("List1"))->isVisible());
    QVERIFY(!control(QStringLiteral("List2"))->isVisible());
    QVERIFY(control(QStringLiteral("cmdMap"))->isEnabled());
    for (const char* name : {"List1", "List2"})
        QVERIFY2(control<QListWidget>(QLatin1String(name))->selectedItems().isEmpty(), name);
    QCOMPARE(control<QComboBox>(QStringLiteral("cboShape"))->currentIndex(), 0);
    QVERIFY(!control(QStringLiteral("txtDim4"))->isVisible());
    for (const char* label : {"lblFactorA", "lblFactorB", "lblFactorC", "lblFactorD", "LblFactorE", "LblSumArea",
                              "lblRisk", "lblResult"})
        QVERIFY2(labelText(QLatin1String(label)).isEmpty(), label);
    // No factor option anywhere may stay checked, going by the control names in every factor
    // table.
    for (const auto& table : factorTables()) {
        for (const FactorOption& option : table.options)
            QVERIFY(!control<QRadioButton>(QString::fromUtf8(option.control.data(), option.control.size()))->isChecked());
    }
    QCOMPARE(m_window->results().factor_A, 0.0f);
    QVERIFY(!control<QAction>(QStringLiteral("mnuPrint"))->isEnabled());
    QVERIFY(!control<QAction>(QStringLiteral("mnuExportPdf"))->isEnabled());
    QVERIFY(!control(QStringLiteral("cmdPrint"))->isVisible());
    QVERIFY(!control(QStringLiteral("cmdCancel"))->isVisible());
    QVERIFY(m_window->inputs() == AssessmentInputs());
    QVERIFY(!m_window->includeCalculation());
    QCOMPARE(m_window->windowTitle(), kCaption);
    QVERIFY(m_window->projectDetails() == ProjectDetails());

    // Continue on factor A now asks for a choice again, as at start.
    fillStructure(9, 0, {QStringLiteral("20"), QStringLiteral("10"), QStringLiteral("5")});
    click(QStringLiteral("cmdContinue1"));
    click(QStringLiteral("cmdContinue2"));
    QCOMPARE(m_alerts.events, (QStringList{"beep", "warning:Weighting factor A:Choose an option"}));
}

void TestFileCommands::saveFailureIsReported()
{
    // The file sits in a subfolder so that removing the folder makes the later save fail.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("job")));
    const QString path = writeFile(QStringLiteral("job/gone.vantorel"), readAll(kExample));
    open(path);
    control<QLineEdit>(QStringLiteral("txtDim1"))->setText(QStringLiteral("25"));
    QVERIFY(QDir(m_dir->filePath(QStringLiteral("job"))).removeRecursively());
    m_alerts.events.clear();
    m_alerts.overwrite = true;  // were it asked, to save it again where it was
    trigger(QStringLiteral("mnuSave"));
    QCOMPARE(m_alerts.warnings(), 1);
    const QString said = QStringLiteral("warning:Save:gone.vantorel could not be saved: ");
#if defined(_WIN32)
    // In Windows' own words ("The system cannot find the path specified.").
    QVERIFY2(m_alerts.events.constLast().startsWith(said) && m_alerts.events.constLast().size() > said.size(),
             qPrintable(m_alerts.events.constLast()));
#else
    QCOMPARE(m_alerts.events.constLast(),
             said + QStringLiteral("the folder %1 no longer exists").arg(m_dir->filePath(QStringLiteral("job"))));
#endif
    QCOMPARE(m_alerts.events.size(), 1);  // the folder is named, and nothing is asked first
    // The failed save leaves the marker on and the same file attached.
    QVERIFY(m_window->isWindowModified());
    QCOMPARE(m_window->filePath(), QFileInfo(path).absoluteFilePath());
}

void TestFileCommands::recentFiles()
{
    QStringList paths;
    // Five Save As in turn; the menu shows four entries, so a, the oldest, drops off.
    for (const char* name : {"a.vantorel", "b.vantorel", "R&D.vantorel", "d.vantorel", "e.vantorel"}) {
        paths << m_dir->filePath(QLatin1String(name));
        m_fileDialogs.answers << paths.constLast();
        trigger(QStringLiteral("mnuSaveAs"));
    }
    const auto recentTexts = [this] {
        QStringList texts;
        for (int i = 1; i <= 4; ++i) {
            auto* action = control<QAction>(QStringLiteral("mnuRecent%1").arg(i));
            if (action->isVisible())
                texts << action->text();
        }
        return texts;
    };
    // Newest first; the & in "R&D" is doubled because a single & in menu text marks the shortcut
    // letter.
    const QStringList newestFirst = {"&1 e.vantorel", "&2 d.vantorel", "&3 R&&D.vantorel", "&4 b.vantorel"};
    QCOMPARE(recentTexts(), newestFirst);

    // Remembered by the next run.
    stopWindow();
    QVERIFY(startWindow());
    QCOMPARE(recentTexts(), newestFirst);

    // Opening one puts it first.
    trigger(QStringLiteral("mnuRecent4"));
    QCOMPARE(m_window->filePath(), paths[1]);
    QCOMPARE(recentTexts()[0], QStringLiteral("&1 b.vantorel"));

    // A file that has gone is taken off the list, with a message.
    QVERIFY(QFile::remove(paths[3]));
    m_alerts.events.clear();
    // The third entry is now d, whose file was removed: one warning, d leaves the list, and the
    // window stays on b.
    trigger(QStringLiteral("mnuRecent3"));
    QCOMPARE(m_alerts.warnings(), 1);
    QVERIFY2(m_alerts.events[0].startsWith(QStringLiteral("warning:Open:d.vantorel is no longer there")),
             qPrintable(m_alerts.events[0]));
    QCOMPARE(recentTexts(), (QStringList{"&1 b.vantorel", "&2 e.vantorel", "&3 R&&D.vantorel"}));
    QCOMPARE(m_window->filePath(), paths[1]);
}

// A name in bytes that are not UTF-8 (as an older system or a copied disk gives them)
// opens, saves back under the same bytes and is remembered; it shows with U+FFFD.
void TestFileCommands::namesInTheSystemsBytes()
{
#if defined(_WIN32)
    QSKIP("names in bytes, search permissions and named pipes are POSIX's");
#else
    const QByteArray folder = QFile::encodeName(m_dir->path());
    // The byte after "caf" is not valid UTF-8 on its own, so the name cannot be held as text
    // without losing it.
    const QByteArray name = "caf\xE9.vantorel";
    QVERIFY(writeNative(folder + '/' + name, readAll(kExample)));
    // The guard runs removeNativeTree on the folder even when a check returns early.
    const auto cleanUp = qScopeGuard([&folder] { removeNativeTree(folder); });
    // The window is given a path built with nameFromNative, and nativeName must turn the path it
    // keeps back into the same bytes.
    const QString path = QFile::decodeName(folder) + u'/' + nameFromNative(name);

    open(path);
    QCOMPARE(m_alerts.events, QStringList());
    QCOMPARE(tabs()->currentIndex(), 6);
    QCOMPARE(nativeName(m_window->filePath()), folder + '/' + name);
    QCOMPARE(m_window->windowTitle(), kCaption + QStringLiteral(" - caf\uFFFD.vantorel[*]"));
    QCOMPARE(control<QAction>(QStringLiteral("mnuRecent1"))->text(), QStringLiteral("&1 caf\uFFFD.vantorel"));

    // Saved where it came from: not "removed by another program", and no second file.
    tabs()->setCurrentIndex(0);
    control<QLineEdit>(QStringLiteral("txtDim1"))->setText(QStringLiteral("25"));
    trigger(QStringLiteral("mnuSave"));
    QCOMPARE(m_alerts.events, QStringList());
    // Exactly one name in the folder, the original bytes: the save wrote no second file under
    // another spelling.
    QCOMPARE(nativeNamesIn(folder), QList<QByteArray>{name});
    QCOMPARE(readAssessmentFile(path).data.structure.dimText[0], std::string("25"));

    // The next run's recent file opens it.
    stopWindow();
    QVERIFY(startWindow());
    trigger(QStringLiteral("mnuRecent1"));
    QCOMPARE(m_alerts.events, QStringList());
    QCOMPARE(nativeName(m_window->filePath()), folder + '/' + name);
    QCOMPARE(control<QLineEdit>(QStringLiteral("txtDim1"))->text(), QStringLiteral("25"));

    // Named relative to the working folder, as on the command line, and saved again.
    trigger(QStringLiteral("mnuNew"));
    const QString before = QDir::currentPath();
    // The working folder is restored before the result is checked, so a failed open cannot leave
    // it changed for later tests.
    QVERIFY(QDir::setCurrent(m_dir->path()));
    const bool opened = m_window->openFile(nameFromNative(name));
    QDir::setCurrent(before);
    QVERIFY(opened);
    QCOMPARE(nativeName(m_window->filePath()), folder + '/' + name);
    trigger(QStringLiteral("mnuSave"));
    QCOMPARE(m_alerts.events, QStringList());
    QCOMPARE(nativeNamesIn(folder), QList<QByteArray>{name});
#endif
}

// What stops a file being read is named: a folder on the way that cannot be searched is
// not a file removed or gone, and a named pipe in a recent file's place is not a file
// that is no longer there. Either way the file stays on the recent files.
void TestFileCommands::messagesNameWhatFailed_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("pipe");  // a named pipe in the file's place, else its folder locked
    QTest::addColumn<QString>("message");
    // The test fills %1 with the locked folder's path.
    const QString locked = QStringLiteral(" the folder %1 cannot be searched (Permission denied)");
    QTest::newRow("save, folder locked") << "mnuSave" << false
                                         << "warning:Save:a.vantorel could not be saved:" + locked;
    QTest::newRow("open, folder locked") << "mnuOpen" << false << "warning:Open:a.vantorel:" + locked;
    QTest::newRow("recent, folder locked") << "mnuRecent1" << false
                                           << "warning:Open:a.vantorel cannot be opened:" + locked;
    QTest::newRow("recent, named pipe") << "mnuRecent1" << true
                                        << "warning:Open:a.vantorel cannot be opened: this is a named pipe, not a file";
}

void TestFileCommands::messagesNameWhatFailed()
{
#if defined(_WIN32)
    QSKIP("names in bytes, search permissions and named pipes are POSIX's");
#else
    QFETCH(QString, action);
    QFETCH(bool, pipe);
    QFETCH(QString, message);
    const QString folder = m_dir->filePath(QStringLiteral("locked"));
    const QString path = folder + QStringLiteral("/a.vantorel");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(writeNative(QFile::encodeName(path), readAll(kExample)));
    open(path);
    // Save needs the file attached; Open and the recent entry need it detached first so that they
    // open it afresh.
    if (action != u"mnuSave")
        trigger(QStringLiteral("mnuNew"));
    // Only Open asks its dialog for a path; the recent entry supplies its own.
    if (action == u"mnuOpen")
        m_fileDialogs.answers << path;
    m_alerts.events.clear();

    if (pipe) {
        QVERIFY(QFile::remove(path));
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        trigger(action);
    } else {
        // The action runs inside the ActAsNobody scope, which ends before the folder is made
        // searchable again.
        QVERIFY(makeUnsearchable(m_dir->path(), folder));
        {
            const ActAsNobody nobody;
            trigger(action);
        }
        makeSearchable(folder);
    }
    // The pipe's message has no %1, so arg is applied only where the placeholder appears.
    QCOMPARE(m_alerts.events, QStringList{message.contains(u"%1") ? message.arg(folder) : message});
    // Either way the file stays the first recent entry, and only the pipe case leaves something
    // other than a file at the path.
    QCOMPARE(control<QAction>(QStringLiteral("mnuRecent1"))->text(), QStringLiteral("&1 a.vantorel"));
    QCOMPARE(QFileInfo(path).isFile(), !pipe);
#endif
}

void TestFileCommands::settingsThatAreNotAFileAreIgnored_data()
{
    QTest::addColumn<QString>("name");  // in the settings folder
    QTest::addColumn<QString>("kind");  // pipe, folder or large
    QTest::addColumn<QString>("problem");
    QTest::newRow("a named pipe for the settings file")
        << QStringLiteral("Vantorel.ini") << QStringLiteral("pipe") << QStringLiteral("this is a named pipe, not a file");
    QTest::newRow("a named pipe for their lock file")
        << QStringLiteral("Vantorel.ini.lock") << QStringLiteral("pipe")
        << QStringLiteral("this is a named pipe, not a file");
    QTest::newRow("a folder for their lock file") << QStringLiteral("Vantorel.ini.lock") << QStringLiteral("folder")
                                                  << QStringLiteral("this is a folder, not a file");
    QTest::newRow("a settings file of a gigabyte")
        << QStringLiteral("Vantorel.ini") << QStringLiteral("large")
        << QStringLiteral("the file is larger than 1 MiB, too large for settings");
}

// What Qt would read or lock of the settings and cannot (a named pipe keeps it waiting
// for ever, a folder for a lock file makes it try for ever, a huge file keeps it busy):
// the window starts without the settings, opens and saves a file, remembers the recent
// files for this run only and leaves the thing alone.
void TestFileCommands::settingsThatAreNotAFileAreIgnored()
{
#if defined(_WIN32)
    QSKIP("the settings are in the registry on Windows");
#else
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QString, problem);
    // The window is stopped so the problem is in place before the next window reads its settings.
    stopWindow();
    // Where this program's settings are kept: under the tests' own organisation.
    const QString organization = QCoreApplication::organizationName();
    QVERIFY(QDir(m_settings.path()).mkpath(organization));
    // The thing is made under the organisation's folder inside the scratch settings folder.
    const QString thing = m_settings.filePath(organization + u'/' + name);
    // Anything already there is removed; the check also passes when nothing was there.
    QVERIFY(QFile::remove(thing) || !QFileInfo::exists(thing));
    if (kind == u"pipe") {
        QVERIFY(::mkfifo(QFile::encodeName(thing).constData(), 0600) == 0);
    } else if (kind == u"folder") {
        QVERIFY(QDir().mkpath(thing));
    } else {
        QFile large(thing);
        // resize sets the size to 1 << 30 = 1073741824 bytes, far over the 1 MiB that the message
        // names.
        QVERIFY(large.open(QIODevice::WriteOnly) && large.resize(qint64(1) << 30));
    }
    // Both removals are tried because the thing may be a folder or a file.
    const auto removeIt = qScopeGuard([&thing] {
        QDir(thing).removeRecursively();
        QFile::remove(thing);
    });

    // settingsProblem names the path and what is wrong with it, before any window starts.
    QCOMPARE(RecentFiles::settingsProblem(), thing + QStringLiteral(": ") + problem);
    {
        // Whether anybody opened the pipe to read.
        std::optional<PipeReaderWatch> watch;
        // Only a pipe is watched; for the other kinds watch stays empty and the check below passes
        // on that alone.
        if (kind == u"pipe")
            watch.emplace(QFile::encodeName(thing));
        QVERIFY(startWindow());
        const QString path = writeFile(QStringLiteral("kept.vantorel"), readAll(kExample));
        open(path);
        control<QLineEdit>(QStringLiteral("txtDim1"))->setText(QStringLiteral("25"));
        trigger(QStringLiteral("mnuSave"));
        QCOMPARE(m_alerts.events, QStringList());
        QCOMPARE(readAssessmentFile(path).data.structure.dimText[0], std::string("25"));
        QCOMPARE(control<QAction>(QStringLiteral("mnuRecent1"))->text(), QStringLiteral("&1 kept.vantorel"));
        QVERIFY2(!watch || !watch->readerSeen(), "the pipe was opened to be read");
    }
    // Afterwards the thing is still there and still of the same kind: the program left it alone.
    QCOMPARE(QFileInfo(thing).isDir(), kind == u"folder");
    QVERIFY(kind == u"large" || !QFileInfo(thing).isFile());
    QVERIFY(QFileInfo(thing).exists());
#endif
}

void TestFileCommands::programSaysWhatItDoesWithItsSettings_data()
{
    QTest::addColumn<QString>("kind");  // pipe or read-only
    QTest::addColumn<QString>("said");  // after "vantorel: <the file>"
    QTest::newRow("a named pipe") << QStringLiteral("pipe")
                                  << QStringLiteral(": this is a named pipe, not a file; the settings in it are "
                                                    "ignored and recent files are not kept");
    QTest::newRow("a read-only file") << QStringLiteral("read-only")
                                      << QStringLiteral(" is read-only: recent files are kept for this run only");
}

// The program itself says once, on standard error, what it does with settings it
// cannot use as they are, and goes on to its window without ever reading a pipe. A
// read-only file is one to a user without root (as nobody).
void TestFileCommands::programSaysWhatItDoesWithItsSettings()
{
#if defined(_WIN32)
    QSKIP("the settings are in the registry on Windows");
#else
    QFETCH(QString, kind);
    QFETCH(QString, said);
    QTemporaryDir config;
    QVERIFY(QDir(config.path()).mkpath(QStringLiteral("Calden")));
    // QTemporaryDir makes its folder for its owner only; 0755 lets the program, when run as
    // nobody, pass through to the settings file.
    QVERIFY(::chmod(QFile::encodeName(config.path()).constData(), 0755) == 0);
    const QString settingsFile = config.filePath(QStringLiteral("Calden/Vantorel.ini"));
    if (kind == u"pipe") {
        QVERIFY(::mkfifo(QFile::encodeName(settingsFile).constData(), 0600) == 0);
    } else {
        QVERIFY(writeNative(QFile::encodeName(settingsFile), "[General]\nrecentFiles=/nowhere/a.vantorel\n"));
        // Mode 0444: the file may be read by all, and written by no user but root.
        QVERIFY(::chmod(QFile::encodeName(settingsFile).constData(), 0444) == 0);
    }

    const PipeReaderWatch watch(QFile::encodeName(settingsFile));
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // XDG_CONFIG_HOME points the program's settings at this folder, and the offscreen platform
    // lets its window come up without a display.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    // The pipe case runs the program directly, the read-only case through commandAsNobody; the
    // first element of either list is what gets started.
    QStringList command = kind == u"pipe" ? QStringList{QStringLiteral(VANTOREL_PROGRAM)}
                                          : commandAsNobody(QStringLiteral(VANTOREL_PROGRAM), {});
    program.start(command.takeFirst(), command);
    QVERIFY(program.waitForStarted());
    program.setReadChannel(QProcess::StandardError);
    QByteArray err;
    // Reads standard error until a full line has arrived, or until 20 seconds pass with no data.
    while (!err.contains('\n') && program.waitForReadyRead(20000))
        err += program.readAllStandardError();
    // Long enough for the window to come up and any reading of the settings to start.
    QTest::qWait(1500);
    // The program must still be running after the wait: its message did not end it.
    QCOMPARE(program.state(), QProcess::Running);
    program.kill();
    program.waitForFinished();
    // Only the first line is compared: the program's name, the settings file's path in the
    // system's encoding, what is said, then the newline.
    QCOMPARE(err.left(err.indexOf('\n') + 1), "vantorel: " + QFile::encodeName(settingsFile) + said.toUtf8() + "\n");
    if (kind == u"pipe")
        QVERIFY2(!watch.readerSeen(), "the settings pipe was opened to be read");
#endif
}

void TestFileCommands::exportPdfIsThePrintedReport()
{
    // Export is disabled until there are results.
    QVERIFY(!control<QAction>(QStringLiteral("mnuExportPdf"))->isEnabled());
    walkToResults();
    ProjectDetails project;
    project.projectName = "Tower Block";
    project.address = "1 High St\r\nTown";
    m_window->setProjectDetails(project);

    // Named without a suffix; the export adds ".pdf", as the size check on that name shows.
    const QString exported = m_dir->filePath(QStringLiteral("report"));
    m_fileDialogs.answers << exported;
    trigger(QStringLiteral("mnuExportPdf"));
    QCOMPARE(m_alerts.events, QStringList());
    // Export writes the PDF itself and never goes through the print dialog.
    QCOMPARE(m_printDialog.requests, 0);
    QCOMPARE(m_fileDialogs.requests.constLast().section(QLatin1Char(':'), -1), QStringLiteral("pdf"));
    QVERIFY(QFileInfo(exported + QStringLiteral(".pdf")).size() > 0);
    // Said where it went, as Print says it.
    QCOMPARE(m_window->statusBar()->currentMessage(),
             QStringLiteral("Exported to ") + QDir::toNativeSeparators(exported + QStringLiteral(".pdf")));

    // Print to a PDF through the print dialog, for comparison.
    const QString printed = m_dir->filePath(QStringLiteral("printed.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printed);
    printer.setPageSize(QPageSize(QPageSize::A4));
    // The harness's print dialog hands back this printer, so Print writes an A4 PDF to compare
    // with the exported one.
    m_printDialog.printer = &printer;
    click(QStringLiteral("cmdPrint"));

    // Every check above runs even without pdftotext; only the text checks below need it.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    const QString text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), exported + ".pdf", "-"});
    for (const char* expected : {"Project name:", "Tower Block", "Town", "Ac = 578.54 square metres",
                                 "po = 9.372348E-06", "Risk expressed as a probability of 1 in 106697",
                                 "PROTECTION IS NOT REQUIRED"})
        QVERIFY2(text.contains(QLatin1String(expected)), expected);
    // The exported and the printed PDF must give the same text, so export is the printed report
    // and nothing else.
    QCOMPARE(text, runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), printed, "-"}));

    const QString info = runTool(QStringLiteral("pdfinfo"), {exported + ".pdf"});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Title: +Tower Block\n"))), qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Creator: +Vantorel 2.0\n"))), qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages: +1\n"))), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("(A4)")), qPrintable(info));

    // Without a project name the title names the report.
    m_window->setProjectDetails(ProjectDetails());
    m_fileDialogs.answers << m_dir->filePath(QStringLiteral("untitled.pdf"));
    trigger(QStringLiteral("mnuExportPdf"));
    QVERIFY(runTool(QStringLiteral("pdfinfo"), {m_dir->filePath(QStringLiteral("untitled.pdf"))})
                .contains(QRegularExpression(QStringLiteral("Title: +Structural Risk Assessment\n"))));

    // A folder that does not exist is reported.
    m_fileDialogs.answers << m_dir->filePath(QStringLiteral("gone/report.pdf"));
    trigger(QStringLiteral("mnuExportPdf"));
    // A folder that does not exist gives one warning naming the file; the reason after the colon
    // comes from the system and is not checked.
    QCOMPARE(m_alerts.warnings(), 1);
    QVERIFY2(m_alerts.events.constLast().startsWith(QStringLiteral("warning:Export PDF:report.pdf could not be written: ")),
             qPrintable(m_alerts.events.constLast()));
}

void TestFileCommands::exportPdfOnTheChosenPaper_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("chosen");  // the filter chosen; empty: the one offered first
    QTest::addColumn<QString>("paper");   // as pdfinfo names the page size

    const QLocale british(QLocale::English, QLocale::UnitedKingdom);
    const QLocale american(QLocale::English, QLocale::UnitedStates);
    const QString a4 = QStringLiteral("PDF on A4 paper (*.pdf)");
    const QString letter = QStringLiteral("PDF on US Letter paper (*.pdf)");
    // An empty choice takes the filter offered first, which follows the locale: A4 for the United
    // Kingdom, Letter for the United States. Choosing All files keeps the locale's own paper.
    QTest::newRow("British, as offered") << british << QString() << "A4";
    QTest::newRow("American, as offered") << american << QString() << "letter";
    QTest::newRow("British, Letter chosen") << british << letter << "letter";
    QTest::newRow("American, A4 chosen") << american << a4 << "A4";
    QTest::newRow("American, all files") << american << QStringLiteral("All files (*)") << "letter";
}

// Export PDF offers A4 and Letter, the paper of the user's country first.
void TestFileCommands::exportPdfOnTheChosenPaper()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, chosen);
    QFETCH(QString, paper);
    const QLocale before;
    QLocale::setDefault(locale);
    // The guard restores the default locale even when a check fails, so later tests see the locale
    // they started with.
    const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
    walkToResults();
    m_fileDialogs.filterAnswer = chosen;
    const QString file = m_dir->filePath(QStringLiteral("paper.pdf"));
    m_fileDialogs.answers << file;
    trigger(QStringLiteral("mnuExportPdf"));
    QCOMPARE(m_alerts.events, QStringList());

    const bool american = locale.territory() == QLocale::UnitedStates;
    const QString a4 = QStringLiteral("PDF on A4 paper (*.pdf)");
    const QString letter = QStringLiteral("PDF on US Letter paper (*.pdf)");
    // The locale's paper is offered first and the other second, then All files, all joined with
    // ";;" as Qt's filter strings are.
    const QStringList offered = american ? QStringList{letter, a4} : QStringList{a4, letter};
    QCOMPARE(m_fileDialogs.filters.constLast(), offered.join(QStringLiteral(";;")) + QStringLiteral(";;All files (*)"));
    // The filter selected when the dialog opens is the first one offered.
    QCOMPARE(m_fileDialogs.startFilters.constLast(), offered.constFirst());
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        QSKIP("pdfinfo is not installed");
    const QString info = runTool(QStringLiteral("pdfinfo"), {file});
    QVERIFY2(info.contains(QStringLiteral("(%1)").arg(paper)), qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages: +1\n"))), qPrintable(info));
}

// The File menu's shortcuts reach the window also from a dimension field, where a text
// box would take Ctrl+E for the end of the line.
void TestFileCommands::shortcutsFromADimensionField()
{
    walkToResults();
    tabs()->setCurrentIndex(0);
    auto* length = control<QLineEdit>(QStringLiteral("txtDim1"));
    length->setFocus();
    // The cursor is set to 0: had the field taken Ctrl+E as end of line, the cursor would have
    // moved to the end of "20".
    length->setCursorPosition(0);
    // QTRY_VERIFY keeps checking while the event loop runs, since focus may arrive only after
    // events are processed.
    QTRY_VERIFY(length->hasFocus());
    m_alerts.answer = SaveAnswer::Discard;  // Open's question about the unsaved work
    // Ctrl+E exports, Ctrl+S goes to Save As because no file is attached, and Ctrl+O opens after
    // the Discard answer; no path is queued for any of the three dialogs.
    QTest::keyClick(length, Qt::Key_E, Qt::ControlModifier);
    QTest::keyClick(length, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(length, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(m_fileDialogs.requests.size(), 3);
    QVERIFY(m_fileDialogs.requests[0].startsWith(QStringLiteral("save:Export PDF:")));
    QVERIFY(m_fileDialogs.requests[1].startsWith(QStringLiteral("save:Save As:")));
    QCOMPARE(m_fileDialogs.requests[2], QStringLiteral("open:Open"));
    QCOMPARE(length->cursorPosition(), 0);
    QCOMPARE(length->text(), QStringLiteral("20"));
}

// QTEST_MAIN makes the application object and runs every test slot; the moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
