// vantorel-batch with workbooks: tables given as .xlsx and .ods (saved by LibreOffice in
// German and in English, and made here), and results written as .xlsx, read back with
// the program's own workbook reader.
#include "batchtool.h"
#include "core/numbertext.h"
#include "files/workbookreader.h"
#include "tests/files/workbooktesting.h"

#include <QTemporaryDir>
#include <QTest>

#include <xlsxwriter.h>

using namespace vantorel;
using namespace vantorel::test;
using namespace vantorel::testing;

namespace {

// The CSV results' rows, split at their commas (none of the fixture's fields holds one).
QList<QByteArrayList> csvRows(const QByteArray& csv)
{
    QList<QByteArrayList> rows;
    // Splitting at each newline leaves an empty piece after the final line ending, and skipping
    // empty lines drops it; a trailing carriage return is cut off, so "a,b\r\n" yields the single
    // row ["a", "b"].
    for (const QByteArray& line : csv.split('\n')) {
        if (!line.isEmpty())
            rows << line.chopped(line.endsWith('\r') ? 1 : 0).split(',');
    }
    return rows;
}

// A results workbook, cell by cell, against the CSV results of the same run: the same
// texts, and each number the same number, held as a number.
void compareWithCsv(const SheetRead& sheet, const QByteArray& csv)
{
    // Row 0 of the CSV is its header, so the sheet must hold exactly the same number of rows,
    // header included, and must have been read with no problem reported.
    const QList<QByteArrayList> rows = csvRows(csv);
    QCOMPARE(sheet.problem, std::string());
    QCOMPARE(sheet.rows.size(), std::size_t(rows.size()));
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const std::vector<WorkbookCell>& cells = sheet.rows[std::size_t(r)].cells;
        for (qsizetype c = 0; c < rows[r].size(); ++c) {
            QByteArray expected = rows[r][c];
            // A quoted field loses its first and last characters, so "\"007\"" is compared as 007,
            // the text the workbook cell holds.
            if (expected.startsWith('"'))
                expected = expected.mid(1, expected.size() - 2);
            // A column past the cells the sheet row holds is compared as a default-constructed
            // WorkbookCell rather than indexing past the vector.
            const WorkbookCell cell = std::size_t(c) < cells.size() ? cells[std::size_t(c)] : WorkbookCell();
            const QByteArray where = "row " + QByteArray::number(r + 1) + ", column " + QByteArray::number(c + 1);
            // Only data rows (r > 0) in columns 1 to 6 (area, ng, p, factor, po, one_in) with a
            // non-empty CSV field must be numbers; a refused row's empty figures, the header, the
            // id, verdict, message and report fall to the text branch.
            if (r > 0 && c >= 1 && c <= 6 && !expected.isEmpty()) {
                QVERIFY2(cell.kind == WorkbookValue::Number, where);
                // Both sides go through std::stod, so a stored 578.54 matches the CSV's "578.54"
                // however the reader spells the digits.
                QCOMPARE(std::stod(cell.text), std::stod(expected.toStdString()));
            } else {
                QVERIFY2(cell.kind == WorkbookValue::Text, where);
                QCOMPARE(QByteArray::fromStdString(cell.text), expected);
            }
        }
    }
}

// Each call adds a new format to the workbook, which owns it until workbook_close.
lxw_format* numberFormat(lxw_workbook* workbook, const char* code)
{
    lxw_format* format = workbook_add_format(workbook);
    format_set_num_format(format, code);
    return format;
}

}  // namespace

class TestBatchWorkbooks : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void workbooksGiveTheTablesResults_data();
    void workbooksGiveTheTablesResults();
    void cellsThatAreNoPlainNumber();
    void storedErrorsAndPrecision();
    void sheetsByName();
    void brokenWorkbooks();
    void resultsAsAWorkbook();
    void resultsWorkbookLinksItsReports();
    void usageErrors_data();
    void usageErrors();

private:
    // Holds the workbooks these tests write; QTemporaryDir removes it with its contents when the
    // test object is destroyed.
    QTemporaryDir m_dir;
};

void TestBatchWorkbooks::initTestCase()
{
    // Every test writes into m_dir, so a directory that could not be made stops the whole run
    // here.
    QVERIFY(m_dir.isValid());
}

void TestBatchWorkbooks::workbooksGiveTheTablesResults_data()
{
    // One row per fixture file, named after the file.
    QTest::addColumn<QString>("workbook");
    // structures.fods saved by LibreOffice with its language set to German and to
    // English: the structures of structures.csv, with numbers as numbers.
    for (const char* name : {"structures-de.xlsx", "structures-de.ods", "structures-en.xlsx", "structures-en.ods"})
        QTest::newRow(name) << fixture(name);
}

void TestBatchWorkbooks::workbooksGiveTheTablesResults()
{
    QFETCH(QString, workbook);
    // Each run gets only the workbook's path, so the tool must pick the workbook reader from the
    // file itself with no sheet named.
    const ToolRun run = runTool({workbook});
    QVERIFY(!run.crashed);
    // Exit code 1 here goes with the four refused rows below; the accepted rows' results are still
    // written.
    QCOMPARE(run.exitCode, 1);
    // The same stdout as the CSV fixture's results proves both workbook formats, in either
    // language, read into exactly the values the CSV gives.
    QCOMPARE(run.out, readAll(fixture("structures-results.csv")));
    // Each refused row where it stands: the file, the sheet, the sheet's row.
    const QString where = workbook + QStringLiteral(":Structures:");
    // The numbers 14 to 17 are the sheet's own row numbers, counting the header as row 1.
    QCOMPARE(QString::fromUtf8(run.err),
             where + QStringLiteral("14: No list entry: Please choose the value of thunderstorm days\n") + where +
                 QStringLiteral("15: Too long: The diameter cannot exceed 1000\n") + where +
                 QStringLiteral("16: Ridge at the eaves: The height to the ridge must be greater than the height to "
                                "the eaves\n") +
                 where + QStringLiteral("17: No option on C: Choose an option\n"));
}

void TestBatchWorkbooks::cellsThatAreNoPlainNumber()
{
    const QString path = m_dir.filePath("cells.xlsx");
    lxw_workbook* workbook = workbook_new(path.toUtf8().constData());
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    const char* header[] = {"id", "shape", "dim1", "dim2", "dim3", "dim4", "list", "entry", "A", "B", "C", "D", "E", "note"};
    // Fourteen headers: the thirteen the tool knows plus "note", which it must warn about and
    // ignore.
    for (lxw_col_t c = 0; c < 14; ++c)
        worksheet_write_string(sheet, 0, c, header[c], nullptr);
    // Each row a flat roof 20 x 10 x 5 at 0.6, one cell made otherwise.
    const auto row = [&](lxw_row_t r, const char* id) {
        // Column 5 (dim4) is left unwritten, so every row has an empty dim4.
        worksheet_write_string(sheet, r, 0, id, nullptr);
        worksheet_write_number(sheet, r, 1, 0, nullptr);
        worksheet_write_number(sheet, r, 2, 20, nullptr);
        worksheet_write_number(sheet, r, 3, 10, nullptr);
        worksheet_write_number(sheet, r, 4, 5, nullptr);
        worksheet_write_string(sheet, r, 6, "uk", nullptr);
        worksheet_write_number(sheet, r, 7, 0.6, nullptr);
        for (lxw_col_t c = 8; c < 13; ++c)
            worksheet_write_number(sheet, r, c, 1, nullptr);
    };
    // libxlsxwriter counts rows from 0, so row(1) is sheet row 2 and every error below names r +
    // 1.
    row(1, "007");
    row(2, "date");
    // Overwrites dim1 of sheet row 3 with a number formatted as a date; the tool refuses it and
    // reports the stored value.
    worksheet_write_number(sheet, 2, 2, 45580, numberFormat(workbook, "dd/mm/yyyy"));
    row(3, "percent");
    worksheet_write_number(sheet, 3, 3, 0.25, numberFormat(workbook, "0%"));
    row(4, "no result");
    // A formula whose cached result is empty; the reader has nothing to take, so the row is
    // refused.
    worksheet_write_formula_str(sheet, 4, 4, "=C5/2", nullptr, "");
    row(5, "stored result");
    // The same formula kind with a cached 5 is accepted: the stored result is what the reader
    // uses.
    worksheet_write_formula_num(sheet, 5, 4, "=C6/4", nullptr, 5);
    row(6, "text number");
    // A number written as text in dim1 is still accepted as the length 20.
    worksheet_write_string(sheet, 6, 2, "20", nullptr);
    row(7, "date in an ignored column");
    // The date format sits in the "note" column, which is ignored, so the row is assessed
    // normally.
    worksheet_write_number(sheet, 7, 13, 45580, numberFormat(workbook, "dd/mm/yyyy"));
    // Sheet row 9 holds only a numeric id and no shape, giving the refusal that shape "" is not
    // one of 0 to 4.
    worksheet_write_number(sheet, 8, 0, 7, nullptr);
    row(9, "9");
    // Replaces the text id with the number 9; the output shows it as the text "9", so a numeric id
    // is read as its digits.
    worksheet_write_number(sheet, 9, 0, 9, nullptr);
    // The file is only written when workbook_close runs, so it must succeed before the tool reads
    // the path.
    QCOMPARE(workbook_close(workbook), LXW_NO_ERROR);

    const ToolRun run = runTool({path});
    QVERIFY(!run.crashed);
    QCOMPARE(run.exitCode, 1);
    const QString where = path + QStringLiteral(":Sheet1:");
    const QStringList err = QString::fromUtf8(run.err).split(u'\n', Qt::SkipEmptyParts);
    // The unknown-column warning comes first, before any row's refusal, and carries no row number.
    QCOMPARE(err, QStringList({
                      "vantorel-batch: " + path + ":Sheet1: column \"note\" is not known and is ignored",
                      where + "3: date: column dim1: the cell is formatted as a date (45580 stored): format the "
                              "column as plain numbers or text",
                      where + "4: percent: column dim2: the cell is formatted as a percentage (0.25 stored): format "
                              "the column as plain numbers or text",
                      where + "5: no result: column dim3: the cell's formula has no result stored in the file: open "
                              "the workbook in its spreadsheet program and save it again",
                      where + "9: 7: column shape: \"\" is not one of 0 to 4",
                  }));
    const QByteArray out = run.out;
    // Every accepted row is the same flat roof, so each shows the same area as the plain row
    // "007", whose leading zeros survive as text.
    QVERIFY2(out.contains("\"007\",578.54,"), out);
    QVERIFY2(out.contains("\"stored result\",578.54,"), out);
    QVERIFY2(out.contains("\"text number\",578.54,"), out);
    QVERIFY2(out.contains("\"date in an ignored column\",578.54,"), out);
    QVERIFY2(out.contains("\"9\",578.54,"), out);
}

// Cells as a spreadsheet program stores them, which libxlsxwriter does not write: a
// formula's error, and a sum to the last digit of a double.
void TestBatchWorkbooks::storedErrorsAndPrecision()
{
    // One data row as raw sheet XML, with %1 for the id and %2 for dim1's cell contents; the empty
    // <c/> is dim4.
    const QByteArray row = R"(<c t="inlineStr"><is><t>%1</t></is></c><c><v>0</v></c><c>%2</c><c><v>10</v></c><c><v>5</v></c><c/>)"
                           R"(<c t="inlineStr"><is><t>uk</t></is></c><c><v>0.6</v></c><c><v>1</v></c><c><v>1</v></c><c><v>1</v></c><c><v>1</v></c><c><v>1</v></c>)";
    QByteArray sheet = R"(<row r="1">)";
    for (const char* name : {"id", "shape", "dim1", "dim2", "dim3", "dim4", "list", "entry", "A", "B", "C", "D", "E"})
        sheet += QByteArray(R"(<c t="inlineStr"><is><t>)") + name + "</t></is></c>";
    sheet += "</row>";
    const std::pair<const char*, const char*> cells[] = {
        {"error", R"(<f>1/0</f><v>#DIV/0!</v>)"},
        {"sum", R"(<f>0.1+0.2</f><v>0.30000000000000004</v>)"},
        {"negative", R"(<v>-20</v>)"},
        {"whole", R"(<f>10+10</f><v>20</v>)"},
    };
    // Data rows start at sheet row 2, so error is row 2, sum 3, negative 4 and whole 5.
    int r = 2;
    for (const auto& [id, cell] : cells) {
        QByteArray line = row;
        line.replace("%1", id).replace("%2", cell);
        sheet += "<row r=\"" + QByteArray::number(r++) + "\">" + line.replace("<c t=\"e\">", "") + "</row>";
    }
    // Only the division's cell is typed as an error cell, matched by its formula text after all
    // rows are built.
    sheet.replace("<c><f>1/0</f>", "<c t=\"e\"><f>1/0</f>");
    const QString path = m_dir.filePath("stored.xlsx");
    QVERIFY(writeFile(path, zipOf(xlsxMembers(sheet))));
    const ToolRun run = runTool({path});
    QCOMPARE(run.exitCode, 1);
    const QString where = path + QStringLiteral(":Sheet1:");
    const QStringList err = QString::fromUtf8(run.err).split(u'\n', Qt::SkipEmptyParts);
    // Three refusals; "whole", a formula with the cached 20, is accepted and checked in stdout
    // below.
    QCOMPARE(err.size(), 3);
    QCOMPARE(err[0], where + "2: error: column dim1: the cell shows the error #DIV/0!: mend its formula");
    QVERIFY2(err[1].startsWith(where + "3: sum: column dim1: \"0.30000000000000004\" is more precise"), qPrintable(err[1]));
    QVERIFY2(err[2].startsWith(where + "4: negative: column dim1: \"-20\""), qPrintable(err[2]));
    QVERIFY2(run.out.contains("\"whole\",578.54,"), run.out);
}

void TestBatchWorkbooks::sheetsByName()
{
    const QString ods = fixture("structures-en.ods");
    // Naming the sheet the tool would pick anyway gives the same results as no --sheet.
    ToolRun run = runTool({QStringLiteral("--sheet"), QStringLiteral("Structures"), ods});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, readAll(fixture("structures-results.csv")));
    // The --sheet=NAME form is accepted too; a sheet that does not exist ends the run with exit 2
    // and lists the sheets there are.
    run = runTool({QStringLiteral("--sheet=Sheet9"), ods});
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(QString::fromUtf8(run.err),
             "vantorel-batch: " + ods + ": no sheet \"Sheet9\" (the sheets are \"Structures\")\n");
}

void TestBatchWorkbooks::brokenWorkbooks()
{
    const QString text = m_dir.filePath("table.xlsx");
    // CSV text under an .xlsx name: the extension decides which reader runs, so the content is
    // refused as no zip archive.
    QVERIFY(writeFile(text, "id,shape\r\n1,0\r\n"));
    ToolRun run = runTool({text});
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(QString::fromUtf8(run.err),
             "vantorel-batch: " + text + ": not an .xlsx or .ods workbook (it is no zip archive)\n");
    // Even after the input is refused, stdout holds the results header, ended with CRLF.
    QCOMPARE(run.out, QByteArray("id,area,ng,p,factor,po,one_in,verdict,message,report\r\n"));

    // Past the rows a sheet holds: read up to there, then an error naming the row.
    const QString far = m_dir.filePath("far.ods");
    QVERIFY(writeFile(far, zipOf(odsMembers(
                               R"(<table:table-row><table:table-cell office:value-type="string"><text:p>id</text:p></table:table-cell></table:table-row>)"
                               R"(<table:table-row table:number-rows-repeated="1048576"><table:table-cell/></table:table-row>)"
                               R"(<table:table-row><table:table-cell office:value-type="string"><text:p>x</text:p></table:table-cell></table:table-row>)"))));
    run = runTool({far});
    QCOMPARE(run.exitCode, 2);
    // One header row plus 1048576 repeated rows puts the row holding "x" at 1 + 1048576 + 1 =
    // 1048578, the row the error names.
    QCOMPARE(QString::fromUtf8(run.err), "vantorel-batch: " + far + ":Sheet1:1048578: the sheet has rows past row 1048576, more than it may have\n");
    QVERIFY(!run.crashed);
}

void TestBatchWorkbooks::resultsAsAWorkbook()
{
    const QString out = m_dir.filePath("results.xlsx");
    for (const QString& input : {fixture("structures.csv"), fixture("structures-de.xlsx")}) {
        // Removed first so each input's run writes the workbook anew and nothing from the previous
        // one is read back.
        QFile::remove(out);
        const ToolRun run = runTool({QStringLiteral("-o"), out, input});
        QCOMPARE(run.exitCode, 1);
        // With -o naming an .xlsx, nothing goes to stdout.
        QCOMPARE(run.out, QByteArray());
        compareWithCsv(readSheetFile(out), readAll(fixture("structures-results.csv")));
    }
    // Nothing left beside it.
    QCOMPARE(QDir(m_dir.path()).entryList({".*"}, QDir::Files | QDir::Hidden), QStringList());
}

void TestBatchWorkbooks::resultsWorkbookLinksItsReports()
{
    const QString folder = m_dir.filePath("linked");
    QVERIFY(QDir().mkpath(folder + "/out"));
    // Both relative paths resolve against the working folder passed last, so the workbook lands in
    // linked/out and the reports in linked/reports.
    const ToolRun run = runTool({QStringLiteral("-o"), QStringLiteral("out/results.xlsx"), QStringLiteral("--pdf"),
                                 QStringLiteral("reports"), fixture("structures-en.xlsx")},
                                {}, folder);
    QVERIFY2(run.exitCode == 1, run.err.constData());
    const SheetRead sheet = readSheetFile(folder + "/out/results.xlsx");
    // Row 1 is the first data row and column 9 the report column, which shows only the file's
    // name.
    QCOMPARE(sheet.rows.at(1).cells.at(9).text, std::string("Gatehouse.pdf"));
    QVERIFY(QFile::exists(folder + "/reports/Gatehouse.pdf"));
    // The link leads from the workbook's folder to the report.
    const QByteArray links = memberOf(folder + "/out/results.xlsx", "xl/worksheets/_rels/sheet1.xml.rels");
    QVERIFY2(links.contains(R"(Target="..\reports\Gatehouse.pdf")"), links);
}

void TestBatchWorkbooks::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // Each row gives arguments and the start of the message the tool must print before exiting
    // with 2.
    QTest::newRow("sheet without a workbook")
        << QStringList{"--sheet", "A", fixture("structures.csv")}
        << QString("vantorel-batch: --sheet names a sheet of a workbook, and no INPUT is one (.xlsx, .ods)\n");
    QTest::newRow("working into a workbook")
        << QStringList{"--working", "-o", "w.xlsx", fixture("structures.csv")}
        << QString("vantorel-batch: --working writes plain text, not a workbook: give -o a .txt name\n");
    QTest::newRow("sheet without a name") << QStringList{fixture("structures-en.ods"), "--sheet"}
                                          << QString("vantorel-batch: --sheet needs a value\n");
}

void TestBatchWorkbooks::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    // Run in m_dir so that any relative output name, such as w.xlsx, resolves inside it.
    const ToolRun run = runTool(arguments, {}, m_dir.path());
    QCOMPARE(run.exitCode, 2);
    // startsWith allows the tool to print more after the message.
    QVERIFY2(QString::fromUtf8(run.err).startsWith(message), run.err);
}

QTEST_GUILESS_MAIN(TestBatchWorkbooks)
#include "tst_batchworkbooks.moc"
