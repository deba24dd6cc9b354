/*
 * Qt Test cases for the assessment file reader and writer. Each slot calls writeAssessmentFile,
 * readAssessmentFile, parseAssessment or assessmentJson, then checks the returned problem text,
 * the inputs read back or the bytes left on disk. Most cases start from the worked example file,
 * and exampleWith swaps one exact piece of its text so that each row carries a single fault. Each
 * _data slot fills a table that the slot of the same name reads with QFETCH, so the two must agree
 * on column names and types. The cases about name bytes and search permissions are skipped on
 * Windows, and the failed-save case there arms a write failure instead of lowering the file size
 * limit.
 */
#include "core/assessment.h"
#include "core/tables.h"
#include "files/assessmentfile.h"
#include "files/nativename.h"
#include "tests/support/dimensiontexts.h"
#if !defined(_WIN32)
#include "tests/support/filenames.h"
#endif

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>

#include <cerrno>
#include <csignal>
#if defined(_WIN32)
#include "io/platform.h"
#else
#include <sys/resource.h>
#endif

using namespace vantorel;
using namespace vantorel::test;

namespace {

// The macro is pasted into the literal, so the path is fixed at build time. Expected messages
// below, including byte offsets such as byte 151 and byte 311, depend on this file's exact text.
const QString kExample = QStringLiteral(VANTOREL_SOURCE_DIR "/examples/worked-example.vantorel");

// Returns an empty array when the file cannot be opened, so a missing example shows up as a failed
// comparison or as exampleWith's abort.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// True only when the file opened and one write call took every byte; a short write counts as
// failure.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The worked example with one part replaced, to make one fault at a time.
QByteArray exampleWith(const char* from, const char* to)
{
    QByteArray bytes = readAll(kExample);
    // Only the first occurrence is replaced, so a pattern that appears twice changes only the
    // earlier one.
    const qsizetype at = bytes.indexOf(from);
    // A pattern that is not in the example aborts the whole run, so an edit to the example cannot
    // silently leave a case testing an unchanged file.
    if (at < 0)
        qFatal("no %s in the example", from);
    // The length comes from the pattern, so the replacement may be longer or shorter, as with "B":
    // 4 growing to "B": 4, "B": 5.
    return bytes.replace(at, qsizetype(qstrlen(from)), to);
}

}  // namespace

// Registers the inputs type so it can be a QTest column and be fetched with QFETCH in roundTrip.
Q_DECLARE_METATYPE(AssessmentInputs)

class TestAssessmentFile : public QObject {
    Q_OBJECT

private slots:
    // Each _data slot runs first and fills a table; its test slot then runs once per row.
    void roundTrip_data();
    void roundTrip();
    void addressLinesInTheFile();
    void workedExampleGivesItsFigures();
    void projectTextsAreKeptAsUtf8();
    void missingFieldsTakeNewValues();
    void hiddenDimensionsAreLeftOut();
    void dimensionTexts_data();
    void dimensionTexts();
    void badFiles_data();
    void badFiles();
    void sizeLimit();
    void missingAndFolder();
    void namesInTheSystemsBytes_data();
    void namesInTheSystemsBytes();
    void fileInAFolderThatCannotBeSearched();
    void failedSaveKeepsTheEarlierFile();
    void saveIntoMissingFolder();
};

void TestAssessmentFile::roundTrip_data()
{
    QTest::addColumn<AssessmentInputs>("data");
    // Each table's option count bounds the factor indices chosen below.
    const auto& tables = factorTables();
    // Ten rows between them choose every option of every factor page, on each shape
    // with each list in use and both lists' selections kept.
    for (int shape = 0; shape < 5; ++shape) {
        for (bool uk : {true, false}) {
            // Rows run from 0 to 9, with the UK row first: shape 2 gives row 4 for the UK and row
            // 5 for the world.
            const int row = shape * 2 + (uk ? 0 : 1);
            AssessmentInputs data;
            data.structure.ukChosen = uk;
            // The factor 3 spreads the UK picks over the list: row 4 takes 12 % size, which is 12
            // when the list has more than 12 entries.
            data.structure.ukEntry = (row * 3) % int(ukFlashDensities().size());
            data.structure.worldEntry = row % int(worldThunderstormDays().size());
            data.structure.shape = shape;
            // The fields the shape hides are empty, as the page holds them.
            data.structure.dimText = {"12.5", "7", "3/4", "9"};
            // Reading leaves hidden texts out, so the expected inputs must already have them
            // cleared, or the equality in roundTrip would fail for shapes that hide fields.
            data.structure = withHiddenFieldsEmpty(data.structure);
            for (std::size_t f = 0; f < 5; ++f)
                data.factors[f] = row % int(tables[f].options.size());
            data.project.projectName = "Row " + std::to_string(row);
            // The logo is off on rows 0, 3, 6 and 9 and on elsewhere.
            data.project.printLogo = row % 3 != 0;
            // Even rows are the UK rows, so the calculation is included exactly on those.
            data.includeCalculation = row % 2 == 0;
            QTest::addRow("shape %d %s", shape, uk ? "uk" : "world") << data;
        }
    }
    AssessmentInputs none;
    // -1 is the reader's value for no selection, as the worked example's null world entry reads
    // back.
    none.structure.ukEntry = -1;
    none.structure.worldEntry = -1;
    QTest::addRow("nothing chosen") << none;

    AssessmentInputs details;
    // Quotes, an ampersand, a tab, non-ASCII letters and blank lines check the writer's escaping.
    // The address uses CR LF because reading turns each line break into CR LF (see
    // addressLinesInTheFile), so only that form survives the round trip unchanged.
    details.project = {"Ünïcode & Co \"Ltd\"", "A. Person", "(01632) 960000", "x", "Tower\ttwo",
                       "1 High St\r\n\r\nTown\r\n", "Q-42", false};
    // Odd texts a user can type; a flat roof hides the fourth field.
    details.structure.dimText = {"..", "12/5", "1.2.3", ""};
    QTest::addRow("project details and odd texts") << details;
}

void TestAssessmentFile::roundTrip()
{
    QFETCH(AssessmentInputs, data);
    // The temporary folder and the file in it are removed when the slot returns.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("trip.vantorel"));
    // An empty QString is the writer's sign of success; any other text is the reason it failed.
    QCOMPARE(writeAssessmentFile(path, data), QString());
    const AssessmentRead read = readAssessmentFile(path);
    QCOMPARE(read.problem, QString());
    // Compares every field of the inputs, including both list entries and the hidden dimension
    // texts.
    QVERIFY(read.data == data);
    // Written again, the file is the same to the byte.
    QCOMPARE(assessmentJson(read.data), readAll(path));
}

void TestAssessmentFile::addressLinesInTheFile()
{
    AssessmentInputs data;
    data.project.address = "1 High St\r\nTown";
    // The writer stores the CR LF break as a single JSON \n escape.
    const QByteArray json = assessmentJson(data);
    QVERIFY(json.contains(R"("address": "1 High St\nTown")"));
    // A file written elsewhere may break lines with CR LF, a lone CR or a Unicode separator.
    for (const char* text : {"A\\nB", "A\\r\\nB", "A\\rB", "A\\u2028B", "A\\u2029B"}) {
        // The doubled backslashes leave the escapes in the JSON text, so the parser decodes them;
        // every form must come back as CR LF.
        const AssessmentRead read = parseAssessment(exampleWith(R"("address": "")",
                                                                QByteArray(R"("address": ")") + text + '"'),
                                                    QStringLiteral("a.vantorel"));
        QVERIFY2(read.ok(), qPrintable(read.problem));
        QCOMPARE(read.data.project.address, std::string("A\r\nB"));
    }
}

void TestAssessmentFile::workedExampleGivesItsFigures()
{
    const AssessmentRead read = readAssessmentFile(kExample);
    QVERIFY2(read.ok(), qPrintable(read.problem));
    QVERIFY(read.data.structure.ukChosen);
    // The example chooses the UK list, so the world entry stays at -1 for no selection.
    QCOMPARE(read.data.structure.ukEntry, 9);  // "0.6"
    QCOMPARE(read.data.structure.worldEntry, -1);
    QCOMPARE(read.data.factors, (std::array<int, 5>{0, 3, 0, 1, 0}));
    QVERIFY(!read.data.includeCalculation);

    const StructurePage& page = read.data.structure;
    // The example answers every page, so the wizard walk reaches its end.
    QVERIFY(WalkWizard(page, read.data.factors).complete());
    // These expected texts tie the example file to the calculation, so a change to the tables, the
    // formulas or the formatting breaks them.
    const Results a = CalculateResults(page, read.data.factors);
    const ResultSheet sheet = FormatResultSheet(a);
    QCOMPARE(sheet.areaText, std::string("578.54 square metres"));
    QCOMPARE(sheet.riskText, std::string("1 in 106697"));
    QCOMPARE(a.Result, std::string("PROTECTION IS NOT REQUIRED"));
    QCOMPARE(sheet.dimCaption[0], std::string("Length (L) in metres"));
}

void TestAssessmentFile::projectTextsAreKeptAsUtf8()
{
    // A whole character written as its two surrogates is one character, kept as it was.
    const AssessmentRead read = parseAssessment(
        exampleWith(R"("name": "")", R"("name": "\ud83d\ude00 M\u00fchle")"), QStringLiteral("a.vantorel"));
    QVERIFY2(read.ok(), qPrintable(read.problem));
    // The surrogate pair becomes one four-byte UTF-8 sequence, not two encoded halves.
    QCOMPARE(read.data.project.projectName, std::string("\xF0\x9F\x98\x80 M\xC3\xBChle"));
    QVERIFY(assessmentJson(read.data).contains("\xF0\x9F\x98\x80 M\xC3\xBChle"));
}

void TestAssessmentFile::missingFieldsTakeNewValues()
{
    // Unknown keys, top-level colour and project.logo, are ignored, and every missing field takes
    // its default, so the result equals default inputs.
    const AssessmentRead read = parseAssessment(
        R"({"format": "vantorel-assessment", "version": 1, "colour": "red", "project": {"logo": 3}})",
        QStringLiteral("short.vantorel"));
    QVERIFY2(read.ok(), qPrintable(read.problem));
    QVERIFY(read.data == AssessmentInputs());
    // Default inputs choose nothing, so the wizard cannot be complete.
    QVERIFY(!WalkWizard(read.data.structure, read.data.factors).complete());

    // A byte order mark from a Windows editor is no fault.
    const AssessmentRead marked = parseAssessment("\xEF\xBB\xBF" + readAll(kExample), QStringLiteral("bom.vantorel"));
    QVERIFY2(marked.ok(), qPrintable(marked.problem));
    QCOMPARE(marked.data.structure.shape, 0);
}

void TestAssessmentFile::hiddenDimensionsAreLeftOut()
{
    // The fields a shape hides may hold texts no user could type there: they are still
    // texts, so the file is read, without them.
    struct Case {
        int shape;
        const char* dimensions;
        std::array<std::string, 4> kept;
    };
    // Shapes 1 and 2 keep all four texts, shape 0 keeps three, shape 3 keeps two and shape 4 keeps
    // one. Texts such as "8 ft" pass only because their field is hidden.
    const Case cases[] = {
        {0, R"(["10", "5", "7", "8 ft"])", {"10", "5", "7", ""}},
        {1, R"(["10", "5", "7", "8"])", {"10", "5", "7", "8"}},
        {2, R"(["10", "5", "7", "8"])", {"10", "5", "7", "8"}},
        {3, R"(["10", "5", "7, &H10", "8 ft"])", {"10", "5", "", ""}},
        {4, R"(["10", "x", "7, &H10", "8 ft"])", {"10", "", "", ""}},
    };
    for (const Case& c : cases) {
        // Replaces the example's whole dimension list, then the shape number below.
        QByteArray bytes = exampleWith(R"(["20", "10", "5", ""])", c.dimensions);
        // QByteArray::replace changes every occurrence, unlike exampleWith, which changes only the
        // first.
        bytes.replace(R"("shape": 0)", "\"shape\": " + QByteArray::number(c.shape));
        const AssessmentRead read = parseAssessment(bytes, QStringLiteral("hidden.vantorel"));
        QVERIFY2(read.ok(), qPrintable(QStringLiteral("shape %1: ").arg(c.shape) + read.problem));
        QCOMPARE(read.data.structure.shape, c.shape);
        QCOMPARE(read.data.structure.dimText, c.kept);
    }
    // A hidden field that holds no text is still refused: the file is not as written.
    const AssessmentRead number =
        parseAssessment(exampleWith(R"(["20", "10", "5", ""])", R"(["20", "10", "5", 8])"),
                        QStringLiteral("hidden.vantorel"));
    // Dimensions are numbered from 1 in messages, so the last entry is dimension 4.
    QCOMPARE(number.problem, QStringLiteral("hidden.vantorel: dimension 4 must be text, not the number 8"));
}

void TestAssessmentFile::dimensionTexts_data()
{
    QTest::addColumn<QString>("text");
    // A null QString marks a refused row; accepted rows hold the text the reader keeps.
    QTest::addColumn<QString>("taken");    // null: refused
    QTest::addColumn<QString>("problem");  // refused: the reader's message
    // A refused row expects the message built from the case's named text and the shared tail,
    // always for the second dimension.
    for (const test::DimensionTextCase& c : test::kRefusedDimensionTexts) {
        QTest::newRow(c.name) << QString::fromUtf8(c.text) << QString()
                              << QStringLiteral("site.vantorel: dimension 2 \"%1%2")
                                     .arg(QString::fromUtf8(c.named), QString::fromUtf8(test::kUnreadableDimension));
    }
    // An accepted row expects no problem at all.
    for (const test::DimensionTextCase& c : test::kAcceptedDimensionTexts)
        QTest::newRow(c.name) << QString::fromUtf8(c.text) << QString::fromUtf8(c.taken) << QString();
}

void TestAssessmentFile::dimensionTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, taken);
    QFETCH(QString, problem);
    // QJsonDocument escapes the text, so any case text forms valid JSON and only the dimension
    // rule is under test.
    const QByteArray dimensions =
        QJsonDocument(QJsonArray{QStringLiteral("20"), text, QStringLiteral("5"), QStringLiteral("65ft")})
            .toJson(QJsonDocument::Compact);
    const AssessmentRead read =
        parseAssessment(exampleWith(R"(["20", "10", "5", ""])", dimensions.constData()), QStringLiteral("site.vantorel"));
    QCOMPARE(read.problem, problem);
    // Refused rows stop here, because a failed read holds no dimensions to check.
    if (taken.isNull())
        return;
    QCOMPARE(QString::fromStdString(read.data.structure.dimText[1]), taken);
    // The flat roof hides the fourth field: its text is left out.
    QCOMPARE(read.data.structure.dimText[3], std::string());
}

void TestAssessmentFile::badFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    // The prefix matches the name badFiles writes to, as every message starts with the file name.
    const auto row = [](const char* name, const QByteArray& bytes, const char* message) {
        QTest::newRow(name) << bytes << QStringLiteral("bad.vantorel: ") + QString::fromUtf8(message);
    };
    const QByteArray example = readAll(kExample);
    row("empty", "", "the file is empty");
    // Whitespace alone counts as an empty file, not as invalid JSON.
    row("blank", " \r\n\t", "the file is empty");
    row("not json", "Length 20, width 10", "the file is not valid JSON (illegal value at byte 1)");
    // The string runs past the 150 kept bytes, so the parser reports byte 151, one past the end.
    row("truncated", example.left(150), "the file is not valid JSON (unterminated string at byte 151)");
    // The raw 0xFF byte inside the name string is not valid UTF-8.
    row("bad utf-8", exampleWith(R"("name": "")", "\"name\": \"\xff\""),
        "the file is not valid JSON (invalid UTF8 string at byte 311)");
    row("list", "[1, 2]", "this is not a Vantorel assessment (it holds no JSON object)");
    row("no format", R"({"version": 1})", "this is not a Vantorel assessment (it has no \"format\")");
    row("other format", exampleWith("vantorel-assessment", "spreadsheet"),
        "this is not a Vantorel assessment (its format is \"spreadsheet\")");
    row("format number", exampleWith(R"("vantorel-assessment")", "7"), "\"format\" must be text, not the number 7");
    // The comma goes too, so the rest stays valid JSON and only the missing key is at fault.
    row("no version", exampleWith(R"("version": 1,)", ""), "the file has no \"version\"");
    row("newer version", exampleWith(R"("version": 1)", R"("version": 2)"),
        "the file was written by a newer Vantorel (file version 2; this one reads version 1)");
    row("version zero", exampleWith(R"("version": 1)", R"("version": 0)"), "file version 0 does not exist");
    row("version text", exampleWith(R"("version": 1)", R"("version": "1")"),
        "\"version\" must be a whole number, not text");
    row("version fraction", exampleWith(R"("version": 1)", R"("version": 1.5)"),
        "\"version\" must be a whole number, not the number 1.5");
    // As a double this literal equals 1, yet it is refused: the reader judges the number as
    // written and echoes its digits.
    row("version a double takes for 1", exampleWith(R"("version": 1)", R"("version": 1.0000000000000001)"),
        "\"version\" must be a whole number, not the number 1.0000000000000001");
    // A repeated key is refused even when its last value is valid.
    row("version repeated", exampleWith(R"("version": 1)", R"("version": 9, "version": 1)"),
        "the key \"version\" appears more than once");
    row("factor repeated", exampleWith(R"("B": 4)", R"("B": 4, "B": 5)"), "the key \"factors.B\" appears more than once");
    row("key repeated through an escape", exampleWith(R"("shape": 0)", R"("shape": 0, "sh\u0061pe": 1)"),
        "the key \"shape\" appears more than once");
    // The duplicate rule holds for keys the reader otherwise ignores.
    row("unknown key repeated", exampleWith(R"("version": 1)", R"("version": 1, "note": "a", "note": "b")"),
        "the key \"note\" appears more than once");
    // The original object body moves under a new key x, so the JSON stays valid and only the type
    // of flashDensity is wrong.
    row("flash density list", exampleWith(R"("flashDensity": {)", R"("flashDensity": [], "x": {)"),
        "\"flashDensity\" must be an object, not a list");
    row("uses mars", exampleWith(R"("uses": "uk")", R"("uses": "mars")"),
        "\"flashDensity.uses\" must be \"uk\" or \"world\", not \"mars\"");
    row("uses true", exampleWith(R"("uses": "uk")", R"("uses": true)"),
        "\"flashDensity.uses\" must be \"uk\" or \"world\", not true");
    // List values are matched as texts, so "0.65" and "0.60" both fail, while "0.6" is listed.
    row("uk not listed", exampleWith(R"("uk": "0.6")", R"("uk": "0.65")"),
        "the flash density \"0.65\" is not in the United Kingdom list");
    row("uk as number", exampleWith(R"("uk": "0.6")", R"("uk": 0.6)"),
        "\"flashDensity.uk\" must be text or null, not the number 0.6");
    row("uk written differently", exampleWith(R"("uk": "0.6")", R"("uk": "0.60")"),
        "the flash density \"0.60\" is not in the United Kingdom list");
    row("world not listed", exampleWith(R"("world": null)", R"("world": "45")"),
        "the thunderstorm days \"45\" are not in the World list");
    row("world list", exampleWith(R"("world": null)", R"("world": ["40"])"),
        "\"flashDensity.world\" must be text or null, not a list");
    row("shape 5", exampleWith(R"("shape": 0)", R"("shape": 5)"), "shape 5 does not exist (the shapes are 0 to 4)");
    // Minus zero is refused, and the message keeps the sign as written.
    row("shape -0", exampleWith(R"("shape": 0)", R"("shape": -0)"), "shape -0 does not exist (the shapes are 0 to 4)");
    // Factor options are numbered from 1, so option 0 never exists.
    row("factor -0", exampleWith(R"("A": 1)", R"("A": -0)"), "factor A option -0 does not exist (the page has 6)");
    // JSON has control characters inside a text only as escapes.
    for (const char control : {'\0', '\t', '\x1f'}) {
        QByteArray bytes = example;
        bytes.replace(R"("name": "")", QByteArray("\"name\": \"AC") + control + "ME\"");
        const std::string message = "the file is not valid JSON (a control character inside a text at byte " +
                                    std::to_string(bytes.indexOf(control, bytes.indexOf("\"AC")) + 1) + ")";
        // The row name holds the byte's value: 0, 9 or 31.
        const QByteArray name = "raw control character " + QByteArray::number(int(control)) + " in a text";
        row(name.constData(), bytes, message.c_str());
    }
    row("shape -1", exampleWith(R"("shape": 0)", R"("shape": -1)"),
        "shape -1 does not exist (the shapes are 0 to 4)");
    row("shape fraction", exampleWith(R"("shape": 0)", R"("shape": 0.5)"),
        "\"shape\" must be a whole number from 0 to 4, not the number 0.5");
    row("shape huge", exampleWith(R"("shape": 0)", R"("shape": 1e300)"),
        "\"shape\" must be a whole number from 0 to 4, not the number 1e300");
    // Plain digits read as a whole number and fail on range, while an exponent or fraction form
    // fails the whole-number rule.
    row("shape huge in digits", exampleWith(R"("shape": 0)", R"("shape": 99999999999)"),
        "shape 99999999999 does not exist (the shapes are 0 to 4)");
    row("shape a double takes for 1", exampleWith(R"("shape": 0)", R"("shape": 0.99999999999999999)"),
        "\"shape\" must be a whole number from 0 to 4, not the number 0.99999999999999999");
    // 1e0 and 1.0 equal 1 but are refused, since only plain digits count as a whole number.
    row("shape with an exponent", exampleWith(R"("shape": 0)", R"("shape": 1e0)"),
        "\"shape\" must be a whole number from 0 to 4, not the number 1e0");
    row("shape with a zero fraction", exampleWith(R"("shape": 0)", R"("shape": 1.0)"),
        "\"shape\" must be a whole number from 0 to 4, not the number 1.0");
    row("shape text", exampleWith(R"("shape": 0)", R"("shape": "0")"),
        "\"shape\" must be a whole number from 0 to 4, not text");
    row("dimensions text", exampleWith(R"(["20", "10", "5", ""])", R"("20")"),
        "\"dimensions\" must be a list of four texts, not text");
    // More than four entries is refused; the message allows fewer.
    row("five dimensions", exampleWith(R"(["20", "10", "5", ""])", R"(["20", "10", "5", "", ""])"),
        "\"dimensions\" has 5 entries; there are at most 4");
    row("dimension number", exampleWith(R"(["20", "10", "5", ""])", R"(["20", 10, "5", ""])"),
        "dimension 2 must be text, not the number 10");
    row("dimension null", exampleWith(R"(["20", "10", "5", ""])", R"(["20", "10", null, ""])"),
        "dimension 3 must be text, not null");
    // Each page's option count appears in the message: 7 for B, 6 for A and 3 for D.
    row("factor B 9", exampleWith(R"("B": 4)", R"("B": 9)"), "factor B option 9 does not exist (the page has 7)");
    row("factor A 0", exampleWith(R"("A": 1)", R"("A": 0)"), "factor A option 0 does not exist (the page has 6)");
    row("factor D 4", exampleWith(R"("D": 2)", R"("D": 4)"), "factor D option 4 does not exist (the page has 3)");
    row("factor E fraction", exampleWith(R"("E": 1)", R"("E": 1.5)"),
        "factor E must be an option number or null, not the number 1.5");
    row("factor B a double takes for 4", exampleWith(R"("B": 4)", R"("B": 3.99999999999999999)"),
        "factor B must be an option number or null, not the number 3.99999999999999999");
    row("factor A with an exponent", exampleWith(R"("A": 1)", R"("A": 1E0)"),
        "factor A must be an option number or null, not the number 1E0");
    row("factor C text", exampleWith(R"("C": 1)", R"("C": "1")"),
        "factor C must be an option number or null, not text");
    // The whole factors object is replaced by a list of the same values.
    row("factors list", exampleWith(R"({ "A": 1, "B": 4, "C": 1, "D": 2, "E": 1 })", "[1, 4, 1, 2, 1]"),
        "\"factors\" must be an object, not a list");
    // As with flashDensity, the old body moves under x to keep the JSON valid.
    row("project text", exampleWith(R"("project": {)", R"("project": "me", "x": {)"),
        "\"project\" must be an object, not text");
    // Half of a character cannot be kept as UTF-8 without changing it.
    row("project name lone surrogate", exampleWith(R"("name": "")", R"("name": "Mill \ud800")"),
        "project.name holds half of a character (a lone UTF-16 surrogate)");
    row("project address lone low surrogate", exampleWith(R"("address": "")", R"("address": "\udc00 Lane")"),
        "project.address holds half of a character (a lone UTF-16 surrogate)");
    row("project name number", exampleWith(R"("name": "")", R"("name": 12)"),
        "\"project.name\" must be text, not the number 12");
    QByteArray emoji;
    // Each emoji is one character but two UTF-16 units and four bytes; the limit counts
    // characters, so 1001 of them fail just as 1001 x's do.
    for (int i = 0; i < 1001; ++i)
        emoji += "\U0001F600";
    row("project name of 1001 emoji", exampleWith(R"("name": "")", ("\"name\": \"" + emoji + "\"").constData()),
        "project.name is too long: 1001 characters, at most 1000");
    row("project name too long", exampleWith(R"("name": "")", ("\"name\": \"" + QByteArray(1001, 'x') + "\"").constData()),
        "project.name is too long: 1001 characters, at most 1000");
    row("address list", exampleWith(R"("address": "")", R"("address": ["a", "b"])"),
        "\"project.address\" must be text, not a list");
    row("print logo text", exampleWith(R"("printLogo": true)", R"("printLogo": "yes")"),
        "\"project.printLogo\" must be true or false, not text");
    row("include calculation number", exampleWith(R"("includeCalculation": false)", R"("includeCalculation": 1)"),
        "\"includeCalculation\" must be true or false, not the number 1");
}

void TestAssessmentFile::badFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.vantorel"));
    QVERIFY(writeBytes(path, bytes));
    const AssessmentRead read = readAssessmentFile(path);
    QCOMPARE(read.problem, message);
    QVERIFY(!read.ok());
    // A failed read returns default inputs, never a partly filled result.
    QVERIFY(read.data == AssessmentInputs());
}

void TestAssessmentFile::sizeLimit()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.vantorel"));
    QByteArray bytes = readAll(kExample);
    // Padding with spaces brings the file to exactly the limit; trailing whitespace after the JSON
    // is allowed.
    bytes += QByteArray(kMaxAssessmentFileBytes - bytes.size(), ' ');
    QVERIFY(writeBytes(path, bytes));
    const AssessmentRead atLimit = readAssessmentFile(path);
    QVERIFY2(atLimit.ok(), qPrintable(atLimit.problem));

    // One byte over the limit is refused before any parsing.
    QVERIFY(writeBytes(path, bytes + ' '));
    QCOMPARE(readAssessmentFile(path).problem,
             QStringLiteral("big.vantorel: the file is larger than 1 MiB, too large for an assessment"));
    // parseAssessment applies the same limit to bytes already in memory.
    QCOMPARE(parseAssessment(bytes + ' ', QStringLiteral("big.vantorel")).problem,
             QStringLiteral("big.vantorel: the file is larger than 1 MiB, too large for an assessment"));
}

void TestAssessmentFile::missingAndFolder()
{
    QTemporaryDir dir;
    QCOMPARE(readAssessmentFile(dir.filePath(QStringLiteral("gone.vantorel"))).problem,
             QStringLiteral("gone.vantorel: the file does not exist"));
    // A folder with the file's suffix must be named as a folder, not read.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.vantorel")));
    QCOMPARE(readAssessmentFile(dir.filePath(QStringLiteral("folder.vantorel"))).problem,
             QStringLiteral("folder.vantorel: this is a folder, not a file"));
}

// Names as the system gives them: a byte that is not UTF-8 is carried without loss
// from the system to the file and back, and shown as U+FFFD.
void TestAssessmentFile::namesInTheSystemsBytes_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("UTF-8") << QByteArray("caf\xC3\xA9.vantorel") << QStringLiteral("caf\u00E9.vantorel");
    QTest::newRow("Latin-1 e acute") << QByteArray("caf\xE9.vantorel") << QStringLiteral("caf\uFFFD.vantorel");
    QTest::newRow("0xFF 0xFE") << QByteArray("\xFF\xFE.vantorel") << QStringLiteral("\uFFFD\uFFFD.vantorel");
    QTest::newRow("encoded surrogate") << QByteArray("\xED\xB3\xA9.vantorel")
                                       << QStringLiteral("\uFFFD\uFFFD\uFFFD.vantorel");
    QTest::newRow("UTF-8 beside a stray byte") << QByteArray("\xC3\xA9\x80\xF0\x9F\x98\x80.vantorel")
                                               << QStringLiteral("\u00E9\uFFFD\U0001F600.vantorel");
}

void TestAssessmentFile::namesInTheSystemsBytes()
{
#if defined(_WIN32)
    QSKIP("names in bytes, search permissions and named pipes are POSIX's");
#else
    QFETCH(QByteArray, name);
    QFETCH(QString, shown);
    // The carried name must give back the exact system bytes, while shownName replaces each byte
    // that is not UTF-8 with U+FFFD.
    const QString carried = nameFromNative(name);
    QCOMPARE(nativeName(carried), name);
    QCOMPARE(shownName(carried), shown);

    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    // Written with the raw bytes, since Qt's own file name encoding might not reproduce them.
    QVERIFY(writeNative(folder + '/' + name, readAll(kExample)));
    // The guard runs on every exit, including the early return of a failed QVERIFY.
    const auto cleanUp = qScopeGuard([&folder] { removeNativeTree(folder); });
    const QString path = QFile::decodeName(folder) + u'/' + carried;
    const AssessmentRead read = readAssessmentFile(path);
    QVERIFY2(read.ok(), qPrintable(read.problem));

    // Saved back under the same bytes, not beside them under Qt's reading of the name.
    AssessmentInputs changed = read.data;
    changed.project.projectName = "Saved again";
    QCOMPARE(writeAssessmentFile(path, changed), QString());
    // The folder must still hold only the original name, not a second file under a decoded name.
    QCOMPARE(nativeNamesIn(folder), QList<QByteArray>{name});
    QCOMPARE(readAssessmentFile(path).data.project.projectName, std::string("Saved again"));

    // A message names the file as it shows.
    QVERIFY(::unlink((folder + '/' + name).constData()) == 0);
    QCOMPARE(readAssessmentFile(path).problem, shown + QStringLiteral(": the file does not exist"));
#endif
}

// Not "the file does not exist": the folder that stops the way is named.
void TestAssessmentFile::fileInAFolderThatCannotBeSearched()
{
#if defined(_WIN32)
    QSKIP("names in bytes, search permissions and named pipes are POSIX's");
#else
    QTemporaryDir dir;
    const QString locked = dir.filePath(QStringLiteral("locked"));
    QVERIFY(QDir().mkpath(locked));
    QVERIFY(writeBytes(locked + QStringLiteral("/a.vantorel"), readAll(kExample)));
    // Only the read below runs as nobody; the braces end that before the folder is made searchable
    // again.
    QVERIFY(makeUnsearchable(dir.path(), locked));
    QString problem;
    {
        const ActAsNobody nobody;
        problem = readAssessmentFile(locked + QStringLiteral("/a.vantorel")).problem;
    }
    // Restored before the comparison, so a failing QCOMPARE does not leave a locked folder inside
    // the temporary one.
    makeSearchable(locked);
    QCOMPARE(problem, QStringLiteral("a.vantorel: the folder %1 cannot be searched (Permission denied)").arg(locked));
#endif
}

// A disk that fills up part-way: the file size limit makes the write fail as ENOSPC
// would, also for root, whom permissions do not stop. Windows has no such limit: there
// the writer's own test switch fails the first write as a full disk does.
void TestAssessmentFile::failedSaveKeepsTheEarlierFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept.vantorel"));
    AssessmentInputs earlier;
    earlier.project.projectName = "Earlier";
    QCOMPARE(writeAssessmentFile(path, earlier), QString());
    const QByteArray before = readAll(path);

    AssessmentInputs later = earlier;
    // A 20000-character address makes the file far larger than the 4096-byte limit set below.
    later.project.address = std::string(20000, 'x');
#if defined(_WIN32)
    failNextStepForTest(FailingStep::Write, 1, ENOSPC);
    const QString reason = writeAssessmentFile(path, later);
#else
    rlimit old{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Ignoring SIGXFSZ makes a write past the size limit fail with an error instead of ending the
    // process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 4096;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const QString reason = writeAssessmentFile(path, later);
    // Both are restored before any check, so a failure cannot leave later tests under the small
    // limit.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
#endif

    QVERIFY(!reason.isEmpty());
    // The earlier file must be intact byte for byte.
    QCOMPARE(readAll(path), before);
    // Hidden names are listed too, so no leftover file from the failed save may remain beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("kept.vantorel")});
}

void TestAssessmentFile::saveIntoMissingFolder()
{
    QTemporaryDir dir;
    // The writer must not create the missing folder, and it reports a reason instead.
    const QString reason = writeAssessmentFile(dir.filePath(QStringLiteral("gone/new.vantorel")), AssessmentInputs());
    QVERIFY(!reason.isEmpty());
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("gone"))));
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestAssessmentFile)
#include "tst_assessmentfile.moc"
