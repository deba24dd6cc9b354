/*
 * Runs the built vantorel-batch tool as a separate process and compares its exit code, standard
 * output and standard error byte for byte with what a user must see. The inputs are tables and
 * assessment files written into temporary folders. Each test writes its inputs and calls runTool,
 * or runCommand for the POSIX shell cases. The temporary folder is the working folder, so messages
 * show relative names. The test then inspects the results table, the reports folder and, where
 * pdftotext is installed, the text of the PDFs. Expected statuses are 0 when nothing is refused
 * and 1 when rows or files are refused. Status 2 is expected when an option, an input or a report
 * stops part of the run.
 */
#include "tests/batch/batchtool.h"
#if !defined(_WIN32)
#include "tests/support/filenames.h"
#endif

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>

using namespace vantorel::test;

namespace {

// The header has no line ending; each test adds "\n" or "\r\n" itself, so the same header serves
// tables with either ending.
const QByteArray kHeader = "id,shape,dim1,dim2,dim3,dim4,list,entry,A,B,C,D,E";
// The results header ends in CR LF and is separated by commas. The decimal-comma cases expect a
// ";" version of it instead.
const QByteArray kResultHeader = "id,area,ng,p,factor,po,one_in,verdict,message,report\r\n";
// Columns in kHeader order: id, shape 0, three dimensions, an empty dim4, list uk, entry 0.6, and
// options for A to E. Many tests append it to show that one good row still comes through.
const QByteArray kWorkedRow = "worked,0,20,10,5,,uk,0.6,1,4,1,2,1";
// The id comes back quoted, and the message and report columns are left empty.
const QByteArray kWorkedResult =
    "\"worked\",578.54,0.6,0.000347124,0.027,9.372348E-06,106697,PROTECTION IS NOT REQUIRED,,\r\n";
// What the system says of a file or folder that is not there; Windows says it in words
// of its own ("The system cannot find the file specified."), which are not checked.
#if defined(_WIN32)
const QByteArray kNotThere = "";
#else
// Where kNotThere is empty, only the text before it is checked, since the tests that use it
// compare standard error with contains() or startsWith().
const QByteArray kNotThere = "No such file or directory";
#endif

// Runs `command`, a program and its arguments, in `folder`, in the environment runTool
// gives the tool. Only the POSIX cases (a shell, another user) use it.
[[maybe_unused]] ToolRun runCommand(const QStringList& command, const QString& folder)
{
    // Unlike runTool, this sends no input and adds no variables. It closes standard input at once,
    // so the program never waits for it.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    // The first element is the program and the rest are its arguments.
    process.start(command.constFirst(), command.mid(1));
    ToolRun run;
    if (!process.waitForStarted())
        return run;
    process.closeWriteChannel();
    // Waits up to two minutes, then reads the status and output as they stand.
    process.waitForFinished(120000);
    // A run that did not start returns the default ToolRun, whose exit code -1 no test expects.
    run.crashed = process.exitStatus() != QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

}  // namespace

// Each private slot is one QTest test function. A slot ending in _data fills the rows, and the
// slot of the same name without the suffix runs once for each row.
class TestBatchTool : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void fixtureGivesItsResults();
    void shippedExampleTable();
    void exitStatus_data();
    void exitStatus();
    void numbersAreReadExactlyOrRefused();
    void decimalCommas_data();
    void decimalCommas();
    void windows1252Tables();
    void resultsInTheTablesMark();
    void separatorsFromTheHeaderRow();
    void idsAsWrittenAndTheirReports();
    void reportsNeedNoDisplay();
    void readsStandardInputAndSeveralFiles();
    void outputFileReplacesItsInputOnlyWhenDone();
    void hugeRowsGetMessages();
    void reportsOnePagePerAssessedRow();
    void reportNamesStayInTheFolder();
    void existingReportsNeedForce();
    void reportFolderThatCannotBeMade();
    void assessmentFiles();
    void namesInTheSystemsBytes();
    void inputsInAFolderThatCannotBeSearched_data();
    void inputsInAFolderThatCannotBeSearched();
    void workingInsteadOfResults();
    void calculationPageOnRequest();

private:
    // Made once for the whole run; initTestCase checks that it could be created, and the tests
    // make folders of their own.
    QTemporaryDir m_dir;
};

void TestBatchTool::initTestCase()
{
    // Runs once before the tests. A tool that was never built fails here with one clear message,
    // instead of every test failing on runTool's exit code -1.
    QVERIFY(m_dir.isValid());
    QVERIFY2(QFileInfo::exists(QStringLiteral(VANTOREL_BATCH_TOOL)), "vantorel-batch is not built");
}

void TestBatchTool::fixtureGivesItsResults()
{
    // fixture() gives an absolute path, and the messages quote the input exactly as it was given,
    // followed by ":line:".
    const QString table = fixture("structures.csv");
    ToolRun run = runTool({table});
    QVERIFY(!run.crashed);
    QCOMPARE(run.exitCode, 1);  // the fixture holds refused rows
    QCOMPARE(run.out, readAll(fixture("structures-results.csv")));
    // Each refused row, where it stands in the table.
    QCOMPARE(QString::fromUtf8(run.err),
             table + QStringLiteral(":14: No list entry: Please choose the value of thunderstorm days\n") + table +
                 QStringLiteral(":15: Too long: The diameter cannot exceed 1000\n") + table +
                 QStringLiteral(":16: Ridge at the eaves: The height to the ridge must be greater than the height to "
                                "the eaves\n") +
                 table + QStringLiteral(":17: No option on C: Choose an option\n"));

    for (const char* quiet : {"-q", "--quiet"}) {
        // Both spellings of the quiet option empty standard error but leave the exit code and the
        // results unchanged.
        run = runTool({QLatin1String(quiet), table});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.out, readAll(fixture("structures-results.csv")));
    }
}

// The table installed with the examples gives what the README shows for it.
void TestBatchTool::shippedExampleTable()
{
    // The path is built from VANTOREL_SOURCE_DIR when the test is compiled, so it reads the
    // example from the source tree.
    const QString table = QStringLiteral(VANTOREL_SOURCE_DIR "/examples/structures.csv");
    const ToolRun run = runTool({table});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out,
             kResultHeader +
                 "\"Gatehouse\",578.54,0.6,0.000347124,0.027,9.372348E-06,106697,PROTECTION IS NOT REQUIRED,,\r\n"
                 "\"Barn\",806.27,2.8,0.002257556,0.336,0.0007585388,1318,PROTECTION IS REQUIRED,,\r\n"
                 "\"Shed\",,,,,,,,The length cannot be less than 1,\r\n");
    // The refused row still gets a results line holding only its id and message, and it alone
    // makes the status 1.
    QCOMPARE(QString::fromUtf8(run.err), table + QStringLiteral(":5: Shed: The length cannot be less than 1\n"));
}

void TestBatchTool::exitStatus_data()
{
    // The columns are: the arguments, the bytes written to in.csv, the expected status, the whole
    // of standard output, and a piece that standard error must contain.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("file");  // written to in.csv, which "IN" stands for
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");  // what standard error must hold

    // exitStatus replaces "IN" with "in.csv", so rows whose arguments lack it never read the file
    // written for them.
    const QStringList in{QStringLiteral("IN")};
    QTest::newRow("every row assessed") << in << kHeader + "\n" + kWorkedRow + "\n" << 0
                                        << kResultHeader + kWorkedResult << QByteArray();
    // The refused row is the third line of in.csv (header, worked row, r), hence "in.csv:3". The
    // good row before it is still written.
    QTest::newRow("a row refused") << in << kHeader + "\n" + kWorkedRow + "\nr,0,0.5,10,5,,uk,0.6,1,4,1,2,1\n" << 1
                                   << kResultHeader + kWorkedResult + "\"r\",,,,,,,,The length cannot be less than 1,\r\n"
                                   << QByteArray("in.csv:3: r: The length cannot be less than 1\n");
    // Column E's 7 exceeds the page's 4 options. The message contains quotes, so in the results it
    // is enclosed in quotes with each inner quote doubled, as CSV requires.
    QTest::newRow("a row malformed") << in << kHeader + "\nm,0,20,10,5,,uk,0.6,1,4,1,2,7\n" + kWorkedRow + "\n" << 1
                                     << kResultHeader +
                                            "\"m\",,,,,,,,\"column E: option \"\"7\"\" does not exist (the page has 4)\",\r\n" +
                                            kWorkedResult
                                     << QByteArray("in.csv:2: m: column E: option \"7\" does not exist (the page has 4)\n");
    // A header alone is a valid table with nothing to assess: status 0 and only the results
    // header.
    QTest::newRow("header only") << in << kHeader + "\r\n" << 0 << kResultHeader << QByteArray();
    QTest::newRow("unknown column noted, not fatal")
        << in << kHeader + ",notes\n" + kWorkedRow + ",x\n" << 0 << kResultHeader + kWorkedResult
        << QByteArray("vantorel-batch: in.csv: column \"notes\" is not known and is ignored\n");
    // All unknown names share one message, in header order. The byte after "caf" is not UTF-8, and
    // the message shows it as "?".
    QTest::newRow("unknown columns noted in one line")
        << in << kHeader + ",notes,Compnay,caf\xE9\n" + kWorkedRow + ",x,y,z\n" << 0 << kResultHeader + kWorkedResult
        << QByteArray("vantorel-batch: in.csv: columns \"notes\", \"Compnay\", \"caf?\" are not known and are ignored\n");
    // No known column makes the table unusable, status 2, yet the results header is still written.
    QTest::newRow("no known column") << in << QByteArray("name;height\nx;3\n") << 2 << kResultHeader
                                     << QByteArray("vantorel-batch: in.csv: no usable header row: expected columns such "
                                                   "as id, shape, dim1 \xE2\x80\xA6\n");
    // The header is really ";"-separated, but -d forces ","; the message suggests the separator
    // the header seems to use.
    QTest::newRow("separator forced on another")
        << QStringList{QStringLiteral("-d"), QStringLiteral(","), QStringLiteral("IN")}
        << QByteArray("id;shape;dim1;dim2;dim3;list;entry;A;B;C;D;E\n") << 2 << kResultHeader
        << QByteArray("vantorel-batch: in.csv: no usable header row: expected columns such as id, shape, dim1 "
                      "\xE2\x80\xA6 (the file seems to be separated by ';'; use --delimiter ';')\n");
    // Option errors give status 2 and nothing at all on standard output, not even the results
    // header, unlike the file errors below.
    QTest::newRow("delimiter of two characters")
        << QStringList{QStringLiteral("--delimiter"), QStringLiteral(";;"), QStringLiteral("IN")} << QByteArray() << 2
        << QByteArray() << QByteArray("vantorel-batch: --delimiter takes one character or tab, not \";;\"");
    QTest::newRow("quote as delimiter") << QStringList{QStringLiteral("--delimiter=\""), QStringLiteral("IN")}
                                        << QByteArray() << 2 << QByteArray()
                                        << QByteArray("vantorel-batch: --delimiter takes one character or tab");
    // A missing input, unlike a bad option, still gets the results header on standard output.
    QTest::newRow("missing file") << QStringList{QStringLiteral("no-such.csv")} << QByteArray() << 2 << kResultHeader
                                  << QByteArray("vantorel-batch: no-such.csv: ") + kNotThere;
    // "." names the working folder itself, which is refused as input.
    QTest::newRow("a folder as input") << QStringList{QStringLiteral(".")} << QByteArray() << 2 << kResultHeader
                                       << QByteArray("vantorel-batch: .: Is a directory");
    QTest::newRow("empty file") << in << QByteArray() << 2 << kResultHeader
                                << QByteArray("vantorel-batch: in.csv: no header row");
    // Column names are compared without case, so "Shape" repeats "shape".
    QTest::newRow("column twice") << in << QByteArray("id,shape,Shape\n") << 2 << kResultHeader
                                  << QByteArray("in.csv: the header row: column shape appears twice");
    // The missing file between two good copies stops nothing else: both copies give their results,
    // but the run's status is 2.
    QTest::newRow("a bad file among good ones")
        << QStringList{QStringLiteral("IN"), QStringLiteral("gone.csv"), QStringLiteral("IN")}
        << kHeader + "\n" + kWorkedRow + "\n" << 2 << kResultHeader + kWorkedResult + kWorkedResult
        << QByteArray("gone.csv: ") + kNotThere;
    QTest::newRow("no input") << QStringList() << QByteArray() << 2 << QByteArray()
                              << QByteArray("vantorel-batch: no INPUT given\nTry 'vantorel-batch --help'.");
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--frobnicate"), QStringLiteral("IN")}
                                    << QByteArray() << 2 << QByteArray()
                                    << QByteArray("vantorel-batch: unknown option --frobnicate");
    QTest::newRow("option without its value") << QStringList{QStringLiteral("IN"), QStringLiteral("-o")}
                                              << QByteArray() << 2 << QByteArray()
                                              << QByteArray("vantorel-batch: -o needs a value");
    // The folder message is expected only where kNotThere has text; on Windows only the path part
    // is checked.
    QTest::newRow("output folder missing")
        << QStringList{QStringLiteral("-o"), QStringLiteral("no/such/folder/out.csv"), QStringLiteral("IN")}
        << kHeader + "\n" << 2 << QByteArray()
        << QByteArray("vantorel-batch: no/such/folder/out.csv: ") +
               (kNotThere.isEmpty() ? QByteArray() : QByteArray("the folder \"no/such/folder\" does not exist"));
    // Help succeeds with status 0; only the start of its text is compared.
    QTest::newRow("help") << QStringList{QStringLiteral("--help")} << QByteArray() << 0
                          << QByteArray("Usage: vantorel-batch [--pdf DIR] [-o OUT.csv|OUT.xlsx] [--force] [--working]\n"
                                        "                      [-d CHAR] [--decimal-point | --decimal-comma]\n"
                                        "                      [--encoding NAME] [--sheet NAME] [-q] INPUT...\n")
                          << QByteArray();
    QTest::newRow("both decimal marks stated")
        << QStringList{QStringLiteral("--decimal-point"), QStringLiteral("--decimal-comma"), QStringLiteral("IN")}
        << QByteArray() << 2 << QByteArray()
        << QByteArray("vantorel-batch: give --decimal-point or --decimal-comma, not both");
    QTest::newRow("an encoding it does not know")
        << QStringList{QStringLiteral("--encoding"), QStringLiteral("latin-9"), QStringLiteral("IN")} << QByteArray()
        << 2 << QByteArray() << QByteArray("vantorel-batch: --encoding takes windows-1252 or utf-8, not \"latin-9\"");
    QTest::newRow("version") << QStringList{QStringLiteral("--version")} << QByteArray() << 0
                             << QByteArray("vantorel-batch 2.0\n") << QByteArray();
}

void TestBatchTool::exitStatus()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, file);
    QFETCH(int, status);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);

    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("in.csv")), file));
    // replaceInStrings also replaces "IN" inside longer arguments; it is case-sensitive, and no
    // other argument in the table contains it.
    arguments.replaceInStrings(QStringLiteral("IN"), QStringLiteral("in.csv"));
    const ToolRun run = runTool(arguments, {}, dir.path());
    QVERIFY(!run.crashed);
    QCOMPARE(run.exitCode, status);
    // For the help row only the start of standard output is compared.
    if (QByteArray(QTest::currentDataTag()) == "help")
        QVERIFY2(run.out.startsWith(out), run.out.constData());
    else
        QCOMPARE(run.out, out);
    // An empty expected text means standard error must be empty. Otherwise it need only contain
    // that text, which keeps the system's own wording of file errors out of the comparison.
    if (err.isEmpty())
        QCOMPARE(run.err, QByteArray());
    else
        QVERIFY2(run.err.contains(err), run.err.constData());
}

// What a spreadsheet writes, read exactly or refused by name.
void TestBatchTool::numbersAreReadExactlyOrRefused()
{
    QTemporaryDir dir;
    // Each row puts one odd spelling into dim1. Ids with a comma or a line break are quoted, so
    // the third row spans two physical lines.
    const QByteArray rows = "big,4,\"1,250,000\",,,,uk,0.6,1,4,1,2,1\n"
                            "thousands,0,\"1,200.00\",10,5,,uk,0.6,1,4,1,2,1\n"
                            "\"feet,\nin two lines\",0,65ft,10,5,,uk,0.6,1,4,1,2,1\n"
                            "minus,0,-20,10,5,,uk,0.6,1,4,1,2,1\n"
                            "fraction,0,25/2,10,5,,uk,0.6,1,4,1,2,1\n"
                            "spaces,0, 20 ,10,5,,uk,0.6,1,4,1,2,1\n";
    QVERIFY(writeFile(dir.filePath(QStringLiteral("t.csv")), kHeader + "\n\n" + rows));
    const ToolRun run = runTool({QStringLiteral("t.csv")}, {}, dir.path());
    QCOMPARE(run.exitCode, 1);
    const QByteArray tail = " is not a number the program can read: use digits and a full stop, for example 10.5";
    const QByteArray grouped = " written with thousands separators: format the column without thousands separators";
    const QByteArray oneGroup = " written with a thousands separator: format the column without thousands separators";
    // Messages give the line where a row starts and show a line break inside an id as a space.
    // "spaces" is absent because its number is read.
    QCOMPARE(run.err, "t.csv:3: big: column dim1: \"1,250,000\" is 1250000" + grouped + "\n" +
                          "t.csv:4: thousands: column dim1: \"1,200.00\" is 1200.00" + oneGroup + "\n" +
                          "t.csv:5: feet, in two lines: column dim1: \"65ft\" has a unit: write the number alone\n" +
                          "t.csv:7: minus: column dim1: \"-20\"" + tail + "\n" +
                          "t.csv:8: fraction: column dim1: \"25/2\" looks like a fraction or a date: write the "
                          "number as a decimal\n");
    // The header, six rows and the extra line from the embedded break make 8 lines; the empty
    // piece after the last "\n" makes 9. Each piece keeps its "\r".
    const QList<QByteArray> lines = run.out.split('\n');  // the two-line id is two of them
    QCOMPARE(lines.size(), 9);
    QCOMPARE(lines[1], "\"big\",,,,,,,,\"column dim1: \"\"1,250,000\"\" is 1250000" + grouped + "\",\r");
    QCOMPARE(lines[5], "\"minus\",,,,,,,,\"column dim1: \"\"-20\"\"" + tail + "\",\r");
    // " 20 " is read as 20 despite the spaces, so this row gives the worked figures.
    QCOMPARE(lines[7], "\"spaces\",578.54,0.6,0.000347124,0.027,9.372348E-06,106697,PROTECTION IS NOT REQUIRED,,\r");

    // A decimal comma in the same table: it shows both marks, and no row is read.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("t.csv")),
                      kHeader + "\n" + rows + "comma,0,20,\"10,5\",5,,uk,0.6,1,4,1,2,1\n"));
    const ToolRun both = runTool({QStringLiteral("-o"), QStringLiteral("out.csv"), QStringLiteral("t.csv")}, {},
                                 dir.path());
    QCOMPARE(both.exitCode, 2);
    QCOMPARE(both.err, QByteArray("vantorel-batch: t.csv: the table has both decimal points (\"0.6\", line 2) and "
                                  "decimal commas (\"10,5\", line 9): write every number with one of them, or say "
                                  "--decimal-point or --decimal-comma\n"));
    // A table refused as a whole leaves no output file behind, not even an empty one.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("out.csv"))));
}

void TestBatchTool::decimalCommas_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("table");  // in.csv
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");  // all of standard error

    // plain lets the tool settle the decimal mark itself; option states it with --decimal-comma.
    const QStringList plain{QStringLiteral("in.csv")};
    const QStringList option{QStringLiteral("--decimal-comma"), QStringLiteral("in.csv")};
    const QByteArray header = "id;shape;dim1;dim2;dim3;list;entry;A;B;C;D;E\n";
    const QByteArray commaResults = "id;area;ng;p;factor;po;one_in;verdict;message;report\r\n";

    const QByteArray twoWays = ": format the column without thousands separators, or say --decimal-point or "
                               "--decimal-comma";
    // With ";" separators and no other decimals, "25.000" could be 25 or 25000, so the row is
    // refused rather than guessed. Nothing in the table shows decimal commas, so the results stay
    // comma-separated.
    QTest::newRow("a ';' table without decimals: grouping that reads two ways")
        << plain << QByteArray("id;shape;dim1;list;entry;A;B;C;D;E\nStadium;4;25.000;world;50;5;1;5;3;1\n") << 1
        << kResultHeader + "\"Stadium\",,,,,,,,\"column dim1: \"\"25.000\"\" may be 25 or 25000" + twoWays + "\",\r\n"
        << "in.csv:2: Stadium: column dim1: \"25.000\" may be 25 or 25000" + twoWays + "\n";
    // The same area without grouping is accepted and assessed with status 0.
    QTest::newRow("the same area without grouping")
        << plain << QByteArray("id;shape;dim1;list;entry;A;B;C;D;E\nStadium;4;25000;world;50;5;1;5;3;1\n") << 0
        << kResultHeader + "\"Stadium\",25000,3.7,0.0925,0.1326,0.0122655,82,PROTECTION IS REQUIRED,,\r\n"
        << QByteArray();
    // --decimal-comma settles "." as a grouping mark, so the value is recognised as 25000 yet
    // still refused. The results then use ";" and decimal commas.
    QTest::newRow("the same area stated with --decimal-comma")
        << option << QByteArray("id;shape;dim1;list;entry;A;B;C;D;E\nStadium;4;25.000;world;50;5;1;5;3;1\n") << 1
        << commaResults + "\"Stadium\";;;;;;;;\"column dim1: \"\"25.000\"\" is 25000 written with a thousands "
                          "separator: format the column without thousands separators\";\r\n"
        << QByteArray("in.csv:2: Stadium: column dim1: \"25.000\" is 25000 written with a thousands separator: "
                      "format the column without thousands separators\n");
    // --decimal-point settles "10.125" as a decimal, so a ";" table with one ambiguous-looking
    // number is assessed.
    QTest::newRow("three decimals stated with --decimal-point")
        << QStringList{QStringLiteral("--decimal-point"), QStringLiteral("in.csv")}
        << QByteArray("id;shape;dim1;dim2;dim3;list;entry;A;B;C;D;E\nd;0;10.125;10;5;world;40;1;4;1;2;1\n") << 0
        << kResultHeader + "\"d\",381.04,2.8,0.001066912,0.027,2.880662E-05,34714,PROTECTION IS RECOMMENDED,,\r\n"
        << QByteArray();
    // "12,5" and "0,6" show decimal commas without any option, and the results are written with
    // ";" and decimal commas.
    QTest::newRow("decimal commas shown by the table")
        << plain << header + "a;0;12,5;10;5;uk;0,6;1;4;1;2;1\nb;4;5000;;;uk;1,0;3;1;2;2;2\n" << 0
        << commaResults + "\"a\";428,54;0,6;0,000257124;0,027;6,942349E-06;144043;PROTECTION IS NOT REQUIRED;;\r\n" +
               "\"b\";5000;1;0,005;0,08;0,0004;2500;PROTECTION IS REQUIRED;;\r\n"
        << QByteArray();
    // The same table read with the option gives exactly the same output as when the table alone
    // shows the mark.
    QTest::newRow("decimal commas read with the option")
        << option << header + "a;0;12,5;10;5;uk;0,6;1;4;1;2;1\nb;4;5000;;;uk;1,0;3;1;2;2;2\n" << 0
        << commaResults + "\"a\";428,54;0,6;0,000257124;0,027;6,942349E-06;144043;PROTECTION IS NOT REQUIRED;;\r\n" +
               "\"b\";5000;1;0,005;0,08;0,0004;2500;PROTECTION IS REQUIRED;;\r\n"
        << QByteArray();
    // One row holding both marks is enough to refuse the whole table with status 2.
    QTest::newRow("both marks: the table refused whole")
        << plain << header + "a;0;12,5;10;5;uk;0.6;1;4;1;2;1\n" << 2 << kResultHeader
        << QByteArray("vantorel-batch: in.csv: the table has both decimal points (\"0.6\", line 2) and decimal "
                      "commas (\"12,5\", line 2): write every number with one of them, or say --decimal-point or "
                      "--decimal-comma\n");
    // The option contradicts the table's "10.5". Each row is refused with a message naming the
    // conflict, and none is read as a different number.
    QTest::newRow("a UK table's grouping under --decimal-comma")
        << option
        << kHeader + "\nDepot,4,\"25,000\",,,,world,30,3,2,2,2,1\nHall,0,10.5,10,5,,world,30,3,2,2,2,1\n" << 1
        << commaResults +
               "\"Depot\";;;;;;;;\"column dim1: \"\"25,000\"\" may be 25 or 25000: --decimal-comma says decimal "
               "commas, but the table also has \"\"10.5\"\" (line 3), a decimal point: format the column without "
               "thousands separators\";\r\n"
               "\"Hall\";;;;;;;;\"column dim1: \"\"10.5\"\" has a full stop, which in a table with decimal commas can "
               "only group digits: write the number with a decimal comma and without grouping\";\r\n"
        << QByteArray("in.csv:2: Depot: column dim1: \"25,000\" may be 25 or 25000: --decimal-comma says decimal "
                      "commas, but the table also has \"10.5\" (line 3), a decimal point: format the column without "
                      "thousands separators\n"
                      "in.csv:3: Hall: column dim1: \"10.5\" has a full stop, which in a table with decimal commas "
                      "can only group digits: write the number with a decimal comma and without grouping\n");
    // Under --decimal-comma "1.250" can only be grouping, so it is named as 1250 and refused.
    QTest::newRow("a full stop refused with the option")
        << option << header + "g;4;1.250;;;uk;0,6;1;4;1;2;1\n" << 1
        << commaResults + "\"g\";;;;;;;;\"column dim1: \"\"1.250\"\" is 1250 written with a thousands separator: "
                          "format the column without thousands separators\";\r\n"
        << QByteArray("in.csv:2: g: column dim1: \"1.250\" is 1250 written with a thousands separator: format the "
                      "column without thousands separators\n");
    // An entry must match a list value exactly; 0.60000001 is not rounded to 0.6.
    QTest::newRow("an entry a little above the list's")
        << plain << kHeader + "\ne,0,20,10,5,,uk,0.60000001,1,4,1,2,1\n" << 1
        << kResultHeader + "\"e\",,,,,,,,\"column entry: \"\"0.60000001\"\" is not in the uk list\",\r\n"
        << QByteArray("in.csv:2: e: column entry: \"0.60000001\" is not in the uk list\n");
}

// Tables from spreadsheets that write decimal commas: read as meant with the option,
// refused by name without it, and never read as another number.
void TestBatchTool::decimalCommas()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, table);
    QFETCH(int, status);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);

    // Unlike exitStatus, all of standard error is compared here.
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("in.csv")), table));
    const ToolRun run = runTool(arguments, {}, dir.path());
    QVERIFY(!run.crashed);
    QCOMPARE(run.exitCode, status);
    QCOMPARE(run.out, out);
    QCOMPARE(run.err, err);
}

// Excel's plain CSV on Windows: read with --encoding windows-1252, and without it the
// table says once what to do.
void TestBatchTool::windows1252Tables()
{
    QTemporaryDir dir;
    // Both rows have the same dimensions and factors, so they share these figures.
    const QByteArray figures = ",5000,1,0.005,0.08,0.0004,2500,PROTECTION IS REQUIRED,,\r\n";
    // The ids and the company cells hold bytes that are not UTF-8.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("w.csv")),
                      kHeader + ",company\r\nM\xFCller,4,5000,,,,uk,1.0,3,1,2,2,2,M\xFCller; S\xF6hne GmbH\r\n"
                                "Caf\xE9,4,5000,,,,uk,1.0,3,1,2,2,2,\x80 Ltd\r\n"));
    const QByteArray hint = "vantorel-batch: w.csv: the table is not UTF-8: a spreadsheet's plain CSV on Windows is "
                            "Windows-1252: give --encoding windows-1252, or save it as CSV UTF-8\n";
    // Without --encoding the hint comes once, before the row messages, and each such id is refused
    // with its byte shown as "?".
    ToolRun run = runTool({QStringLiteral("w.csv")}, {}, dir.path());
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, hint + "w.csv:2: M?ller: column id: not valid UTF-8\nw.csv:3: Caf?: column id: not valid UTF-8\n");

    run = runTool({QStringLiteral("--encoding"), QStringLiteral("windows-1252"), QStringLiteral("w.csv")}, {},
                  dir.path());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    // With the option the ids come back as UTF-8, not as the bytes that were read.
    QCOMPARE(run.out, kResultHeader + "\"M\xC3\xBCller\"" + figures + "\"Caf\xC3\xA9\"" + figures);

    // The five bytes that stand for no character refuse their cell by name.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("w.csv")),
                      kHeader + ",company\r\nM\xFCller,4,5000,,,,uk,1.0,3,1,2,2,2,S\xF6hne\x8D\r\n"));
    // "cp1252" is accepted as another spelling of the same encoding.
    run = runTool({QStringLiteral("--encoding=cp1252"), QStringLiteral("w.csv")}, {}, dir.path());
    QCOMPARE(run.exitCode, 1);
    // Only the company cell with the byte 0x8D is refused; the id in the message is shown in
    // UTF-8.
    QCOMPARE(run.err, QByteArray("w.csv:2: M\xC3\xBCller: column company: byte 0x8D is no character in Windows-1252\n"));

    // A table that says it is UTF-8 is not read as Windows-1252.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("w.csv")),
                      "\xEF\xBB\xBF" + kHeader + "\r\nM\xC3\xBCller,4,5000,,,,uk,1.0,3,1,2,2,2\r\n"));
    // A byte-order mark wins over the option: status 2, and the table is refused.
    run = runTool({QStringLiteral("--encoding"), QStringLiteral("windows-1252"), QStringLiteral("w.csv")}, {},
                  dir.path());
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.err, QByteArray("vantorel-batch: w.csv: the table begins with UTF-8's byte-order mark, so it is "
                                 "UTF-8: leave out --encoding windows-1252\n"));
}

// The results are written in the mark the tables were read with; standard input is
// settled as a file is.
void TestBatchTool::resultsInTheTablesMark()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("points.csv")), kHeader + "\n" + kWorkedRow + "\n"));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("none.csv")), kHeader + "\nw,4,5000,,,,world,40,3,1,2,2,2\n"));
    const QByteArray commas = "id;shape;dim1;dim2;dim3;dim4;list;entry;A;B;C;D;E\nc;4;2500,5;;;;uk;1,0;3;1;2;2;2\n";
    const QByteArray commaResults = "id;area;ng;p;factor;po;one_in;verdict;message;report\r\n";

    // none.csv has no decimals, so it fits either mark. Standard input, given as "-", shows
    // decimal commas, and all results follow it with ";" and decimal commas.
    ToolRun run = runTool({QStringLiteral("none.csv"), QStringLiteral("-")}, commas, dir.path());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.out, commaResults + "\"w\";5000;2,8;0,014;0,08;0,00112;893;PROTECTION IS REQUIRED;;\r\n" +
                          "\"c\";2500,5;1;0,0025005;0,08;0,00020004;4999;PROTECTION IS REQUIRED;;\r\n");

    // Tables that differ: full stops, said once.
    run = runTool({QStringLiteral("points.csv"), QStringLiteral("-")}, commas, dir.path());
    // points.csv and standard input disagree, so the results fall back to points and "," with one
    // note on standard error; the status stays 0.
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray("vantorel-batch: points.csv has decimal points and standard input decimal commas: "
                                 "the results are written with decimal points, separated by ','\n"));
    QCOMPARE(run.out, kResultHeader + kWorkedResult +
                          "\"c\",2500.5,1,0.0025005,0.08,0.00020004,4999,PROTECTION IS REQUIRED,,\r\n");
}

// The same rows separated by semicolons or tabs, as spreadsheets write them where the
// comma is the decimal separator, give the same results.
void TestBatchTool::separatorsFromTheHeaderRow()
{
    QTemporaryDir dir;
    // The second row's id contains a comma, so it must survive the separator swap below as one
    // field.
    const QByteArray rows = kHeader + "\r\n" + kWorkedRow + "\r\n\"Block 7, east\",4,5000,,,,uk,1.0,3,1,2,2,2\r\n";
    const QByteArray expected = kResultHeader + kWorkedResult +
                                "\"Block 7, east\",5000,1,0.005,0.08,0.0004,2500,PROTECTION IS REQUIRED,,\r\n";
    for (const char separator : {',', ';', '\t'}) {
        QByteArray table = rows;
        // Commas inside quotes are left alone, so "Block 7, east" stays one field whatever the
        // separator is.
        bool quoted = false;
        for (char& c : table) {
            if (c == '"')
                quoted = !quoted;
            else if (c == ',' && !quoted)
                c = separator;
        }
        QVERIFY(writeFile(dir.filePath(QStringLiteral("t.csv")), table));
        // "tab" is the spelling -d takes for a tab character.
        const QString name = separator == '\t' ? QStringLiteral("tab") : QString(QLatin1Char(separator));
        // First the tool finds the separator itself from the header row.
        ToolRun run = runTool({QStringLiteral("t.csv")}, {}, dir.path());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.out, expected);
        // Then the separator is forced, both as "-d NAME" and as "--delimiter=NAME", with the
        // table sent on standard input.
        for (const QStringList& forced : {QStringList{QStringLiteral("-d"), name},
                                          QStringList{QStringLiteral("--delimiter=") + name}}) {
            run = runTool(forced + QStringList{QStringLiteral("-")}, table, dir.path());
            QCOMPARE(run.exitCode, 0);
            QCOMPARE(run.out, expected);
        }
    }
}

// Ids come back as written, and the report column names each row's report.
void TestBatchTool::idsAsWrittenAndTheirReports()
{
    QTemporaryDir dir;
    const QByteArray row = ",4,5000,,,,uk,1.0,3,1,2,2,2\n";
    // Ids beginning with "-", "+", "=" or "@" come back prefixed with a quote in the results, and
    // so does their report name there, while the PDF files keep the plain names.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("t.csv")),
                      kHeader + "\n-rf" + row + "+1" + row + "=X" + row + "@home" + row + "Barn" + row + "barn" + row +
                          "a/b" + row + "r,0,0.5,10,5,,uk,0.6,1,4,1,2,1\n"));
    // -q silences the refused row's message, so standard error is empty even though the status is
    // 1.
    const ToolRun run = runTool({QStringLiteral("--pdf"), QStringLiteral("reports"), QStringLiteral("-q"),
                                 QStringLiteral("t.csv")},
                                {}, dir.path());
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, QByteArray());
    const QByteArray figures = ",5000,1,0.005,0.08,0.0004,2500,PROTECTION IS REQUIRED,,";
    // Names that a spreadsheet would run as formulas are guarded as the messages are.
    QCOMPARE(run.out, kResultHeader + "\"'-rf\"" + figures + "'-rf.pdf\r\n" + "\"'+1\"" + figures + "'+1.pdf\r\n" +
                          "\"'=X\"" + figures + "'=X.pdf\r\n" + "\"'@home\"" + figures + "'@home.pdf\r\n" + "\"Barn\"" +
                          figures + "Barn.pdf\r\n" + "\"barn\"" + figures + "barn-2.pdf\r\n" + "\"a/b\"" + figures +
                          "a_b.pdf\r\n" + "\"r\",,,,,,,,The length cannot be less than 1,\r\n");
    // "barn" after "Barn" is numbered -2, "a/b" becomes "a_b", and the refused row has no report.
    QStringList expected{QStringLiteral("-rf.pdf"), QStringLiteral("+1.pdf"), QStringLiteral("=X.pdf"),
                         QStringLiteral("@home.pdf"), QStringLiteral("Barn.pdf"), QStringLiteral("barn-2.pdf"),
                         QStringLiteral("a_b.pdf")};
    // Sorted so that it can be compared with the name order filesIn lists.
    expected.sort();
    QCOMPARE(filesIn(dir.filePath(QStringLiteral("reports"))), expected);
}

// Reports are drawn off screen whatever the environment names: over SSH, with no
// display, a platform that needs one must not abort the run.
void TestBatchTool::reportsNeedNoDisplay()
{
    QTemporaryDir dir;
    // runTool removes QT_QPA_PLATFORM before adding these variables, so the tool sees a platform
    // that needs a display while DISPLAY and WAYLAND_DISPLAY are empty.
    const ToolRun run = runTool({QStringLiteral("--pdf"), QStringLiteral("reports"), QStringLiteral("-")},
                                kHeader + "\n" + kWorkedRow + "\n", dir.path(),
                                {QStringLiteral("QT_QPA_PLATFORM=xcb"), QStringLiteral("DISPLAY="),
                                 QStringLiteral("WAYLAND_DISPLAY=")});
    QVERIFY(!run.crashed);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.out, kResultHeader + "\"worked\",578.54,0.6,0.000347124,0.027,9.372348E-06,106697,PROTECTION IS NOT "
                                      "REQUIRED,,worked.pdf\r\n");
    // A PDF begins with "%PDF", which is enough to show that the report was written.
    QVERIFY(readAll(dir.filePath(QStringLiteral("reports/worked.pdf"))).startsWith("%PDF"));
}

void TestBatchTool::readsStandardInputAndSeveralFiles()
{
    QTemporaryDir dir;
    // A second file with its own column order, CR LF and a byte-order mark.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("b.csv")),
                      "\xEF\xBB\xBFShape,ID,Dim1,List,Entry,E,D,C,B,A\r\n4,complex,5000,uk,1.0,2,2,2,1,3\r\n"));
    // The results follow the order of the arguments: standard input first, then b.csv. b.csv's
    // mixed-case names and reordered columns are matched to the same fields.
    const ToolRun run = runTool({QStringLiteral("-"), QStringLiteral("b.csv")}, kHeader + "\n" + kWorkedRow + "\n",
                                dir.path());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, kResultHeader + kWorkedResult +
                          "\"complex\",5000,1,0.005,0.08,0.0004,2500,PROTECTION IS REQUIRED,,\r\n");
}

void TestBatchTool::outputFileReplacesItsInputOnlyWhenDone()
{
    QTemporaryDir dir;
    const QString table = dir.filePath(QStringLiteral("t.csv"));
    QVERIFY(writeFile(table, kHeader + "\n" + kWorkedRow + "\n"));
    // The table is read whole before the results take its place.
    ToolRun run = runTool({QStringLiteral("-o"), table, table});
    // With -o nothing goes to standard output. The folder afterwards holds only t.csv, so no
    // temporary file is left behind.
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(readAll(table), kResultHeader + kWorkedResult);
    QCOMPARE(filesIn(dir.path()), QStringList{QStringLiteral("t.csv")});
    // The replaced file is still readable by others, as the original was.
    QCOMPARE(QFileInfo(table).permissions() & QFile::ReadOther, QFile::ReadOther);

#if defined(_WIN32)
    // QFile::link makes a Windows shortcut, an ordinary file; there are no links to keep.
    return;
#endif
    // Anything but an ordinary file is written into, not replaced: a link stays a link.
    const QString target = dir.filePath(QStringLiteral("target.csv"));
    const QString link = dir.filePath(QStringLiteral("link.csv"));
    // target.csv holds "old", so a link replaced by an ordinary file would leave it unchanged; the
    // results must reach it through the link.
    QVERIFY(writeFile(target, "old"));
    QVERIFY(QFile::link(target, link));
    run = runTool({QStringLiteral("-o"), link, QStringLiteral("-")}, kHeader + "\n" + kWorkedRow + "\n");
    QCOMPARE(run.exitCode, 0);
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readAll(target), kResultHeader + kWorkedResult);
}

void TestBatchTool::hugeRowsGetMessages()
{
    QTemporaryDir dir;
    // A company cell of 1 << 20 bytes passes the 65536-byte limit, so the worked row is refused
    // and not assessed.
    QByteArray big = kHeader + ",company\n" + kWorkedRow + ",\"" + QByteArray(1 << 20, 'x') + "\"\n";
    // One million commas give far more than 256 fields.
    big += "wide" + QByteArray(1'000'000, ',') + "\n";
    // A normal row after the oversized ones still gives its result, so reading goes on past both
    // limits.
    big += kWorkedRow + ",Acme\n";
    QVERIFY(writeFile(dir.filePath(QStringLiteral("big.csv")), big));
    const ToolRun run = runTool({QStringLiteral("big.csv")}, {}, dir.path());
    QVERIFY(!run.crashed);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, kResultHeader + "\"worked\",,,,,,,,column company: longer than 65536 bytes,\r\n" +
                          "\"wide\",,,,,,,,the row has more than 256 fields,\r\n" + kWorkedResult);
    QCOMPARE(run.err, QByteArray("big.csv:2: worked: column company: longer than 65536 bytes\n"
                                 "big.csv:3: wide: the row has more than 256 fields\n"));
}

void TestBatchTool::reportsOnePagePerAssessedRow()
{
    // The test is skipped, not failed, where pdftotext is not on the PATH.
    if (!havePdfToText())
        QSKIP("pdftotext is not installed");
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("t.csv")),
                      kHeader + ",company,contact,tel,fax,project,address,reference,logo\n" +
                          "Block 7,0,20,10,5,,uk,0.6,1,4,1,2,1,Acme Surveys,Ann Lee,01632 960001,01632 960002,"
                          "Mill Works,\"1 Mill Lane\nCaldenbury\nCS2 9ZZ\",AC/77,no\n" +
                          "refused,0,0.5,10,5,,uk,0.6,1,4,1,2,1,,,,,,,,\n" +
                          "Tower,3,10,30,,,world,40,6,7,5,3,4,,,,,,,,\n"));
    // -o may come after the input.
    const ToolRun run = runTool({QStringLiteral("--pdf"), QStringLiteral("reports"), QStringLiteral("t.csv"),
                                 QStringLiteral("-o"), QStringLiteral("results.csv")},
                                {}, dir.path());
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, QByteArray("t.csv:5: refused: The length cannot be less than 1\n"));
    const QString reports = dir.filePath(QStringLiteral("reports"));
    QCOMPARE(filesIn(reports), (QStringList{QStringLiteral("Block 7.pdf"), QStringLiteral("Tower.pdf")}));
    // results[0] is the header; each assessed row ends with its report's name.
    const QList<QByteArray> results = readAll(dir.filePath(QStringLiteral("results.csv"))).split('\n');
    QVERIFY(results[1].endsWith(",Block 7.pdf\r"));
    QVERIFY(results[2].endsWith("The length cannot be less than 1,\r"));
    QVERIFY(results[3].endsWith(",Tower.pdf\r"));

    QString error;
    // layout=true keeps columns, which the address alignment check below needs. simplified() on
    // both sides makes the label checks ignore the exact spacing.
    const QString block = pdfText(reports + QStringLiteral("/Block 7.pdf"), &error, true);
    QVERIFY2(!block.isEmpty(), qPrintable(error));
    // pdftotext ends each page with a form feed, so one "\f" means one page.
    QCOMPARE(block.count(u'\f'), 1);  // one page
    // Today's date in the C locale's long format, matching the LC_ALL=C that runTool gives the
    // tool.
    const QString today = QLocale::c().toString(QDate::currentDate(), QLocale::LongFormat);
    for (const QString& want : {QStringLiteral("Company name:                 Acme Surveys"),
                                QStringLiteral("Contact name:                 Ann Lee"),
                                QStringLiteral("Tel:                          01632 960001"),
                                QStringLiteral("Fax:                          01632 960002"),
                                QStringLiteral("Project name:                 Mill Works"),
                                QStringLiteral("Project address:              1 Mill Lane"),
                                QStringLiteral("Project reference:            AC/77"), today,
                                QStringLiteral("Ac = 578.54 square metres"), QStringLiteral("p = 0.000347124"),
                                QStringLiteral("po = 9.372348E-06"),
                                QStringLiteral("Risk expressed as a probability of 1 in 106697"),
                                QStringLiteral("PROTECTION IS NOT REQUIRED"),
                                QStringLiteral("Vantorel V2.0 - Calden Software Ltd")}) {
        QVERIFY2(block.simplified().contains(want.simplified()), qPrintable(want));
    }
    // Each address line at the value column, one below the other.
    const QStringList lines = block.split(u'\n');
    // Returns the index of the first line containing text, or -1.
    const auto lineWith = [&](const QString& text) {
        for (int i = 0; i < lines.size(); ++i) {
            if (lines[i].contains(text))
                return i;
        }
        return -1;
    };
    const int first = lineWith(QStringLiteral("1 Mill Lane"));
    QVERIFY(first >= 0);
    QCOMPARE(lineWith(QStringLiteral("Caldenbury")), first + 1);
    QCOMPARE(lineWith(QStringLiteral("CS2 9ZZ")), first + 2);
    // The second address line starts in the same column as the first.
    QCOMPARE(lines[first + 1].indexOf(QStringLiteral("Caldenbury")), lines[first].indexOf(QStringLiteral("1 Mill")));
    // "Wexley Court" belongs to the letterhead that Tower's report prints, so its absence shows
    // that logo "no" leaves it out.
    QVERIFY2(!block.contains(QStringLiteral("Wexley Court")), "logo no: no letterhead");

    // Without layout only containment is checked. Tower has no logo value, so its report takes the
    // default letterhead.
    const QString tower = pdfText(reports + QStringLiteral("/Tower.pdf"), &error);
    QVERIFY2(tower.contains(QStringLiteral("Ac = 3848.45 square metres")), qPrintable(tower));
    QVERIFY(tower.contains(QStringLiteral("Ng = 2.8")));
    QVERIFY2(tower.contains(QStringLiteral("Unit 3, Wexley Court")), "the letterhead is printed by default");
    QVERIFY(tower.contains(QStringLiteral("PROTECTION IS REQUIRED")));
}

void TestBatchTool::reportNamesStayInTheFolder()
{
    QTemporaryDir dir;
    const QByteArray row = ",4,5000,,,,uk,1.0,3,1,2,2,2\n";
    QByteArray table = kHeader + "\n";
    // Each id becomes one row. Quoted ids keep a tab or a line break, and "a\\\\b" in source is
    // the bytes a, two backslashes, b, hence "a__b".
    for (const QByteArray& id :
         {QByteArray("../escape"), QByteArray("../../etc/passwd"), QByteArray(".."), QByteArray("/abs/path"),
          QByteArray("a\\\\b"), QByteArray("\"tab\there\""), QByteArray("CON"), QByteArray("nul.txt"),
          QByteArray("same"), QByteArray("Same"), QByteArray("same"), QByteArray(""), QByteArray(".hidden"),
          QByteArray("\"line\nbreak\"")}) {
        table += id + row;
    }
    // reports exists beforehand and the tool runs in work/, so any name that escaped would show up
    // in work/ or in dir.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("work/reports")));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("work/t.csv")), table));
    const ToolRun run = runTool({QStringLiteral("--pdf"), QStringLiteral("reports"), QStringLiteral("t.csv")}, {},
                                dir.filePath(QStringLiteral("work")));
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    // Nothing was written outside work, and nothing in work but the reports folder and the table.
    QCOMPARE(filesIn(dir.path()), QStringList{QStringLiteral("work")});
    QCOMPARE(filesIn(dir.filePath(QStringLiteral("work"))), (QStringList{QStringLiteral("reports"), QStringLiteral("t.csv")}));
    QStringList expected{QStringLiteral("_._escape.pdf"), QStringLiteral("_._.._etc_passwd.pdf"),
                         QStringLiteral("row-4.pdf"), QStringLiteral("_abs_path.pdf"), QStringLiteral("a__b.pdf"),
                         QStringLiteral("tab_here.pdf"), QStringLiteral("_CON.pdf"), QStringLiteral("_nul.txt.pdf"),
                         QStringLiteral("same.pdf"), QStringLiteral("Same-2.pdf"), QStringLiteral("same-3.pdf"),
                         QStringLiteral("row-13.pdf"), QStringLiteral("_hidden.pdf"), QStringLiteral("line_break.pdf")};
    expected.sort();
    QCOMPARE(filesIn(dir.filePath(QStringLiteral("work/reports"))), expected);
}

void TestBatchTool::existingReportsNeedForce()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("reports")));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("t.csv")), kHeader + "\n" + kWorkedRow + "\nkept,4,5000,,,,uk,1.0,3,1,2,2,2\n"));
    // kept.pdf already exists with bytes that are not a PDF.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("reports/kept.pdf")), "earlier"));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("outside.txt")), "not to be written"));
    // A link planted where a report goes must not lead the report out of the folder.
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("outside.txt")), dir.filePath(QStringLiteral("reports/worked.pdf"))));

    // Without --force both existing names are left alone, the link included, and the status is 2.
    ToolRun run = runTool({QStringLiteral("--pdf"), QStringLiteral("reports"), QStringLiteral("t.csv")}, {}, dir.path());
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains("reports/kept.pdf: exists, left as it is (--force replaces it)"), run.err.constData());
    QVERIFY2(run.err.contains("reports/worked.pdf: exists"), run.err.constData());
    QCOMPARE(readAll(dir.filePath(QStringLiteral("reports/kept.pdf"))), QByteArray("earlier"));
    // The header and two rows: the results table is complete.
    QCOMPARE(run.out.count('\n'), 3);  // the results are complete all the same
    QCOMPARE(filesIn(dir.filePath(QStringLiteral("reports"))), (QStringList{QStringLiteral("kept.pdf"), QStringLiteral("worked.pdf")}));

    // With --force both are replaced; the link itself gives way to an ordinary PDF, and the file
    // it pointed to keeps its text.
    run = runTool({QStringLiteral("--force"), QStringLiteral("--pdf"), QStringLiteral("reports"), QStringLiteral("t.csv")},
                  {}, dir.path());
    QCOMPARE(run.exitCode, 0);
    QVERIFY(readAll(dir.filePath(QStringLiteral("reports/kept.pdf"))).startsWith("%PDF"));
    QVERIFY(!QFileInfo(dir.filePath(QStringLiteral("reports/worked.pdf"))).isSymLink());
    QVERIFY(readAll(dir.filePath(QStringLiteral("reports/worked.pdf"))).startsWith("%PDF"));
    QCOMPARE(readAll(dir.filePath(QStringLiteral("outside.txt"))), QByteArray("not to be written"));
}

void TestBatchTool::reportFolderThatCannotBeMade()
{
    QTemporaryDir dir;
    // A file named "file" stands where the folder would go, so "file/reports" cannot be made. The
    // rest of the message is the system's wording and is not checked.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("file")), "x"));
    const ToolRun run = runTool({QStringLiteral("--pdf"), QStringLiteral("file/reports"), QStringLiteral("-")},
                                kHeader + "\n" + kWorkedRow + "\n", dir.path());
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.startsWith("vantorel-batch: file/reports: "), run.err.constData());
}

void TestBatchTool::assessmentFiles()
{
    QTemporaryDir dir;
    // The upper-case extension is still recognised as an assessment file.
    QVERIFY(QFile::copy(QStringLiteral(VANTOREL_SOURCE_DIR "/examples/worked-example.vantorel"),
                        dir.filePath(QStringLiteral("Gatehouse.VANTOREL"))));
    QByteArray tower = readAll(dir.filePath(QStringLiteral("Gatehouse.VANTOREL")));
    // The tower variant is made by text replacement on the file: shape 3 and dimensions 10 and 30,
    // then a name and a two-line address.
    tower.replace("\"shape\": 0", "\"shape\": 3").replace(R"(["20", "10", "5", ""])", R"(["10", "30", "", ""])");
    tower.replace("\"name\": \"\"", "\"name\": \"Water tower\"").replace("\"address\": \"\"", "\"address\": \"1 Mill Lane\\nCaldenbury\"");
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("site")));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("site/tower.vantorel")), tower));
    QByteArray bad = readAll(dir.filePath(QStringLiteral("Gatehouse.VANTOREL")));
    // Option 9 for factor B does not exist; the message says its page has 7.
    bad.replace("\"B\": 4", "\"B\": 9");
    QVERIFY(writeFile(dir.filePath(QStringLiteral("bad.vantorel")), bad));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("t.csv")), kHeader + "\n" + kWorkedRow + "\n"));

    // Files and tables mix in one run. The results follow the order of the arguments, and an
    // assessment file's id is its path as given.
    ToolRun run = runTool({QStringLiteral("Gatehouse.VANTOREL"), QStringLiteral("t.csv"), QStringLiteral("bad.vantorel"),
                           QStringLiteral("site/tower.vantorel")},
                          {}, dir.path());
    // A refused file gives status 1, like a refused row, and its message has no line number.
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, QByteArray("bad.vantorel: factor B option 9 does not exist (the page has 7)\n"));
    QCOMPARE(run.out, kResultHeader +
                          "\"Gatehouse.VANTOREL\",578.54,0.6,0.000347124,0.027,9.372348E-06,106697,PROTECTION IS NOT "
                          "REQUIRED,,\r\n" +
                          kWorkedResult +
                          "\"bad.vantorel\",,,,,,,,bad.vantorel: factor B option 9 does not exist (the page has 7),\r\n"
                          "\"site/tower.vantorel\",3848.45,0.6,0.00230907,0.027,6.234489E-05,16040,PROTECTION IS "
                          "RECOMMENDED,,\r\n");

    // A dimension no user could have typed refuses the file by name, as in the window.
    QByteArray comma = readAll(dir.filePath(QStringLiteral("Gatehouse.VANTOREL")));
    // Every "10" string in the file becomes "10,5"; the message calls it dimension 2.
    comma.replace(R"("10")", R"("10,5")");
    QVERIFY(writeFile(dir.filePath(QStringLiteral("site/comma.vantorel")), comma));
    run = runTool({QStringLiteral("site/comma.vantorel")}, {}, dir.path());
    QCOMPARE(run.exitCode, 1);
    // In the results' message column the file is named without its folder, while standard error
    // gives the path as typed. The quotes are doubled there for CSV.
    const QByteArray refusal = "comma.vantorel: dimension 2 \"10,5\" is not a number the program can read: use digits "
                               "and a full stop, for example 10.5";
    QCOMPARE(run.err, "site/comma.vantorel: dimension 2 \"10,5\" is not a number the program can read: use digits "
                      "and a full stop, for example 10.5\n");
    QCOMPARE(run.out, kResultHeader + "\"site/comma.vantorel\",,,,,,,,\"" + QByteArray(refusal).replace("\"", "\"\"") +
                          "\",\r\n");

    // The window's reader: a number a double takes for a whole one, or a key given twice,
    // refuses the file by name.
    const struct {
        const char* from;
        const char* to;
        const char* refusal;
    } oddFiles[] = {
        {R"("shape": 0)", R"("shape": 0.99999999999999999)",
         "odd.vantorel: \"shape\" must be a whole number from 0 to 4, not the number 0.99999999999999999"},
        {R"("B": 4)", R"("B": 3.99999999999999999)",
         "odd.vantorel: factor B must be an option number or null, not the number 3.99999999999999999"},
        {R"("version": 1)", R"("version": 9, "version": 1)", "odd.vantorel: the key \"version\" appears more than once"},
    };
    // Each case edits a fresh copy of the example and must be refused with the exact message. The
    // contains check first makes sure the text to be replaced is really in the example.
    for (const auto& c : oddFiles) {
        QByteArray odd = readAll(dir.filePath(QStringLiteral("Gatehouse.VANTOREL")));
        QVERIFY2(odd.contains(c.from), c.from);
        odd.replace(c.from, c.to);
        QVERIFY(writeFile(dir.filePath(QStringLiteral("odd.vantorel")), odd));
        run = runTool({QStringLiteral("odd.vantorel")}, {}, dir.path());
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err, QByteArray(c.refusal) + "\n");
        QVERIFY2(run.out.startsWith(kResultHeader + "\"odd.vantorel\",,,,,,,,"), run.out.constData());
    }

    // A missing assessment file gives status 2, but the table after it is still assessed.
    run = runTool({QStringLiteral("missing.vantorel"), QStringLiteral("t.csv")}, {}, dir.path());
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains("vantorel-batch: missing.vantorel: " + kNotThere), run.err.constData());
    QCOMPARE(run.out, kResultHeader + kWorkedResult);

    if (!havePdfToText())
        QSKIP("pdftotext is not installed");
    // Report names drop the extension whatever its case and any folder: Gatehouse.VANTOREL gives
    // Gatehouse.pdf, and site/tower.vantorel gives tower.pdf.
    run = runTool({QStringLiteral("--pdf"), QStringLiteral("reports"), QStringLiteral("site/tower.vantorel"),
                   QStringLiteral("Gatehouse.VANTOREL")},
                  {}, dir.path());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(filesIn(dir.filePath(QStringLiteral("reports"))),
             (QStringList{QStringLiteral("Gatehouse.pdf"), QStringLiteral("tower.pdf")}));
    QString error;
    const QString text = pdfText(dir.filePath(QStringLiteral("reports/tower.pdf")), &error, true);
    QVERIFY2(!text.isEmpty(), qPrintable(error));
    for (const char* want : {"Project name:", "Water tower", "Diameter (D) in metres", "Ac = 3848.45 square metres",
                             "PROTECTION IS RECOMMENDED"})
        QVERIFY2(text.contains(QLatin1String(want)), want);
    const QStringList lines = text.split(u'\n');
    const auto at = [&](const char* what) {
        for (int i = 0; i < lines.size(); ++i) {
            if (lines[i].contains(QLatin1String(what)))
                return i;
        }
        return -1;
    };
    // The address's two lines come out one under the other in the report.
    QVERIFY(at("1 Mill Lane") >= 0);
    QCOMPARE(at("Caldenbury"), at("1 Mill Lane") + 1);
}

// Names as the system gives them, in bytes that are not UTF-8: the files are found and
// written under those bytes, the results' id keeps them, and messages show U+FFFD.
void TestBatchTool::namesInTheSystemsBytes()
{
#if defined(_WIN32)
    QSKIP("names in bytes, search permissions and named pipes are POSIX's");
#else
    QTemporaryDir dir;
    // The folder in the system's bytes, so that names can be built by appending raw bytes.
    const QByteArray folder = QFile::encodeName(dir.path());
    const QByteArray example = readAll(QStringLiteral(VANTOREL_SOURCE_DIR "/examples/worked-example.vantorel"));
    // The guard runs removeNativeTree when the test returns, also after a failed check.
    const auto cleanUp = qScopeGuard([&folder] { removeNativeTree(folder); });
    QVERIFY(writeNative(folder + "/caf\xE9.vantorel", example));
    QVERIFY(writeNative(folder + "/bad\xFF.vantorel", QByteArray(example).replace("\"B\": 4", "\"B\": 9")));

    // The shell gives the tool the bytes, which QProcess would pass as UTF-8.
    const QString script = QStringLiteral("exec \"$0\" --pdf \"$(printf 'r\\377')\" \"$(printf 'caf\\351.vantorel')\" "
                                          "\"$(printf 'bad\\377.vantorel')\"");
    const ToolRun run =
        runCommand({QStringLiteral("sh"), QStringLiteral("-c"), script, QStringLiteral(VANTOREL_BATCH_TOOL)},
                   dir.path());
    QVERIFY(!run.crashed);
    // Messages show the byte that is not UTF-8 as U+FFFD, while the results keep the original
    // bytes in the id and the report name.
    QCOMPARE(run.err, QByteArray("bad\uFFFD.vantorel: factor B option 9 does not exist (the page has 7)\n"));
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, kResultHeader +
                          "\"caf\xE9.vantorel\",578.54,0.6,0.000347124,0.027,9.372348E-06,106697,PROTECTION IS NOT "
                          "REQUIRED,,caf\xE9.pdf\r\n"
                          "\"bad\xFF.vantorel\",,,,,,,,bad\uFFFD.vantorel: factor B option 9 does not exist (the page has "
                          "7),\r\n");
    // The report folder and the report are made under the exact bytes given.
    QCOMPARE(nativeNamesIn(folder + "/r\xFF"), QList<QByteArray>{"caf\xE9.pdf"});

    // A folder given as bytes that cannot be made is named as it shows.
    QVERIFY(writeNative(folder + "/f\xFF", "a file"));
    const ToolRun refused = runCommand(
        {QStringLiteral("sh"), QStringLiteral("-c"),
         QStringLiteral("exec \"$0\" --pdf \"$(printf 'f\\377/r')\" \"$(printf 'caf\\351.vantorel')\""),
         QStringLiteral(VANTOREL_BATCH_TOOL)},
        dir.path());
    QCOMPARE(refused.exitCode, 2);
    // The folder is named with U+FFFD in the message; the system's reason after it is not checked.
    QVERIFY2(refused.err.startsWith("vantorel-batch: f\uFFFD/r: "), refused.err.constData());
#endif
}

// A table or a file in a folder that lost its search permission: the message names the
// folder, not the file, as what cannot be reached.
void TestBatchTool::inputsInAFolderThatCannotBeSearched_data()
{
    QTest::addColumn<QString>("input");
    QTest::newRow("table") << QStringLiteral("locked/in.csv");
    QTest::newRow("assessment file") << QStringLiteral("locked/a.vantorel");
}

void TestBatchTool::inputsInAFolderThatCannotBeSearched()
{
#if defined(_WIN32)
    QSKIP("names in bytes, search permissions and named pipes are POSIX's");
#else
    QFETCH(QString, input);
    QTemporaryDir dir;
    const QString locked = dir.filePath(QStringLiteral("locked"));
    QVERIFY(QDir().mkpath(locked));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("locked/in.csv")), kHeader + "\n" + kWorkedRow + "\n"));
    QVERIFY(QFile::copy(QStringLiteral(VANTOREL_SOURCE_DIR "/examples/worked-example.vantorel"),
                        dir.filePath(QStringLiteral("locked/a.vantorel"))));
    // The tool is run through commandAsNobody, the POSIX case that needs another user, against a
    // folder whose search permission has been taken away.
    QVERIFY(makeUnsearchable(dir.path(), locked));
    const ToolRun run = runCommand(commandAsNobody(QStringLiteral(VANTOREL_BATCH_TOOL), {input}), dir.path());
    // Search permission is given back before the checks, so a failed comparison does not leave a
    // folder whose files cannot be removed.
    makeSearchable(locked);
    QCOMPARE(run.exitCode, 2);
    // The message names the input as typed and the folder by its full path in the system's bytes.
    QCOMPARE(run.err, "vantorel-batch: " + input.toUtf8() + ": the folder " + QFile::encodeName(locked) +
                          " cannot be searched (Permission denied)\n");
#endif
}

void TestBatchTool::workingInsteadOfResults()
{
    QTemporaryDir dir;
    // The extra rows give areas whose roundings and margin the second loop checks. The last row,
    // with a two-line id, is refused.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("t.csv")),
                      kHeader + "\n" + kWorkedRow
                          + "\nsmall,0,2,2,19,,uk,0.6,1,4,1,2,1\ntower,3,5,200,,,uk,0.6,1,4,1,2,1"
                            "\nsmallest,4,1,,,,uk,0.02,1,1,1,1,1"
                            "\n\"two\nlines\",0,0.5,10,5,,uk,0.6,1,4,1,2,1\n"));
    const ToolRun run = runTool({QStringLiteral("--working"), QStringLiteral("t.csv"), QStringLiteral("-o"),
                                 QStringLiteral("working.txt")},
                                {}, dir.path());
    QCOMPARE(run.exitCode, 1);
    // With --working, -o receives the working text and standard output stays empty.
    QCOMPARE(run.out, QByteArray());
    const QString text = QString::fromUtf8(readAll(dir.filePath(QStringLiteral("working.txt"))));
    QVERIFY2(text.startsWith(QStringLiteral("== worked ==\n1. Collection area of the structure (Ac)\n")), qPrintable(text));
    // The first row's working shows the area as a sum term by term before its rounded value.
    for (const char* want : {"   Ac = 20·10 + 2·20·5 + 2·10·5 + 3.1415926·5²\n",
                             "Ac = 578.54 square metres\n", "   p = 0.000347124\n", "0.027\n",
                             "   po = 9.372348E-06\n", "a risk of 1 in 106697\n",
                             "   Verdict: PROTECTION IS NOT REQUIRED\n", "6. Margin\n"}) {
        QVERIFY2(text.contains(QString::fromUtf8(want)), want);
    }
    // Each rounding checkable, areas with their decimals, the margin the first area across.
    for (const char* want : {"   Ac = 1290.1149, rounded to two decimals: Ac = 1290.11 square metres\n",
                             "   Ac = 128824.9316, rounded to two decimals: Ac = 128824.93 square metres\n",
                             "   p = 128824.93 × 0.6 × 10⁻⁶\n",
                             "   Protection would become recommended from a collection area of 454545.43 square metres",
                             "\nThe program works in single precision, as the standard's worked figures do"}) {
        QVERIFY2(text.contains(QString::fromUtf8(want)), want);
    }
    // The refused row comes last, with the line break in its id shown as a space in its heading,
    // and the text ends with a blank line.
    QVERIFY2(text.endsWith(QStringLiteral("\n\n== two lines ==\nNot assessed: The length cannot be less than 1\n\n")),
             qPrintable(text));
    // No CSV header appears, so the results table is not written alongside the working.
    QVERIFY(!text.contains(QStringLiteral("id,area")));
}

void TestBatchTool::calculationPageOnRequest()
{
    if (!havePdfToText())
        QSKIP("pdftotext is not installed");
    QTemporaryDir dir;
    // A "calculation" column set to "yes" adds a second page; an empty value leaves the report at
    // one page.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("t.csv")),
                      kHeader + ",calculation\n" + kWorkedRow + ",yes\nplain,0,20,10,5,,uk,0.6,1,4,1,2,1,\n"));
    const ToolRun run = runTool({QStringLiteral("--pdf"), QStringLiteral("reports"), QStringLiteral("t.csv")}, {},
                                dir.path());
    QCOMPARE(run.exitCode, 0);
    QString error;
    const QString worked = pdfText(dir.filePath(QStringLiteral("reports/worked.pdf")), &error);
    QVERIFY2(!worked.isEmpty(), qPrintable(error));
    // pdftotext puts a form feed after each page, so splitting on it and skipping empty parts
    // counts the pages.
    const QStringList pages = worked.split(u'\f', Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), 2);
    QVERIFY(pages[0].contains(QStringLiteral("PROTECTION IS NOT REQUIRED")));
    QVERIFY2(pages[1].contains(QStringLiteral("Calculation")), qPrintable(pages[1]));
    QVERIFY2(pages[1].contains(QStringLiteral("Margin")), qPrintable(pages[1]));
    const QString plain = pdfText(dir.filePath(QStringLiteral("reports/plain.pdf")), &error);
    QCOMPARE(plain.split(u'\f', Qt::SkipEmptyParts).size(), 1);
}

// No GUI application object is needed: the tests only start processes and read files.
QTEST_GUILESS_MAIN(TestBatchTool)
#include "tst_batchtool.moc"
