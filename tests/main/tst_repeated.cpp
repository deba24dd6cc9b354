/*
 * Repeats a round of opening and closing the map, details and about windows by each of their ways
 * out, plus one printed and one cancelled print. It checks that the repetition leaves the count of
 * top-level windows and of the main window's child objects unchanged. whenModalShows schedules the
 * action that closes each modal window while it waits in exec(). A second test destroys the main
 * window and checks that its secondary windows go with it.
 */
#include "tests/support/mainwindowharness.h"
#include "ui/common/fonts.h"
#include "ui/dialogs/frmabout.h"
#include "ui/dialogs/frmdetails.h"
#include "ui/main/mainwindow.h"
#include "ui/map/frmmap.h"

#include <QAction>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace vantorel;
using namespace vantorel::test;

namespace {

// Number of calls to oneRound in the repetition test; with two print requests per round, it also
// sets the expected request count.
constexpr int kRounds = 25;

}  // namespace

// Opening and closing every secondary window and printing, many times over, must not
// pile up windows or objects; under the leak checker the run must also end clean.
class TestRepeated : public QObject, private MainWindowHarness {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void repeatedUseKeepsNothingBehind();
    void destroyingTheWindowTakesItsWindowsAlong();

private:
    void oneRound(const QString& pdfFile);

};

void TestRepeated::initTestCase()
{
    prepareApplication();
}

void TestRepeated::init()
{
    QVERIFY(startWindow());
}

void TestRepeated::cleanup()
{
    stopWindow();
}

// Every way in and out of the secondary windows, and a printed and a cancelled report.
void TestRepeated::oneRound(const QString& pdfFile)
{
    // Each window is opened twice, closed once by its Ok button and once by close(), as through
    // the title bar.
    whenModalShows([this] { m_window->mapWindow()->cmdMapOk->click(); });
    click(QStringLiteral("cmdMap"));
    QVERIFY(m_window->mapWindow()->isHidden());

    whenModalShows([this] { m_window->mapWindow()->close(); });
    click(QStringLiteral("cmdMap"));
    QVERIFY(m_window->mapWindow()->isHidden());
    // After the map, the window's cursor must be back to the arrow.
    QCOMPARE(m_window->cursor().shape(), Qt::ArrowCursor);

    auto* mnuProject = m_window->findChild<QAction*>(QStringLiteral("mnuProject"));
    whenModalShows([this] {
        m_window->detailsDialog()->findChild<QPushButton*>(QStringLiteral("cmdDetailsOk"))->click();
    });
    mnuProject->trigger();
    whenModalShows([this] { m_window->detailsDialog()->close(); });
    mnuProject->trigger();
    QVERIFY(m_window->detailsDialog()->isHidden());

    auto* mnuAbout = m_window->findChild<QAction*>(QStringLiteral("mnuAbout"));
    whenModalShows([this] {
        m_window->aboutDialog()->findChild<QPushButton*>(QStringLiteral("cmdAboutOk"))->click();
    });
    mnuAbout->trigger();
    whenModalShows([this] { m_window->aboutDialog()->close(); });
    mnuAbout->trigger();
    QVERIFY(m_window->aboutDialog()->isHidden());

    // Removed first, so the size check below can only pass on a file written in this round.
    QFile::remove(pdfFile);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfFile);
    m_printDialog.printer = &printer;
    auto* mnuPrint = m_window->findChild<QAction*>(QStringLiteral("mnuPrint"));
    mnuPrint->trigger();
    QVERIFY2(QFileInfo(pdfFile).size() > 0, "no report printed");

    // With no printer from the dialog double, the cancelled print must leave the window enabled.
    m_printDialog.printer = nullptr;
    mnuPrint->trigger();
    QVERIFY(m_window->isEnabled());
}

void TestRepeated::repeatedUseKeepsNothingBehind()
{
    // File > Print stays offered back on the first page, where Show Map is.
    walkToResults();
    auto* tabs = m_window->findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    // Back to the first page, where Show Map is visible, after the results page has enabled File >
    // Print.
    tabs->setCurrentIndex(0);
    QTemporaryDir dir;
    const QString pdfFile = dir.filePath(QStringLiteral("report.pdf"));

    // The first round creates the secondary windows; later rounds only reuse them.
    oneRound(pdfFile);
    if (QTest::currentTestFailed())
        return;
    // The baseline is taken after the first round, once the secondary windows exist.
    const qsizetype topLevels = QApplication::topLevelWidgets().size();
    const qsizetype objects = m_window->findChildren<QObject*>().size();
    for (int round = 1; round < kRounds; ++round) {
        oneRound(pdfFile);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(QApplication::topLevelWidgets().size(), topLevels);
        QCOMPARE(m_window->findChildren<QObject*>().size(), objects);
    }
    // Two print requests per round.
    QCOMPARE(m_printDialog.requests, 2 * kRounds);
    QVERIFY(m_alerts.events.isEmpty());
    // The risk text still matches the fixed value for the walked inputs, so repeated use has not
    // changed the result.
    QCOMPARE(m_window->resultSheet().riskText, std::string("1 in 106697"));
}

void TestRepeated::destroyingTheWindowTakesItsWindowsAlong()
{
    // A QPointer becomes null when its object is destroyed, so the checks below show the windows
    // went with the main window.
    QPointer<QWidget> map = m_window->mapWindow();
    QPointer<QWidget> details = m_window->detailsDialog();
    QPointer<QWidget> about = m_window->aboutDialog();
    m_window.reset();
    QVERIFY(map.isNull());
    QVERIFY(details.isNull());
    QVERIFY(about.isNull());
    // No top-level widget is left once the main window is gone.
    QCOMPARE(QApplication::topLevelWidgets().size(), 0);
}

QTEST_MAIN(TestRepeated)
#include "tst_repeated.moc"
