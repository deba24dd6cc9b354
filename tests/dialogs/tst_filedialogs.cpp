#include "tests/support/testdoubles.h"
#include "ui/common/filedialogs.h"

#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace vantorel;
using namespace vantorel::test;

namespace {

// A folder with a report whose name says nothing of its PDF content, a PDF name over
// plain text, a subfolder, and (where the system has them) a named pipe, which blocks
// whoever reads it.
struct Folder {
    QTemporaryDir dir;
    bool hasPipe = false;

    Folder()
    {
        write(QStringLiteral("report"), "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n");
        write(QStringLiteral("notes.pdf"), "plain words\n");
        QDir(dir.path()).mkdir(QStringLiteral("sub"));
#ifdef Q_OS_UNIX
        hasPipe = mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe"))).constData(), 0600) == 0;
#endif
    }

    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

QString comment(const char* mimeName)
{
    return QMimeDatabase().mimeTypeForName(QString::fromLatin1(mimeName)).comment();
}

}  // namespace

class TestFileDialogs : public QObject {
    Q_OBJECT

private slots:
    void typesAreToldByNameAlone_data();
    void typesAreToldByNameAlone();
    void typingAFolderReadsNoFile_data();
    void typingAFolderReadsNoFile();
};

void TestFileDialogs::typesAreToldByNameAlone_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::newRow("PDF content, no suffix") << QStringLiteral("report") << comment("application/octet-stream");
    QTest::newRow("text under a PDF name") << QStringLiteral("notes.pdf") << comment("application/pdf");
    QTest::newRow("folder") << QStringLiteral("sub") << QFileIconProvider().type(QFileInfo(QDir::tempPath()));
}

void TestFileDialogs::typesAreToldByNameAlone()
{
    QFETCH(QString, name);
    QFETCH(QString, type);
    Folder folder;
    const QFileInfo info(folder.dir.filePath(name));
    QCOMPARE(NameOnlyIconProvider().type(info), type);
    QVERIFY(!NameOnlyIconProvider().icon(info).isNull());
}

void TestFileDialogs::typingAFolderReadsNoFile_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("open") << false;
    QTest::newRow("save") << true;
}

// The folder typed into the name box is listed at once, on the window's thread: its
// files are told by name, the pipe is not read (the window would hang), and the
// report's content is not looked at.
void TestFileDialogs::typingAFolderReadsNoFile()
{
    QFETCH(bool, save);
    Folder folder;
    QString listedType;
    bool ours = false;
    whenModalShows([&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        ours = dynamic_cast<const NameOnlyIconProvider*>(dialog->iconProvider()) != nullptr;
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        QTest::keyClicks(name, folder.dir.path() + QStringLiteral("/"));
        if (folder.hasPipe)
            QTest::keyClicks(name, QStringLiteral("pipe"));
        auto* model = dialog->findChild<QFileSystemModel*>();
        QVERIFY(model);
        const QModelIndex report = model->index(folder.dir.filePath(QStringLiteral("report")));
        QVERIFY(report.isValid());
        listedType = model->type(report);
        dialog->reject();
    });
    SystemFileDialogs dialogs;
    const QString chosen = save ? dialogs.saveFileName(nullptr, QStringLiteral("Export PDF"), QDir::tempPath(),
                                                       QStringLiteral("All files (*)"), QStringLiteral("pdf"))
                                : dialogs.openFileName(nullptr, QStringLiteral("Open"), QDir::tempPath(),
                                                       QStringLiteral("All files (*)"));
    QCOMPARE(chosen, QString());
    QVERIFY(ours);
    QCOMPARE(listedType, comment("application/octet-stream"));
}

QTEST_MAIN(TestFileDialogs)
#include "tst_filedialogs.moc"
