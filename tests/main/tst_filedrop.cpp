// Files dropped onto the main window: one local file opens through File > Open's path,
// with its question about unsaved changes; anything else dragged is refused or, if it
// is text, left to the field under it.
#include "files/assessmentfile.h"
#include "files/nativename.h"
#if !defined(_WIN32)
#include "tests/support/filenames.h"
#endif
#include "tests/support/mainwindowharness.h"

#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>
#include <QUrl>

using namespace vantorel;
using namespace vantorel::test;

namespace {

// Each test drops a copy made by copyOfExample in its own temporary folder, so the example under
// the source tree is only read; otherDragsAreRefused offers it directly, as nothing there is
// opened.
const QString kExample = QStringLiteral(VANTOREL_SOURCE_DIR "/examples/worked-example.vantorel");

// Files as a file manager drags them: their addresses, and the same as text.
std::unique_ptr<QMimeData> files(const QStringList& paths)
{
    // Each path becomes a file address, and the text is those addresses one per line: two paths
    // give two URLs and two lines of text. Callers dereference the returned temporary, which lives
    // until their dragAndDrop call ends.
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    QStringList text;
    for (const QString& path : paths) {
        urls << QUrl::fromLocalFile(path);
        text << urls.constLast().toString();
    }
    data->setUrls(urls);
    data->setText(text.join(u'\n'));
    return data;
}

}  // namespace

// Every test function and data row gets a freshly started window and a fresh temporary folder,
// made in init and removed in cleanup, so a copy or change from one test never reaches the next.
class TestFileDrop : public QObject, private MainWindowHarness {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void droppedFileOpens_data();
    void droppedFileOpens();
    void nameInTheSystemsBytesOpens();
    void unsavedChangesAreAskedAbout();
    void newWorkIsAskedAbout();
    void badFileIsRefusedByName();
    void otherDragsAreRefused_data();
    void otherDragsAreRefused();
    void textStillDropsIntoAField();

private:
    // Drags `data` onto `target` and drops it there if taken; whether it was taken.
    bool dragAndDrop(QWidget* target, const QMimeData& data, Qt::DropActions actions = Qt::CopyAction);
    QString copyOfExample(const QString& name) const;
    QTabWidget* tabs() const { return control<QTabWidget>(QStringLiteral("SSTab1")); }

    // Settings written in INI format for the user go here for the whole run, set once in
    // initTestCase, so the tests never write into the user's own settings.
    QTemporaryDir m_settings;
    // Held by pointer so init can make a new folder and cleanup remove it for each test.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestFileDrop::initTestCase()
{
    prepareApplication();
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
}

void TestFileDrop::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(startWindow());
}

void TestFileDrop::cleanup()
{
    stopWindow();
    m_dir.reset();
}

bool TestFileDrop::dragAndDrop(QWidget* target, const QMimeData& data, Qt::DropActions actions)
{
    // The same point serves enter and drop. A refused enter returns at once, as a real drag would
    // end there without a drop.
    const QPoint middle = target->rect().center();
    QDragEnterEvent enter(middle, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(middle.toPointF(), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    // A drop taken as anything other than a copy is only warned about; the result still counts as
    // taken.
    if (drop.isAccepted() && drop.dropAction() != Qt::CopyAction)
        qWarning("the drop was taken as %d, not as a copy", int(drop.dropAction()));
    // The file opens once the drop has returned to the program it came from.
    QCoreApplication::processEvents();
    return drop.isAccepted();
}

QString TestFileDrop::copyOfExample(const QString& name) const
{
    const QString path = m_dir->filePath(name);
    // QFile::copy does not overwrite, so each name is copied once per test; m_dir being new per
    // test keeps that true. A failed copy ends the whole run.
    if (!QFile::copy(kExample, path))
        qFatal("cannot copy the example to %s", qPrintable(path));
    return path;
}

void TestFileDrop::droppedFileOpens_data()
{
    QTest::addColumn<QString>("target");
    // The file must open wherever it lands: the window itself, a line edit that also takes text,
    // or the tab widget.
    QTest::newRow("window") << QString();
    QTest::newRow("dimension field") << QStringLiteral("txtDim1");
    QTest::newRow("tab page") << QStringLiteral("SSTab1");
}

void TestFileDrop::droppedFileOpens()
{
    QFETCH(QString, target);
    const QString path = copyOfExample(QStringLiteral("dropped.vantorel"));
    QWidget* onto = target.isEmpty() ? m_window.get() : control(target);

    QVERIFY(dragAndDrop(onto, *files({path})));
    QCOMPARE(m_window->filePath(), QFileInfo(path).absoluteFilePath());
    // An opened assessment lands on page 6, whose risk label shows the example's result.
    QCOMPARE(tabs()->currentIndex(), 6);
    QCOMPARE(control<QLabel>(QStringLiteral("lblRisk"))->text(), QStringLiteral("1 in 106697"));
    // The field does not take the file's name as text.
    QCOMPARE(control<QLineEdit>(QStringLiteral("txtDim1"))->text(), QStringLiteral("20"));
    // No alert and no file dialog: the drop opened the file directly, without asking for a name.
    QCOMPARE(m_alerts.events, QStringList());
    QCOMPARE(m_fileDialogs.requests, QStringList());
}

// A file manager gives the name's bytes percent-encoded in the address; one that is not
// UTF-8 opens all the same.
void TestFileDrop::nameInTheSystemsBytesOpens()
{
#if defined(_WIN32)
    QSKIP("names in bytes, search permissions and named pipes are POSIX's");
#else
    // The lone byte above 0x7F after "caf" is not valid UTF-8 on its own, so the name exists only
    // as bytes.
    const QByteArray path = QFile::encodeName(m_dir->path()) + "/caf\xE9.vantorel";
    QFile example(kExample);
    QVERIFY(example.open(QIODevice::ReadOnly));
    QVERIFY(writeNative(path, example.readAll()));
    // The guard runs on every exit, including the early return of a failing QVERIFY below.
    const auto cleanUp = qScopeGuard([this] { removeNativeTree(QFile::encodeName(m_dir->path())); });
    QMimeData data;
    // Slashes stay as they are and the byte becomes a percent escape; fromEncoded keeps the
    // address as given, so it carries the raw byte.
    data.setUrls({QUrl::fromEncoded("file://" + path.toPercentEncoding("/"))});

    QVERIFY(dragAndDrop(m_window.get(), data));
    QCOMPARE(m_alerts.events, QStringList());
    // Compared in the file system's bytes, as the name has no exact text form to compare.
    QCOMPARE(nativeName(m_window->filePath()), path);
    QCOMPARE(tabs()->currentIndex(), 6);
#endif
}

void TestFileDrop::unsavedChangesAreAskedAbout()
{
    const QString first = copyOfExample(QStringLiteral("first.vantorel"));
    const QString second = copyOfExample(QStringLiteral("second.vantorel"));
    QVERIFY(dragAndDrop(m_window.get(), *files({first})));
    tabs()->setCurrentIndex(0);
    auto* length = control<QLineEdit>(QStringLiteral("txtDim1"));
    length->setText(QStringLiteral("30"));
    // Recorded alerts read kind, title and text separated by colons.
    const QString question = QStringLiteral("question:Calden Vantorel V2.0:Save changes to first.vantorel?");

    // Cancel: the window keeps its file and its change.
    m_alerts.answer = SaveAnswer::Cancel;
    QVERIFY(dragAndDrop(m_window.get(), *files({second})));
    QCOMPARE(m_alerts.events, QStringList{question});
    QCOMPARE(m_window->filePath(), QFileInfo(first).absoluteFilePath());
    QCOMPARE(length->text(), QStringLiteral("30"));

    // Discard: the dropped file opens and the first stays as it was.
    m_alerts.answer = SaveAnswer::Discard;
    // Cleared so only this drop's question is compared.
    m_alerts.events.clear();
    QVERIFY(dragAndDrop(m_window.get(), *files({second})));
    QCOMPARE(m_alerts.events, QStringList{question});
    QCOMPARE(m_window->filePath(), QFileInfo(second).absoluteFilePath());
    QCOMPARE(length->text(), QStringLiteral("20"));
    // The first file on disk still holds 20 for the length: Discard did not save the 30.
    QCOMPARE(readAssessmentFile(first).data.structure.dimText[0], std::string("20"));
}

void TestFileDrop::newWorkIsAskedAbout()
{
    const QString path = copyOfExample(QStringLiteral("dropped.vantorel"));
    auto* length = control<QLineEdit>(QStringLiteral("txtDim1"));
    length->setText(QStringLiteral("30"));
    // With no file open yet, the question names the new assessment rather than a file.
    const QString question = QStringLiteral("question:Calden Vantorel V2.0:Save changes to the new assessment?");

    m_alerts.answer = SaveAnswer::Cancel;
    QVERIFY(dragAndDrop(m_window.get(), *files({path})));
    QCOMPARE(m_alerts.events, QStringList{question});
    // Cancel leaves the window with no file and its edit in place.
    QCOMPARE(m_window->filePath(), QString());
    QCOMPARE(length->text(), QStringLiteral("30"));

    m_alerts.answer = SaveAnswer::Discard;
    QVERIFY(dragAndDrop(m_window.get(), *files({path})));
    QCOMPARE(m_window->filePath(), QFileInfo(path).absoluteFilePath());
    QCOMPARE(length->text(), QStringLiteral("20"));
}

void TestFileDrop::badFileIsRefusedByName()
{
    const QString path = m_dir->filePath(QStringLiteral("notes.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not an assessment");
    file.close();

    // The window takes the drag, since it is one local file, then refuses its content with a
    // single warning that names the file; nothing opens and the first page stays current.
    QVERIFY(dragAndDrop(m_window.get(), *files({path})));
    QCOMPARE(m_alerts.warnings(), 1);
    QVERIFY2(m_alerts.events.constFirst().startsWith(QStringLiteral("warning:Open:notes.txt")),
             qPrintable(m_alerts.events.constFirst()));
    QCOMPARE(m_window->filePath(), QString());
    QCOMPARE(tabs()->currentIndex(), 0);
}

void TestFileDrop::otherDragsAreRefused_data()
{
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<Qt::DropActions>("actions");
    const QUrl example = QUrl::fromLocalFile(kExample);
    // Rows cover two files, a folder, an address that is not a local file, and a drag offered only
    // as a move.
    QTest::newRow("two files") << QList<QUrl>{example, example} << Qt::DropActions(Qt::CopyAction);
    QTest::newRow("a folder") << QList<QUrl>{QUrl::fromLocalFile(QStringLiteral(VANTOREL_SOURCE_DIR))}
                              << Qt::DropActions(Qt::CopyAction);
    QTest::newRow("web address") << QList<QUrl>{QUrl(QStringLiteral("https://www.calden.example/a.vantorel"))}
                                 << Qt::DropActions(Qt::CopyAction);
    QTest::newRow("offered only as a move") << QList<QUrl>{example} << Qt::DropActions(Qt::MoveAction);
}

void TestFileDrop::otherDragsAreRefused()
{
    QFETCH(QList<QUrl>, urls);
    QFETCH(Qt::DropActions, actions);
    QMimeData data;
    data.setUrls(urls);
    // Text is set too, so the field has something it could take; its staying empty shows the field
    // refused the drag as well.
    data.setText(urls.constFirst().toString());
    // The cast gives the initializer list a single element type.
    for (QWidget* target : {static_cast<QWidget*>(m_window.get()), control(QStringLiteral("txtDim1"))}) {
        QVERIFY2(!dragAndDrop(target, data, actions), qPrintable(target->objectName()));
    }
    QCOMPARE(m_window->filePath(), QString());
    QCOMPARE(control<QLineEdit>(QStringLiteral("txtDim1"))->text(), QString());
    QCOMPARE(m_alerts.events, QStringList());
}

void TestFileDrop::textStillDropsIntoAField()
{
    QMimeData text;
    text.setText(QStringLiteral("25"));
    // Plain text with no addresses is refused by the window but taken by the field, leaving no
    // file open.
    QVERIFY(!dragAndDrop(m_window.get(), text));
    QVERIFY(dragAndDrop(control(QStringLiteral("txtDim1")), text));
    QCOMPARE(control<QLineEdit>(QStringLiteral("txtDim1"))->text(), QStringLiteral("25"));
    QCOMPARE(m_window->filePath(), QString());
}

QTEST_MAIN(TestFileDrop)
#include "tst_filedrop.moc"
