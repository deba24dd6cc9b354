// The results workbook: written with libxlsxwriter and read back with the program's own
// workbook reader, so that its numbers, texts and links are checked as a spreadsheet
// would meet them; and written whole or not at all, with no temporary left behind.
#include "batch/resultsworkbook.h"
#include "core/csvreader.h"
#include "core/numbertext.h"
#include "core/structurerow.h"
#include "files/workbookreader.h"
#include "tests/files/workbooktesting.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

using namespace vantorel;
using namespace vantorel::testing;

namespace {

struct Assessed {
    StructureRow row;
    StructureResult result;
    Results results;
};

// The rows of a CSV table, read and assessed as vantorel-batch does.
std::vector<Assessed> assessed(const std::string& table)
{
    std::size_t at = 0;
    CsvReader reader([&](char* buffer, std::size_t size) {
        const std::size_t n = std::min(size, table.size() - at);
        std::memcpy(buffer, table.data() + at, n);
        at += n;
        return n;
    });
    std::vector<Assessed> out;
    StructureColumns columns;
    if (!reader.next() || !readTableHeader(reader, columns, false).empty())
        return out;
    while (reader.next()) {
        Assessed a;
        if (readStructureRow(columns, reader, a.row))
            a.result = assessStructure(a.row, a.results), out.push_back(a);
    }
    return out;
}

const std::string kTable =
    "id,shape,dim1,dim2,dim3,dim4,list,entry,A,B,C,D,E\r\n"
    "Gatehouse,0,12.5,8.25,6,,uk,0.4,1,4,1,1,2\r\n"
    "Library east wing,0,64,22,14.5,,world,30,5,3,5,2,1\r\n"
    "=1+1,0,,8,6,,uk,0.4,1,1,1,1,1\r\n"
    "007,0,20,10,5,,uk,0.6,1,1,1,1,1\r\n"
    "\"a_x0041_b\r\nc\",0,20,10,5,,uk,0.6,1,1,1,1,1\r\n";

}  // namespace

class TestResultsWorkbook : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void readsBackAsWritten();
    void looksAsTheResultsPage();
    void textTooLongLeavesTheTargetAlone();
    void discardLeavesNothing();

private:
    // What the private temporary folders were made in: empty again after each test.
    bool temporariesGone() const { return QDir(m_temporary.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }

    QTemporaryDir m_temporary;
    QTemporaryDir m_folder;
};

void TestResultsWorkbook::initTestCase()
{
    QVERIFY(m_temporary.isValid() && m_folder.isValid());
    qputenv("TMPDIR", QFile::encodeName(m_temporary.path()));
    qputenv("TMP", m_temporary.path().toUtf8());
}

void TestResultsWorkbook::readsBackAsWritten()
{
    const QString path = m_folder.filePath("results.xlsx");
    const std::vector<Assessed> rows = assessed(kTable);
    QCOMPARE(rows.size(), std::size_t(5));
    const std::string reports[] = {"Gatehouse.pdf", "a b#c%d.pdf", "", "007.pdf", "=1+1.pdf"};
    {
        ResultsWorkbook workbook;
        std::string error;
        QVERIFY2(workbook.open(path.toStdString(), "reports", error), error.c_str());
        for (std::size_t i = 0; i < rows.size(); ++i)
            workbook.add(rows[i].row, rows[i].result, rows[i].results, reports[i]);
        QVERIFY2(workbook.commit(error), error.c_str());
    }
    QVERIFY(temporariesGone());

    const SheetRead read = readSheetFile(path);
    QCOMPARE(read.problem, std::string());
    QCOMPARE(read.sheet, QStringLiteral("Results"));
    QCOMPARE(read.rows.size(), rows.size() + 1);
    const char* names[] = {"id", "area", "ng", "p", "factor", "po", "one_in", "verdict", "message", "report"};
    for (std::size_t c = 0; c < 10; ++c)
        QCOMPARE(read.rows[0].cells.at(c).text, std::string(names[c]));

    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Assessed& a = rows[i];
        const std::vector<WorkbookCell>& cells = read.rows[i + 1].cells;
        const QByteArray name = QByteArray::fromStdString(a.row.id);
        // Ids, messages and report names are text exactly as given, never a formula.
        QCOMPARE(cells.at(0).kind, WorkbookValue::Text);
        QCOMPARE(cells.at(0).text, a.row.id);
        if (a.result.outcome == Outcome::Assessed) {
            const Results& r = a.results;
            std::size_t column = 1;
            for (const float value : {r.Ac, r.Ng, r.P, r.totalfactor, r.Po, r.Prob}) {
                // The number the CSV's text stands for, held as a number.
                QVERIFY2(cells.at(column).kind == WorkbookValue::Number, name);
                QCOMPARE(std::stod(cells.at(column).text), std::stod(numberText(value, '.')));
                ++column;
            }
            QCOMPARE(cells.at(7).text, r.Result);
        } else {
            QVERIFY2(cells.size() > 8 && cells[1].text.empty() && cells[7].text.empty(), name);
            QCOMPARE(cells.at(8).text, a.result.message);
        }
        if (!reports[i].empty())
            QCOMPARE(cells.at(9).text, reports[i]);
    }
    QCOMPARE(read.rows[5].cells.at(0).text, std::string("a_x0041_b\r\nc"));
}

void TestResultsWorkbook::looksAsTheResultsPage()
{
    const QString path = m_folder.filePath("looks.xlsx");
    const std::vector<Assessed> rows = assessed(kTable);
    {
        ResultsWorkbook workbook;
        std::string error;
        QVERIFY(workbook.open(path.toStdString(), "../out/reports", error));
        workbook.add(rows[0].row, rows[0].result, rows[0].results, "a b#c%d.pdf");
        workbook.add(rows[1].row, rows[1].result, rows[1].results, "Library east wing.pdf");
        workbook.add(rows[2].row, rows[2].result, rows[2].results, "");
        QVERIFY(workbook.commit(error));
    }
    const QByteArray sheet = memberOf(path, "xl/worksheets/sheet1.xml");
    const QByteArray styles = memberOf(path, "xl/styles.xml");
    const QByteArray links = memberOf(path, "xl/worksheets/_rels/sheet1.xml.rels");
    // The header stays in view, and the columns are wide enough for what they hold.
    QVERIFY2(sheet.contains(R"(ySplit="1")") && sheet.contains(R"(state="frozen")"), sheet);
    QVERIFY2(sheet.contains("<cols>"), sheet);
    // Each report a link that finds its file beside the workbook, its name encoded.
    QVERIFY2(links.contains(R"(Target="..\out\reports\a%20b%23c%25d.pdf" TargetMode="External")"), links);
    QVERIFY2(links.contains(R"(Target="..\out\reports\Library%20east%20wing.pdf")"), links);
    // The verdicts' colours: not required blue, required red; the header bold.
    QVERIFY2(styles.contains(R"(<color rgb="FFFF0000"/>)") && styles.contains(R"(<color rgb="FF0000FF"/>)"), styles);
    QVERIFY2(styles.contains("<b/>"), styles);
    QCOMPARE(rows[0].results.Result, std::string("PROTECTION IS NOT REQUIRED"));
    QCOMPARE(rows[1].results.Result, std::string("PROTECTION IS REQUIRED"));
    const auto styleOf = [&sheet](const char* cell) {
        const qsizetype at = sheet.indexOf(QByteArray("<c r=\"") + cell + "\"");
        const qsizetype style = sheet.indexOf(" s=\"", at);
        return sheet.mid(style + 4, sheet.indexOf('"', style + 4) - style - 4).toInt();
    };
    // Fonts in order: the default, the hyperlink's, bold, red, blue, as added.
    QVERIFY(styleOf("H2") != styleOf("H3"));
    QVERIFY(styleOf("A1") != styleOf("H2") && styleOf("A1") != styleOf("H3"));
}

void TestResultsWorkbook::textTooLongLeavesTheTargetAlone()
{
    const QString path = m_folder.filePath("kept.xlsx");
    {
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier results");
    }
    std::vector<Assessed> rows = assessed(kTable);
    rows[3].row.id = std::string(ResultsWorkbook::kCellCharacters + 1, 'x');
    ResultsWorkbook workbook;
    std::string error;
    QVERIFY(workbook.open(path.toStdString(), "", error));
    for (const Assessed& a : rows)
        workbook.add(a.row, a.result, a.results, "");
    QVERIFY(workbook.failed());
    QVERIFY(!workbook.commit(error));
    QCOMPARE(error, path.toStdString() + ": row 5: the id is longer than the 32767 characters a workbook's cell holds");
    QFile earlier(path);
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    QCOMPARE(earlier.readAll(), QByteArray("earlier results"));
    QVERIFY(temporariesGone());
    // Nor a new file of the writer's beside the target.
    QCOMPARE(QDir(m_folder.path()).entryList({".*"}, QDir::Files | QDir::Hidden), QStringList());
}

void TestResultsWorkbook::discardLeavesNothing()
{
    const QString path = m_folder.filePath("never.xlsx");
    const std::vector<Assessed> rows = assessed(kTable);
    {
        ResultsWorkbook workbook;
        std::string error;
        QVERIFY(workbook.open(path.toStdString(), "", error));
        workbook.add(rows[0].row, rows[0].result, rows[0].results, "");
        // Ended without commit(), as a run with a file error ends.
    }
    QVERIFY(!QFile::exists(path));
    QVERIFY(temporariesGone());
}

QTEST_APPLESS_MAIN(TestResultsWorkbook)
#include "tst_resultsworkbook.moc"
