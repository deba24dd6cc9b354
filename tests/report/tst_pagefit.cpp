/*
 * Drives composeReport with a RecordingSurface set to various printable sizes and checks where,
 * and on which pages, the recorded steps land. Before each test, init rebuilds the worked example,
 * its working and a short set of project details. compose passes the working only while
 * withWorking is true, which adds a calculation page to every copy. boxOf and onPaper turn a step
 * into a box in twips, scaled by the step's own scale, so it can be tested against the area. The
 * tests cover any paper and margin, an unchanged A4 page, moving the footer before shrinking, page
 * order under collation, and the limits on address lines and long values.
 */
#include "core/assessment.h"
#include "report/calculationpage.h"
#include "report/printreport.h"
#include "report/recordingsurface.h"
#include "tests/report/reportfixture.h"
#include "report/fontsubstitutes.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTest>

using namespace vantorel;
using namespace Qt::Literals::StringLiterals;
using Step = RecordingSurface::Step;
using Kind = RecordingSurface::Kind;

namespace {

const QString kFooter = u"Vantorel V2.0 - Calden Software Ltd"_s;
const QString kVerdict = u"PROTECTION IS NOT REQUIRED"_s;
const QString kEllipsis = u"\u2026"_s;

// Paper and margins in twips.
constexpr double kMillimetre = 1440 / 25.4;
// At 1440/25.4 twips per millimetre, A4 comes to about 11,905 by 16,838 twips; Letter below is
// exactly 12,240 by 15,840.
const QSizeF kA4(210 * kMillimetre, 297 * kMillimetre);
const QSizeF kLetter(8.5 * 1440, 11 * 1440);
// The printable area of an A4 page with Qt's default margins of 10 points.
const QSizeF kA4AsToday(kA4.width() - 400, kA4.height() - 400);

QSizeF printable(QSizeF paper, double margin)
{
    // The margin comes off both ends of each dimension: Letter with 720 leaves 10,800 by 14,400.
    return {paper.width() - 2 * margin, paper.height() - 2 * margin};
}

// Fonts measured as the recording surface measures them, in the page's twips.
QRectF boxOf(const Step& step)
{
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(47244);
    device.setDotsPerMeterY(47244);
    QFont font(step.fontName);
    font.setPointSizeF(step.fontSize);
    font.setBold(step.bold);
    const QFontMetricsF metrics(font, &device);
    // The box's top-left is the step's x and y. Width and height are both multiplied by 1.2, so a
    // text passes the area checks only with that much room beyond its measured size.
    return {step.x, step.y, metrics.horizontalAdvance(step.text) * 1.2, metrics.lineSpacing() * 1.2};
}

QRectF onPaper(const QRectF& box, double scale)
{
    // Scales position and size alike about the origin: at scale 0.5, a 100 by 200 box at (3000,
    // 15000) becomes 50 by 100 at (1500, 7500).
    return {box.topLeft() * scale, box.size() * scale};
}

QString describe(const Step& step)
{
    return u"'%1' at (%2, %3) page %4 scale %5"_s.arg(step.text.left(40)).arg(step.x).arg(step.y).arg(step.page).arg(
        step.scale);
}

QString numberedLines(int count, const QString& text = u"Unit %1"_s)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << text.arg(i);
    return lines.join(u"\r\n"_s);
}

}  // namespace

// Every page of the report lies inside the printable area of any paper and margins:
// as before on A4, with the footer moved up or the page drawn smaller where needed;
// and a copy is one page, two with the calculation, whatever the project's details.
class TestPageFit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void insidePrintableArea_data();
    void insidePrintableArea();
    void a4AsBefore();
    void movedUpBeforeScaledDown();
    void copiesInOrder_data();
    void copiesInOrder();
    void longAddressKeepsOnePage_data();
    void longAddressKeepsOnePage();
    void longValueEndsInEllipsis();

private:
    bool compose(RecordingSurface& surface, int copies = 1, Collation collation = Collation::Collated);

    Results assessment;
    ResultSheet sheet;
    StructurePage page;
    CalculationWorking working;
    // When false, the report is composed without the calculation working, and copiesInOrder then
    // expects one page a copy.
    bool withWorking = false;
    ProjectDetails details;
    test::FixedClock clock{QDate(2026, 3, 9)};
};

void TestPageFit::initTestCase()
{
    installFontSubstitutes();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
}

void TestPageFit::init()
{
    // The worked example, calculated as the window does, with its working.
    page = StructurePage();
    page.ukEntry = 9;  // 0.6
    page.dimText = {"20", "10", "5", ""};
    assessment = CalculateResults(page, {0, 3, 0, 1, 0});  // factors 0.3, 1, 0.3, 1, 0.3
    sheet = FormatResultSheet(assessment);
    working = workingOf(assessment);
    // Qt Test calls init before each test and data row, so the working is back on for every one;
    // tests that want one page a copy clear it themselves.
    withWorking = true;
    details = ProjectDetails();
    details.company = "Acme Surveys";
    details.contact = "J. Smith";
    details.telephone = "(01632) 960001";
    details.projectName = "Depot";
    details.address = "Mill Lane\r\nCaldenbury";
    details.reference = "Q-17/3";
}

bool TestPageFit::compose(RecordingSurface& surface, int copies, Collation collation)
{
    // A null working pointer is what leaves the calculation page out.
    return composeReport(surface, {assessment, sheet, details, withWorking ? &working : nullptr}, copies, clock,
                         collation);
}

void TestPageFit::insidePrintableArea_data()
{
    QTest::addColumn<QSizeF>("area");
    QTest::addColumn<bool>("fullDetails");

    const struct {
        const char* paper;
        QSizeF size;
    } papers[] = {{"A4", kA4}, {"Letter", kLetter}};
    const struct {
        const char* name;
        double twips;
    } margins[] = {{"no margins", 0}, {"3.5 mm", 3.5 * kMillimetre}, {"0.5 in", 720}};
    for (const auto& paper : papers) {
        for (const auto& margin : margins) {
            for (const bool full : {false, true}) {
                // Two papers, three margins and two detail lengths give twelve rows, and one fixed
                // area follows.
                QTest::addRow("%s, %s%s", paper.paper, margin.name, full ? ", every detail at its longest" : "")
                    << printable(paper.size, margin.twips) << full;
            }
        }
    }
    // CUPS's stock LaserJet on Letter: 0.25 in at the sides, 0.5 in at the top and foot.
    QTest::newRow("Letter, LaserJet's area") << QSizeF(576 * 20, 720 * 20) << true;
}

void TestPageFit::insidePrintableArea()
{
    QFETCH(QSizeF, area);
    QFETCH(bool, fullDetails);
    // The long details last only for this row, since init rebuilds them before the next.
    if (fullDetails) {
        const QString longValue = u"Caldenbury and Wexley Lightning Protection and Earthing Consultants "_s.repeated(5);
        for (std::string* value : {&details.company, &details.contact, &details.telephone, &details.fax,
                                   &details.projectName, &details.reference})
            *value = longValue.toStdString();
        // Thirty address lines, each holding the long value, far more than the address may print.
        details.address = numberedLines(30, u"Unit %1, "_s + longValue).toStdString();
    }
    RecordingSurface surface;
    surface.setPrintableSize(area);
    // Two collated copies with the working make four pages: report pages at 0 and 2, calculation
    // pages at 1 and 3.
    QVERIFY(compose(surface, 2));

    const QRectF inside(QPointF(0, 0), area);
    // Allows half a twip beyond each edge of the area.
    const auto within = [&](const QRectF& box) { return inside.adjusted(-0.5, -0.5, 0.5, 0.5).contains(box); };
    QList<QStringList> pages(4);
    for (const Step& step : surface.steps()) {
        if (step.kind == Kind::Text) {
            // Boxes are checked after the step's scale is applied, so a page drawn smaller passes
            // when its shrunken boxes fit.
            QVERIFY2(within(onPaper(boxOf(step), step.scale)), qPrintable(describe(step)));
            QVERIFY2(step.page < 4, qPrintable(describe(step)));
            pages[step.page] << step.text;
        } else if (step.kind == Kind::Picture || step.kind == Kind::Drawing) {
            QVERIFY2(within(onPaper(step.rect, step.scale)), qPrintable(describe(step)));
        }
    }
    // The last step's page is 4, one past the last drawn page, so exactly four pages were made.
    QCOMPARE(surface.steps().back().page, 4);
    for (int i = 0; i < 4; ++i) {
        const QString where = u"page %1"_s.arg(i);
        QVERIFY2(pages[i].contains(kFooter), qPrintable(where));
        // Even pages must read "Page 1 of 2" and carry the verdict; odd pages read "Page 2 of 2"
        // and must not carry it.
        QVERIFY2(pages[i].contains(u"Page %1 of 2"_s.arg(i % 2 + 1)), qPrintable(where));
        QVERIFY2(pages[i].contains(kVerdict) == (i % 2 == 0), qPrintable(where));
    }
    QCOMPARE(surface.drawings().size(), 2);
}

// A4 with the margins it has always had: nothing moves, nothing shrinks. The same page
// as on a printable area of any height.
void TestPageFit::a4AsBefore()
{
    for (const bool logo : {true, false}) {
        details.printLogo = logo;
        RecordingSurface today;
        QVERIFY(compose(today, 2));
        RecordingSurface tall;
        // A4's printable width with a height far beyond any page: getting identical steps shows
        // the default surface neither moved nor shrank anything.
        tall.setPrintableSize(QSizeF(kA4AsToday.width(), 100000));
        QVERIFY(compose(tall, 2));
        QCOMPARE(today.steps(), tall.steps());
        for (const Step& step : today.steps())
            QCOMPARE(step.scale, 1.0);
        const Step* footer = today.find(kFooter);
        QVERIFY(footer);
        // At scale 1 the footer stays at its usual (3000, 15000).
        QCOMPARE(footer->x, 3000.0);
        QCOMPARE(footer->y, 15000.0);
    }
}

// An area a little shorter than the footer's usual place: the report page fits once its
// footer comes up to the foot of the area; it is not drawn smaller for that.
void TestPageFit::movedUpBeforeScaledDown()
{
    withWorking = false;
    RecordingSurface a4;
    QVERIFY(compose(a4));
    const Step* verdict = a4.find(kVerdict);
    const Step* a4Footer = a4.find(kFooter);
    QVERIFY(verdict && a4Footer);
    // Just tall enough for the verdict's box, 240 twips of space, the footer's box and 20 more, so
    // the footer must rise while the verdict still fits above it.
    const QSizeF area(kA4AsToday.width(), boxOf(*verdict).bottom() + 240 + boxOf(*a4Footer).height() + 20);
    // Ensures the area really is shorter than the footer's usual y; otherwise nothing would have
    // to move.
    QVERIFY(area.height() < a4Footer->y);
    RecordingSurface shorter;
    shorter.setPrintableSize(area);
    QVERIFY(compose(shorter));

    const Step* footer = shorter.find(kFooter);
    QVERIFY(footer);
    QCOMPARE(footer->scale, 1.0);
    // The unscaled footer must end within half a twip of the area's foot.
    QVERIFY2(std::abs(boxOf(*footer).bottom() - area.height()) < 0.5, qPrintable(describe(*footer)));
    // Above the footer, the page is A4's.
    const auto body = [](const RecordingSurface& surface) {
        QList<Step> steps;
        for (const Step& step : surface.steps()) {
            if (step.text != kFooter)
                steps << step;
        }
        return steps;
    };
    // Every step except the footer must equal the A4 page's, so nothing above it moved or shrank.
    QCOMPARE(body(shorter), body(a4));
}

void TestPageFit::copiesInOrder_data()
{
    QTest::addColumn<int>("collation");
    QTest::addColumn<bool>("working");
    QTest::addColumn<QStringList>("pages");

    const QString report = u"report"_s;
    const QString calculation = u"calculation"_s;
    // Collated copies alternate report and calculation; uncollated copies give all the reports
    // first, then all the calculations.
    QTest::newRow("collated") << int(Collation::Collated) << true
                              << QStringList{report, calculation, report, calculation, report, calculation};
    QTest::newRow("uncollated") << int(Collation::Uncollated) << true
                                << QStringList{report, report, report, calculation, calculation, calculation};
    QTest::newRow("uncollated, one page a copy") << int(Collation::Uncollated) << false
                                                 << QStringList{report, report, report};
}

void TestPageFit::copiesInOrder()
{
    QFETCH(int, collation);
    QFETCH(bool, working);
    QFETCH(QStringList, pages);
    withWorking = working;
    RecordingSurface surface;
    QVERIFY(compose(surface, 3, Collation(collation)));

    QStringList printed(pages.size());
    QStringList numbers(pages.size());
    for (const Step& step : surface.texts()) {
        // Text on any page past the expected count fails, so no extra page may exist with text on
        // it.
        QVERIFY2(step.page < pages.size(), qPrintable(describe(step)));
        // Pages are told apart by their verdict or their "Calculation" heading, and each page's
        // "Page " label is kept for the numbering check.
        if (step.text == kVerdict)
            printed[step.page] = u"report"_s;
        else if (step.text == u"Calculation"_s)
            printed[step.page] = u"calculation"_s;
        else if (step.text.startsWith(u"Page "_s))
            numbers[step.page] = step.text;
    }
    QCOMPARE(printed, pages);
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const QString expected =
            working ? (pages[i] == u"report"_s ? u"Page 1 of 2"_s : u"Page 2 of 2"_s) : QString();
        // With the working, a report page is page 1 of 2 and a calculation page is page 2 of 2;
        // without it, no "Page " label may appear at all.
        QCOMPARE(numbers[i], expected);
    }
}

void TestPageFit::longAddressKeepsOnePage_data()
{
    QTest::addColumn<QSizeF>("area");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QStringList>("printed");  // the address's lines as printed

    // "Unit 1" to "Unit 6", the lines every multi-line row keeps unchanged.
    const QStringList six = numberedLines(6).split(u"\r\n"_s);
    for (const auto& [paper, area] : {std::pair("A4", kA4AsToday), std::pair("Letter", printable(kLetter, 720))}) {
        // Seven lines print one per line; from the eighth on, the rest join the seventh, separated
        // by ", ".
        QTest::addRow("%s, 7 lines", paper) << area << numberedLines(7) << six + QStringList{u"Unit 7"_s};
        QTest::addRow("%s, 8 lines: the eighth joins the seventh", paper)
            << area << numberedLines(8) << six + QStringList{u"Unit 7, Unit 8"_s};
        QTest::addRow("%s, 12 lines", paper)
            << area << numberedLines(12) << six + QStringList{u"Unit 7, Unit 8, Unit 9, Unit 10, Unit 11, Unit 12"_s};
        // An empty expectation asks for the shape check instead: seven lines, the last one cut
        // short with an ellipsis.
        QTest::addRow("%s, 10,000 lines", paper) << area << numberedLines(10000) << QStringList{};
        // Ten thousand bare line feeds still leave seven lines: the first, five empty ones and the
        // last.
        QTest::addRow("%s, 10,000 line feeds", paper)
            << area << u"Mill Lane"_s + u"\n"_s.repeated(10000) + u"Caldenbury"_s
            << QStringList{u"Mill Lane"_s, {}, {}, {}, {}, {}, u"Caldenbury"_s};
    }
}

// However many lines the address has, the report is one page, with the verdict on it:
// the address takes seven lines at most.
void TestPageFit::longAddressKeepsOnePage()
{
    QFETCH(QSizeF, area);
    QFETCH(QString, address);
    QFETCH(QStringList, printed);
    withWorking = false;
    details.address = address.toStdString();
    RecordingSurface surface;
    surface.setPrintableSize(area);
    QVERIFY(compose(surface));

    // The last step's page is 1, so a single page was composed.
    QCOMPARE(surface.steps().back().page, 1);
    QVERIFY(surface.find(kVerdict));
    QVERIFY(surface.find(kFooter));
    const QList<Step> texts = surface.texts();
    const auto caption = std::find_if(texts.begin(), texts.end(),
                                      [](const Step& s) { return s.text == u"Project address:"_s; });
    const auto next = std::find_if(texts.begin(), texts.end(),
                                   [](const Step& s) { return s.text == u"Project reference:"_s; });
    QVERIFY(caption != texts.end() && next != texts.end());
    QStringList lines;
    double lastY = caption->y;
    // Walks the text steps between the address caption and the next caption, measuring gaps from
    // the caption's own y.
    for (auto step = caption + 1; step != next; ++step) {
        if (step->fontName != u"Arial"_s)
            continue;  // the letterhead beside it
        // An empty line prints nothing; count the lines by their places.
        const double height = boxOf(*step).height();
        for (int skipped = int(std::lround((step->y - lastY) / height)) - 1; skipped > 0; --skipped)
            lines << QString();
        // A text at the same y as the one before continues that line instead of starting a new
        // one.
        if (step->y == lastY && !lines.isEmpty())
            lines.back() += step->text;
        else
            lines << step->text;
        lastY = step->y;
    }
    QVERIFY2(lines.size() <= 7, qPrintable(lines.join(u'|')));
    if (!printed.isEmpty()) {
        QCOMPARE(lines, printed);
    } else {
        // For the 10,000-line rows: seven lines, the sixth still "Unit 6", and the seventh holding
        // the joined rest, cut off with an ellipsis.
        QCOMPARE(lines.size(), 7);
        QVERIFY2(lines.back().startsWith(u"Unit 7, Unit 8, Unit 9, "_s), qPrintable(lines.back()));
        QVERIFY2(lines.back().endsWith(kEllipsis), qPrintable(lines.back()));
        QVERIFY2(lines[5] == u"Unit 6"_s, qPrintable(lines.join(u'|')));
    }
}

// A value of any length takes three lines at most, the last ending in "…", and the
// report stays one page.
void TestPageFit::longValueEndsInEllipsis()
{
    withWorking = false;
    details.printLogo = false;
    // 32 characters repeated 32,768 times gives 1,048,576 characters, the same text the large-text
    // test builds.
    const QString megabyte = u"Acme Lightning Surveys and Sons "_s.repeated(32768);
    details.company = megabyte.toStdString();
    RecordingSurface surface;
    QVERIFY(compose(surface));
    QCOMPARE(surface.steps().back().page, 1);
    const QList<Step> texts = surface.texts();
    QStringList company;
    for (const Step& step : texts) {
        if (step.text == u"Contact name:"_s)
            break;
        // Only 9-point regular text before the contact caption is taken, and the company caption
        // itself is left out.
        if (step.fontSize == 9 && !step.bold && step.text != u"Company name:"_s)
            company << step.text;
    }
    QCOMPARE(company.size(), 3);
    QVERIFY(megabyte.startsWith(company[0] + company[1]));
    QVERIFY2(company[2].endsWith(kEllipsis), qPrintable(company[2]));
    // With the ellipsis and any trailing space removed, the three lines together must start the
    // company text.
    QVERIFY(megabyte.startsWith(company[0] + company[1] + company[2].chopped(1).trimmed()));
}

QTEST_MAIN(TestPageFit)
#include "tst_pagefit.moc"
