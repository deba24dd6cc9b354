// The workbook reader: .xlsx made here with libxlsxwriter or zipped by hand, an .ods
// saved by LibreOffice, and the limits that keep a hostile file from costing memory.
#include "files/workbookreader.h"
#include "tests/files/workbooktesting.h"

#include <QTemporaryDir>
#include <QTest>

#include <xlsxwriter.h>

#include <functional>

using namespace vantorel;
using namespace vantorel::testing;

namespace {

// A row as one line: its number, then each cell as its kind's letter and its text
// ("_" for an empty cell): "2: T007 N25000 _ D45580".
QString shown(const WorkbookRow& row)
{
    // The line starts with the row number the reader reports, which counts from 1, so a
    // libxlsxwriter row index of 5 shows as "6:".
    QString line = QString::number(row.number) + u':';
    for (const WorkbookCell& cell : row.cells) {
        // The letter is picked by the kind's integer value. In the expected lines below, T marks
        // text, N numbers, P percentages, C currency, D dates, H times, B booleans, E error cells
        // and F formulas read without a result.
        static const char letters[] = "TNPCDHBEF";
        line += u' ';
        // Only an empty Text cell becomes "_". An F cell keeps its letter although its text is
        // empty, so "3: N2 F Tab BTRUE" tells a formula without a result apart from a gap.
        if (cell.kind == WorkbookValue::Text && cell.text.empty())
            line += u'_';
        else
            line += QChar(letters[int(cell.kind)]) + QString::fromStdString(cell.text);
    }
    // A row's own problem follows " | " after whatever cells it kept, as in "4: Tmerged N10 _ N1 |
    // cell C4 lies under a merged cell ...". A row without a problem ends at its last cell.
    if (!row.problem.empty())
        line += " | " + QString::fromStdString(row.problem);
    return line;
}

// Flattens each row of a read in order, so a whole sheet compares against one QStringList and a
// failed QCOMPARE prints both lists.
QStringList shown(const SheetRead& read)
{
    QStringList lines;
    for (const WorkbookRow& row : read.rows)
        lines << shown(row);
    return lines;
}

// Makes an .xlsx with libxlsxwriter; `fill` writes into its first sheet.
QString makeXlsx(const QTemporaryDir& folder, const QString& name,
                 const std::function<void(lxw_workbook*, lxw_worksheet*)>& fill)
{
    // The file goes into the test's temporary folder and is removed with it. A second call with
    // the same name, such as one per numberFormats data row, overwrites the file.
    const QString path = folder.filePath(name);
    lxw_workbook* workbook = workbook_new(path.toUtf8().constData());
    // The first sheet is always named "Structures". xlsxFromLibxlsxwriter checks this name as the
    // sheet read, and sheets() uses it to ask for the hidden sheet by name.
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Structures");
    fill(workbook, sheet);
    // workbook_close writes the file and frees the workbook. A failure aborts the whole run
    // through qFatal, since no later read of the file could mean anything.
    if (workbook_close(workbook) != LXW_NO_ERROR)
        qFatal("libxlsxwriter could not write %s", qPrintable(path));
    return path;
}

// Each call adds a new format to the workbook, so one per cell is fine. The code is written into
// the workbook's styles, where the reader finds it and picks the cell's kind from it.
lxw_format* numberFormat(lxw_workbook* workbook, const char* code)
{
    lxw_format* format = workbook_add_format(workbook);
    format_set_num_format(format, code);
    return format;
}

}  // namespace

// Each private slot is one test. A slot ending in _data feeds the slot of the same name, one row
// at a time, through QFETCH.
class TestWorkbookReader : public QObject {
    Q_OBJECT

private slots:
    void xlsxFromLibxlsxwriter();
    void numberFormats_data();
    void numberFormats();
    void handMadeXlsx_data();
    void handMadeXlsx();
    void odsFromLibreOffice();
    void handMadeOds_data();
    void handMadeOds();
    void sheets();
    void limits_data();
    void limits();
    void notWorkbooks_data();
    void notWorkbooks();
    void shortestDecimals();

private:
    // One temporary folder is shared by all the tests and is removed when the test object is
    // destroyed.
    QTemporaryDir m_folder;
};

void TestWorkbookReader::xlsxFromLibxlsxwriter()
{
    // libxlsxwriter counts rows and columns from 0, while the reader counts from 1, so (1, 1)
    // below is cell B2 and shows on line "2:".
    const QString path = makeXlsx(m_folder, "cells.xlsx", [](lxw_workbook* workbook, lxw_worksheet* sheet) {
        worksheet_write_string(sheet, 0, 0, "id", nullptr);
        worksheet_write_string(sheet, 0, 1, "dim1", nullptr);
        worksheet_write_string(sheet, 1, 0, "007", nullptr);
        worksheet_write_number(sheet, 1, 1, 25000, nullptr);
        worksheet_write_number(sheet, 1, 2, 12.345678, nullptr);
        worksheet_write_number(sheet, 1, 3, 12.5, nullptr);
        // A formula with its result stored, and one without (written for recalculation).
        worksheet_write_formula_num(sheet, 2, 0, "=1+1", nullptr, 2);
        // An empty stored result is expected back as a bare F, just like a formula that has no
        // value at all.
        worksheet_write_formula_str(sheet, 2, 1, "=A1", nullptr, "");
        worksheet_write_formula_str(sheet, 2, 2, "=\"a\"&\"b\"", nullptr, "ab");
        worksheet_write_boolean(sheet, 2, 3, 1, nullptr);
        // A dimension formatted as a date, a percentage, a time; a gap of rows.
        worksheet_write_number(sheet, 5, 0, 45580, numberFormat(workbook, "dd/mm/yyyy"));
        worksheet_write_number(sheet, 5, 1, 0.25, numberFormat(workbook, "0%"));
        worksheet_write_number(sheet, 5, 2, 0.4375, numberFormat(workbook, "hh:mm"));
        worksheet_write_string(sheet, 5, 4, "line\r\nbreak", nullptr);
        // Row index 6 holds nothing but this formatted blank, and no line "7:" is expected, so a
        // row of blank cells is left out.
        worksheet_write_blank(sheet, 6, 0, numberFormat(workbook, "0.00"));
        // Under "0.00" the value reads back as "-0.5", which is the stored number and not the
        // displayed "-0.50".
        worksheet_write_number(sheet, 7, 3, -0.5, numberFormat(workbook, "0.00"));
    });
    const SheetRead read = readSheetFile(path);
    QCOMPARE(read.problem, std::string());
    QCOMPARE(read.sheet, QStringLiteral("Structures"));
    QCOMPARE(shown(read), QStringList({
                              "1: Tid Tdim1",
                              "2: T007 N25000 N12.345678 N12.5",
                              "3: N2 F Tab BTRUE",
                              "6: D45580 P0.25 H0.4375 _ Tline\r\nbreak",
                              "8: _ _ _ N-0.5",
                          }));
}

void TestWorkbookReader::numberFormats_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("builtIn");  // used when the code is empty
    QTest::addColumn<int>("kind");

    // The kind is stored as an int so that numberFormats can compare it with int(kind) of the cell
    // it reads.
    const auto add = [](const char* name, const char* code, int builtIn, WorkbookValue kind) {
        QTest::newRow(name) << QString::fromUtf8(code) << builtIn << int(kind);
    };
    add("decimals", "0.00", 0, WorkbookValue::Number);
    add("grouped", "#,##0", 0, WorkbookValue::Number);
    add("negatives in brackets", "0.00_);(0.00)", 0, WorkbookValue::Number);
    add("scientific", "0.00E+00", 0, WorkbookValue::Number);
    add("fraction", "# ?/?", 0, WorkbookValue::Number);
    // "@" is a text format, yet a number written under it stays Number, because the number's type
    // comes first.
    add("text", "@", 0, WorkbookValue::Number);
    add("red negatives", "[Red]0.00", 0, WorkbookValue::Number);
    // A bracketed locale alone leaves the kind Number. With a currency symbol inside the brackets,
    // as in the "euro" row, the same prefix makes the cell Currency.
    add("locale only", "[$-407]0.00", 0, WorkbookValue::Number);
    // Letters inside quotes or after a backslash are literal text, so these two stay Number even
    // though they contain d, a, y, s and m.
    add("quoted unit with date letters", "0.0\" days\"", 0, WorkbookValue::Number);
    add("escaped m", "0.0\\m", 0, WorkbookValue::Number);
    add("general", "General", 0, WorkbookValue::Number);
    add("percent", "0.0%", 0, WorkbookValue::Percentage);
    add("day month year", "dd/mm/yyyy", 0, WorkbookValue::Date);
    // "mmm" alone is expected as a Date, while "mm:ss" below is expected as a Time, so m counts as
    // months or minutes depending on what surrounds it.
    add("month alone", "mmm", 0, WorkbookValue::Date);
    add("system long date", "[$-F800]dddd, mmmm dd, yyyy", 0, WorkbookValue::Date);
    add("date and time", "m/d/yy h:mm", 0, WorkbookValue::Date);
    add("time", "hh:mm:ss", 0, WorkbookValue::Time);
    add("minutes and seconds", "mm:ss", 0, WorkbookValue::Time);
    add("elapsed hours", "[h]:mm", 0, WorkbookValue::Time);
    add("am pm", "h AM/PM", 0, WorkbookValue::Time);
    add("euro", "[$€-407] #,##0.00", 0, WorkbookValue::Currency);
    add("pound", "£#,##0", 0, WorkbookValue::Currency);
    add("dollar", "$#,##0.00", 0, WorkbookValue::Currency);
    // An empty code selects a built-in format by its index instead. The row names give the kind
    // each index is expected to yield.
    add("built-in number", "", 2, WorkbookValue::Number);
    add("built-in fraction", "", 12, WorkbookValue::Number);
    add("built-in percent", "", 9, WorkbookValue::Percentage);
    add("built-in date", "", 14, WorkbookValue::Date);
    add("built-in time", "", 20, WorkbookValue::Time);
    add("built-in currency", "", 7, WorkbookValue::Currency);
}

void TestWorkbookReader::numberFormats()
{
    QFETCH(QString, code);
    QFETCH(int, builtIn);
    QFETCH(int, kind);
    const QString path = makeXlsx(m_folder, "format.xlsx", [&](lxw_workbook* workbook, lxw_worksheet* sheet) {
        lxw_format* format = workbook_add_format(workbook);
        // libxlsxwriter takes either a built-in index or a custom code, and the empty code in the
        // data row decides which.
        if (code.isEmpty())
            format_set_num_format_index(format, uint8_t(builtIn));
        else
            format_set_num_format(format, code.toUtf8().constData());
        // The same value 12.5 is written in every row, so only the format differs between rows.
        worksheet_write_number(sheet, 0, 0, 12.5, format);
    });
    const SheetRead read = readSheetFile(path);
    QCOMPARE(read.problem, std::string());
    QCOMPARE(read.rows.size(), std::size_t(1));
    QCOMPARE(int(read.rows[0].cells.at(0).kind), kind);
    // The text is "12.5" under every format, including percentage and date, because the format
    // decides only the kind.
    QCOMPARE(read.rows[0].cells.at(0).text, std::string("12.5"));
}

void TestWorkbookReader::handMadeXlsx_data()
{
    QTest::addColumn<QByteArray>("sheet");
    QTest::addColumn<QByteArray>("strings");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("problem");

    // An error cell keeps its error text under the E letter, and its formula is ignored because a
    // value is stored.
    QTest::newRow("error cell") << QByteArray(R"(<row r="2"><c r="B2" t="e"><f>1/0</f><v>#DIV/0!</v></c></row>)")
                                << QByteArray() << QStringList{"2: _ E#DIV/0!"} << QString();
    QTest::newRow("formula without a value")
        << QByteArray(R"(<row r="1"><c r="A1"><f>1+1</f></c><c r="B1"><v>3</v></c></row>)") << QByteArray()
        << QStringList{"1: F N3"} << QString();
    // A1 takes shared index 1 and B1 takes index 0, which shows that the index is honoured rather
    // than the order of the cells. The rich runs join into "Depot Nord", keeping the preserved
    // leading space, and the phonetic reading is dropped.
    QTest::newRow("shared strings, rich and phonetic")
        << QByteArray(R"(<row r="1"><c r="A1" t="s"><v>1</v></c><c r="B1" t="s"><v>0</v></c></row>)")
        << QByteArray(R"(<si><t>plain</t></si><si><r><rPr><b/></rPr><t>Depot</t></r><r><t xml:space="preserve"> Nord</t></r><rPh sb="0" eb="1"><t>reading</t></rPh></si>)")
        << QStringList{"1: TDepot Nord Tplain"} << QString();
    // _x000D__x000A_ become CR and LF. _x005F_ stands for an underscore, so "_x005F_x0041_" ends
    // as the literal "_x0041_", while a bare _x0041_ decodes to "A", as the expected line shows.
    QTest::newRow("escapes")
        << QByteArray(R"(<row r="1"><c r="A1" t="inlineStr"><is><t>a_x000D__x000A_b _x005F_x0041_ _x0041_</t></is></c></row>)")
        << QByteArray() << QStringList{"1: Ta\r\nb _x0041_ A"} << QString();
    // Without r attributes, each row takes the number after the last row and each cell takes the
    // column after the last cell.
    QTest::newRow("cells and rows without references")
        << QByteArray(R"(<row><c><v>1</v></c><c><v>2</v></c></row><row><c t="b"><v>0</v></c></row>)") << QByteArray()
        << QStringList{"1: N1 N2", "2: BFALSE"} << QString();
    // 0.1 + 0.2 as a spreadsheet program stores it, to the last digit.
    QTest::newRow("numbers as stored")
        << QByteArray(R"(<row r="3"><c r="C3"><v>+1.25E4</v></c><c r="D3"><v>0.30000000000000004</v></c></row>)")
        << QByteArray() << QStringList{"3: _ _ N12500 N0.30000000000000004"} << QString();
    // With t="d" the ISO text stays as it is and is marked as a Date.
    QTest::newRow("a stored date value") << QByteArray(R"(<row r="1"><c r="A1" t="d"><v>2024-10-20</v></c></row>)")
                                         << QByteArray() << QStringList{"1: D2024-10-20"} << QString();
    // Index 5 lies past the single shared string, so the row keeps its number but carries the
    // problem in place of cells.
    QTest::newRow("shared string that does not exist")
        << QByteArray(R"(<row r="1"><c r="A1" t="s"><v>5</v></c></row>)") << QByteArray(R"(<si><t>x</t></si>)")
        << QStringList{"1: | cell A1 names a shared text the workbook does not have"} << QString();
    // The row carries no cells, and only A1 is named, although B1's "inf" is no plain number
    // either.
    QTest::newRow("no number") << QByteArray(R"(<row r="1"><c r="A1"><v>abc</v></c><c r="B1"><v>inf</v></c></row>)")
                               << QByteArray() << QStringList{"1: | cell A1 holds no number: \"abc\""} << QString();
    // Row 5 is delivered first; row 3 then ends the read with a problem for the whole sheet, not
    // for one row.
    QTest::newRow("rows out of order") << QByteArray(R"(<row r="5"><c><v>1</v></c></row><row r="3"><c><v>2</v></c></row>)")
                                       << QByteArray() << QStringList{"5: N1"}
                                       << QString("xl/worksheets/sheet1.xml: row \"3\" comes after row 5");
    // A cell left of an earlier one fails the sheet before its row is delivered, so no rows come
    // back.
    QTest::newRow("cells out of order")
        << QByteArray(R"(<row r="1"><c r="C1"><v>1</v></c><c r="B1"><v>2</v></c></row>)") << QByteArray() << QStringList{}
        << QString("xl/worksheets/sheet1.xml: cell \"B1\" comes after the cell on its right");
    // XFD is the last column (columnLetters(16383) below), so XFE is rejected as a reference.
    QTest::newRow("past the last column") << QByteArray(R"(<row r="1"><c r="XFE1"><v>1</v></c></row>)") << QByteArray()
                                          << QStringList{} << QString("xl/worksheets/sheet1.xml: cell \"XFE1\" is no cell reference");
    // Problems from the XML parser carry the part's name and the line number. The parser's own
    // wording after that may vary, since only the start of the problem is compared.
    QTest::newRow("broken XML") << QByteArray(R"(<row r="1"><c r="A1"><v>1</c></row>)") << QByteArray() << QStringList{}
                                << QString("xl/worksheets/sheet1.xml, line 1: Opening and ending tag mismatch.");
    // This sheet starts with "<?xml", so handMadeXlsx uses it as the whole part. The reader
    // reports the declaration itself, not the entity inside it.
    QTest::newRow("a document type") << QByteArray(R"(<?xml version="1.0"?><!DOCTYPE x [<!ENTITY a "aaaa">]><x>&a;</x>)")
                                     << QByteArray() << QStringList{}
                                     << QString("xl/worksheets/sheet1.xml holds a document type declaration");
}

void TestWorkbookReader::handMadeXlsx()
{
    QFETCH(QByteArray, sheet);
    QFETCH(QByteArray, strings);
    QFETCH(QStringList, rows);
    QFETCH(QString, problem);
    Members members = xlsxMembers(sheet, strings);
    // xlsxMembers wraps the given rows in worksheet and sheetData. A complete document must
    // instead replace that part, which is entry 4 of the list xlsxMembers builds.
    if (sheet.startsWith("<?xml"))
        members[4].second = sheet;  // the sheet's whole part
    const SheetRead read = readSheet(zipOf(members));
    QCOMPARE(shown(read), rows);
    // An empty expected problem matches only an empty one, because every string starts with an
    // empty prefix. A non-empty one must begin the reader's problem. A failure prints the problem
    // that was actually read.
    QVERIFY2(QString::fromStdString(read.problem).startsWith(problem) && read.problem.empty() == problem.isEmpty(),
             read.problem.c_str());
}

void TestWorkbookReader::odsFromLibreOffice()
{
    // Saved by LibreOffice from structures.fods beside it: a hidden first sheet, a
    // percentage, a date, an amount in euros, a formula's error, a merged cell over
    // a value, repeated cells and rows.
    const QString path = QStringLiteral(VANTOREL_SOURCE_DIR "/tests/files/workbooks/structures.ods");
    const SheetRead read = readSheetFile(path);
    QCOMPARE(read.problem, std::string());
    QCOMPARE(read.sheet, QStringLiteral("Structures"));
    // Rows 7 to 9 hold no values and are left out. Rows 5 and 6 come from repeated cells and a
    // repeated row, and each repeat is delivered as a row of its own.
    QCOMPARE(shown(read), QStringList({
                              "1: Tid Tshape Tdim1 Tdim2 Tnote",
                              "2: T007 N4 N25000 N0.3 Ttwo  spaces\nsecond line",
                              "3: Tdates P0.25 D2024-10-20 C12.5 E#DIV/0!",
                              "4: Tmerged N10 _ N1 | cell C4 lies under a merged cell and holds a value of its own",
                              "5: Tsame Tsame",
                              "6: Tsame Tsame",
                              "10: _ _ _ N0.4375",
                          }));
    // Naming the hidden sheet reads it even though the default read passes over it.
    QCOMPARE(readSheetFile(path, "Notes").rows.size(), std::size_t(1));
}

void TestWorkbookReader::handMadeOds_data()
{
    QTest::addColumn<QByteArray>("rows");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("problem");

    // A row repeated twice, with its cell repeated twice, gives two rows of N1 N1. The ten rows of
    // 16384 empty cells give nothing. Then 4000000000 empty cells push "far" past column 256, so
    // row 13 reports that.
    QTest::newRow("repeated rows and cells")
        << QByteArray(R"(<table:table-row table:number-rows-repeated="2"><table:table-cell table:number-columns-repeated="2" office:value-type="float" office:value="1"><text:p>1</text:p></table:table-cell></table:table-row><table:table-row table:number-rows-repeated="10"><table:table-cell table:number-columns-repeated="16384"/></table:table-row><table:table-row><table:table-cell table:number-columns-repeated="4000000000"/><table:table-cell office:value-type="string"><text:p>far</text:p></table:table-cell></table:table-row>)")
        << QStringList{"1: N1 N1", "2: N1 N1", "13: | the row has more than 256 columns"} << QString();
    // 1048576 empty rows run up to the default row limit without producing a row. The value one
    // row later lies past the limit and ends the read.
    QTest::newRow("empty rows up to the limit, then a row past it")
        << QByteArray(R"(<table:table-row table:number-rows-repeated="1048576"><table:table-cell table:number-columns-repeated="1024"/></table:table-row><table:table-row><table:table-cell office:value-type="string"><text:p>past</text:p></table:table-cell></table:table-row>)")
        << QStringList{} << QString("the sheet has rows past row 1048576");
    // text:s with c="3" gives three spaces, text:tab gives a tab and text:line-break a newline. A
    // span adds its text, and the annotation's text is left out.
    QTest::newRow("spaces, tabs, breaks, comments")
        << QByteArray(R"(<table:table-row><table:table-cell office:value-type="string"><office:annotation><text:p>a comment</text:p></office:annotation><text:p>a<text:s text:c="3"/>b<text:tab/>c<text:line-break/><text:span>d</text:span></text:p></table:table-cell></table:table-row>)")
        << QStringList{"1: Ta   b\tc\nd"} << QString();
    QTest::newRow("a formula without its result")
        << QByteArray(R"(<table:table-row><table:table-cell table:formula="of:=1+1"/><table:table-cell office:value-type="boolean" office:boolean-value="false"/></table:table-row>)")
        << QStringList{"1: F BFALSE"} << QString();
    // The number comes from office:value, not from the displayed "x", so the problem quotes an
    // empty string.
    QTest::newRow("a float without a value")
        << QByteArray(R"(<table:table-row><table:table-cell office:value-type="float"><text:p>x</text:p></table:table-cell></table:table-row>)")
        << QStringList{"1: | cell A1 holds no number: \"\""} << QString();
    // The space count does not fit in 64 bits. The text stops at 65536 spaces, and the row keeps
    // that cell while also carrying its problem.
    QTest::newRow("a huge run of spaces")
        << QByteArray(R"(<table:table-row><table:table-cell office:value-type="string"><text:p><text:s text:c="99999999999999999999"/></text:p></table:table-cell></table:table-row>)")
        << QStringList{"1: T" + QString(65536, u' ') + " | cell A1 is longer than 65536 bytes"} << QString();
}

void TestWorkbookReader::handMadeOds()
{
    QFETCH(QByteArray, rows);
    QFETCH(QStringList, expected);
    QFETCH(QString, problem);
    const SheetRead read = readSheet(zipOf(odsMembers(rows)));
    QCOMPARE(shown(read), expected);
    QVERIFY2(QString::fromStdString(read.problem).startsWith(problem) && read.problem.empty() == problem.isEmpty(),
             read.problem.c_str());
}

void TestWorkbookReader::sheets()
{
    const QString path = makeXlsx(m_folder, "sheets.xlsx", [](lxw_workbook* workbook, lxw_worksheet* first) {
        worksheet_write_string(first, 0, 0, "first", nullptr);
        lxw_worksheet* second = workbook_add_worksheet(workbook, "Zweite Tabelle");
        worksheet_write_string(second, 0, 0, "second", nullptr);
        // The second sheet is made active and the first is hidden, so a read without a name gives
        // the second sheet as the first one shown.
        worksheet_activate(second);
        worksheet_hide(first);
    });
    // The first sheet shown, unless one is named; a name not there lists the sheets.
    QCOMPARE(shown(readSheetFile(path)), QStringList{"1: Tsecond"});
    // A hidden sheet is still read when it is named.
    QCOMPARE(shown(readSheetFile(path, "Structures")), QStringList{"1: Tfirst"});
    // Sheet names match case-sensitively. The problem lists every sheet, including the hidden one.
    QCOMPARE(readSheetFile(path, "structures").problem,
             std::string("no sheet \"structures\" (the sheets are \"Structures\", \"Zweite Tabelle\")"));
    QCOMPARE(readSheetFile(QStringLiteral(VANTOREL_SOURCE_DIR "/tests/files/workbooks/structures.ods"), "Sheet9").problem,
             std::string("no sheet \"Sheet9\" (the sheets are \"Notes\", \"Structures\")"));
}

void TestWorkbookReader::limits_data()
{
    QTest::addColumn<QByteArray>("workbook");
    QTest::addColumn<int>("member");     // limits.memberBytes, 0 for the usual
    QTest::addColumn<int>("rows");       // limits.rows, 0 for the usual
    QTest::addColumn<QString>("problem");

    // 300000 spaces deflated at level 9 shrink far beyond the 200 to 1 ratio the reader allows.
    QByteArray spaces(300'000, ' ');
    const QByteArray rowsOfOne = R"(<row><c><v>1</v></c></row><row><c><v>1</v></c></row><row><c><v>1</v></c></row>)";
    // 5000 spaces put the sheet part over the 4096-byte member limit that this row sets.
    QTest::newRow("member too large")
        << zipOf(xlsxMembers(rowsOfOne + QByteArray(5000, ' '))) << 4096 << 0
        << QString("xl/worksheets/sheet1.xml is larger than 4096 bytes unpacked");
    QTest::newRow("packed too tightly") << zipOf(xlsxMembers(spaces + rowsOfOne), 9) << 0 << 0
                                        << QString("xl/worksheets/sheet1.xml is packed more tightly than 200 to 1");
    // Three rows against a limit of 2, so the third row fails.
    QTest::newRow("too many rows") << zipOf(xlsxMembers(rowsOfOne)) << 0 << 2
                                   << QString("the sheet has rows past row 2");
    // The repeat count asks for far more rows than could be held. The limit of 5 ends the read
    // with a problem.
    QTest::newRow("a row repeated without end")
        << zipOf(odsMembers(R"(<table:table-row table:number-rows-repeated="99999999999999"><table:table-cell office:value-type="float" office:value="1"/></table:table-row>)"))
        << 0 << 5 << QString("the sheet has rows past row 5");

    // A record that says the sheet is small, when it unpacks larger.
    QByteArray lying = zipOf(xlsxMembers(rowsOfOne + QByteArray(5000, ' ')));
    const QByteArray name = "xl/worksheets/sheet1.xml";
    // Each occurrence of the name sits either in a local header or in a central directory entry.
    // The ZIP format places the name 30 bytes after a local header's "PK\x03\x04" and 46 bytes
    // after a central entry's "PK\x01\x02".
    for (qsizetype at = lying.indexOf(name); at >= 0; at = lying.indexOf(name, at + 1)) {
        const bool central = lying.mid(at - 46, 4) == QByteArray("PK\x01\x02", 4);
        // The uncompressed size lies at offset 22 in a local header and at offset 24 in a central
        // entry. Both records are overwritten, so they agree with each other.
        const qsizetype size = central ? at - 46 + 24 : at - 30 + 22;
        if (central || lying.mid(at - 30, 4) == QByteArray("PK\x03\x04", 4))
            lying.replace(size, 4, QByteArray("\x00\x01\x00\x00", 4));
    }
    // Only the member's name is checked, at the start of the problem.
    QTest::newRow("a record that lies") << lying << 0 << 0 << QString("xl/worksheets/sheet1.xml");
}

void TestWorkbookReader::limits()
{
    QFETCH(QByteArray, workbook);
    QFETCH(int, member);
    QFETCH(int, rows);
    QFETCH(QString, problem);
    // The default limits apply unless the data row sets one.
    WorkbookLimits limits;
    if (member)
        limits.memberBytes = std::uint64_t(member);
    if (rows)
        limits.rows = std::size_t(rows);
    // An empty sheet name lets the reader pick its default sheet.
    const SheetRead read = readSheet(workbook, {}, limits);
    // Every row here must fail, because an empty problem never passes.
    QVERIFY2(QString::fromStdString(read.problem).startsWith(problem) && !problem.isEmpty(), read.problem.c_str());
}

void TestWorkbookReader::notWorkbooks_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("problem");

    QTest::newRow("a CSV") << QByteArray("id,shape\r\n1,0\r\n") << QString("not an .xlsx or .ods workbook (it is no zip archive)");
    QTest::newRow("an encrypted or old workbook") << QByteArray::fromHex("D0CF11E0A1B11AE10000")
                                                  << QString("not an .xlsx or .ods workbook: a workbook with a password");
    QTest::newRow("a zip of something else") << zipOf({{"readme.txt", "hello"}})
                                             << QString("not an .xlsx or .ods workbook (its archive holds no workbook)");
    QTest::newRow("a text document")
        << zipOf({{"mimetype", "application/vnd.oasis.opendocument.text"}, {"content.xml", "<x/>"}})
        << QString("not an .xlsx or .ods workbook (an OpenDocument file of another kind)");
    // Half an archive loses the central directory, which a zip keeps at its end.
    const QByteArray whole = zipOf(xlsxMembers(R"(<row><c><v>1</v></c></row>)"));
    QTest::newRow("cut short") << whole.left(whole.size() / 2) << QString("not an .xlsx or .ods workbook");
    QTest::newRow("empty") << QByteArray() << QString("not an .xlsx or .ods workbook");
}

void TestWorkbookReader::notWorkbooks()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, problem);
    const SheetRead read = readSheet(bytes);
    // Only the start is compared, so the detail that follows may differ.
    QVERIFY2(QString::fromStdString(read.problem).startsWith(problem), read.problem.c_str());
    // A workbook that fails to open yields no rows at all.
    QVERIFY(read.rows.empty());
}

void TestWorkbookReader::shortestDecimals()
{
    // Each text is the shortest decimal that reads back as the same double, never in exponent
    // form. 1e21 is written out in full and 1e-7 as 0.0000001, -0.0 keeps its sign, and 0.6f
    // widened to double is not 0.6, so its extra digits show.
    const std::pair<double, const char*> cases[] = {
        {25000, "25000"}, {0.1 + 0.2, "0.30000000000000004"}, {1e-7, "0.0000001"}, {1e21, "1000000000000000000000"},
        {12.345678, "12.345678"}, {-0.0, "-0"}, {double(0.6f), "0.6000000238418579"},
    };
    for (const auto& [value, text] : cases)
        QCOMPARE(shortestDecimal(value), std::string(text));
    // Column letters from a 0-based index: 0 gives A, 25 gives Z, 26 gives AA, and 16383 gives
    // XFD, the last column the reader accepts.
    QCOMPARE(columnLetters(0), std::string("A"));
    QCOMPARE(columnLetters(25), std::string("Z"));
    QCOMPARE(columnLetters(26), std::string("AA"));
    QCOMPARE(columnLetters(16383), std::string("XFD"));
}

// Builds main without an application object and runs every slot of the test class.
QTEST_APPLESS_MAIN(TestWorkbookReader)
#include "tst_workbookreader.moc"
