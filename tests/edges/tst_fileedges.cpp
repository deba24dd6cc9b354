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
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vantorel;
using namespace vantorel::test;

namespace {

// A saved assessment from the source tree, copied in as the earlier file that a failed save or
// export must leave byte for byte.
const QString kExample = QStringLiteral(VANTOREL_SOURCE_DIR "/examples/worked-example.vantorel");
// Header of the batch input table; each kWorkedRow appended after it is one structure.
const QByteArray kHeader = "id,shape,dim1,dim2,dim3,dim4,list,entry,A,B,C,D,E\n";
const QByteArray kWorkedRow = "worked,0,20,10,5,,uk,0.6,1,4,1,2,1\n";
// Earlier results with CR LF endings, written before a run so that the test can check afterwards
// that the file was not touched.
const QByteArray kOldResults = "id,area,ng,p,factor,po,one_in,verdict,message\r\nearlier,,,,,,,,\r\n";

// Compared before and after a replacement to see that the new file took over the old one's mode.
QFile::Permissions permissionsOf(const QString& path)
{
    return QFileInfo(path).permissions();
}

// The fault library's settings: `fault` ("write:2:ENOSPC") for the calls on files in
// `folder`.
QStringList faultVariables(const QString& fault, const QString& folder)
{
    // The folder is canonicalised because the fault library compares it with paths read through
    // /proc/self/fd, which are resolved; a folder reached through a link would otherwise never
    // match.
    return {QStringLiteral("VANTOREL_FAULT=") + fault,
            QStringLiteral("VANTOREL_FAULT_DIR=") + QFileInfo(folder).canonicalFilePath()};
}

// Whether the process `pid` has a file open in `folder`: a new file there, named or not.
bool writesInto(qint64 pid, const QString& folder)
{
    // The trailing slash keeps a sibling such as out2 from matching.
    const QString canonical = QFileInfo(folder).canonicalFilePath() + u'/';
    // Each entry under /proc/<pid>/fd is a link naming what that descriptor has open, so a target
    // that starts with the folder means a file there is open.
    const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo& fd : descriptors.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        if (fd.symLinkTarget().startsWith(canonical))
            return true;
    }
    return false;
}

// What runs the tool as a user who cannot override permissions: nothing when this
// test is not root, else setpriv dropping to nobody.
QStringList unprivileged()
{
    // A test that is not root runs the tool directly, so the command is the tool alone.
    if (::geteuid() != 0)
        return {};
    // setpriv changes its user and group and then runs the rest of the command line; clearing the
    // groups keeps root's supplementary groups from granting access.
    return {QStringLiteral("setpriv"), QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
            QStringLiteral("--clear-groups")};
}

// Starts the tool behind the prefix from unprivileged(), with standard input closed, and keeps
// only whether it crashed, its exit code and its standard error; a run that never starts comes
// back as a default ToolRun.
ToolRun runUnprivileged(const QStringList& arguments, const QString& workingFolder)
{
    QStringList command = unprivileged() << QStringLiteral(VANTOREL_BATCH_TOOL);
    command += arguments;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LC_ALL=C keeps the reasons in standard error in English, as the expected messages are
    // written.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingFolder);
    // takeFirst splits the program, setpriv or the tool, from its arguments.
    process.start(command.takeFirst(), command);
    ToolRun run;
    if (!process.waitForStarted())
        return run;
    // Closes the tool's standard input at once, so that a tool reading input sees its end instead
    // of waiting.
    process.closeWriteChannel();
    process.waitForFinished(60000);
    // A run ended by a signal counts as crashed.
    run.crashed = process.exitStatus() != QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.err = process.readAllStandardError();
    return run;
}

// The same fault in this process while it lives, for the window.
class FaultHere {
public:
    // Sets both variables in this process, so the preloaded fault library, which reads them at
    // each call, acts on the window's own writes. Each NAME=value is split at its first equals
    // sign, and section(u'=', 1) keeps any later equals sign in the value.
    FaultHere(const QString& fault, const QString& folder)
    {
        for (const QString& variable : faultVariables(fault, folder))
            qputenv(qPrintable(variable.section(u'=', 0, 0)), variable.section(u'=', 1).toLocal8Bit());
    }
    // Unsets both variables, so calls after the scope, and in later tests, pass untouched.
    ~FaultHere()
    {
        qunsetenv("VANTOREL_FAULT");
        qunsetenv("VANTOREL_FAULT_DIR");
    }
    // Not copyable: a copy's destructor would clear the variables while the original is still in
    // scope.
    FaultHere(const FaultHere&) = delete;
    FaultHere& operator=(const FaultHere&) = delete;
};

}  // namespace

// The harness supplies the window, the answers its file dialogs give, the alerts it records and
// the file helpers used below.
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
    void windowReplacesOnlyOrdinaryFiles_data();
    void windowReplacesOnlyOrdinaryFiles();
    void windowRefusesWhatItMayNotWrite_data();
    void windowRefusesWhatItMayNotWrite();
    void batchRefusesWhatItMayNotWrite_data();
    void batchRefusesWhatItMayNotWrite();
    void batchWritesThroughALinkToANewFile();
    void sizeLimitKeepsTheResults();
    void killedRunLeavesNothingBehind();
    void pdfFolderThatIsALinkToNothing();
    void pdfFolderOutOfReachIsNamed_data();
    void pdfFolderOutOfReachIsNamed();
    void closedStandardErrorKeepsTheResults();
    void batchRefusesWhatIsNotAFile_data();
    void batchRefusesWhatIsNotAFile();

private:
    // Fires a menu action and returns the last alert recorded, or an empty string if none has been
    // recorded; callers clear m_alerts.events first when they need the alert to be this action's.
    QString trigger(const QString& action) const
    {
        control<QAction>(action)->trigger();
        return m_alerts.events.isEmpty() ? QString() : m_alerts.events.constLast();
    }

    // A fresh temporary folder for each test, removed in cleanup() after the window has stopped.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Created in init(), inside the temporary folder.
    QString m_out;  // the folder written into, where the faults are
};

void TestFileEdges::initTestCase()
{
    prepareApplication();
    // The batch tool's path is fixed at build time; the whole test stops at once if it is missing.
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
    // The reasons the warning must end with for ENOSPC and EIO.
    const QString full = QStringLiteral("No space left on device");
    const QString failing = QStringLiteral("Input/output error");
    // Each command meets each failing call: the first write, fsync, close or rename on a file in
    // out/.
    for (const char* command : {"mnuSave", "mnuSaveAs", "mnuExportPdf"}) {
        const auto row = [&](const char* fault, const QString& reason) {
            QTest::addRow("%s, %s", command, fault) << QString::fromLatin1(command) << QString::fromLatin1(fault)
                                                    << reason;
        };
        row("write:1:ENOSPC", full);
        row("write:1:EIO", failing);
        row("fsync:1:EIO", failing);
        row("close:1:EIO", failing);
        // rename is the step that puts the new file in place of the old one.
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
    // Export writes over report.pdf; Save and Save As start from the opened assessment. Both start
    // as a copy of the example.
    const QString old = m_out + (export_ ? QStringLiteral("/report.pdf") : QStringLiteral("/old.vantorel"));
    QFile::copy(kExample, old);
    const QByteArray before = readAll(old);
    QVERIFY(!before.isEmpty());
    QString written = QFileInfo(old).fileName();
    if (export_) {
        // Export needs the window to have results; the file dialog's next answer is the PDF's
        // path.
        walkToResults();
        m_fileDialogs.answers << old;
    } else {
        m_fileDialogs.answers << old;
        // Open takes the first answer, so the assessment is opened from out/ and Save writes back
        // to it.
        trigger(QStringLiteral("mnuOpen"));
        control<QLineEdit>(QStringLiteral("txtDim1"))->setText(QStringLiteral("25"));
        // Made modified, so the test can check afterwards that it is still unsaved.
        QVERIFY(m_window->isWindowModified());
        if (command == u"mnuSaveAs") {
            written = QStringLiteral("Smith Rd. No 12.vantorel");
            // Save As is answered with a name that has no extension, and the expected warning
            // names it with .vantorel added.
            m_fileDialogs.answers << m_out + QStringLiteral("/Smith Rd. No 12");
        }
    }
    const QString caption = m_window->windowTitle();
    // Cleared so that the single warning counted below is the failed command's.
    m_alerts.events.clear();

    QString warning;
    {
        // Scoped, so the fault covers the command alone and is gone before the checks read the
        // files.
        FaultHere here(fault, m_out);
        warning = trigger(command);
    }
    QCOMPARE(m_alerts.warnings(), 1);
    QCOMPARE(warning, export_ ? QStringLiteral("warning:Export PDF:%1 could not be written: %2").arg(written, reason)
                              : QStringLiteral("warning:Save:%1 could not be saved: %2").arg(written, reason));
    QCOMPARE(readAll(old), before);
    // Only the earlier file: nothing temporary or half-written is left beside it.
    QCOMPARE(filesIn(m_out), QStringList{QFileInfo(old).fileName()});
    if (!export_) {
        QVERIFY(m_window->isWindowModified());
        // The file path stays the opened one, even for Save As, whose new name was never written.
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
    // -o writes results.csv in out/; the report rows ask for PDFs in out/ with --force, so an
    // existing report may be replaced.
    const QStringList output{QStringLiteral("-o"), QStringLiteral("out/results.csv"), QStringLiteral("in.csv")};
    const QStringList reports{QStringLiteral("--force"), QStringLiteral("--pdf"), QStringLiteral("out"),
                              QStringLiteral("in.csv")};
    const QString results = QStringLiteral("results.csv");
    const QString report = QStringLiteral("worked.pdf");
    QTest::newRow("-o, write:1:ENOSPC") << output << 1 << "write:1:ENOSPC" << results << full;
    // Enough rows for the tool to need more than two writes into results.csv, so the failure comes
    // part-way through the file.
    QTest::newRow("-o, write:3:ENOSPC") << output << 5000 << "write:3:ENOSPC" << results << full;
    QTest::newRow("-o, write:1:EIO") << output << 1 << "write:1:EIO" << results << failing;
    QTest::newRow("-o, fsync:1:EIO") << output << 1 << "fsync:1:EIO" << results << failing;
    QTest::newRow("-o, close:1:EIO") << output << 1 << "close:1:EIO" << results << failing;
    QTest::newRow("-o, rename:1:ENOSPC") << output << 1 << "rename:1:ENOSPC" << results << full;
    // The report is named after the row's id, worked.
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
    // A PDF target starts as the example assessment's bytes and a CSV target as kOldResults;
    // either way, any change shows.
    const QByteArray before = target.endsWith(u".pdf") ? readAll(kExample) : kOldResults;
    QVERIFY(writeFile(m_out + u'/' + target, before));

    // The fault variables go only into the tool's environment, so this process's own file writes
    // are untouched.
    const ToolRun run = runTool(arguments, {}, m_dir->path(), faultVariables(fault, m_out));
    QVERIFY(!run.crashed);
    QCOMPARE(run.exitCode, 2);
    // For example, out/results.csv with write:1:ENOSPC gives "vantorel-batch: out/results.csv: No
    // space left on device".
    const QByteArray message = "vantorel-batch: out/" + target.toUtf8() + ": " + reason.toUtf8() + "\n";
    QVERIFY2(run.err.contains(message), run.err.constData());
    QCOMPARE(readAll(m_out + u'/' + target), before);
    QCOMPARE(filesIn(m_out), QStringList{target});
}

void TestFileEdges::failedRunKeepsTheResults_data()
{
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QByteArray>("message");
    // Each row fails on an input rather than on writing; a bad input before or after a good one
    // stops the run all the same.
    QTest::newRow("a missing input") << QStringList{QStringLiteral("in.csv"), QStringLiteral("missing.csv")}
                                     << QByteArray("missing.csv: No such file or directory");
    QTest::newRow("an input without a header") << QStringList{QStringLiteral("empty.csv")}
                                               << QByteArray("empty.csv: no header row");
    QTest::newRow("a missing assessment file") << QStringList{QStringLiteral("gone.vantorel"), QStringLiteral("in.csv")}
                                               << QByteArray("gone.vantorel: No such file or directory");
    // Without --force, an existing report is refused as existing.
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
    // empty.csv has no bytes at all, and so no header row.
    QVERIFY(writeFile(m_dir->filePath(QStringLiteral("empty.csv")), {}));
    QVERIFY(writeFile(m_out + QStringLiteral("/results.csv"), kOldResults));
    // An existing report, which makes the --pdf row fail and which must stay in place.
    QVERIFY(writeFile(m_out + QStringLiteral("/worked.pdf"), "earlier"));

    // -o out/results.csv is put before each row's inputs.
    const ToolRun run = runTool(QStringList{QStringLiteral("-o"), QStringLiteral("out/results.csv")} + inputs, {},
                                m_dir->path());
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(message), run.err.constData());
    QCOMPARE(readAll(m_out + QStringLiteral("/results.csv")), kOldResults);
    // Both earlier files and nothing else.
    QCOMPARE(filesIn(m_out), (QStringList{QStringLiteral("results.csv"), QStringLiteral("worked.pdf")}));
}

void TestFileEdges::signalKeepsTheResults_data()
{
    QTest::addColumn<int>("signal");
    // Each of these signals ends a process by default.
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
    QTest::newRow("SIGPIPE") << SIGPIPE;
    QTest::newRow("SIGQUIT") << SIGQUIT;
    QTest::newRow("SIGUSR1") << SIGUSR1;
    QTest::newRow("SIGALRM") << SIGALRM;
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
        // Unblocks the signal in the child in case it was inherited blocked.
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, signal);
        ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    });
    // "-" reads the table from standard input, which the test keeps open.
    process.start(QStringLiteral(VANTOREL_BATCH_TOOL), {QStringLiteral("-o"), results, QStringLiteral("-")});
    QVERIFY(process.waitForStarted());
    // The tool waits for the rest of its input, its new file open beside the old.
    process.write(kHeader + kWorkedRow);
    // Polls until the tool has a file open in out/, so the signal arrives while the new file
    // exists beside the old.
    QTRY_VERIFY(writesInto(process.processId(), m_out));
    QVERIFY(::kill(pid_t(process.processId()), signal) == 0);
    QVERIFY(process.waitForFinished(20000));
    // CrashExit: the tool ended by the signal itself, not by a normal exit.
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    QCOMPARE(readAll(results), kOldResults);
    // The new file went with the tool.
    QCOMPARE(filesIn(m_out), QStringList{QStringLiteral("results.csv")});
}

void TestFileEdges::replacedFilesKeepTheirPermissions()
{
    // Owner and user flags together, as permissions() reports them for a file the test owns, so
    // the comparison after the save can match exactly.
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    const QString assessment = m_out + QStringLiteral("/private.vantorel");
    QVERIFY(QFile::copy(kExample, assessment));
    // Owner read and write only; a save that put a new file in place with a different mode would
    // show here.
    QVERIFY(QFile::setPermissions(assessment, ownerOnly));
    m_fileDialogs.answers << assessment;
    trigger(QStringLiteral("mnuOpen"));
    control<QLineEdit>(QStringLiteral("txtDim1"))->setText(QStringLiteral("25"));
    trigger(QStringLiteral("mnuSave"));
    // Empty: the save raised no alert.
    QCOMPARE(m_alerts.events, QStringList());
    // The edited dimension is in the saved file, quoted.
    QVERIFY(readAll(assessment).contains("\"25\""));
    QCOMPARE(permissionsOf(assessment), ownerOnly);

    const QString results = m_out + QStringLiteral("/results.csv");
    QVERIFY(writeFile(results, kOldResults));
    QVERIFY(QFile::setPermissions(results, ownerOnly));
    // The table goes to the tool on standard input.
    const ToolRun run = runTool({QStringLiteral("-o"), results, QStringLiteral("-")}, kHeader + kWorkedRow);
    QCOMPARE(run.exitCode, 0);
    QVERIFY(readAll(results).startsWith("id,area"));
    QCOMPARE(permissionsOf(results), ownerOnly);
}

// Refused at once with a message, instead of waiting for a writer that never comes.
void TestFileEdges::windowRefusesANamedPipe()
{
    const QString pipe = m_out + QStringLiteral("/pipe.vantorel");
    // A named pipe; opening it to read would wait for a writer.
    QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
    m_fileDialogs.answers << pipe;
    QCOMPARE(trigger(QStringLiteral("mnuOpen")),
             QStringLiteral("warning:Open:pipe.vantorel: this is a named pipe, not a file"));
    // The window takes on no file path.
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
    // /dev/zero would give bytes without end if read.
    QTest::newRow("a device") << QStringLiteral("/dev/zero") << QByteArray("/dev/zero: this is a device, not a file");
    // A file the system makes up as it is read, rather than one stored on a disk.
    QTest::newRow("a file of the system's views")
        << QStringLiteral("/proc/self/status")
        << QByteArray("/proc/self/status: this is one of the system's views of itself (as in /proc or /sys), not a "
                      "file on a disk");
}

void TestFileEdges::batchRefusesWhatIsNotAFile()
{
    QFETCH(QString, input);
    QFETCH(QByteArray, message);
    // Both pipes are made for every row, whichever one the row names.
    for (const char* name : {"pipe.csv", "pipe.vantorel"})
        QVERIFY(::mkfifo(QFile::encodeName(m_out + u'/' + QLatin1String(name)).constData(), 0600) == 0);
    // Inputs are named from the temporary folder, apart from the absolute system paths.
    const ToolRun run = runTool({input}, {}, m_dir->path());
    QVERIFY(!run.crashed);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains("vantorel-batch: " + message), run.err.constData());
}

void TestFileEdges::windowReplacesOnlyOrdinaryFiles_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("name");  // in out/
    QTest::addColumn<QString>("warning");
    QTest::newRow("Save As onto a named pipe")
        << QStringLiteral("mnuSaveAs") << QStringLiteral("pipe.vantorel")
        << QStringLiteral("warning:Save:pipe.vantorel could not be saved: this is a named pipe, not a file");
    // A link to /dev/null, so the device is reached through the link.
    QTest::newRow("Save As onto a link to a device")
        << QStringLiteral("mnuSaveAs") << QStringLiteral("null.vantorel")
        << QStringLiteral("warning:Save:null.vantorel could not be saved: this is a device, not a file");
    QTest::newRow("Export PDF onto a named pipe")
        << QStringLiteral("mnuExportPdf") << QStringLiteral("pipe.pdf")
        << QStringLiteral("warning:Export PDF:pipe.pdf could not be written: this is a named pipe, not a file");
    QTest::newRow("Export PDF onto a link to a device")
        << QStringLiteral("mnuExportPdf") << QStringLiteral("null.pdf")
        << QStringLiteral("warning:Export PDF:null.pdf could not be written: this is a device, not a file");
}

// A pipe or a device is never replaced by a file (as root, /dev/null would be), nor
// written into: refused by what it is, and left as it was.
void TestFileEdges::windowReplacesOnlyOrdinaryFiles()
{
    QFETCH(QString, command);
    QFETCH(QString, name);
    QFETCH(QString, warning);
    for (const char* pipe : {"pipe.vantorel", "pipe.pdf"})
        QVERIFY(::mkfifo(QFile::encodeName(m_out + u'/' + QLatin1String(pipe)).constData(), 0600) == 0);
    for (const char* link : {"null.vantorel", "null.pdf"})
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), m_out + u'/' + QLatin1String(link)));
    // Export PDF needs results; Save As works from the same window.
    walkToResults();
    m_fileDialogs.answers << m_out + u'/' + name;
    m_alerts.events.clear();
    QCOMPARE(trigger(command), warning);
    QCOMPARE(m_alerts.warnings(), 1);
    const QFileInfo after(m_out + u'/' + name);
    // A pipe stays a pipe, replaced neither by a regular file nor by a link; a link stays a link.
    QVERIFY(name.startsWith(u"pipe") ? !after.isFile() && !after.isSymLink() : after.isSymLink());
    // /dev/null itself is still there.
    QVERIFY(QFileInfo(QStringLiteral("/dev/null")).exists());
    // Two pipes and two links, and nothing else.
    QCOMPARE(filesIn(m_out).size(), 4);
}

void TestFileEdges::windowRefusesWhatItMayNotWrite_data()
{
    QTest::addColumn<QString>("setUp");
    QTest::addColumn<QString>("target");  // in out/, what Save writes
    QTest::addColumn<QString>("reason");
    QTest::newRow("a file made read-only")
        << QStringLiteral("read-only") << QStringLiteral("ro.vantorel") << QStringLiteral("Permission denied");
    QTest::newRow("a file in a folder made read-only")
        << QStringLiteral("read-only folder") << QStringLiteral("ro/in.vantorel")
        << QStringLiteral("the folder \"%1/ro\" is not writable: Permission denied");
    QTest::newRow("a link into a folder made unsearchable")
        << QStringLiteral("unsearchable") << QStringLiteral("link.vantorel")
        << QStringLiteral("the folder %1/locked cannot be searched (Permission denied)");
}

// Save over a file that the user protected after opening it: refused with the reason,
// the file as it was. Root may write anything, so this runs as nobody (ctest runs
// this test function as nobody too).
void TestFileEdges::windowRefusesWhatItMayNotWrite()
{
    // Root is not stopped by these permissions, so the refusals cannot be seen.
    if (::geteuid() == 0)
        QSKIP("root writes whatever it likes; tst_fileedges_unprivileged runs this as nobody");
    QFETCH(QString, setUp);
    QFETCH(QString, target);
    QFETCH(QString, reason);
    QVERIFY(QDir(m_out).mkpath(QStringLiteral("ro")) && QDir(m_out).mkpath(QStringLiteral("locked")));
    const QString file = m_out + u'/' + target;
    // In the link row, the opened file lives in locked/ and the target is a link to it.
    const QString opened = setUp == u"unsearchable" ? m_out + QStringLiteral("/locked/in.vantorel") : file;
    QVERIFY(QFile::copy(kExample, opened));
    if (setUp == u"unsearchable")
        QVERIFY(QFile::link(QStringLiteral("locked/in.vantorel"), file));
    m_fileDialogs.answers << file;
    trigger(QStringLiteral("mnuOpen"));
    control<QLineEdit>(QStringLiteral("txtDim1"))->setText(QStringLiteral("25"));
    const QByteArray before = readAll(opened);
    // Read-only: the file itself; else its folder, without writing or without search.
    QString protect = file;
    // Owner read only, for the file itself.
    QFile::Permissions permissions = QFile::ReadOwner;
    if (setUp == u"read-only folder") {
        protect = m_out + QStringLiteral("/ro");
        // Read and search but no write: the file can still be reached, but no new file can be made
        // beside it.
        permissions = QFile::ReadOwner | QFile::ExeOwner;
    } else if (setUp == u"unsearchable") {
        protect = m_out + QStringLiteral("/locked");
        // Read and write but no search: nothing inside can be reached, not even through the link.
        permissions = QFile::ReadOwner | QFile::WriteOwner;
    }
    QVERIFY(QFile::setPermissions(protect, permissions));
    m_alerts.events.clear();
    // Whatever the window first asks about a file it can no longer look at, the answer
    // is to save.
    m_alerts.overwrite = true;
    const QString warning = trigger(QStringLiteral("mnuSave"));
    // Permissions are restored before the checks, so the checks and the removal of the temporary
    // folder can reach the files again.
    QFile::setPermissions(protect, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (reason.contains(u"%1"))
        reason = reason.arg(m_out);
    QCOMPARE(
        warning, QStringLiteral("warning:Save:%1 could not be saved: %2").arg(QFileInfo(target).fileName(), reason));
    QCOMPARE(readAll(opened), before);
    QVERIFY(m_window->isWindowModified());
    if (setUp == u"unsearchable")
        QVERIFY(QFileInfo(file).isSymLink());
}

void TestFileEdges::batchRefusesWhatItMayNotWrite_data()
{
    QTest::addColumn<QString>("output");  // in out/
    QTest::addColumn<QByteArray>("reason");
    QTest::newRow("a read-only file") << QStringLiteral("ro.csv") << QByteArray("Permission denied");
    QTest::newRow("a link into a folder without search permission")
        << QStringLiteral("link.csv") << QByteArray("the link cannot be followed: Permission denied");
    // loop.csv is a link to itself.
    QTest::newRow("a link in a loop") << QStringLiteral("loop.csv")
                                      << QByteArray("the link cannot be followed: Too many levels of symbolic links");
    QTest::newRow("a writable file in a read-only folder")
        << QStringLiteral("ro/out.csv") << QByteArray("the folder \"out/ro\" is not writable: Permission denied");
}

// As a user without root: a target the user protected is refused, exit 2, named with
// what refused, and left byte for byte; a link stays a link.
void TestFileEdges::batchRefusesWhatItMayNotWrite()
{
    QFETCH(QString, output);
    QFETCH(QByteArray, reason);
    QVERIFY(writeFile(m_dir->filePath(QStringLiteral("in.csv")), kHeader + kWorkedRow));
    QVERIFY(QDir(m_out).mkpath(QStringLiteral("ro")) && QDir(m_out).mkpath(QStringLiteral("locked")));
    // Each file that a refused write must leave as it was.
    for (const char* file : {"ro.csv", "ro/out.csv", "locked/results.csv"})
        QVERIFY(writeFile(m_out + u'/' + QLatin1String(file), kOldResults));
    QVERIFY(QFile::link(QStringLiteral("locked/results.csv"), m_out + QStringLiteral("/link.csv")));
    QVERIFY(QFile::link(QStringLiteral("loop.csv"), m_out + QStringLiteral("/loop.csv")));
    const auto all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
        | QFile::ReadOther | QFile::ExeOther;
    // Others can reach the temporary folder and out/, so the unprivileged tool gets as far as its
    // target and meets the refusal meant for it, not an earlier one.
    QVERIFY(QFile::setPermissions(m_dir->path(), all));
    // out/ is writable by all, so the refusals come from ro.csv, ro/ and locked/ alone.
    QVERIFY(QFile::setPermissions(m_out, all | QFile::WriteGroup | QFile::WriteOther));
    // Readable by all and writable by none.
    QVERIFY(QFile::setPermissions(
        m_out + QStringLiteral("/ro.csv"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    // Writable by others, so only its folder can refuse.
    QVERIFY(QFile::setPermissions(m_out + QStringLiteral("/ro/out.csv"),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther));
    // ro/ can be read and searched but not written.
    QVERIFY(QFile::setPermissions(
        m_out + QStringLiteral("/ro"), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
    // No search permission for anyone, so the link into it cannot be followed.
    QVERIFY(QFile::setPermissions(m_out + QStringLiteral("/locked"), QFile::ReadOwner | QFile::WriteOwner));

    // Runs the tool as nobody when this test is root.
    const ToolRun run = runUnprivileged(
        {QStringLiteral("-o"), QStringLiteral("out/") + output, QStringLiteral("in.csv")}, m_dir->path());
    // Restored before the checks, which must read inside these folders.
    QFile::setPermissions(m_out + QStringLiteral("/locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(m_out + QStringLiteral("/ro"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!run.crashed);
    QCOMPARE(run.exitCode, 2);
    const QByteArray message = "vantorel-batch: out/" + output.toUtf8() + ": " + reason + "\n";
    QVERIFY2(run.err.contains(message), run.err.constData());
    for (const char* file : {"ro.csv", "ro/out.csv", "locked/results.csv"})
        QCOMPARE(readAll(m_out + u'/' + QLatin1String(file)), kOldResults);
    QVERIFY(QFileInfo(m_out + QStringLiteral("/link.csv")).isSymLink());
    QVERIFY(QFileInfo(m_out + QStringLiteral("/loop.csv")).isSymLink());
    // Only what the test made: no temporary file is left in out/.
    QCOMPARE(filesIn(m_out),
        (QStringList{QStringLiteral("link.csv"), QStringLiteral("locked"), QStringLiteral("loop.csv"),
            QStringLiteral("ro"), QStringLiteral("ro.csv")}));
}

// A link whose file does not exist yet is written through, as a shell's `>` does: the
// file is made where the link points, and the link stays.
void TestFileEdges::batchWritesThroughALinkToANewFile()
{
    QVERIFY(QDir(m_out).mkpath(QStringLiteral("data")));
    // link.csv points at data/results.csv, which does not exist yet.
    QVERIFY(QFile::link(QStringLiteral("data/results.csv"), m_out + QStringLiteral("/link.csv")));
    const ToolRun run = runTool({QStringLiteral("-o"), QStringLiteral("out/link.csv"), QStringLiteral("-")},
        kHeader + kWorkedRow, m_dir->path());
    QCOMPARE(run.exitCode, 0);
    QVERIFY(QFileInfo(m_out + QStringLiteral("/link.csv")).isSymLink());
    // The results were written at the link's target.
    QVERIFY(readAll(m_out + QStringLiteral("/data/results.csv")).startsWith("id,area"));
    QCOMPARE(filesIn(m_out), (QStringList{QStringLiteral("data"), QStringLiteral("link.csv")}));
}

// A file size limit (ulimit -f) met part-way: the write fails as on a full disk, with
// a message, instead of the signal ending the tool with its new file left behind.
void TestFileEdges::sizeLimitKeepsTheResults()
{
    QByteArray table = kHeader;
    // Enough rows for the results to pass the 256 KiB limit set below.
    for (int i = 0; i < 20000; ++i)
        table += kWorkedRow;
    QVERIFY(writeFile(m_dir->filePath(QStringLiteral("in.csv")), table));
    const QString results = m_out + QStringLiteral("/results.csv");
    QVERIFY(writeFile(results, kOldResults));
    QProcess process;
    process.setWorkingDirectory(m_dir->path());
    process.setChildProcessModifier([] {
        ::signal(SIGXFSZ, SIG_DFL);
        // 256 KiB as both the soft and the hard limit, so the tool cannot raise it.
        const rlimit limit{256 * 1024, 256 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    process.start(QStringLiteral(VANTOREL_BATCH_TOOL), {QStringLiteral("-o"), results, QStringLiteral("in.csv")});
    QVERIFY(process.waitForFinished(60000));
    // A normal exit with status 2: the tool was not ended by the signal.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 2);
    const QByteArray err = process.readAllStandardError();
    QVERIFY2(err.contains(QFile::encodeName(results) + ": File too large\n"), err.constData());
    QCOMPARE(readAll(results), kOldResults);
    QCOMPARE(filesIn(m_out), QStringList{QStringLiteral("results.csv")});
}

// A run killed outright while it writes leaves the earlier results and nothing else;
// so does the next run, which replaces them.
void TestFileEdges::killedRunLeavesNothingBehind()
{
    const QString results = m_out + QStringLiteral("/results.csv");
    QVERIFY(writeFile(results, kOldResults));
    QProcess process;
    // Absolute path, so no working folder is needed.
    process.start(QStringLiteral(VANTOREL_BATCH_TOOL), {QStringLiteral("-o"), results, QStringLiteral("-")});
    QVERIFY(process.waitForStarted());
    process.write(kHeader + kWorkedRow);
    QTRY_VERIFY(writesInto(process.processId(), m_out));
    // SIGKILL cannot be caught, so the tool gets no chance to tidy up.
    process.kill();
    QVERIFY(process.waitForFinished(20000));
    QCOMPARE(readAll(results), kOldResults);
    // Nothing is left beside the results, though the tool removed nothing.
    QCOMPARE(filesIn(m_out), QStringList{QStringLiteral("results.csv")});

    // A normal run afterwards replaces the results.
    const ToolRun run = runTool({QStringLiteral("-o"), results, QStringLiteral("-")}, kHeader + kWorkedRow);
    QCOMPARE(run.exitCode, 0);
    QVERIFY(readAll(results).startsWith("id,area"));
    QCOMPARE(filesIn(m_out), QStringList{QStringLiteral("results.csv")});
}

// --pdf at a link that leads nowhere: said as such, not as a name that is taken.
void TestFileEdges::pdfFolderThatIsALinkToNothing()
{
    // out/dl is a link to "gone", which does not exist in out/.
    QVERIFY(QFile::link(QStringLiteral("gone"), m_out + QStringLiteral("/dl")));
    const ToolRun run = runTool(
        {QStringLiteral("--pdf"), QStringLiteral("out/dl"), QStringLiteral("-")}, kHeader + kWorkedRow, m_dir->path());
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(
        run.err.contains("vantorel-batch: out/dl: a link to \"gone\", which does not exist\n"), run.err.constData());
    // The dangling link stays, and nothing is made in its place.
    QCOMPARE(filesIn(m_out), QStringList{QStringLiteral("dl")});
}

void TestFileEdges::pdfFolderOutOfReachIsNamed_data()
{
    QTest::addColumn<QString>("folder");  // in out/, for --pdf
    QTest::addColumn<QString>("reason");  // %1: out/ as an absolute path
    QTest::newRow("inside a folder that cannot be searched")
        << QStringLiteral("hid/x") << QStringLiteral("the folder %1/hid cannot be searched (Permission denied)");
    QTest::newRow("inside a folder that cannot be written")
        << QStringLiteral("ro/x") << QStringLiteral("the folder \"%1/ro\" is not writable: Permission denied");
}

// --pdf into a folder a user without root may not make: the folder that refuses is
// named, not only "Permission denied".
void TestFileEdges::pdfFolderOutOfReachIsNamed()
{
    QFETCH(QString, folder);
    QFETCH(QString, reason);
    QVERIFY(writeFile(m_dir->filePath(QStringLiteral("in.csv")), kHeader + kWorkedRow));
    QVERIFY(QDir(m_out).mkpath(QStringLiteral("hid")) && QDir(m_out).mkpath(QStringLiteral("ro")));
    // Read and search for all, so the unprivileged tool can reach out/.
    const auto open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                      QFile::ReadOther | QFile::ExeOther;
    QVERIFY(QFile::setPermissions(m_dir->path(), open));
    QVERIFY(QFile::setPermissions(m_out, open));
    // hid/ has no search permission, so nothing can be made inside it.
    QVERIFY(QFile::setPermissions(m_out + QStringLiteral("/hid"), QFile::ReadOwner | QFile::WriteOwner));
    // ro/ loses the owner's write; no one else had write to begin with.
    QVERIFY(QFile::setPermissions(m_out + QStringLiteral("/ro"), open & ~QFile::WriteOwner));
    const ToolRun run = runUnprivileged({QStringLiteral("--pdf"), QStringLiteral("out/") + folder,
                                         QStringLiteral("in.csv")},
                                        m_dir->path());
    // Restored so that the temporary folder can be removed.
    QFile::setPermissions(m_out + QStringLiteral("/hid"), open);
    QFile::setPermissions(m_out + QStringLiteral("/ro"), open | QFile::WriteOwner);
    QCOMPARE(run.exitCode, 2);
    // The folder in the reason is out/ in its resolved absolute form, which is how the tool names
    // it.
    const QByteArray message = "vantorel-batch: out/" + folder.toUtf8() + ": " +
                               reason.arg(QFileInfo(m_out).canonicalFilePath()).toUtf8() + "\n";
    QVERIFY2(run.err.contains(message), run.err.constData());
}

// Started with standard error closed (a shell's 2>&-), the tool still writes its
// results, and its notes go nowhere rather than into the results file.
void TestFileEdges::closedStandardErrorKeepsTheResults()
{
    // The second row, small, is one the tool refuses, so the tool has a note to write.
    QVERIFY(writeFile(m_dir->filePath(QStringLiteral("refused.csv")),
                      kHeader + kWorkedRow + "small,0,0.5,10,5,,uk,0.6,1,4,1,2,1\n"));
    QProcess process;
    process.setWorkingDirectory(m_dir->path());
    // The shell closes descriptor 2 and then execs the tool, passed as $0, in its own place, so
    // the tool starts with no standard error.
    process.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("exec \"$0\" -o out/results.csv refused.csv 2>&-"),
                                         QStringLiteral(VANTOREL_BATCH_TOOL)});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);  // a row refused, the results complete all the same
    const QList<QByteArray> lines = readAll(m_out + QStringLiteral("/results.csv")).split('\n');
    // A header, two rows and the empty piece after the last newline: no note went into the results
    // file, even though a file opened by the tool could take descriptor 2.
    QCOMPARE(lines.size(), 4);
    QVERIFY(lines[0].startsWith("id,area"));
    // The worked row's results are complete.
    QVERIFY(lines[1].startsWith("\"worked\",578.54,"));
    // The refused row is still listed, with its results empty.
    QVERIFY(lines[2].startsWith("\"small\",,"));
    QCOMPARE(filesIn(m_out), QStringList{QStringLiteral("results.csv")});
}

// Creates the application and runs each private slot, with init() and cleanup() around every test
// function.
QTEST_MAIN(TestFileEdges)
#include "tst_fileedges.moc"
