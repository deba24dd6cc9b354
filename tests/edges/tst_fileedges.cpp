// What the window and vantorel-batch do at the edges of the file system: a disk that
// fills up or fails part-way through a write, a run ended by a signal, a named pipe or
// a device given as a file.
//
// The failures come from faultinjection.cpp, which CTest preloads into this test (for
// the window) and which the batch tool inherits. By hand, in build/test:
//   export LD_PRELOAD=$(gcc -print-file-name=libasan.so):tests/edges/libvantorel_faults.so
//   QT_QPA_PLATFORM=offscreen tests/edges/tst_fileedges
#include "tests/batch/batchtool.h"
#include "tests/support/mainwindowharness.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>

using namespace vantorel;
using namespace vantorel::test;

namespace {

const QString kExample = QStringLiteral(VANTOREL_SOURCE_DIR "/examples/worked-example.vantorel");
const QByteArray kHeader = "id,shape,dim1,dim2,dim3,dim4,list,entry,A,B,C,D,E\n";
const QByteArray kWorkedRow = "worked,0,20,10,5,,uk,0.6,1,4,1,2,1\n";
const QByteArray kOldResults = "id,area,ng,p,factor,po,one_in,verdict,message\r\nearlier,,,,,,,,\r\n";

QFile::Permissions permissionsOf(const QString& path)
{
    return QFileInfo(path).permissions();
}

// The fault library's settings: `fault` ("write:2:ENOSPC") for the calls on files in
// `folder`.
QStringList faultVariables(const QString& fault, const QString& folder)
{
    return {QStringLiteral("VANTOREL_FAULT=") + fault,
            QStringLiteral("VANTOREL_FAULT_DIR=") + QFileInfo(folder).canonicalFilePath()};
}

// The same fault in this process while it lives, for the window.
class FaultHere {
public:
    FaultHere(const QString& fault, const QString& folder)
    {
        for (const QString& variable : faultVariables(fault, folder))
            qputenv(qPrintable(variable.section(u'=', 0, 0)), variable.section(u'=', 1).toLocal8Bit());
    }
    ~FaultHere()
    {
        qunsetenv("VANTOREL_FAULT");
        qunsetenv("VANTOREL_FAULT_DIR");
    }
    FaultHere(const FaultHere&) = delete;
    FaultHere& operator=(const FaultHere&) = delete;
};

}  // namespace

class TestFileEdges : public QObject, private MainWindowHarness {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowWriteFails_data();
    void windowWriteFails();
    void batchWriteFails_data();
    void batchWriteFails();
    void failedRunKeepsTheResults_data();
    void failedRunKeepsTheResults();
    void signalKeepsTheResults_data();
    void signalKeepsTheResults();
    void replacedFilesKeepTheirPermissions();
    void windowRefusesANamedPipe();
    void batchRefusesWhatIsNotAFile_data();
    void batchRefusesWhatIsNotAFile();

private:
    QString trigger(const QString& action) const
    {
        control<QAction>(action)->trigger();
        return m_alerts.events.isEmpty() ? QString() : m_alerts.events.constLast();
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_out;  // the folder written into, where the faults are
};

void TestFileEdges::initTestCase()
{
    prepareApplication();
    QVERIFY2(QFileInfo::exists(QStringLiteral(VANTOREL_BATCH_TOOL)), "vantorel-batch is not built");
}

void TestFileEdges::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_out = m_dir->filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(m_out));
    QVERIFY(startWindow());
}

void TestFileEdges::cleanup()
{
    stopWindow();
    m_dir.reset();
}

void TestFileEdges::windowWriteFails_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason");
    const QString full = QStringLiteral("No space left on device");
    const QString failing = QStringLiteral("Input/output error");
    for (const char* command : {"mnuSave", "mnuSaveAs", "mnuExportPdf"}) {
        const auto row = [&](const char* fault, const QString& reason) {
            QTest::addRow("%s, %s", command, fault) << QString::fromLatin1(command) << QString::fromLatin1(fault)
                                                    << reason;
        };
        row("write:1:ENOSPC", full);
        row("write:1:EIO", failing);
        row("fsync:1:EIO", failing);
        row("close:1:EIO", failing);
        row("rename:1:ENOSPC", full);
    }
}

// The earlier file stays byte for byte, nothing is left beside it, the warning names
// the reason, and the assessment stays unsaved under its earlier name.
void TestFileEdges::windowWriteFails()
{
    QFETCH(QString, command);
    QFETCH(QString, fault);
    QFETCH(QString, reason);

    const bool export_ = command == u"mnuExportPdf";
    const QString old = m_out + (export_ ? QStringLiteral("/report.pdf") : QStringLiteral("/old.vantorel"));
    QFile::copy(kExample, old);
    const QByteArray before = readAll(old);
    QVERIFY(!before.isEmpty());
    QString written = QFileInfo(old).fileName();
    if (export_) {
        walkToResults();
        m_fileDialogs.answers << old;
    } else {
        m_fileDialogs.answers << old;
        trigger(QStringLiteral("mnuOpen"));
        control<QLineEdit>(QStringLiteral("txtDim1"))->setText(QStringLiteral("25"));
        QVERIFY(m_window->isWindowModified());
        if (command == u"mnuSaveAs") {
            written = QStringLiteral("Smith Rd. No 12.vantorel");
            m_fileDialogs.answers << m_out + QStringLiteral("/Smith Rd. No 12");
        }
    }
    const QString caption = m_window->windowTitle();
    m_alerts.events.clear();

    QString warning;
    {
        FaultHere here(fault, m_out);
        warning = trigger(command);
    }
    QCOMPARE(m_alerts.warnings(), 1);
    QCOMPARE(warning, export_ ? QStringLiteral("warning:Export PDF:%1 could not be written: %2").arg(written, reason)
                              : QStringLiteral("warning:Save:%1 could not be saved: %2").arg(written, reason));
    QCOMPARE(readAll(old), before);
    QCOMPARE(filesIn(m_out), QStringList{QFileInfo(old).fileName()});
    if (!export_) {
        QVERIFY(m_window->isWindowModified());
        QCOMPARE(m_window->filePath(), QFileInfo(old).absoluteFilePath());
        QCOMPARE(m_window->windowTitle(), caption);
    }
}

void TestFileEdges::batchWriteFails_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("rows");  // how many structures in.csv holds
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("target");  // in out/, there from before
    QTest::addColumn<QString>("reason");

    const QString full = QStringLiteral("No space left on device");
    const QString failing = QStringLiteral("Input/output error");
    const QStringList output{QStringLiteral("-o"), QStringLiteral("out/results.csv"), QStringLiteral("in.csv")};
    const QStringList reports{QStringLiteral("--force"), QStringLiteral("--pdf"), QStringLiteral("out"),
                              QStringLiteral("in.csv")};
    const QString results = QStringLiteral("results.csv");
    const QString report = QStringLiteral("worked.pdf");
    QTest::newRow("-o, write:1:ENOSPC") << output << 1 << "write:1:ENOSPC" << results << full;
    QTest::newRow("-o, write:3:ENOSPC") << output << 5000 << "write:3:ENOSPC" << results << full;
    QTest::newRow("-o, write:1:EIO") << output << 1 << "write:1:EIO" << results << failing;
    QTest::newRow("-o, fsync:1:EIO") << output << 1 << "fsync:1:EIO" << results << failing;
    QTest::newRow("-o, close:1:EIO") << output << 1 << "close:1:EIO" << results << failing;
    QTest::newRow("-o, rename:1:ENOSPC") << output << 1 << "rename:1:ENOSPC" << results << full;
    QTest::newRow("--pdf, write:1:ENOSPC") << reports << 1 << "write:1:ENOSPC" << report << full;
    QTest::newRow("--pdf, fsync:1:EIO") << reports << 1 << "fsync:1:EIO" << report << failing;
    QTest::newRow("--pdf, close:1:EIO") << reports << 1 << "close:1:EIO" << report << failing;
    QTest::newRow("--pdf, rename:1:ENOSPC") << reports << 1 << "rename:1:ENOSPC" << report << full;
}

// An error, status 2, named with the file and the reason; the earlier file stays byte
// for byte and nothing is left beside it.
void TestFileEdges::batchWriteFails()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, rows);
    QFETCH(QString, fault);
    QFETCH(QString, target);
    QFETCH(QString, reason);

    QByteArray table = kHeader;
    for (int i = 0; i < rows; ++i)
        table += kWorkedRow;
    QVERIFY(writeFile(m_dir->filePath(QStringLiteral("in.csv")), table));
    const QByteArray before = target.endsWith(u".pdf") ? readAll(kExample) : kOldResults;
    QVERIFY(writeFile(m_out + u'/' + target, before));

    const ToolRun run = runTool(arguments, {}, m_dir->path(), faultVariables(fault, m_out));
    QVERIFY(!run.crashed);
    QCOMPARE(run.exitCode, 2);
    const QByteArray message = "vantorel-batch: out/" + target.toUtf8() + ": " + reason.toUtf8() + "\n";
    QVERIFY2(run.err.contains(message), run.err.constData());
    QCOMPARE(readAll(m_out + u'/' + target), before);
    QCOMPARE(filesIn(m_out), QStringList{target});
}

void TestFileEdges::failedRunKeepsTheResults_data()
{
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("a missing input") << QStringList{QStringLiteral("in.csv"), QStringLiteral("missing.csv")}
                                     << QByteArray("missing.csv: No such file or directory");
    QTest::newRow("an input without a header") << QStringList{QStringLiteral("empty.csv")}
                                               << QByteArray("empty.csv: no header row");
    QTest::newRow("a missing assessment file") << QStringList{QStringLiteral("gone.vantorel"), QStringLiteral("in.csv")}
                                               << QByteArray("gone.vantorel: No such file or directory");
    QTest::newRow("a report that exists") << QStringList{QStringLiteral("--pdf"), QStringLiteral("out"),
                                                         QStringLiteral("in.csv")}
                                          << QByteArray("out/worked.pdf: exists");
}

// A run with a file error leaves the results file as it was, with nothing beside it.
void TestFileEdges::failedRunKeepsTheResults()
{
    QFETCH(QStringList, inputs);
    QFETCH(QByteArray, message);
    QVERIFY(writeFile(m_dir->filePath(QStringLiteral("in.csv")), kHeader + kWorkedRow));
    QVERIFY(writeFile(m_dir->filePath(QStringLiteral("empty.csv")), {}));
    QVERIFY(writeFile(m_out + QStringLiteral("/results.csv"), kOldResults));
    QVERIFY(writeFile(m_out + QStringLiteral("/worked.pdf"), "earlier"));

    const ToolRun run = runTool(QStringList{QStringLiteral("-o"), QStringLiteral("out/results.csv")} + inputs, {},
                                m_dir->path());
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(message), run.err.constData());
    QCOMPARE(readAll(m_out + QStringLiteral("/results.csv")), kOldResults);
    QCOMPARE(filesIn(m_out), (QStringList{QStringLiteral("results.csv"), QStringLiteral("worked.pdf")}));
}

void TestFileEdges::signalKeepsTheResults_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
    QTest::newRow("SIGPIPE") << SIGPIPE;
}

// A run ended by a signal while it writes: the new file goes, the old one stays.
void TestFileEdges::signalKeepsTheResults()
{
    QFETCH(int, signal);
    const QString results = m_out + QStringLiteral("/results.csv");
    QVERIFY(writeFile(results, kOldResults));
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process.setProcessEnvironment(environment);
    // As from a terminal, whatever this test was started from: a job started in the
    // background of a shell ignores SIGINT, and the tool keeps what it was given.
    process.setChildProcessModifier([signal] {
        ::signal(signal, SIG_DFL);
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, signal);
        ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    });
    process.start(QStringLiteral(VANTOREL_BATCH_TOOL), {QStringLiteral("-o"), results, QStringLiteral("-")});
    QVERIFY(process.waitForStarted());
    // The tool waits for the rest of its input, its new file open beside the old.
    process.write(kHeader + kWorkedRow);
    QTRY_COMPARE(filesIn(m_out).size(), 2);
    QVERIFY(::kill(pid_t(process.processId()), signal) == 0);
    QVERIFY(process.waitForFinished(20000));
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    QCOMPARE(readAll(results), kOldResults);
    QCOMPARE(filesIn(m_out), QStringList{QStringLiteral("results.csv")});
}

void TestFileEdges::replacedFilesKeepTheirPermissions()
{
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    const QString assessment = m_out + QStringLiteral("/private.vantorel");
    QVERIFY(QFile::copy(kExample, assessment));
    QVERIFY(QFile::setPermissions(assessment, ownerOnly));
    m_fileDialogs.answers << assessment;
    trigger(QStringLiteral("mnuOpen"));
    control<QLineEdit>(QStringLiteral("txtDim1"))->setText(QStringLiteral("25"));
    trigger(QStringLiteral("mnuSave"));
    QCOMPARE(m_alerts.events, QStringList());
    QVERIFY(readAll(assessment).contains("\"25\""));
    QCOMPARE(permissionsOf(assessment), ownerOnly);

    const QString results = m_out + QStringLiteral("/results.csv");
    QVERIFY(writeFile(results, kOldResults));
    QVERIFY(QFile::setPermissions(results, ownerOnly));
    const ToolRun run = runTool({QStringLiteral("-o"), results, QStringLiteral("-")}, kHeader + kWorkedRow);
    QCOMPARE(run.exitCode, 0);
    QVERIFY(readAll(results).startsWith("id,area"));
    QCOMPARE(permissionsOf(results), ownerOnly);
}

// Refused at once with a message, instead of waiting for a writer that never comes.
void TestFileEdges::windowRefusesANamedPipe()
{
    const QString pipe = m_out + QStringLiteral("/pipe.vantorel");
    QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
    m_fileDialogs.answers << pipe;
    QCOMPARE(trigger(QStringLiteral("mnuOpen")),
             QStringLiteral("warning:Open:pipe.vantorel: this is a named pipe, not a file"));
    QCOMPARE(m_window->filePath(), QString());
}

void TestFileEdges::batchRefusesWhatIsNotAFile_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("a named pipe for a table") << QStringLiteral("out/pipe.csv")
                                              << QByteArray("out/pipe.csv: this is a named pipe, not a file");
    QTest::newRow("a named pipe for an assessment")
        << QStringLiteral("out/pipe.vantorel") << QByteArray("out/pipe.vantorel: this is a named pipe, not a file");
    QTest::newRow("a device") << QStringLiteral("/dev/zero") << QByteArray("/dev/zero: this is a device, not a file");
}

void TestFileEdges::batchRefusesWhatIsNotAFile()
{
    QFETCH(QString, input);
    QFETCH(QByteArray, message);
    for (const char* name : {"pipe.csv", "pipe.vantorel"})
        QVERIFY(::mkfifo(QFile::encodeName(m_out + u'/' + QLatin1String(name)).constData(), 0600) == 0);
    const ToolRun run = runTool({input}, {}, m_dir->path());
    QVERIFY(!run.crashed);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains("vantorel-batch: " + message), run.err.constData());
}

QTEST_MAIN(TestFileEdges)
#include "tst_fileedges.moc"
