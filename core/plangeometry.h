#pragma once

#include "core/assessment.h"

#include <string>
#include <utility>
#include <vector>

namespace vantorel {

// Plan coordinates are metres, x to the right and y downwards as on a page.
struct PlanPoint {
    double x = 0;
    double y = 0;
};

struct PlanSegment {
    PlanPoint from;
    PlanPoint to;
};

// Part of a circle. Angles in degrees: 0 points along +x, 90 up the page (towards -y),
// so the point at angle t is (centre.x + r cos t, centre.y - r sin t); a positive span
// runs anticlockwise on the page.
struct PlanArc {
    PlanPoint centre;
    double radius = 0;
    double startDegrees = 0;
    double spanDegrees = 0;
};

struct PlanCircle {
    PlanPoint centre;
    double radius = 0;
};

// A key dimension: a measured line and its label ("L = 20 m").
struct PlanDimension {
    PlanPoint from;
    PlanPoint to;
    std::string label;
    double labelAlong = 0.5;  // where the label would best stand, 0 at `from` to 1 at `to`
};

// A to-scale plan of the structure and the boundary of its collection area.
struct PlanGeometry {
    bool drawn = false;  // false: the shape has no plan; `note` says why
    std::string note;
    std::vector<PlanSegment> outline;  // the structure's walls
    std::vector<PlanCircle> outlineCircles;
    std::vector<PlanSegment> roofLines;  // ridge and hips
    // The boundary, piece after piece anticlockwise on the page; segments and arcs
    // alternate starting with a segment where both exist.
    std::vector<PlanSegment> boundary;
    std::vector<PlanArc> boundaryArcs;
    std::vector<PlanCircle> boundaryCircles;
    std::vector<PlanDimension> dimensions;
    std::vector<std::string> legend;
    PlanPoint min;  // what is drawn lies within min..max
    PlanPoint max;
};

// The plan of the structure as the calculation measured it (a hipped roof typed wider
// than long is drawn with L and W exchanged, as it was worked out).
PlanGeometry BuildPlan(const Results& r, char decimalSeparator = '.');

// The pieces that a formula's plan is drawn with (AreaFormulaRule::draw), keeping
// min..max round all that is drawn. The structure's corner is at (0, 0), L along x.
class PlanDrawing {
public:
    // Labels write their numbers with `numbers`.
    PlanDrawing(PlanGeometry& plan, const WorkingNumbers& numbers) : m_plan(plan), m_numbers(numbers) {}

    // Walls of l by w.
    void rectangle(double l, double w);
    // The ridge along the middle; a hipped roof's ridge is shorter by w, with its hips.
    void roof(double l, double w, bool hipped);
    // The flat-roof boundary: straight lines d out from each wall, quarter circles round
    // the corners.
    void ringAround(double l, double w, double d);
    // Everything within r of the ridge from (x0, y) to (x1, y).
    void stadium(double x0, double x1, double y, double r);
    // A round wall of `radius` about (0, 0), and the boundary at `reach`.
    void circles(double radius, double reach);
    // L, W and the height d from the walls, with d's symbol.
    void dimensions(double l, double w, double d, const char* symbol);
    // L, W and Hr = r round the ridge from x0 to x1; L − W too for a hipped roof.
    void steepDimensions(double l, double w, double x0, double x1, double r, bool hipped);
    void dimension(PlanDimension d) { m_plan.dimensions.push_back(std::move(d)); }
    void legend(std::string line) { m_plan.legend.push_back(std::move(line)); }
    void note(std::string text) { m_plan.note = std::move(text); }

private:
    void extend(PlanPoint p);

    PlanGeometry& m_plan;
    WorkingNumbers m_numbers;
    bool m_first = true;
};

}  // namespace vantorel
