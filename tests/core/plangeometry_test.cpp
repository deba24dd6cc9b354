/*
 * Checks the plan drawing built from a calculation's results for each roof shape and the cylinder.
 * For each shape, the collection-area boundary must join piece to piece, close, and enclose the
 * area the formula gives. The outline, roof lines, dimension labels and legend must also match the
 * shape. Helpers build the Results the drawing reads, sample arcs into points and integrate the
 * boundary numerically, so the expected areas come from the test and not from the drawing's own
 * arithmetic. The complex shape and indices outside the list must give no plan, only a note.
 */
#include "core/plangeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace vantorel {
namespace {

// Results as a calculation of these dimensions would have them, with its area working.
Results measured(int shape, float d1, float d2, float d3 = 0, float d4 = 0)
{
    // The area is worked out from the same dimensions, so the drawing and the results agree. Ac is
    // set to 123.45 so the last legend line can be compared with a known text.
    Results r;
    r.stShape = static_cast<std::int16_t>(shape);
    r.snDim1 = d1;
    r.snDim2 = d2;
    r.snDim3 = d3;
    r.snDim4 = d4;
    r.area = WorkOutArea(shape, r.dimensions());
    r.Ac = 123.45f;
    return r;
}

PlanPoint arcPoint(const PlanArc& arc, double degrees)
{
    // Angles turn anticlockwise from the positive x axis as seen on the page. y is subtracted
    // because the page's y grows downwards, so 90 degrees about (0,0) with radius 5 lands at
    // (0,-5).
    const double t = degrees * std::numbers::pi / 180;
    return {arc.centre.x + arc.radius * std::cos(t), arc.centre.y - arc.radius * std::sin(t)};
}

double distance(PlanPoint p, PlanPoint q)
{
    return std::hypot(p.x - q.x, p.y - q.y);
}

// Walks the boundary in its order (segment, arc, segment, arc ...) and returns the
// area it encloses by the shoelace formula over finely divided arcs, after checking
// that each piece starts where the one before it ended and that it closes.
double enclosedArea(const PlanGeometry& plan, std::string& fault)
{
    // Full circles add πr² directly. For the cylinder there are no segments or arcs, so the point
    // list stays empty, the shoelace loop never runs and only this term counts.
    double area = 0;
    for (const PlanCircle& circle : plan.boundaryCircles)
        area += std::numbers::pi * circle.radius * circle.radius;
    std::vector<PlanPoint> points;
    // Segment i comes before arc i, and the count follows the longer list so trailing arcs or
    // segments are still walked in order.
    const std::size_t pieces = std::max(plan.boundary.size(), plan.boundaryArcs.size());
    for (std::size_t i = 0; i < pieces; ++i) {
        if (i < plan.boundary.size()) {
            points.push_back(plan.boundary[i].from);
            points.push_back(plan.boundary[i].to);
        }
        if (i < plan.boundaryArcs.size()) {
            const PlanArc& arc = plan.boundaryArcs[i];
            // 20000 steps per arc make the chord error negligible next to the 1e-4 relative
            // tolerance the test allows.
            constexpr int steps = 20000;
            for (int s = 0; s <= steps; ++s)
                points.push_back(arcPoint(arc, arc.startDegrees + arc.spanDegrees * s / steps));
        }
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        const PlanPoint p = points[i];
        // The modulo closes the polygon from the last point back to the first.
        const PlanPoint q = points[(i + 1) % points.size()];
        area += (p.x * q.y - q.x * p.y) / 2;
    }
    // Joins: end of each piece is the start of the next.
    std::vector<std::pair<PlanPoint, PlanPoint>> ends;
    for (std::size_t i = 0; i < pieces; ++i) {
        if (i < plan.boundary.size())
            ends.push_back({plan.boundary[i].from, plan.boundary[i].to});
        if (i < plan.boundaryArcs.size()) {
            const PlanArc& arc = plan.boundaryArcs[i];
            ends.push_back({arcPoint(arc, arc.startDegrees), arcPoint(arc, arc.startDegrees + arc.spanDegrees)});
        }
    }
    for (std::size_t i = 0; i < ends.size(); ++i) {
        // 1e-9 allows only rounding. The gap from the last piece back to the first is checked too,
        // and only the last failing index stays in fault.
        if (distance(ends[i].second, ends[(i + 1) % ends.size()].first) > 1e-9)
            fault = "piece " + std::to_string(i) + " does not join the next";
    }
    // Anticlockwise on a page whose y runs downwards is negative in these coordinates.
    return std::fabs(area);
}

bool inside(const PlanGeometry& plan, PlanPoint p)
{
    constexpr double e = 1e-9;
    // A point counts as inside the drawing's extent with 1e-9 of slack on each side, so points
    // exactly on the edge pass.
    return p.x >= plan.min.x - e && p.x <= plan.max.x + e && p.y >= plan.min.y - e && p.y <= plan.max.y + e;
}

// One shape's expectations: dims are taken as measured() takes them, outlineSides and roofLines
// count segments, and labels lists the dimension labels in drawing order.
struct PlanCase {
    const char* name;
    int shape;
    float dims[4];
    double area;  // what the drawn boundary encloses
    std::size_t outlineSides;
    std::size_t roofLines;
    std::vector<std::string> labels;
    const char* legend;  // a legend line that must be there
};

TEST(PlanGeometry, BoundaryEnclosesTheDrawnAreaPerShape)
{
    const double pi = kPi;
    // Flat roof: 200 + 200 + 100 + 25π ≈ 578.54. This is the rectangle, a band H = 5 wide along
    // each side, and four quarter circles making one circle of radius 5. Shallow gabled and hipped
    // roofs draw this same boundary at He.
    const double flat = 20 * 10 + 2 * 20 * 5 + 2 * 10 * 5 + pi * 25;
    // Steep gabled: 2·20·12 + 144π ≈ 932.39 around a 20 m ridge. Steep hipped: the ridge is L − W
    // = 10, so 240 + 144π. Square hipped: the ridge shrinks to nothing, leaving a circle of radius
    // 9 and four hip lines. Cylinder: the radius is D/2 + H = 35.
    const PlanCase cases[] = {
        {"flat roof", 0, {20, 10, 5, 0}, flat, 4, 0, {"L = 20 m", "W = 10 m", "H = 5 m"},
         "Boundary of the collection area at H = 5 m from the walls"},
        {"gabled, steep", 1, {20, 10, 5, 12}, 2 * 20 * 12 + pi * 144, 4, 1, {"L = 20 m", "W = 10 m", "Hr = 12 m"},
         "Boundary of the collection area at Hr = 12 m from the ridge (length L)"},
        {"gabled, shallow", 1, {20, 10, 5, 8}, flat, 4, 1, {"L = 20 m", "W = 10 m", "He = 5 m"},
         "Added term, not drawn: W·(Hr − He) = 10·(8 − 5) = 30 square metres"},
        {"hipped, steep", 2, {20, 10, 5, 12}, 2 * 10 * 12 + pi * 144, 4, 5,
         {"L = 20 m", "W = 10 m", "Hr = 12 m", "L − W = 10 m"},
         "Boundary of the collection area at Hr = 12 m from the ridge (length L − W)"},
        {"hipped, square and steep", 2, {10, 10, 1, 9}, pi * 81, 4, 4, {"L = 10 m", "W = 10 m", "Hr = 9 m"},
         "(length L − W)"},
        {"hipped, wider than long", 2, {10, 20, 5, 12}, 2 * 10 * 12 + pi * 144, 4, 5,
         {"L = 20 m", "W = 10 m", "Hr = 12 m", "L − W = 10 m"},
         "L and W exchanged: the ridge runs along the longer side"},
        {"hipped, shallow", 2, {20, 10, 5, 8}, flat, 4, 5, {"L = 20 m", "W = 10 m", "He = 5 m"},
         "A hipped roof adds no term to the area within He"},
        {"cylinder", 3, {10, 30, 0, 0}, pi * 35 * 35, 0, 0, {"D = 10 m", "H = 30 m", "D + 2H = 70 m"},
         "Boundary of the collection area at H = 30 m from the wall"},
    };
    for (const PlanCase& c : cases) {
        const PlanGeometry plan = BuildPlan(measured(c.shape, c.dims[0], c.dims[1], c.dims[2], c.dims[3]));
        ASSERT_TRUE(plan.drawn) << c.name;
        std::string fault;
        // The tolerance is relative, 1e-4 of the expected area, because the areas range from about
        // 254 to 3848.
        EXPECT_NEAR(enclosedArea(plan, fault), c.area, 1e-4 * c.area) << c.name;
        EXPECT_EQ(fault, "") << c.name;
        EXPECT_EQ(plan.outline.size(), c.outlineSides) << c.name;
        EXPECT_EQ(plan.roofLines.size(), c.roofLines) << c.name;
        std::vector<std::string> labels;
        for (const PlanDimension& d : plan.dimensions) {
            labels.push_back(d.label);
            EXPECT_TRUE(inside(plan, d.from) && inside(plan, d.to)) << c.name << ": " << d.label;
        }
        EXPECT_EQ(labels, c.labels) << c.name;
        bool found = false;
        for (const std::string& line : plan.legend)
            found = found || line.find(c.legend) != std::string::npos;
        EXPECT_TRUE(found) << c.name;
        // Whatever the shape, the legend ends with the Ac line built from the value measured()
        // set.
        EXPECT_EQ(plan.legend.back(), "Ac = 123.45 square metres") << c.name;
        for (const PlanSegment& s : plan.outline)
            EXPECT_TRUE(inside(plan, s.from) && inside(plan, s.to)) << c.name;
    }
}

TEST(PlanGeometry, FlatRoofIsTheRectangleWithRoundedCorners)
{
    // The rectangle 0..20 by 0..10 grown by H = 5 on every side gives the extent (-5,-5) to
    // (25,15).
    const PlanGeometry plan = BuildPlan(measured(0, 20, 10, 5));
    EXPECT_EQ(plan.min.x, -5);
    EXPECT_EQ(plan.min.y, -5);
    EXPECT_EQ(plan.max.x, 25);
    EXPECT_EQ(plan.max.y, 15);
    ASSERT_EQ(plan.boundaryArcs.size(), 4u);
    // The corner arcs come in this order, from (20,0) round through (0,0), (0,10) and (20,10),
    // each a quarter turn of radius H.
    const PlanPoint corners[] = {{20, 0}, {0, 0}, {0, 10}, {20, 10}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(plan.boundaryArcs[i].radius, 5);
        EXPECT_EQ(plan.boundaryArcs[i].spanDegrees, 90);
        EXPECT_EQ(plan.boundaryArcs[i].centre.x, corners[i].x);
        EXPECT_EQ(plan.boundaryArcs[i].centre.y, corners[i].y);
    }
}

TEST(PlanGeometry, RidgesRunAlongTheLength)
{
    const PlanGeometry gabled = BuildPlan(measured(1, 20, 10, 5, 12));
    ASSERT_EQ(gabled.roofLines.size(), 1u);
    EXPECT_EQ(distance(gabled.roofLines[0].from, gabled.roofLines[0].to), 20);
    // The gabled ridge runs the full 20 m length at y = 5, halfway across the 10 m width.
    EXPECT_EQ(gabled.roofLines[0].from.y, 5);

    const PlanGeometry hipped = BuildPlan(measured(2, 20, 10, 5, 12));
    // The hipped ridge is only L − W = 10 long, because the hips take W/2 from each end.
    EXPECT_EQ(distance(hipped.roofLines[0].from, hipped.roofLines[0].to), 10);
    ASSERT_EQ(hipped.boundary.size(), 2u);
    // The hipped boundary has two straight sides. The first lies Hr = 12 from the ridge line y =
    // 5, on the side where y is smaller.
    EXPECT_EQ(hipped.boundary[0].from.y, 5 - 12);
}

TEST(PlanGeometry, CylinderIsTwoCircles)
{
    const PlanGeometry plan = BuildPlan(measured(3, 10, 30));
    ASSERT_EQ(plan.outlineCircles.size(), 1u);
    ASSERT_EQ(plan.boundaryCircles.size(), 1u);
    // The outline's diameter is D = 10. The boundary's diameter is D + 2H = 70.
    EXPECT_EQ(plan.outlineCircles[0].radius * 2, 10);
    EXPECT_EQ(plan.boundaryCircles[0].radius * 2, 70);
}

TEST(PlanGeometry, ComplexShapeHasNoPlan)
{
    // For the complex shape the first dimension is an area, 5000, and the drawing gives a note
    // instead of geometry.
    const PlanGeometry plan = BuildPlan(measured(4, 5000, 0));
    EXPECT_FALSE(plan.drawn);
    EXPECT_EQ(plan.note,
              "No plan: the collection area of a complex structure is entered, not worked out from its dimensions");
    EXPECT_TRUE(plan.outline.empty());
    EXPECT_TRUE(plan.boundary.empty());
}

TEST(PlanGeometry, AShapeOutsideTheListHasNoPlan)
{
    // -1 and 5 lie just outside the shape indices 0 to 4.
    for (const int shape : {-1, 5}) {
        const PlanGeometry plan = BuildPlan(measured(shape, 20, 10, 5, 8));
        EXPECT_FALSE(plan.drawn) << shape;
        EXPECT_EQ(plan.note, "No plan: unknown shape") << shape;
        EXPECT_TRUE(plan.outline.empty()) << shape;
    }
}

TEST(PlanGeometry, LabelsUseTheDecimalSeparator)
{
    // The separator changes only how numbers are written in labels, so 20.5 becomes 20,5.
    const PlanGeometry plan = BuildPlan(measured(0, 20.5f, 10, 5), ',');
    EXPECT_EQ(plan.dimensions.at(0).label, "L = 20,5 m");
}

}  // namespace
}  // namespace vantorel
