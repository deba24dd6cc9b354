/*
 * Builds the plan drawing of a calculated structure. BuildPlan looks up the shape, lets its
 * area-formula rule draw through a PlanDrawing, then adds the collection-area legend. PlanDrawing
 * writes walls, roof lines, boundary pieces and dimension lines straight into the PlanGeometry it
 * was given. Each drawing method widens min..max through extend. The first extend sets the bounds
 * outright; with no extend they keep their defaults.
 */
#include "core/plangeometry.h"

#include "core/calculationsheet.h"

#include <algorithm>

namespace vantorel {

void PlanDrawing::extend(PlanPoint p)
{
    if (m_first) {
        m_plan.min = m_plan.max = p;
        m_first = false;
        return;
    }
    m_plan.min = {std::min(m_plan.min.x, p.x), std::min(m_plan.min.y, p.y)};
    m_plan.max = {std::max(m_plan.max.x, p.x), std::max(m_plan.max.y, p.y)};
}

void PlanDrawing::rectangle(double l, double w)
{
    // The walls form a closed loop from the corner at (0, 0). Two extend calls suffice because the
    // other corners lie between these two.
    m_plan.outline = {{{0, 0}, {l, 0}}, {{l, 0}, {l, w}}, {{l, w}, {0, w}}, {{0, w}, {0, 0}}};
    extend({0, 0});
    extend({l, w});
}

void PlanDrawing::roof(double l, double w, bool hipped)
{
    const double y = w / 2;
    if (!hipped) {
        m_plan.roofLines.push_back({{0, y}, {l, y}});
        return;
    }
    // Each hip meets the ridge w / 2 in from its end wall: for l = 20 and w = 8 the ridge runs
    // from (4, 4) to (16, 4). When l equals w, both hips meet at one point and no ridge segment is
    // added.
    const PlanPoint left{y, y};
    const PlanPoint right{l - y, y};
    if (l > w)
        m_plan.roofLines.push_back({left, right});
    m_plan.roofLines.push_back({{0, 0}, left});
    m_plan.roofLines.push_back({{0, w}, left});
    m_plan.roofLines.push_back({{l, 0}, right});
    m_plan.roofLines.push_back({{l, w}, right});
}

void PlanDrawing::ringAround(double l, double w, double d)
{
    // Each piece ends where the next begins. The right line ends at (l + d, 0), and the arc about
    // corner (l, 0) sweeps from angle 0 there to 90 at (l, -d), where the top line starts.
    m_plan.boundary = {{{l + d, w}, {l + d, 0}}, {{l, -d}, {0, -d}}, {{-d, 0}, {-d, w}}, {{0, w + d}, {l, w + d}}};
    m_plan.boundaryArcs = {{{l, 0}, d, 0, 90}, {{0, 0}, d, 90, 90}, {{0, w}, d, 180, 90}, {{l, w}, d, 270, 90}};
    extend({-d, -d});
    extend({l + d, w + d});
}

void PlanDrawing::stadium(double x0, double x1, double y, double r)
{
    // With x1 equal to x0, no segments are assigned, and the two half circles make one full circle
    // round (x0, y).
    if (x1 > x0)
        m_plan.boundary = {{{x1, y - r}, {x0, y - r}}, {{x0, y + r}, {x1, y + r}}};
    // The arc about (x0, y) runs from the top (90) round to the bottom (270) and closes the left
    // end. The arc about (x1, y) runs from 270 back to 90 and closes the right end.
    m_plan.boundaryArcs = {{{x0, y}, r, 90, 180}, {{x1, y}, r, 270, 180}};
    extend({x0 - r, y - r});
    extend({x1 + r, y + r});
}

void PlanDrawing::circles(double radius, double reach)
{
    m_plan.outlineCircles.push_back({{0, 0}, radius});
    m_plan.boundaryCircles.push_back({{0, 0}, reach});
    extend({-reach, -reach});
    extend({reach, reach});
}

void PlanDrawing::dimensions(double l, double w, double d, const char* symbol)
{
    // Each line stands halfway between its wall and the boundary d out: L at y = -d / 2, W at x =
    // l + d / 2. The height line crosses from the wall at y = w out to w + d.
    dimension({{0, -d / 2}, {l, -d / 2}, "L = " + m_numbers.metres(l)});
    dimension({{l + d / 2, 0}, {l + d / 2, w}, "W = " + m_numbers.metres(w)});
    dimension({{l / 2, w}, {l / 2, w + d}, std::string(symbol) + " = " + m_numbers.metres(d)});
}

void PlanDrawing::steepDimensions(double l, double w, double x0, double x1, double r, bool hipped)
{
    const double y = w / 2;
    // L's line is halfway between the wall at y = w and the boundary's edge at y + r. W's line is
    // halfway between x = l and the boundary's edge at x1 + r.
    dimension({{0, (w + y + r) / 2}, {l, (w + y + r) / 2}, "L = " + m_numbers.metres(l)});
    dimension({{l + (x1 + r - l) / 2, 0}, {l + (x1 + r - l) / 2, w}, "W = " + m_numbers.metres(w)});
    // Off the middle of the ridge, where the label of L - W stands.
    const double along = x0 + (x1 - x0) * 3 / 4;
    // Its label halfway between the wall it crosses and the boundary.
    dimension({{along, y}, {along, y - r}, "Hr = " + m_numbers.metres(r), (y / r + 1) / 2});
    // The L − W line lies on the ridge itself and is drawn only when the ridge has length.
    if (hipped && x1 > x0)
        dimension({{x0, y}, {x1, y}, "L − W = " + m_numbers.metres(x1 - x0)});
}

PlanGeometry BuildPlan(const Results& r, char decimalSeparator)
{
    PlanGeometry plan;
    // Any stShape outside the list leaves drawn false, with the note.
    const Shape* shape = shapeAt(r.stShape);
    if (!shape) {
        plan.note = "No plan: unknown shape";
        return plan;
    }
    const WorkingNumbers numbers{decimalSeparator};
    PlanDrawing drawing(plan, numbers);
    // When the rule does not draw, the plan returns undrawn, keeping whatever the rule had already
    // put into it.
    if (!areaFormula(shape->formula).draw(r.dimensions(), r.area, numbers, drawing))
        return plan;
    plan.drawn = true;
    plan.legend.push_back("Ac = " + squareMetres(roundedAreaText(r, decimalSeparator)));
    return plan;
}

}  // namespace vantorel
