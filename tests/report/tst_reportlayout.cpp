/*
 * Checks composeReport's layout without a printer. A RecordingSurface records every text, picture,
 * new page and end-of-document step with its position in twips, its font and its page number. The
 * tests compare those records with positions that Ruler works out independently from font metrics
 * on a 1200 dpi image. init restores the worked example and a full set of project details before
 * each test, and makes a fresh surface that uses '.' as the decimal separator. compose runs the
 * report on that surface, and text() looks up a recorded string, failing the test when it was
 * never printed. Some tests instead drive the surface directly, through print with Wrapped pieces
 * or through columnX, or make it fail at a page or on pictures to check that drawing stops.
 */
#include "report/printersurface.h"
#include "report/printreport.h"
#include "report/recordingsurface.h"
#include "tests/report/reportfixture.h"
#include "report/fontsubstitutes.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPrinter>
#include <QTest>

using namespace vantorel;
using Step = RecordingSurface::Step;
using Kind = RecordingSurface::Kind;

namespace {

// Measures fonts as a 1200 dpi page does, in twips.
class Ruler {
public:
    // 47244 dots per metre is 1200 dots per inch (47244 × 0.0254 ≈ 1200). One pixel is then 1/1200
    // inch, and multiplying by 1.2 turns pixels into twips, at 1440 per inch.
    Ruler() : m_device(1, 1, QImage::Format_RGB32)
    {
        m_device.setDotsPerMeterX(47244);
        m_device.setDotsPerMeterY(47244);
    }
    // Line spacing in twips, taken from the font's own metrics on the 1200 dpi image.
    double line(const char* family, double points, bool bold = false) const
    {
        return QFontMetricsF(font(family, points, bold), &m_device).lineSpacing() * 1.2;
    }
    // A column is the weighted mean width of a..z and the space, in twips.
    double column(int n, const char* family, double points, bool bold = false) const
    {
        // Column 1 sits at x 0, hence n − 1. Example: column(45, "Arial", 9) = 44 × 904.463/2048 ×
        // 9 × 20 ≈ 44 × 79.49 ≈ 3497.7 twips; column 15 is ≈ 1112.9, so 30 columns lie 2384.8
        // twips (119.24 pt) apart.
        return (n - 1) * averageWidth(family, bold) / kUnitsPerEm * points * 20;
    }
    // Width of the text in twips, always in the regular weight, converted from 1200 dpi pixels
    // like line().
    double width(const QString& text, const char* family, double points) const
    {
        return QFontMetricsF(font(family, points, false), &m_device).horizontalAdvance(text) * 1.2;
    }

    // That mean in the Liberation fonts, which have Arial's and Times New Roman's
    // widths, in their units of 2048 to the em.
    static constexpr double kUnitsPerEm = 2048;
    // Any family other than "Arial" gets the Times New Roman figures. Each weight has its own
    // mean.
    static double averageWidth(const char* family, bool bold)
    {
        if (qstrcmp(family, "Arial") == 0)
            return bold ? 980.175 : 904.463;
        return bold ? 874.493 : 821.813;
    }

private:
    // The point size is kept fractional so that sizes such as 9 and 13 measure exactly.
    static QFont font(const char* family, double points, bool bold)
    {
        QFont f(QString::fromLatin1(family));
        f.setPointSizeF(points);
        f.setBold(bold);
        return f;
    }
    // A 1 by 1 image serves only as a paint device with the 1200 dpi resolution; nothing is ever
    // drawn on it.
    QImage m_device;
};

// A hundredth of a twip: room for rounding in metrics, but far below any real layout difference.
constexpr double kTolerance = 0.01;

bool near(double a, double b)
{
    // Uses a strict less-than, so a difference of exactly kTolerance fails.
    return std::abs(a - b) < kTolerance;
}

QString describe(const Step& step)
{
    // Used in failure messages so that a failing step shows its text, position and page.
    return QStringLiteral("'%1' at (%2, %3) page %4")
        .arg(step.text)
        .arg(step.x)
        .arg(step.y)
        .arg(step.page);
}

}  // namespace

// init gives each test function a fresh surface and fresh data. The ruler and the clock are shared
// by all test functions.
class TestReportLayout : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void statementsInOrder();
    void lineSpacing();
    void columnIsAverageOfLetters_data();
    void columnIsAverageOfLetters();
    void columnsInFontInForce();
    void numbersUseDecimalSeparator();
    void dimensionBlock_data();
    void dimensionBlock();
    void longCaptionMovesValueDown();
    void address_data();
    void address();
    void letterhead_data();
    void letterhead();
    void copiesAreIdenticalPages();
    void longAddressKeepsToItsPage();
    void longValuesWrap_data();
    void longValuesWrap();
    void wrappedTextOnSurface_data();
    void wrappedTextOnSurface();
    void wrappedTextTakesAtMostItsLines_data();
    void wrappedTextTakesAtMostItsLines();
    void failureStopsDrawing_data();
    void failureStopsDrawing();

private:
    // Returns a reference to a static blank Step when the text was never printed. qFail records
    // the failure, but the caller carries on with that blank step, so its later checks may fail
    // too.
    const Step& text(const QString& t) const;
    // Returns composeReport's success. One copy unless a test asks for more.
    bool compose(int copies = 1);

    Results assessment;
    ResultSheet sheet;
    ProjectDetails details;
    test::FixedClock clock{QDate(2026, 3, 9)};
    Ruler ruler;
    std::unique_ptr<RecordingSurface> surface;
};

void TestReportLayout::initTestCase()
{
    installFontSubstitutes();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
}

void TestReportLayout::init()
{
    assessment = Results();
    sheet = ResultSheet();
    test::fillWorkedExample(assessment, sheet);
    details = ProjectDetails();
    details.company = "Acme Surveys";
    details.contact = "J. Smith";
    details.telephone = "(01632) 960001";
    details.fax = "(01632) 960002";
    details.projectName = "Depot";
    details.address = "Mill Lane\r\nCaldenbury";
    details.reference = "Q-17/3";
    // The character passed in is the decimal separator that the surface reports;
    // numbersUseDecimalSeparator swaps it for ','.
    surface = std::make_unique<RecordingSurface>('.');
}

bool TestReportLayout::compose(int copies)
{
    // The report always draws on the current surface, so a test that replaces surface before
    // calling compose gets the new one.
    return composeReport(*surface, {assessment, sheet, details}, copies, clock);
}

const Step& TestReportLayout::text(const QString& t) const
{
    static const Step missing;
    const Step* step = surface->find(t);
    if (!step) {
        // Reports against this file and line, not the caller's.
        QTest::qFail(qPrintable(QStringLiteral("not printed: '%1'").arg(t)), __FILE__, __LINE__);
        return missing;
    }
    return *step;
}

void TestReportLayout::statementsInOrder()
{
    // Without the logo no letterhead lines are drawn, so the texts below are the body and footer
    // alone.
    details.printLogo = false;
    QVERIFY(compose());
    struct Expected {
        const char* text;
        double size;
        bool bold;
    };
    // One statement may print several items as separate steps, e.g. "Ac = ", the value, then "
    // square metres". The title's trailing space is part of its text.
    const Expected expected[] = {
        {"Lightning Protection Calculations - Structural Risk Assessment ", 13, true},
        {"Project Details", 9, true},
        {"Company name:", 9, false}, {"Acme Surveys", 9, false},
        {"Contact name:", 9, false}, {"J. Smith", 9, false},
        {"Tel:", 9, false}, {"(01632) 960001", 9, false},
        {"Fax:", 9, false}, {"(01632) 960002", 9, false},
        {"Project name:", 9, false}, {"Depot", 9, false},
        {"Project address:", 9, false}, {"Mill Lane", 9, false}, {"Caldenbury", 9, false},
        {"Project reference:", 9, false}, {"Q-17/3", 9, false},
        {"Date:", 9, false}, {"Monday, 9 March 2026", 9, false},
        {"1. Collection area of the structure (Ac)", 9, true},
        {"Length (L) in metres", 9, false}, {"20", 9, false},
        {"Width (W) in metres", 9, false}, {"10", 9, false},
        {"Height (H) in metres", 9, false}, {"5", 9, false},
        {"Ac = ", 9, false}, {"578.54", 9, false}, {" square metres", 9, false},
        {"2. Number of flashes to ground per kilometre square per year (Ng)", 9, true},
        {"Ng = ", 9, false}, {"0.6", 9, false},
        {"3. Probable number of strikes to the structure per year (p)", 9, true},
        {"p = Ac x Ng x 1E-6", 9, false},
        {"p = ", 9, false}, {"0.000347124", 9, false},
        {"4. Weighting Factors", 9, true},
        {"A - Use of Structure:", 9, false}, {"0.3", 9, false},
        {"B - Type of construction:", 9, false}, {"1", 9, false},
        {"C - Contents or consequential effects:", 9, false}, {"0.3", 9, false},
        {"D - Degree of isolation:", 9, false}, {"1", 9, false},
        {"E - Type of terrain:", 9, false}, {"0.3", 9, false},
        {"Overall weighting factor = AxBxCxDxE = ", 9, false}, {"0.027", 9, false},
        {"5. Overall risk factor (po)", 9, true},
        {"po = probability of being struck x overall weighting factor", 9, false},
        {"po = ", 9, false}, {"9.372348E-06", 9, false},
        {"6. Calculation Results", 9, true},
        {"Overall risk factor = ", 9, false}, {"9.372348E-06", 9, false},
        {"Risk expressed as a probability of 1 in ", 9, false}, {"106697", 9, false},
        {"This value falls above the 1 in 100,000 threshold set by the British Standard,", 9, false},
        {"PROTECTION IS NOT REQUIRED", 14, false},
        {"Vantorel V2.0 - Calden Software Ltd", 8, false},
    };
    const QList<Step> texts = surface->texts();
    // An exact count, so nothing is printed beyond this list.
    QCOMPARE(texts.size(), qsizetype(std::size(expected)));
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const Step& step = texts[i];
        const Expected& want = expected[i];
        QVERIFY2(step.text == QString::fromUtf8(want.text),
                 qPrintable(QStringLiteral("#%1: %2").arg(i).arg(describe(step))));
        QVERIFY2(step.fontName == QStringLiteral("Arial") && step.fontSize == want.size
                     && step.bold == want.bold,
                 qPrintable(describe(step)));
    }
    const QList<Step>& steps = surface->steps();
    // Besides the texts there are only two steps: the new page that ends the one copy, then the
    // end of the document.
    QCOMPARE(steps.size(), texts.size() + 2);
    QCOMPARE(steps[steps.size() - 2].kind, Kind::NewPage);
    QCOMPARE(steps.back().kind, Kind::EndDoc);
}

void TestReportLayout::lineSpacing()
{
    QVERIFY(compose());
    // The title is spaced by its own 13 pt bold font, the body by 9 pt.
    const double title = ruler.line("Arial", 13, true);
    const double body = ruler.line("Arial", 9);
    // Two empty title lines, then the title; two empty lines after it.
    QVERIFY(near(text(QStringLiteral("Lightning Protection Calculations - Structural Risk Assessment ")).y,
                 2 * title));
    // Two empty title lines, the title and two more empty lines: the heading stands at 5 title
    // lines.
    const double heading = text(QStringLiteral("Project Details")).y;
    QVERIFY(near(heading, 5 * title));
    // The heading, then one empty body line, then the company line.
    QVERIFY(near(text(QStringLiteral("Company name:")).y, heading + 2 * body));
    QVERIFY(near(text(QStringLiteral("Contact name:")).y, heading + 3 * body));
    // Two empty lines after the date, one after each section's figures.
    const double date = text(QStringLiteral("Date:")).y;
    // The date line and two empty lines come before the first section heading.
    QVERIFY(near(text(QStringLiteral("1. Collection area of the structure (Ac)")).y,
                 date + 3 * body));
    const double ng = text(QStringLiteral("Ng = ")).y;
    // The Ng line and one empty line come before the next heading.
    QVERIFY(near(text(QStringLiteral("3. Probable number of strikes to the structure per year (p)")).y,
                 ng + 2 * body));
    // The weighting factors stand on consecutive lines.
    QVERIFY(near(text(QStringLiteral("E - Type of terrain:")).y,
                 text(QStringLiteral("A - Use of Structure:")).y + 4 * body));
    // The threshold sentence is looked up by the sheet's own text, whatever it says.
    const double threshold = text(QString::fromStdString(sheet.thresholdSentence)).y;
    // Even before the 14 pt verdict, the gap is counted in 9 pt body lines.
    QVERIFY(near(text(QStringLiteral("PROTECTION IS NOT REQUIRED")).y, threshold + 2 * body));
}

void TestReportLayout::columnIsAverageOfLetters_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<double>("units");  // the mean width in 1/2048 em

    // Not the fonts' own OS/2 average (1208 for Liberation Sans), which takes in every
    // glyph: that put Tab(45) of the body at 233.6 pt.
    QTest::newRow("body, Arial 9") << "Arial" << 9.0 << false << 904.463;
    QTest::newRow("headings, Arial 9 bold") << "Arial" << 9.0 << true << 980.175;
    QTest::newRow("title, Arial 13 bold") << "Arial" << 13.0 << true << 980.175;
    QTest::newRow("verdict, Arial 14") << "Arial" << 14.0 << false << 904.463;
    QTest::newRow("Times New Roman 10") << "Times New Roman" << 10.0 << false << 821.813;
}

void TestReportLayout::columnIsAverageOfLetters()
{
    QFETCH(QString, family);
    QFETCH(double, points);
    QFETCH(bool, bold);
    QFETCH(double, units);
    // The expected column width in twips, e.g. 904.463/2048 × 9 × 20 ≈ 79.49 for the 9 pt body.
    const double column = units / 2048 * points * 20;

    // The same on every device: the layout page, a 1200 dpi printer, a screen-resolution one.
    QPrinter fine(QPrinter::HighResolution);
    QPrinter coarse(QPrinter::ScreenResolution);
    // Both printers are set to PDF output.
    for (QPrinter* printer : {&fine, &coarse})
        printer->setOutputFormat(QPrinter::PdfFormat);
    RecordingSurface recording;
    PrinterSurface onFine(fine, '.');
    PrinterSurface onCoarse(coarse, '.');
    // The recording surface, a high-resolution printer and a screen-resolution printer must all
    // give the same columns.
    for (PageSurface* surface : std::initializer_list<PageSurface*>{&recording, &onFine, &onCoarse}) {
        // Measuring the other weight first shows that each face keeps its own width.
        surface->setFontName(family);
        surface->setFontSize(points);
        // columnX(2) is exactly one column width, since column 1 is at 0.
        surface->setFontBold(!bold);
        const double other = surface->columnX(2);
        surface->setFontBold(bold);
        // If bold and regular gave the same width, the weight would be ignored.
        QVERIFY(other != surface->columnX(2));
        QVERIFY2(std::abs(surface->columnX(2) - column) < 1e-3, qPrintable(QString::number(surface->columnX(2))));
        // Thirty columns, within a hundredth of a twip.
        QVERIFY(std::abs(surface->columnX(45) - surface->columnX(15) - 30 * column) < 1e-2);
        QCOMPARE(surface->columnX(1), 0.0);
    }
    // The report's values at Tab(45) stand 30 columns of 3.97 pt right of Tab(15).
    if (family == QStringLiteral("Arial") && points == 9 && !bold)
        QVERIFY(std::abs(30 * column / 20 - 119.24) < 0.01);
}

void TestReportLayout::columnsInFontInForce()
{
    // Default details, with the logo.
    QVERIFY(compose());
    struct Column {
        const char* text;
        int column;
        double points;
        bool bold;
    };
    // The column unit follows the font in force, so the title's column 9 at 13 pt bold and the
    // headings' column 10 at 9 pt bold are not simple multiples of the body's column.
    const Column columns[] = {
        {"Lightning Protection Calculations - Structural Risk Assessment ", 9, 13, true},
        {"Project Details", 10, 9, true},
        {"Company name:", 15, 9, false},
        {"Acme Surveys", 45, 9, false},
        {"Monday, 9 March 2026", 45, 9, false},
        {"Length (L) in metres", 15, 9, false},
        {"20", 45, 9, false},
        {"6. Calculation Results", 10, 9, true},
        {"PROTECTION IS NOT REQUIRED", 15, 14, false},
    };
    for (const Column& c : columns) {
        const Step& step = text(QString::fromUtf8(c.text));
        QVERIFY2(near(step.x, ruler.column(c.column, "Arial", c.points, c.bold)),
                 qPrintable(describe(step)));
    }
    // The factor values at column 60, each on its caption's line.
    const QList<Step> texts = surface->texts();
    // The five factor captions are each followed directly by their value, so the captions sit at
    // even offsets from A.
    const qsizetype a = texts.indexOf(text(QStringLiteral("A - Use of Structure:")));
    for (qsizetype i = a; i < a + 10; i += 2) {
        QVERIFY2(near(texts[i + 1].x, ruler.column(60, "Arial", 9)), qPrintable(describe(texts[i + 1])));
        QCOMPARE(texts[i + 1].y, texts[i].y);
    }
    // Tab(15) at 14 pt lies right of Tab(15) at 9 pt, because a 14 pt column is wider.
    QVERIFY(text(QStringLiteral("PROTECTION IS NOT REQUIRED")).x
            > text(QStringLiteral("Company name:")).x);

    // The items of one statement follow each other directly.
    const Step& ac = text(QStringLiteral("Ac = "));
    const Step& area = text(QStringLiteral("578.54"));
    const Step& unit = text(QStringLiteral(" square metres"));
    // Each item starts where the previous one's advance width ends, with no gap.
    QVERIFY(near(area.x, ac.x + ruler.width(ac.text, "Arial", 9)));
    QVERIFY(near(unit.x, area.x + ruler.width(area.text, "Arial", 9)));
    QVERIFY(ac.y == area.y && area.y == unit.y);
}

void TestReportLayout::numbersUseDecimalSeparator()
{
    // Made before compose, so the report sees ','.
    surface = std::make_unique<RecordingSurface>(',');
    QVERIFY(compose());
    QVERIFY(surface->find(QStringLiteral("578,54")));
    QVERIFY(surface->find(QStringLiteral("9,372348E-06")));
    // The separator replaces the point; both forms never appear together.
    QVERIFY(!surface->find(QStringLiteral("578.54")));
}

void TestReportLayout::dimensionBlock_data()
{
    QTest::addColumn<int>("pairs");
    // The row names only label the cases; the count of dimension pairs is what varies.
    const char* names[] = {"flat roof", "gabled roof", "hipped roof", "cylinder", "complex"};
    const int pairs[] = {3, 4, 4, 2, 1};
    for (int i = 0; i < 5; ++i)
        QTest::newRow(names[i]) << pairs[i];
}

void TestReportLayout::dimensionBlock()
{
    QFETCH(int, pairs);
    for (int i = 0; i < 4; ++i) {
        // Slots beyond the count get empty strings for both the caption and the value.
        sheet.dimCaption[i] = i < pairs ? "Dimension caption " + std::to_string(i + 1) : "";
        sheet.dimValue[i] = i < pairs ? std::to_string(10 * (i + 1)) : "";
    }
    QVERIFY(compose());
    const double body = ruler.line("Arial", 9);
    const double heading = text(QStringLiteral("1. Collection area of the structure (Ac)")).y;
    for (int i = 0; i < pairs; ++i) {
        const Step& caption = text(QStringLiteral("Dimension caption %1").arg(i + 1));
        const Step& value = text(QString::number(10 * (i + 1)));
        // The heading, one empty line, then one pair a line.
        QVERIFY2(near(caption.y, heading + (i + 2) * body), qPrintable(describe(caption)));
        QVERIFY(near(caption.x, ruler.column(15, "Arial", 9)));
        QVERIFY(near(value.x, ruler.column(45, "Arial", 9)));
        QCOMPARE(value.y, caption.y);
    }
    // After the heading's empty line always four lines, then one empty line.
    QVERIFY(near(text(QStringLiteral("Ac = ")).y, heading + 7 * body));
}

void TestReportLayout::longCaptionMovesValueDown()
{
    // Replaces the first caption with one wider than the 30 columns before the value.
    sheet.dimCaption[0] = "A dimension caption long enough to reach past the value column";
    QVERIFY(compose());
    const double body = ruler.line("Arial", 9);
    const Step& caption = text(QString::fromStdString(sheet.dimCaption[0]));
    const Step& value = text(QStringLiteral("20"));
    QVERIFY(near(value.x, ruler.column(45, "Arial", 9)));
    // The value drops to the next line at its usual column.
    QVERIFY(near(value.y, caption.y + body));
    // Everything after shifts down one line: Ac normally stands 5 lines below the first caption,
    // here 6.
    QVERIFY(near(text(QStringLiteral("Width (W) in metres")).y, caption.y + 2 * body));
    QVERIFY(near(text(QStringLiteral("Ac = ")).y, caption.y + 6 * body));
}

void TestReportLayout::address_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QStringList>("lines");  // empty entries: empty printed lines

    // Each row pairs a raw address with the lines it must print.
    QTest::newRow("one line") << "Mill Lane" << QStringList{"Mill Lane"};
    QTest::newRow("two lines") << "Mill Lane\r\nCaldenbury" << QStringList{"Mill Lane", "Caldenbury"};
    // A trailing CR LF adds no empty line.
    QTest::newRow("trailing CR LF") << "Mill Lane\r\nCaldenbury\r\n"
                                    << QStringList{"Mill Lane", "Caldenbury"};
    QTest::newRow("empty line inside") << "Mill Lane\r\n\r\nCaldenbury"
                                       << QStringList{"Mill Lane", "", "Caldenbury"};
    QTest::newRow("empty address") << "" << QStringList{};
    // A bare line feed splits lines as CR LF does.
    QTest::newRow("bare line feeds") << "Mill Lane\nCaldenbury\nCS1 4QT"
                                     << QStringList{"Mill Lane", "Caldenbury", "CS1 4QT"};
    // A leading line feed gives an empty first line, so "Mill Lane" prints one line lower.
    QTest::newRow("leading bare line feed") << "\nMill Lane" << QStringList{"", "Mill Lane"};
    QTest::newRow("last line one character") << "Mill Lane\r\nX" << QStringList{"Mill Lane", "X"};
    // A one-character address must not be dropped.
    QTest::newRow("one character") << "X" << QStringList{"X"};
}

void TestReportLayout::address()
{
    QFETCH(QString, address);
    QFETCH(QStringList, lines);
    details.address = address.toStdString();
    QVERIFY(compose());
    const double body = ruler.line("Arial", 9);
    const Step& caption = text(QStringLiteral("Project address:"));
    const QList<Step> texts = surface->texts();
    // Finds the caption's position in the list by comparing whole steps.
    const qsizetype at = texts.indexOf(caption);
    qsizetype next = at + 1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Empty lines print nothing but still take their line, so i, not next, sets the y offset.
        if (lines[i].isEmpty())
            continue;
        const Step& line = texts[next++];
        QCOMPARE(line.text, lines[i]);
        QVERIFY2(near(line.x, ruler.column(45, "Arial", 9)), qPrintable(describe(line)));
        // The first address line shares the caption's line.
        QVERIFY2(near(line.y, caption.y + i * body), qPrintable(describe(line)));
    }
    // One empty line, then the project reference.
    const Step& reference = texts[next];
    QCOMPARE(reference.text, QStringLiteral("Project reference:"));
    // Even an empty address takes one line.
    const qsizetype used = std::max<qsizetype>(1, lines.size());
    // One empty line follows the address before the project reference.
    QVERIFY2(near(reference.y, caption.y + (used + 1) * body), qPrintable(describe(reference)));
}

void TestReportLayout::letterhead_data()
{
    QTest::addColumn<bool>("printLogo");
    QTest::newRow("logo ticked") << true;
    QTest::newRow("logo not ticked") << false;
}

void TestReportLayout::letterhead()
{
    QFETCH(bool, printLogo);
    details.printLogo = printLogo;
    QVERIFY(compose());

    QList<Step> pictures;
    QList<Step> letterLines;
    // Splits the recorded steps into pictures and letterhead lines; only the letterhead uses Times
    // New Roman.
    for (const Step& step : surface->steps()) {
        if (step.kind == Kind::Picture)
            pictures.append(step);
        if (step.kind == Kind::Text && step.fontName == QStringLiteral("Times New Roman"))
            letterLines.append(step);
    }
    const Step& footer = text(QStringLiteral("Vantorel V2.0 - Calden Software Ltd"));
    // The footer stands at fixed twips, not in the text flow, whether or not the logo is printed.
    QCOMPARE(footer.x, 3000.0);
    QCOMPARE(footer.y, 15000.0);
    QCOMPARE(footer.fontSize, 8.0);
    QVERIFY(!footer.bold);
    if (!printLogo) {
        QVERIFY(pictures.isEmpty());
        QVERIFY(letterLines.isEmpty());
        return;
    }
    QCOMPARE(pictures.size(), 1);
    // The logo's rectangle in twips from the corner of the printable area.
    QCOMPARE(pictures[0].rect, QRectF(9000, 500, 1845, 2385));
    const QStringList expected = {"Unit 3, Wexley Court", "Caldenbury", "CS1 4QT", "United Kingdom",
                                  "Tel: 01632 960123", "Fax: 01632 960124", "Web: www.calden.example"};
    QCOMPARE(letterLines.size(), expected.size());
    // Letterhead lines are 10 pt Times New Roman.
    const double line = ruler.line("Times New Roman", 10);
    for (qsizetype i = 0; i < letterLines.size(); ++i) {
        const Step& step = letterLines[i];
        QCOMPARE(step.text, expected[i]);
        QCOMPARE(step.x, 9000.0);
        // Starting at 3200 twips, each letterhead line is a line spacing plus 25 twips below the
        // last.
        QVERIFY2(near(step.y, 3200 + i * (line + 25)), qPrintable(describe(step)));
        QCOMPARE(step.fontSize, 10.0);
        QVERIFY(!step.bold);
    }
    // Drawn after the body, before the footer.
    const QList<Step>& steps = surface->steps();
    // The logo and letterhead are drawn after the verdict, and the letterhead before the footer.
    QVERIFY(steps.indexOf(pictures[0]) > steps.indexOf(text(QStringLiteral("PROTECTION IS NOT REQUIRED"))));
    QVERIFY(steps.indexOf(letterLines.back()) < steps.indexOf(footer));
}

void TestReportLayout::copiesAreIdenticalPages()
{
    QVERIFY(compose(3));
    // One list of drawn steps per copy, indexed by page.
    QList<QList<Step>> pages(3);
    int newPages = 0;
    for (const Step& step : surface->steps()) {
        if (step.kind == Kind::NewPage)
            ++newPages;
        if (step.kind == Kind::Text || step.kind == Kind::Picture) {
            // Three copies must draw on pages 0 to 2 only.
            QVERIFY(step.page < 3);
            Step withoutPage = step;
            // The page number is cleared so that the pages compare by content alone.
            withoutPage.page = 0;
            pages[step.page].append(withoutPage);
        }
    }
    // One new page per copy.
    QCOMPARE(newPages, 3);
    QVERIFY(!pages[0].isEmpty());
    QVERIFY(pages[1] == pages[0]);
    QVERIFY(pages[2] == pages[0]);
    const QList<Step>& steps = surface->steps();
    QCOMPARE(steps.back().kind, Kind::EndDoc);
    QCOMPARE(steps[steps.size() - 2].kind, Kind::NewPage);
}

// An address longer than the page has room for: every copy is still one page, the
// letterhead on each, the address ending in its seventh line.
void TestReportLayout::longAddressKeepsToItsPage()
{
    QStringList lines;
    // Sixty lines, far more than the page holds.
    for (int i = 1; i <= 60; ++i)
        lines << QStringLiteral("Address line %1").arg(i);
    details.address = lines.join(QStringLiteral("\r\n")).toStdString();
    QVERIFY(compose(2));

    const QString footerText = QStringLiteral("Vantorel V2.0 - Calden Software Ltd");
    QList<int> footerPages;
    QList<int> pictureAndLetterheadPages;
    int newPages = 0;
    for (const Step& step : surface->steps()) {
        if (step.kind == Kind::NewPage)
            ++newPages;
        // Collects the pages that carry the logo or a letterhead line.
        if (step.kind == Kind::Picture || step.fontName == QStringLiteral("Times New Roman"))
            pictureAndLetterheadPages.append(step.page);
        if (step.kind != Kind::Text)
            continue;
        if (step.text == footerText) {
            footerPages.append(step.page);
            continue;
        }
        // Every body line must end above 15000 twips, where the footer stands.
        if (step.fontName == QStringLiteral("Arial"))
            QVERIFY2(step.y + ruler.line("Arial", step.fontSize, step.bold) <= 15000,
                     qPrintable(describe(step)));
    }
    QCOMPARE(newPages, 2);
    // One footer per copy, on pages 0 and 1.
    QCOMPARE(footerPages, (QList<int>{0, 1}));
    QVERIFY(pictureAndLetterheadPages.contains(0) && pictureAndLetterheadPages.contains(1));
    QCOMPARE(text(QStringLiteral("PROTECTION IS NOT REQUIRED")).page, 0);
    QCOMPARE(text(QStringLiteral("Address line 6")).page, 0);
    QVERIFY(!surface->find(QStringLiteral("Address line 8")));
    // The seventh line takes the lines beyond it as far as it reaches.
    const Step& sixth = text(QStringLiteral("Address line 6"));
    const auto last = std::find_if(surface->steps().begin(), surface->steps().end(), [&](const Step& s) {
        return s.kind == Kind::Text && s.page == 0 && s.text.startsWith(QStringLiteral("Address line 7, Address line 8, "));
    });
    QVERIFY(last != surface->steps().end());
    // The seventh line follows the sixth directly.
    QVERIFY(near(last->y, sixth.y + ruler.line("Arial", 9)));
    // U+2026, the horizontal ellipsis, shows that more of the address is left unprinted.
    QVERIFY2(last->text.endsWith(QChar(0x2026)), qPrintable(describe(*last)));
}

namespace {

// Exactly 100 characters; tst_printreport checks the same length.
const QString kHundredCharacters = QStringLiteral(
    "Caldenbury and Wexley Lightning Protection, Earthing and Surge Suppression Consultants (UK) Limited.");

// Lines "Unit 1" to "Unit count" joined by CR LF.
QString numberedLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("Unit %1").arg(i);
    return lines.join(QStringLiteral("\r\n"));
}

}  // namespace

void TestReportLayout::longValuesWrap_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("printLogo");
    QTest::addColumn<int>("lines");     // printed lines of the value
    QTest::addColumn<bool>("midWord");  // some line is broken inside a word
    QTest::addColumn<int>("pages");

    const QString company = QStringLiteral("Company name:");
    const QString project = QStringLiteral("Project name:");
    const QString address = QStringLiteral("Project address:");
    const QString reference = QStringLiteral("Project reference:");
    // The first 80 characters fit within the margin but not beside the logo.
    const QString eighty = kHundredCharacters.left(80);
    // 114 characters with no space, wider than any line, so it must break inside the word.
    const QString longWord = QStringLiteral("LightningProtection").repeated(6);
    const QString crlf = QStringLiteral("\r\n");

    QTest::newRow("fits") << company << "Acme Surveys" << true << 1 << false << 1;
    // The expected count is 2 beside the logo but 1 without it.
    QTest::newRow("fits the margin, wraps beside the logo") << company << eighty << true << 2 << false << 1;
    QTest::newRow("fits the margin, no logo") << company << eighty << false << 1 << false << 1;
    QTest::newRow("100 characters beside the logo") << company << kHundredCharacters << true << 2 << false << 1;
    QTest::newRow("100 characters, no logo") << company << kHundredCharacters << false << 2 << false << 1;
    QTest::newRow("one over-long word") << company << longWord << true << 2 << true << 1;
    // "Acme" goes on the first line alone, and the long word then takes two lines: 3 in all.
    QTest::newRow("over-long word after a short one") << company << "Acme " + longWord << true << 3 << true << 1;
    QTest::newRow("project name") << project << kHundredCharacters << true << 2 << false << 1;
    QTest::newRow("project reference beside the letterhead") << reference << kHundredCharacters << true << 2 << false << 1;
    // Two short lines plus the 100 characters wrapped over two lines: 4.
    QTest::newRow("address lines") << address << "Mill Lane" + crlf + kHundredCharacters + crlf + "Caldenbury"
                                   << true << 4 << false << 1;
    // Five short lines plus two for the wrapped line: 7.
    QTest::newRow("address line wrapping within the address's lines")
        << address << numberedLines(5) + crlf + kHundredCharacters << true << 7 << false << 1;
    // Six lines plus one that fits without the logo: 7.
    QTest::newRow("address of as many lines as it may take") << address << numberedLines(6) + crlf + eighty
                                                             << false << 7 << false << 1;
}

// A value too long for its line wraps at the value's column, never into the logo,
// the letterhead or past the right margin; nothing of it is lost and everything below
// moves down.
void TestReportLayout::longValuesWrap()
{
    QFETCH(QString, caption);
    QFETCH(QString, value);
    QFETCH(bool, printLogo);
    QFETCH(int, lines);
    QFETCH(bool, midWord);
    QFETCH(int, pages);
    details.printLogo = printLogo;
    // The caption picks which detail the value fills.
    if (caption == QStringLiteral("Company name:"))
        details.company = value.toStdString();
    else if (caption == QStringLiteral("Project name:"))
        details.projectName = value.toStdString();
    else if (caption == QStringLiteral("Project address:"))
        details.address = value.toStdString();
    else
        details.reference = value.toStdString();
    QVERIFY(compose());

    const double body = ruler.line("Arial", 9);
    // The page's usable width in twips, the default of the recording surface.
    const double pageWidth = 11500;
    // Must match the logo rectangle checked in letterhead.
    const QRectF logoBox(9000, 500, 1845, 2385);
    QList<QRectF> letterhead;
    QList<Step> bodyTexts;
    int footers = 0;
    // Sorts the texts by font: Times New Roman is letterhead, 8 pt is the footer, the rest is
    // body.
    for (const Step& step : surface->texts()) {
        if (step.fontName == QStringLiteral("Times New Roman"))
            letterhead.append(QRectF(step.x, step.y, ruler.width(step.text, "Times New Roman", 10),
                                     ruler.line("Times New Roman", 10)));
        else if (step.fontSize == 8)
            ++footers;
        else
            bodyTexts.append(step);
    }
    QCOMPARE(footers, pages);
    // Each page ends in a new page, so the final EndDoc step carries the page count.
    QCOMPARE(surface->steps().back().page, pages);
    QCOMPARE(letterhead.isEmpty(), !printLogo);
    // Only used when the logo is printed, so 0 is never read otherwise.
    const double letterheadBottom = printLogo ? letterhead.back().bottom() : 0;

    // The value's lines lie between its caption and the next one.
    const qsizetype at = bodyTexts.indexOf(text(caption));
    // Value pieces are the steps after the caption that start right of column 15 (plus one twip);
    // the next caption, back at column 15, ends them.
    qsizetype end = at + 1;
    while (end < bodyTexts.size() && bodyTexts[end].x > ruler.column(15, "Arial", 9) + 1)
        ++end;
    const QList<Step> pieces = bodyTexts.mid(at + 1, end - at - 1);
    QCOMPARE(pieces.size(), qsizetype(lines));
    QString joined;
    for (const Step& piece : pieces)
        joined += piece.text;
    // The pieces joined equal the value without its line breaks, so nothing is lost or repeated.
    QCOMPARE(joined, QString(value).remove(QStringLiteral("\r\n")));

    const QStringList sourceLines = value.split(QStringLiteral("\r\n"));
    qsizetype source = 0;
    // Tracks progress through the current source line, so that the end of a line (a CR LF) is told
    // apart from a wrap.
    qsizetype taken = 0;  // characters of the source line printed so far
    bool brokenInWord = false;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const Step& piece = pieces[i];
        QVERIFY2(near(piece.x, ruler.column(45, "Arial", 9)), qPrintable(describe(piece)));
        if (i == 0) {
            // The first piece shares the caption's line.
            QCOMPARE(piece.y, text(caption).y);
        } else if (piece.page == pieces[i - 1].page) {
            QVERIFY2(near(piece.y, pieces[i - 1].y + body), qPrintable(describe(piece)));
        } else {
            QCOMPARE(piece.page, pieces[i - 1].page + 1);
            // A piece that moves to a new page starts at its top.
            QCOMPARE(piece.y, 0.0);
        }
        // Inside the letterhead's band on page 0: below the logo's top and above the last
        // letterhead line's bottom.
        const bool besideLetterhead = printLogo && piece.page == 0 && piece.y < letterheadBottom
                                      && piece.y + body > logoBox.top();
        // Values keep a small gap to the logo.
        const double edge = besideLetterhead ? logoBox.left() - 120 : pageWidth;
        const double room = edge - piece.x;
        // Trailing spaces do not count toward the width.
        QVERIFY2(ruler.width(piece.text.trimmed(), "Arial", 9) <= room, qPrintable(describe(piece)));

        // A line ends at a word boundary unless the word is wider than a line; it
        // takes as much as fits.
        taken += piece.text.size();
        // A finished source line was ended by a CR LF, not by a wrap, so it is exempt from the fit
        // checks.
        if (taken == sourceLines[source].size()) {
            ++source;
            taken = 0;
            continue;
        }
        // The source line is not finished, so a next piece exists.
        const QString& next = pieces[i + 1].text;
        if (piece.text.endsWith(u' ')) {
            const QString nextWord = next.section(u' ', 0, 0);
            // Ended at a space: the next word would not have fit.
            QVERIFY2(ruler.width(piece.text + nextWord, "Arial", 9) > room, qPrintable(describe(piece)));
        } else {
            // Ended inside a word, so the piece must be one word that is too wide for a line, and
            // even one more character would not fit.
            brokenInWord = true;
            QVERIFY2(!piece.text.contains(u' '), qPrintable(describe(piece)));
            QVERIFY2(ruler.width(piece.text + next.front(), "Arial", 9) > room, qPrintable(describe(piece)));
        }
    }
    // Every source line, blank ones included, was fully printed.
    QCOMPARE(source, sourceLines.size());
    QCOMPARE(brokenInWord, midWord);

    // Everything below moves down: the next caption follows the value's last line.
    const Step& nextCaption = bodyTexts[end];
    // An empty line follows the address; one line follows the other values.
    const int gap = caption == QStringLiteral("Project address:") ? 2 : 1;
    // Only checked when the next caption is on the same page.
    if (nextCaption.page == pieces.back().page)
        QVERIFY2(near(nextCaption.y, pieces.back().y + gap * body), qPrintable(describe(nextCaption)));

    // No text of the page reaches into the logo's box or a letterhead line.
    for (const Step& step : bodyTexts) {
        // The logo and letterhead are only on the first page.
        if (step.page != 0)
            continue;
        // Each body text's box, its trimmed width by one line of its own font.
        const QRectF box(step.x, step.y, ruler.width(step.text.trimmed(), "Arial", step.fontSize),
                         ruler.line("Arial", step.fontSize, step.bold));
        if (printLogo) {
            QVERIFY2(!box.intersects(logoBox), qPrintable(describe(step)));
            for (const QRectF& line : letterhead)
                QVERIFY2(!box.intersects(line), qPrintable(describe(step)));
        }
        // No body text may run past the usable width.
        QVERIFY2(box.right() <= pageWidth, qPrintable(describe(step)));
    }
}

void TestReportLayout::wrappedTextOnSurface_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("pageWidth");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("fits") << "Mill Lane" << 11500.0 << QStringList{"Mill Lane"};
    QTest::newRow("CR LF starts a line at the same column")
        << "Mill Lane\r\nCaldenbury" << 11500.0 << QStringList{"Mill Lane", "Caldenbury"};
    // Tab and CR are dropped; they neither print nor break the line.
    QTest::newRow("control characters dropped") << "Mill\tLane\r" << 11500.0 << QStringList{"MillLane"};
    // The column already stands past the edge: a character a line, and it ends.
    QTest::newRow("no room at all") << "Ab c" << 500.0 << QStringList{"A", "b ", "c"};
    // A letter with a combining accent stays one piece, and a character made of a surrogate pair
    // is never split.
    QTest::newRow("accents and surrogate pairs stay whole")
        << QString::fromUtf8("e\xCC\x81\xF0\x9D\x90\x80") << 500.0
        << QStringList{QString::fromUtf8("e\xCC\x81"), QString::fromUtf8("\xF0\x9D\x90\x80")};
}

void TestReportLayout::wrappedTextOnSurface()
{
    QFETCH(QString, text);
    QFETCH(double, pageWidth);
    QFETCH(QStringList, lines);
    surface->setPageWidth(pageWidth);
    surface->setFontName(QStringLiteral("Arial"));
    surface->setFontSize(9);
    surface->setFontBold(false);
    surface->setCurrentX(1000);
    surface->setCurrentY(2000);
    // A wrapped piece, then "!" as the next item of the same statement.
    surface->print({Wrapped{text}, QStringLiteral("!")});

    const QList<Step> texts = surface->texts();
    // Every wrapped line plus the "!".
    QCOMPARE(texts.size(), lines.size() + 1);
    const double body = ruler.line("Arial", 9);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QCOMPARE(texts[i].text, lines[i]);
        QCOMPARE(texts[i].x, 1000.0);
        // Each line starts at the same column, one body line apart.
        QVERIFY(near(texts[i].y, 2000 + i * body));
    }
    // The statement goes on right after the last line.
    QVERIFY(near(texts.back().x, 1000 + ruler.width(lines.back(), "Arial", 9)));
    // The "!" stays on the wrapped text's last line.
    QCOMPARE(texts.back().y, texts[lines.size() - 1].y);
    // After the statement the surface moves down one body line.
    QVERIFY(near(surface->currentY(), texts.back().y + body));
}

void TestReportLayout::wrappedTextTakesAtMostItsLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxLines");
    QTest::addColumn<QStringList>("lines");

    const QString ellipsis = QString(QChar(0x2026));
    QTest::newRow("as many lines as it may take") << "Mill Lane\r\nCaldenbury" << 2
                                                  << QStringList{"Mill Lane", "Caldenbury"};
    // The second of two allowed lines ends in the ellipsis, because a third line is left.
    QTest::newRow("a line too many") << "Mill Lane\r\nCaldenbury\r\nCS1 4QT" << 2
                                     << QStringList{"Mill Lane", "Caldenbury" + ellipsis};
    // An empty last allowed line with more after it holds only the ellipsis.
    QTest::newRow("the last line empty, more after it") << "Mill Lane\r\n\r\nCS1 4QT" << 2
                                                        << QStringList{"Mill Lane", ellipsis};
    // A trailing CR LF counts as no further line, so no ellipsis is added.
    QTest::newRow("a trailing line break adds nothing") << "Mill Lane\r\n" << 1 << QStringList{"Mill Lane"};
    QTest::newRow("one line of many words")
        << QStringLiteral("Caldenbury and Wexley Lightning Protection ").repeated(40) << 1
        << QStringList{};  // checked below: as much as fits, then the ellipsis
}

// A text with a limit of lines takes no more; the last ends in "…" when more is left,
// and holds as much as fits with it.
void TestReportLayout::wrappedTextTakesAtMostItsLines()
{
    QFETCH(QString, text);
    QFETCH(int, maxLines);
    QFETCH(QStringList, lines);
    surface->setFontName(QStringLiteral("Arial"));
    surface->setFontSize(9);
    surface->setFontBold(false);
    surface->setCurrentX(1000);
    surface->setCurrentY(2000);
    // maxLines caps how many lines the text takes.
    surface->print({Wrapped{text, maxLines}});

    QStringList printed;
    for (const Step& step : surface->texts())
        printed << step.text;
    // A row with an empty list is checked by width and ellipsis below instead.
    if (!lines.isEmpty()) {
        QCOMPARE(printed, lines);
        return;
    }
    QCOMPARE(printed.size(), maxLines);
    const QString last = printed.back();
    QVERIFY2(last.endsWith(QChar(0x2026)), qPrintable(last));
    // The last line minus its ellipsis is the start of the text.
    QVERIFY(text.startsWith(last.chopped(1)));
    // The page width is left at the surface's own 11500 twips, less the column at 1000.
    const double room = 11500 - 1000;
    QVERIFY2(ruler.width(last, "Arial", 9) <= room, qPrintable(last));
    // chopped drops the ellipsis; the next word starts where the printed part stops.
    const QString nextWord = text.mid(last.size() - 1).section(u' ', 0, 0, QString::SectionSkipEmpty);
    // Adding the next word would overflow, so the line took as much as fits with the ellipsis.
    QVERIFY2(ruler.width(last.chopped(1) + u' ' + nextWord + QChar(0x2026), "Arial", 9) > room, qPrintable(last));
}

void TestReportLayout::failureStopsDrawing_data()
{
    QTest::addColumn<bool>("badLogo");
    QTest::addColumn<int>("failingPage");
    QTest::addColumn<int>("pagesDone");
    // -1 makes no page fail. The logo fails on the first page, so no page is finished and no
    // footer is drawn.
    QTest::newRow("logo cannot be drawn") << true << -1 << 0;
    // The second page fails, so only the first page is finished.
    QTest::newRow("second page cannot be finished") << false << 1 << 1;
}

void TestReportLayout::failureStopsDrawing()
{
    QFETCH(bool, badLogo);
    QFETCH(int, failingPage);
    QFETCH(int, pagesDone);
    // Set before composing.
    surface->failAtPage(failingPage);
    if (badLogo)
        surface->failPictures();
    // Three copies, so the failure comes before the last copy.
    const bool ok = composeReport(*surface, {assessment, sheet, details}, 3, clock);
    QVERIFY(!ok);
    int newPages = 0;
    for (const Step& step : surface->steps()) {
        // A failure must never end the document.
        QVERIFY(step.kind != Kind::EndDoc);
        // No step may be drawn past the page that failed.
        QVERIFY2(step.page <= pagesDone, qPrintable(describe(step)));
        if (step.kind == Kind::NewPage)
            ++newPages;
    }
    // Only the pages finished before the failure got a new page.
    QCOMPARE(newPages, pagesDone);
    if (badLogo)
        QVERIFY(!surface->find(QStringLiteral("Vantorel V2.0 - Calden Software Ltd")));
}

QTEST_MAIN(TestReportLayout)
#include "tst_reportlayout.moc"
