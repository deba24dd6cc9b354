/*
 * Checks the calculation page that composeReport adds to each copy when it is given a
 * CalculationWorking, and the to-scale plan drawn on that page. Each test runs the real
 * calculation through calculate(), then either composes a report onto a RecordingSurface and
 * filters its steps by page and kind, or paints a plan onto a RecordingPaintDevice and inspects
 * the recorded items. The geometry tests flatten every drawn item into straight segments and
 * measure each text's box with the device's own font metrics, so labels can be checked against
 * lines and against each other. One test prints a real PDF and reads its text back with an
 * external extractor; it is skipped when that tool is absent.
 */
#include "core/calculationsheet.h"
#include "report/calculationpage.h"
#include "report/planpainter.h"
#include "report/printreport.h"
#include "report/recordingpaintdevice.h"
#include "report/recordingsurface.h"
#include "tests/report/reportfixture.h"
#include "report/fontsubstitutes.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace vantorel;
using namespace Qt::Literals::StringLiterals;
using Step = RecordingSurface::Step;
using Kind = RecordingSurface::Kind;
using Item = RecordingPaintDevice::Item;
using ItemKind = RecordingPaintDevice::Kind;

namespace {

// Baseline y of the footer line in the recorded page coordinates: the page number sits on it,
// while body text and the plan must stay above it.
constexpr double kFooterY = 15000;
// Right limit of the printed width in the same units: the page number ends on it, and wrapped text
// and the plan must not pass it.
constexpr double kRightEdge = 10845;

// One run of the calculation kept together: the input page, the results computed from it and the
// sheet formatted from those results, so tests can hand results and sheet to composeReport as a
// pair.
struct Calculated {
    Results a;
    ResultSheet sheet;
    StructurePage page;
};

// Uses CalculateResults rather than fixed values, so every label and working line under test comes
// from the real calculation. Only the shape and the four dimension texts vary; an empty text is
// passed on unchanged, as for the unused fourth dimension of a flat roof.
Calculated calculate(int shape, std::array<std::string, 4> dims)
{
    Calculated c;
    c.page.ukEntry = 9;  // 0.6
    c.page.shape = shape;
    c.page.dimText = std::move(dims);
    c.a = CalculateResults(c.page, {0, 3, 0, 1, 0});  // factors 0.3, 1, 0.3, 1, 0.3
    // The sheet is formatted from the computed results, so it must come after CalculateResults.
    c.sheet = FormatResultSheet(c.a);
    return c;
}

// Steps carry the zero-based index of the page that was current when they were recorded; this
// keeps one page's steps in their recorded order, and an index past the last page yields an empty
// list.
QList<Step> onPage(const QList<Step>& steps, int page)
{
    QList<Step> result;
    for (const Step& step : steps) {
        if (step.page == page)
            result.append(step);
    }
    return result;
}

// Drops pictures, page breaks and drawings, keeping the text of each Text step in order.
QStringList textsOf(const QList<Step>& steps)
{
    QStringList result;
    for (const Step& step : steps) {
        if (step.kind == Kind::Text)
            result << step.text;
    }
    return result;
}

// Fonts measured as the recording surface measures them, in twips.
double widthOf(const Step& step)
{
    QImage device(1, 1, QImage::Format_RGB32);
    // 47244 dots per metre is about 1200 per inch, so the 1×1 image serves only as a metrics
    // device at that resolution.
    device.setDotsPerMeterX(47244);
    device.setDotsPerMeterY(47244);
    QFont font(step.fontName);
    font.setPointSizeF(step.fontSize);
    font.setBold(step.bold);
    // Scaling by 1.2 turns 1200-per-inch units into twips, 1440 per inch: an advance of 1000 dots
    // becomes 1200 twips, the units in which steps record x.
    return QFontMetricsF(font, &device).horizontalAdvance(step.text) * 1.2;
}

// Paints the plan of the assessment onto a recording device in twips.
QList<Item> paintedPlan(const Results& a, const QRectF& target = QRectF(0, 0, 9000, 6000))
{
    // The device takes only the target's size, at 1440 units per inch, so recorded coordinates are
    // in twips; the target rectangle itself decides where the plan is placed.
    RecordingPaintDevice device(target.size(), 1440);
    QPainter painter(&device);
    paintPlan(painter, BuildPlan(a), target);
    // Ending the painter before reading the items flushes its engine, so the list holds everything
    // that was painted.
    painter.end();
    return device.items();
}

// Keeps the recorded order, which matters to callers that take the first path as the boundary and
// the second as the walls.
QList<Item> ofKind(const QList<Item>& items, ItemKind kind)
{
    QList<Item> result;
    for (const Item& item : items) {
        if (item.kind == kind)
            result.append(item);
    }
    return result;
}

QStringList textsOf(const QList<Item>& items)
{
    QStringList result;
    // Item counterpart of the Step overload: the text of each Text item, in painted order.
    for (const Item& item : ofKind(items, ItemKind::Text))
        result << item.text;
    return result;
}

// A plan painted for a structure of the given shape and dimension texts, as the
// calculation would measure it, onto a recording device of the given resolution.
struct PaintedPlan {
    // Held by pointer so the device stays at one address when PaintedPlan is moved; boxOf later
    // measures texts against it, so it must be the device they were painted on, at the same
    // resolution.
    std::unique_ptr<RecordingPaintDevice> device;
    // The geometry that was painted, kept so tests can check that each dimension label it lists
    // appears in the drawing.
    PlanGeometry plan;
    QList<Item> items;
};

// Pads missing dimension texts with empty strings, so a cylinder given two texts still fills all
// four slots.
PaintedPlan paintPlanOf(int shape, const QStringList& dims, const QRectF& target, int dpi)
{
    std::array<std::string, 4> texts;
    for (int i = 0; i < 4; ++i)
        texts[std::size_t(i)] = i < dims.size() ? dims[i].toStdString() : std::string();
    const Calculated c = calculate(shape, texts);
    // The device must reach the target's bottom-right corner, since targets may start away from
    // the origin: the page target at 1600, 8200 of size 9245 × 6000 needs a device 10846 × 14201.
    PaintedPlan painted{std::make_unique<RecordingPaintDevice>(QSizeF(target.right() + 1, target.bottom() + 1), dpi),
                        BuildPlan(c.a), {}};
    QPainter painter(painted.device.get());
    paintPlan(painter, painted.plan, target);
    painter.end();
    painted.items = painted.device->items();
    return painted;
}

// Every straight piece that was drawn: lines, and paths as the painter flattens them.
QList<QLineF> segmentsOf(const QList<Item>& items)
{
    QList<QLineF> segments;
    for (const Item& item : items) {
        if (item.kind == ItemKind::Line) {
            segments << item.line;
        } else if (item.kind == ItemKind::Path) {
            // Curves, such as a cylinder's circle, are flattened into polygons, so they count as
            // their chords.
            for (const QPolygonF& polygon : item.path.toSubpathPolygons()) {
                // Starting at 1 pairs each vertex with the one before it; a polygon of one point
                // adds nothing.
                for (qsizetype k = 1; k < polygon.size(); ++k)
                    segments << QLineF(polygon[k - 1], polygon[k]);
            }
        } else if (item.kind == ItemKind::Rect || item.kind == ItemKind::Ellipse) {
            // Rectangles and ellipses are both taken as the four edges of their rectangle.
            const QRectF r = item.rect;
            segments << QLineF(r.topLeft(), r.topRight()) << QLineF(r.topRight(), r.bottomRight())
                     << QLineF(r.bottomRight(), r.bottomLeft()) << QLineF(r.bottomLeft(), r.topLeft());
        }
    }
    return segments;
}

// The box of a drawn text: its advance, from its ascent to its descent.
QRectF boxOf(const Item& text, const QPaintDevice& device)
{
    // Metrics are taken on the device the text was painted on, so sizes match its resolution; the
    // box starts at the baseline point and rises by the ascent above it.
    const QFontMetricsF metrics(text.font, &device);
    return QRectF(text.at.x(), text.at.y() - metrics.ascent(), metrics.horizontalAdvance(text.text),
                  metrics.ascent() + metrics.descent());
}

bool segmentEnters(const QLineF& segment, const QRectF& box)
{
    // Shrinking the box by 0.01 on every side lets a segment that only touches an edge pass; only
    // real entry counts.
    const QRectF inner = box.adjusted(0.01, 0.01, -0.01, -0.01);
    // A segment with an end strictly inside enters; one passing right through has both ends
    // outside but crosses two edges, which the loop below catches.
    if (inner.contains(segment.p1()) || inner.contains(segment.p2()))
        return true;
    const QPointF corners[] = {inner.topLeft(), inner.topRight(), inner.bottomRight(), inner.bottomLeft()};
    for (int i = 0; i < 4; ++i) {
        // BoundedIntersection means the crossing lies within both the segment and the edge, not on
        // their extensions; the crossing point itself is not needed.
        if (segment.intersects(QLineF(corners[i], corners[(i + 1) % 4]), nullptr) == QLineF::BoundedIntersection)
            return true;
    }
    return false;
}

}  // namespace

// Qt Test runs each private slot as a test; a slot ending in _data supplies the rows for the slot
// of the same name without that suffix.
class TestCalculationPage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void firstPageStaysAsItWas();
    void secondPagePerCopyUnderTheFooter();
    void calculationPageTiedToItsReport_data();
    void calculationPageTiedToItsReport();
    void stepsInOrderWithinThePage();
    void complexShapeSaysThereIsNoPlan();
    void planToScale_data();
    void planToScale();
    void planOfTheWorkedExampleOnThePage();
    void planLabelsClearOfEveryLine_data();
    void planLabelsClearOfEveryLine();
    void planLiesAlongTheLongerSideWithARoundScaleBar_data();
    void planLiesAlongTheLongerSideWithARoundScaleBar();
    void twoPagesPerCopyInThePdf();

private:
    // A fixed clock, so the date in the heading of each calculation page is the same on every run.
    test::FixedClock clock{QDate(2026, 3, 9)};
    // Empty project details, shared by tests that do not look at the heading.
    ProjectDetails details;
};

// Runs once before all tests, so fonts and the locale are in place before any text is measured or
// any number and date is formatted.
void TestCalculationPage::initTestCase()
{
    installFontSubstitutes();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
}

// Adding the working must leave the report page as it was except for a page number: the two
// recordings are compared step for step once that one step is removed.
void TestCalculationPage::firstPageStaysAsItWas()
{
    const Calculated c = calculate(0, {"20", "10", "5", ""});
    const CalculationWorking working = workingOf(c.a);
    RecordingSurface plain;
    QVERIFY(composeReport(plain, {c.a, c.sheet, details}, 1, clock));
    RecordingSurface with;
    QVERIFY(composeReport(with, {c.a, c.sheet, details, &working}, 1, clock));
    // The same page but for its number on the footer's line, ending at the letterhead's edge.
    QList<Step> first = onPage(with.steps(), 0);
    const Step* number = with.find(QStringLiteral("Page 1 of 2"));
    QVERIFY(number);
    QCOMPARE(number->page, 0);
    QCOMPARE(number->y, kFooterY);
    QCOMPARE(number->fontSize, 8.0);
    // Right-aligned: the number's x plus its measured width lands within one twip of kRightEdge.
    QVERIFY(std::abs(number->x + widthOf(*number) - kRightEdge) < 1);
    // removeOne takes out only the first step equal to the page number, leaving any other step for
    // the comparison.
    first.removeOne(*number);
    QCOMPARE(first, onPage(plain.steps(), 0));
}

void TestCalculationPage::secondPagePerCopyUnderTheFooter()
{
    const Calculated c = calculate(0, {"20", "10", "5", ""});
    const CalculationWorking working = workingOf(c.a);
    RecordingSurface surface;
    // Two copies with working make four pages: report, calculation, report, calculation.
    QVERIFY(composeReport(surface, {c.a, c.sheet, details, &working}, 2, clock));

    QList<Kind> ends;
    for (const Step& step : surface.steps()) {
        if (step.kind == Kind::NewPage || step.kind == Kind::EndDoc)
            ends << step.kind;
    }
    // Each of the four pages is closed by a page break, and the end of the document follows them.
    QCOMPARE(ends, (QList<Kind>{Kind::NewPage, Kind::NewPage, Kind::NewPage, Kind::NewPage, Kind::EndDoc}));
    for (int page = 0; page < 4; ++page) {
        const QList<Step> steps = onPage(surface.steps(), page);
        const QStringList texts = textsOf(steps);
        // The footer's product line is on every page; the page index is the failure message.
        QVERIFY2(texts.contains(QStringLiteral("Vantorel V2.0 - Calden Software Ltd")), qPrintable(QString::number(page)));
        // Odd pages are calculation pages: they carry the title Calculation and not the report's
        // title.
        const bool calculation = page % 2 == 1;
        QCOMPARE(texts.contains(QStringLiteral("Calculation")), calculation);
        QCOMPARE(texts.contains(QStringLiteral("Lightning Protection Calculations - Structural Risk Assessment ")),
                 !calculation);
        for (const Step& step : steps) {
            if (step.kind == Kind::Text && step.text != QStringLiteral("Vantorel V2.0 - Calden Software Ltd")
                && !step.text.startsWith(QStringLiteral("Page ")))
                QVERIFY2(step.y < kFooterY - 200, qPrintable(step.text));
        }
    }
    // The heading as the report's title: Arial 13 bold, on the third line.
    const Step* heading = surface.find(QStringLiteral("Calculation"));
    QVERIFY(heading);
    QCOMPARE(heading->fontName, QStringLiteral("Arial"));
    QCOMPARE(heading->fontSize, 13.0);
    QVERIFY(heading->bold);
    QCOMPARE(heading->page, 1);
    // No letterhead on the calculation page.
    for (const Step& step : onPage(surface.steps(), 1))
        QVERIFY(step.kind != Kind::Picture);
    // One plan per calculation page, on pages 1 and 3, so each copy has its own drawing.
    QCOMPARE(surface.drawings().size(), 2);
    QCOMPARE(surface.drawings()[0].page, 1);
    QCOMPARE(surface.drawings()[1].page, 3);
}

void TestCalculationPage::calculationPageTiedToItsReport_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reference");
    // Number of address lines to generate; 60 is more than a page holds, yet the calculation must
    // still take exactly the second page of each copy.
    QTest::addColumn<int>("addressLines");
    // The first text expected on each calculation page: parts left empty are dropped from it, so
    // with neither name nor reference only the date remains.
    QTest::addColumn<QString>("heading");
    QTest::addColumn<int>("pagesPerCopy");

    QTest::newRow("project and reference") << u"Harbour Road Depot"_s << u"HRD-17"_s << 2
                                           << u"Project name: Harbour Road Depot   ·   Project reference: HRD-17   ·   "
                                              "Date: Monday, 9 March 2026"_s
                                           << 2;
    QTest::newRow("no project details") << QString() << QString() << 0 << u"Date: Monday, 9 March 2026"_s << 2;
    QTest::newRow("an address longer than the page has room for")
        << u"Depot"_s << QString() << 60 << u"Project name: Depot   ·   Date: Monday, 9 March 2026"_s << 2;
}

// Every page of a copy that carries the calculation says which it is of how many; each
// calculation page starts with the project and the date of the report it belongs to.
void TestCalculationPage::calculationPageTiedToItsReport()
{
    QFETCH(QString, name);
    QFETCH(QString, reference);
    QFETCH(int, addressLines);
    QFETCH(QString, heading);
    QFETCH(int, pagesPerCopy);

    ProjectDetails project;
    project.projectName = name.toStdString();
    project.reference = reference.toStdString();
    QStringList address;
    for (int i = 0; i < addressLines; ++i)
        address << QStringLiteral("Line %1").arg(i + 1);
    // Lines are joined with CRLF, as a multi-line address is stored.
    project.address = address.join(u"\r\n"_s).toStdString();
    // A hipped roof with ridge height 12, so the working has a ridge case to show.
    const Calculated c = calculate(2, {"20", "10", "5", "12"});
    const CalculationWorking working = workingOf(c.a);
    RecordingSurface surface;
    QVERIFY(composeReport(surface, {c.a, c.sheet, project, &working}, 2, clock));

    const QList<Step> texts = surface.texts();
    for (int page = 0; page < 2 * pagesPerCopy; ++page) {
        // Numbers restart with each copy: with two pages per copy, page index 3 must read "Page 2
        // of 2".
        const QString number = QStringLiteral("Page %1 of %2").arg(page % pagesPerCopy + 1).arg(pagesPerCopy);
        const QStringList onThisPage = textsOf(onPage(texts, page));
        QVERIFY2(onThisPage.contains(number), qPrintable(number + u" on page "_s + QString::number(page)));
        // The calculation page: the heading on its first line, the title below it.
        if (page % pagesPerCopy == pagesPerCopy - 1) {
            const QList<Step> calculation = onPage(texts, page);
            QCOMPARE(calculation.first().text, heading);
            QCOMPARE(calculation.first().y, 0.0);
            QCOMPARE(calculation.first().fontSize, 9.0);
            QCOMPARE(calculation[1].text, QStringLiteral("Calculation"));
            QVERIFY(calculation[1].y > calculation.first().y);
        }
    }
    // The end of the document is recorded on the page index after the last page, with nothing else
    // on it.
    QCOMPARE(onPage(surface.steps(), 2 * pagesPerCopy).size(), 1);  // only the end of the document
}

void TestCalculationPage::stepsInOrderWithinThePage()
{
    // Gabled and steep: Hr − He = 12 − 5 = 7 exceeds W / 2 = 5, and Ac = 2·20·12 + π·12² = 480 +
    // 452.39 = 932.39.
    const Calculated c = calculate(1, {"20", "10", "5", "12"});
    const CalculationWorking working = workingOf(c.a);
    RecordingSurface surface;
    QVERIFY(composeReport(surface, {c.a, c.sheet, details, &working}, 1, clock));
    const QList<Step> page = onPage(surface.steps(), 1);
    const QString all = textsOf(page).join(u'\n');
    const char* inOrder[] = {
        "1. Collection area of the structure (Ac)",
        "Hr − He = 7 > W / 2 = 5: the ridge is steep, Ac = 2·L·Hr + π·Hr²",
        "Ac = 2·20·12 + 3.1415926·12²",
        "Ac = 932.3893, rounded to two decimals: Ac = 932.39 square metres",
        "2. Number of flashes to ground per kilometre square per year (Ng)",
        "3. Probable number of strikes to the structure per year (p)",
        "4. Weighting factors",
        "5. Overall risk factor (po)",
        "Verdict: " ,
        "6. Margin",
        "Plan of the collection area",
    };
    // Each phrase is searched from where the previous one was found, so a phrase out of order is
    // not found and the check fails.
    qsizetype from = 0;
    for (const char* want : inOrder) {
        const qsizetype at = all.indexOf(QString::fromUtf8(want), from);
        QVERIFY2(at >= 0, want);
        from = at;
    }
    // Long lines are broken between words before the right edge, and nothing is lost.
    QString joined;
    for (const Step& step : page) {
        if (step.kind != Kind::Text)
            continue;
        // Every line of text, measured as the surface measures it, ends within one twip of the
        // right edge.
        QVERIFY2(step.x + widthOf(step) <= kRightEdge + 1, qPrintable(step.text));
        // Joining with spaces rejoins wrapped lines, so a sentence broken between words can still
        // be found whole.
        joined += step.text + u' ';
    }
    QVERIFY(joined.contains(QStringLiteral("C = 0.3, contents or consequential effects (Table 10): Ordinary")));
    QVERIFY(joined.contains(QStringLiteral("not containing valuable or specially susceptible contents")));
}

void TestCalculationPage::complexShapeSaysThereIsNoPlan()
{
    // Shape 4 takes its collection area as a single entered figure, so there is no geometry to
    // draw and an explaining sentence must stand in its place.
    const Calculated c = calculate(4, {"5000", "", "", ""});
    const CalculationWorking working = workingOf(c.a);
    RecordingSurface surface;
    QVERIFY(composeReport(surface, {c.a, c.sheet, details, &working}, 1, clock));
    QVERIFY(surface.drawings().isEmpty());
    const QString all = textsOf(onPage(surface.steps(), 1)).join(u' ');
    QVERIFY2(all.contains(QStringLiteral("No plan: the collection area of a complex structure is entered")),
             qPrintable(all));
}

void TestCalculationPage::planToScale_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<QStringList>("dims");
    // The walls' size in metres; a cylinder's outline is a square of its diameter, and a hipped
    // roof given as wider than long is still drawn 20 × 10.
    QTest::addColumn<QSizeF>("outline");   // metres
    // The collection boundary in metres, the outline grown on every side: by 5 m for the flat roof
    // (20 + 2·5 = 30), by 12 m for the steep gable (20 + 24 = 44), by 5 m for the shallow gable,
    // whose extra area is only labelled, and by 7 m for the hipped roofs (20 + 14 = 34).
    QTest::addColumn<QSizeF>("boundary");  // metres
    // Number of dashed lines the plan must contain.
    QTest::addColumn<int>("roofLines");
    QTest::addColumn<QStringList>("labels");

    QTest::newRow("flat roof") << 0 << QStringList{"20", "10", "5", ""} << QSizeF(20, 10) << QSizeF(30, 20) << 0
                               << QStringList{"L = 20 m", "W = 10 m", "H = 5 m", "Ac = 578.54 square metres"};
    QTest::newRow("gabled, steep") << 1 << QStringList{"20", "10", "5", "12"} << QSizeF(20, 10) << QSizeF(44, 24)
                                   << 1 << QStringList{"L = 20 m", "Hr = 12 m"};
    QTest::newRow("gabled, shallow") << 1 << QStringList{"20", "10", "5", "8"} << QSizeF(20, 10) << QSizeF(30, 20)
                                     << 1
                                     << QStringList{"He = 5 m",
                                                    "Added term, not drawn: W·(Hr − He) = 10·(8 − 5) = 30 square metres"};
    QTest::newRow("hipped, steep") << 2 << QStringList{"20", "10", "5", "12"} << QSizeF(20, 10) << QSizeF(34, 24)
                                   << 5 << QStringList{"L − W = 10 m", "Hr = 12 m"};
    QTest::newRow("hipped, wider than long") << 2 << QStringList{"10", "20", "5", "12"} << QSizeF(20, 10)
                                             << QSizeF(34, 24) << 5
                                             << QStringList{"L and W exchanged: the ridge runs along the longer side"};
    // The cylinder's boundary is D + 2H = 10 + 2·30 = 70 m across.
    QTest::newRow("cylinder") << 3 << QStringList{"10", "30", "", ""} << QSizeF(10, 10) << QSizeF(70, 70) << 0
                              << QStringList{"D = 10 m", "H = 30 m", "D + 2H = 70 m"};
}

void TestCalculationPage::planToScale()
{
    QFETCH(int, shape);
    QFETCH(QStringList, dims);
    QFETCH(QSizeF, outline);
    QFETCH(QSizeF, boundary);
    QFETCH(int, roofLines);
    QFETCH(QStringList, labels);

    std::array<std::string, 4> texts;
    for (int i = 0; i < 4; ++i)
        texts[std::size_t(i)] = dims[i].toStdString();
    const Calculated c = calculate(shape, texts);
    // A target offset from the origin, to check that the plan is placed by the rectangle and not
    // only sized by it.
    const QRectF target(500, 700, 9000, 6000);
    const QList<Item> items = paintedPlan(c.a, target);

    // The boundary is painted first, then the walls: one scale for both.
    const QList<Item> paths = ofKind(items, ItemKind::Path);
    QCOMPARE(paths.size(), 2);
    const QRectF area = paths[0].rect;
    const QRectF walls = paths[1].rect;
    // Scale in twips per metre, taken from the boundary width; for the flat roof a 30 m boundary
    // 9000 twips wide would give 300.
    const double scale = area.width() / boundary.width();
    QVERIFY(scale > 0);
    QVERIFY(std::abs(area.height() - boundary.height() * scale) < 1);
    QVERIFY(std::abs(walls.width() - outline.width() * scale) < 1);
    QVERIFY(std::abs(walls.height() - outline.height() * scale) < 1);
    QVERIFY(area.contains(walls));
    // Everything stays inside the rectangle it was given.
    const QRectF within = target.adjusted(-1, -1, 1, 1);
    // With one twip of slack, a line is checked by its end points, a text by its anchor point and
    // any other item by its rectangle's corners.
    for (const Item& item : items) {
        const QList<QPointF> corners = item.kind == ItemKind::Line   ? QList<QPointF>{item.line.p1(), item.line.p2()}
                                       : item.kind == ItemKind::Text ? QList<QPointF>{item.at}
                                                                     : QList<QPointF>{item.rect.topLeft(),
                                                                                      item.rect.bottomRight()};
        for (const QPointF& corner : corners)
            QVERIFY2(within.contains(corner), qPrintable(QStringLiteral("kind %1 '%2' at %3, %4")
                                                             .arg(int(item.kind))
                                                             .arg(item.text)
                                                             .arg(corner.x())
                                                             .arg(corner.y())));
    }
    int dashed = 0;
    for (const Item& line : ofKind(items, ItemKind::Line))
        dashed += line.penStyle == Qt::DashLine;
    QCOMPARE(dashed, roofLines);
    const QStringList painted = textsOf(items);
    for (const QString& label : labels)
        QVERIFY2(painted.contains(label), qPrintable(label + QStringLiteral(" not in ") + painted.join(QStringLiteral(" | "))));
}

void TestCalculationPage::planOfTheWorkedExampleOnThePage()
{
    const Calculated c = calculate(0, {"20", "10", "5", ""});
    const CalculationWorking working = workingOf(c.a);
    RecordingSurface surface;
    QVERIFY(composeReport(surface, {c.a, c.sheet, details, &working}, 1, clock));
    // The worked example has a plan, and one copy holds exactly one calculation page.
    QCOMPARE(surface.drawings().size(), 1);
    const RecordingSurface::RecordedDrawing& drawing = surface.drawings().front();
    // Below the text, above the footer, within the printed width.
    QVERIFY(drawing.rect.bottom() < kFooterY);
    QVERIFY(drawing.rect.right() <= kRightEdge);
    // At least 3000 twips high, so the plan is not squeezed into a sliver.
    QVERIFY(drawing.rect.height() >= 3000);
    double lowestText = 0;
    // The lowest baseline of body text, the footer left out, must lie above the plan's top edge.
    for (const Step& step : onPage(surface.steps(), 1)) {
        if (step.kind == Kind::Text && step.y < kFooterY)
            lowestText = std::max(lowestText, step.y);
    }
    QVERIFY(lowestText < drawing.rect.top());
    const QList<Item> paths = ofKind(drawing.items, ItemKind::Path);
    QCOMPARE(paths.size(), 2);
    // The 20 x 10 rectangle inside the boundary 5 m out.
    const double scale = paths[1].rect.width() / 20;
    QVERIFY(std::abs(paths[1].rect.left() - paths[0].rect.left() - 5 * scale) < 1);
    QVERIFY(std::abs(paths[1].rect.top() - paths[0].rect.top() - 5 * scale) < 1);
}

// A rectangle to paint into, in device units at the given dots per inch, with a name for the test
// row.
struct PlanTarget {
    const char* name;
    QRectF rect;
    int dpi;
};

// The page's plan, the Calculation window's plan at its smallest and at a common size,
// and a screen of twice the resolution.
const PlanTarget kPlanTargets[] = {
    {"page", QRectF(1600, 8200, 9245, 6000), 1440},
    {"smallest window", QRectF(0, 0, 320, 240), 96},
    {"window", QRectF(0, 0, 620, 430), 96},
    {"window at ratio 2", QRectF(0, 0, 1240, 860), 192},
};

void TestCalculationPage::planLabelsClearOfEveryLine_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<QStringList>("dims");
    QTest::addColumn<QRectF>("target");
    QTest::addColumn<int>("dpi");

    struct Shape {
        const char* name;
        int shape;
        QStringList dims;
    };
    // Flat roofs and cylinders list fewer than four texts; paintPlanOf fills the rest with empty
    // strings.
    const Shape shapes[] = {
        {"worked example", 0, {"20", "10", "5"}},
        {"long and narrow", 0, {"1", "500", "1"}},
        {"narrow and long", 0, {"500", "1", "1"}},
        {"wide, low", 0, {"1000", "1000", "1"}},
        {"small, very tall", 0, {"1", "1", "1000"}},
        {"smallest", 0, {"1", "1", "1"}},
        {"gabled, shallow", 1, {"20", "10", "5", "8"}},
        {"gabled, steep and long", 1, {"1000", "1", "1", "1000"}},
        {"gabled, steep", 1, {"20", "10", "5", "12"}},
        {"hipped, steep", 2, {"20", "10", "1", "30"}},
        {"hipped, long and low", 2, {"1000", "10", "1", "6"}},
        {"hipped, square", 2, {"10", "10", "1", "9"}},
        {"hipped, wider than long", 2, {"10", "20", "5", "12"}},
        {"cylinder", 3, {"10", "30"}},
        {"cylinder, thin and tall", 3, {"1", "1000"}},
        {"cylinder, wide and low", 3, {"1000", "1"}},
        {"cylinder, large", 3, {"5", "200"}},
    };
    // Each shape is tried on each target: 17 shapes × 4 targets make 68 rows, so extreme
    // proportions such as 1 × 500 meet the smallest window.
    for (const Shape& shape : shapes) {
        for (const PlanTarget& target : kPlanTargets)
            QTest::addRow("%s, %s", shape.name, target.name) << shape.shape << shape.dims << target.rect << target.dpi;
    }
}

// No label crosses a line, a leader or another text, and every dimension is either
// labelled on the plan or listed in the legend.
void TestCalculationPage::planLabelsClearOfEveryLine()
{
    QFETCH(int, shape);
    QFETCH(QStringList, dims);
    QFETCH(QRectF, target);
    QFETCH(int, dpi);

    const PaintedPlan painted = paintPlanOf(shape, dims, target, dpi);
    const QList<QLineF> segments = segmentsOf(painted.items);
    const QList<Item> texts = ofKind(painted.items, ItemKind::Text);
    QList<QRectF> boxes;
    // Each text must lie within the target, give way to every segment and overlap no text painted
    // before it.
    for (const Item& text : texts) {
        const QRectF box = boxOf(text, *painted.device);
        QVERIFY2(target.adjusted(-1, -1, 1, 1).contains(box), qPrintable(text.text));
        for (const QLineF& segment : segments)
            QVERIFY2(!segmentEnters(segment, box),
                     qPrintable(QStringLiteral("'%1' crosses the line %2,%3 - %4,%5")
                                    .arg(text.text)
                                    .arg(segment.x1())
                                    .arg(segment.y1())
                                    .arg(segment.x2())
                                    .arg(segment.y2())));
        // Each text is checked only against the ones before it, so every pair is compared once;
        // only the new box is shrunk by 0.01, so boxes that merely touch pass.
        for (qsizetype other = 0; other < boxes.size(); ++other)
            QVERIFY2(!box.adjusted(0.01, 0.01, -0.01, -0.01).intersects(boxes[other]),
                     qPrintable(text.text + QStringLiteral(" overlaps ") + texts[other].text));
        boxes << box;
    }
    const QString all = textsOf(painted.items).join(u'\n');
    // Every dimension listed by the plan geometry must appear among the painted texts, either on
    // the plan or in its legend.
    for (const PlanDimension& dimension : painted.plan.dimensions)
        QVERIFY2(all.contains(QString::fromStdString(dimension.label)), dimension.label.c_str());
}

void TestCalculationPage::planLiesAlongTheLongerSideWithARoundScaleBar_data()
{
    QTest::addColumn<QStringList>("dims");
    QTest::addColumn<double>("length");  // the structure's longer side, metres
    QTest::addColumn<QRectF>("target");
    QTest::addColumn<int>("dpi");
    for (const PlanTarget& target : kPlanTargets) {
        // Both orders of the same footprint give the same longer side, 500 m, so the plan must be
        // turned when the structure is wider than it is long.
        QTest::addRow("1 x 500, %s", target.name) << QStringList{"1", "500", "1"} << 500.0 << target.rect << target.dpi;
        QTest::addRow("500 x 1, %s", target.name) << QStringList{"500", "1", "1"} << 500.0 << target.rect << target.dpi;
        QTest::addRow("worked example, %s", target.name)
            << QStringList{"20", "10", "5"} << 20.0 << target.rect << target.dpi;
    }
}

void TestCalculationPage::planLiesAlongTheLongerSideWithARoundScaleBar()
{
    QFETCH(QStringList, dims);
    QFETCH(double, length);
    QFETCH(QRectF, target);
    QFETCH(int, dpi);
    const PaintedPlan painted = paintPlanOf(0, dims, target, dpi);
    const QList<Item> paths = ofKind(painted.items, ItemKind::Path);
    QCOMPARE(paths.size(), 2);
    const QRectF walls = paths[1].rect;
    // Lying along the longer side of the drawing area, which is wider than high.
    QVERIFY(walls.width() > walls.height());
    const double scale = walls.width() / length;  // device units per metre
    // The scale bar: a round length, its text just after its right end.
    const QRegularExpression round(QStringLiteral("^([125]0*) m$"));
    const Item* text = nullptr;
    for (const Item& item : painted.items) {
        if (item.kind == ItemKind::Text && round.match(QString(item.text).remove(u',')).hasMatch())
            text = &item;
    }
    QVERIFY(text);
    const double metres = round.match(QString(text->text).remove(u',')).captured(1).toDouble();
    // Device units per typographic point: 1440 / 72 = 20 twips on the page, 96 / 72 ≈ 1.33 pixels
    // in a window.
    const double point = dpi / 72.0;
    double bar = 0;
    // The bar is a horizontal line ending at most 8 points before the text's x and lying within 12
    // points of its baseline; the longest such line is taken.
    for (const Item& item : ofKind(painted.items, ItemKind::Line)) {
        if (item.line.dy() == 0 && item.line.x2() <= text->at.x() && item.line.x2() > text->at.x() - 8 * point
            && std::abs(item.line.y1() - text->at.y()) < 12 * point)
            bar = std::max(bar, item.line.length());
    }
    // The bar's drawn length must match its round length at the plan's scale to within 1%.
    QVERIFY(std::abs(bar - metres * scale) < 0.01 * bar);
    // 15 to 40 mm on the page, the same share of the plan's width on screen.
    QVERIFY2(bar >= 0.095 * target.width() && bar <= 0.245 * target.width(), qPrintable(QString::number(bar)));
}

void TestCalculationPage::twoPagesPerCopyInThePdf()
{
    // The text extractor is an external tool; without it the test cannot read the PDF and is
    // skipped.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("with-calculation.pdf"));
    const Calculated c = calculate(0, {"20", "10", "5", ""});
    const CalculationWorking working = workingOf(c.a);
    // The printer is set up as for two copies to a PDF file, so the PDF must hold both copies,
    // each with its calculation page.
    PrintReport(*test::pdfPrinter(file, 2), {c.a, c.sheet, details, &working}, clock);

    QProcess process;
    // -layout keeps the text in its columns on the page, and "-" sends the output to standard
    // output.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    // The extractor separates pages with form feeds; empty trailing pieces are dropped, since the
    // output may end with one.
    QStringList pages = text.split(u'\f');
    while (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    QCOMPARE(pages.size(), 4);
    const char* report[] = {"Lightning Protection Calculations - Structural Risk Assessment",
                            "Ac = 578.54 square metres", "PROTECTION IS NOT REQUIRED"};
    const char* calculation[] = {
        "Calculation",
        "Ac = 20·10 + 2·20·5 + 2·10·5 + 3.1415926·5²",
        "Ac = 578.5398, rounded to two decimals: Ac = 578.54 square metres",
        "Ng = 0.6 flashes per km² per year",
        "p = 0.000347124",
        "Overall weighting factor = 0.027, rounded to four decimals: 0.027",
        "po = 9.372348E-06",
        "a risk of 1 in 106697",
        "Verdict: PROTECTION IS NOT REQUIRED",
        "617.29 square metres",
        "L = 20 m",
        "Ac = 578.54 square metres",
        "Vantorel V2.0 - Calden Software Ltd",
    };
    for (int i = 0; i < 4; ++i) {
        // As on the recording surface, odd pages are the calculation pages.
        const bool isCalculation = i % 2 == 1;
        const QList<const char*> wanted = isCalculation ? QList<const char*>(std::begin(calculation), std::end(calculation))
                                           : QList<const char*>(std::begin(report), std::end(report));
        for (const char* want : wanted)
            QVERIFY2(pages[i].contains(QString::fromUtf8(want)),
                     qPrintable(QStringLiteral("page %1: %2").arg(i).arg(QString::fromUtf8(want))));
    }
    // The temporary directory is removed at the end of the test, so the PDF is copied out to the
    // given path to keep it.
    if (qEnvironmentVariableIsSet("VANTOREL_KEEP_PDF"))
        QFile::copy(file, qEnvironmentVariable("VANTOREL_KEEP_PDF"));
}

// Creates the application and runs every test slot; the moc include follows because the Q_OBJECT
// class is declared in this file.
QTEST_MAIN(TestCalculationPage)
#include "tst_calculationpage.moc"
