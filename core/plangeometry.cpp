#include "core/plangeometry.h"

#include "core/calculationsheet.h"
#include "core/numbertext.h"

#include <algorithm>

namespace vantorel {

namespace {

class PlanWriter {
public:
    PlanWriter(const Assessment& a, char separator) : a(a), separator(separator) {}

    PlanGeometry build()
    {
        const AreaWorking w = WorkOutArea(a.stShape, a.snDim1, a.snDim2, a.snDim3, a.snDim4);
        const double l = w.length;
        const double wd = w.width;
        const Shape* shape = shapeAt(a.stShape);
        if (!shape) {
            plan.note = "No plan: unknown shape";
            return plan;
        }
        switch (shape->formula) {
        case AreaFormula::FlatRoof:
            rectangle(l, wd);
            ringAround(l, wd, a.snDim3);
            dimensions(l, wd, a.snDim3, "H");
            plan.legend.push_back("Boundary of the collection area at H = " + metres(a.snDim3)
                                  + " from the walls");
            break;
        case AreaFormula::GabledRoof:
        case AreaFormula::HippedRoof: {
            const bool hipped = shape->formula == AreaFormula::HippedRoof;
            rectangle(l, wd);
            roof(l, wd, hipped);
            if (w.exchanged)
                plan.legend.push_back("L and W exchanged: the ridge runs along the longer side");
            if (w.steep) {
                const double ridgeStart = hipped ? wd / 2 : 0;
                const double ridgeEnd = hipped ? l - wd / 2 : l;
                stadium(ridgeStart, ridgeEnd, wd / 2, a.snDim4);
                steepDimensions(l, wd, ridgeStart, ridgeEnd, hipped);
                plan.legend.push_back(std::string("Boundary of the collection area at Hr = ") + metres(a.snDim4)
                                      + " from the ridge" + (hipped ? " (length L − W)" : " (length L)"));
            } else {
                ringAround(l, wd, a.snDim3);
                dimensions(l, wd, a.snDim3, "He");
                plan.legend.push_back("Boundary of the collection area at He = " + metres(a.snDim3)
                                      + " from the walls");
                if (hipped) {
                    plan.legend.push_back("A hipped roof adds no term to the area within He");
                } else {
                    const double added = wd * (static_cast<double>(a.snDim4) - a.snDim3);
                    plan.legend.push_back("Added term, not drawn: W·(Hr − He) = " + num(wd) + "·(" + num(a.snDim4)
                                          + " − " + num(a.snDim3) + ") = " + squareMetres(num(added)));
                }
            }
            break;
        }
        case AreaFormula::Cylinder: {
            const double radius = static_cast<double>(a.snDim1) / 2;
            const double reach = radius + a.snDim2;
            plan.outlineCircles.push_back({{0, 0}, radius});
            plan.boundaryCircles.push_back({{0, 0}, reach});
            plan.dimensions.push_back({{-radius, 0}, {radius, 0}, "D = " + metres(a.snDim1)});
            plan.dimensions.push_back({{radius, 0}, {reach, 0}, "H = " + metres(a.snDim2)});
            // Its label in the ring above the wall, clear of the label of D.
            plan.dimensions.push_back(
                {{0, -reach}, {0, reach}, "D + 2H = " + metres(2 * reach), (reach - radius) / (4 * reach)});
            plan.legend.push_back("Boundary of the collection area at H = " + metres(a.snDim2) + " from the wall");
            extend({-reach, -reach});
            extend({reach, reach});
            break;
        }
        case AreaFormula::Entered:
            plan.note = "No plan: the collection area of a complex structure is entered, not worked out from its "
                        "dimensions";
            return plan;
        }
        plan.drawn = true;
        plan.legend.push_back("Ac = " + squareMetres(roundedAreaText(a, separator)));
        return plan;
    }

private:
    std::string num(double value) const { return numberText(static_cast<float>(value), separator); }
    std::string metres(double value) const { return num(value) + " m"; }

    void extend(PlanPoint p)
    {
        if (first) {
            plan.min = plan.max = p;
            first = false;
            return;
        }
        plan.min = {std::min(plan.min.x, p.x), std::min(plan.min.y, p.y)};
        plan.max = {std::max(plan.max.x, p.x), std::max(plan.max.y, p.y)};
    }

    void rectangle(double l, double w)
    {
        plan.outline = {{{0, 0}, {l, 0}}, {{l, 0}, {l, w}}, {{l, w}, {0, w}}, {{0, w}, {0, 0}}};
        extend({0, 0});
        extend({l, w});
    }

    void roof(double l, double w, bool hipped)
    {
        const double y = w / 2;
        if (!hipped) {
            plan.roofLines.push_back({{0, y}, {l, y}});
            return;
        }
        const PlanPoint left{y, y};
        const PlanPoint right{l - y, y};
        if (l > w)
            plan.roofLines.push_back({left, right});
        plan.roofLines.push_back({{0, 0}, left});
        plan.roofLines.push_back({{0, w}, left});
        plan.roofLines.push_back({{l, 0}, right});
        plan.roofLines.push_back({{l, w}, right});
    }

    // The flat-roof boundary: straight lines d out from each wall, quarter circles round
    // the corners.
    void ringAround(double l, double w, double d)
    {
        plan.boundary = {{{l + d, w}, {l + d, 0}}, {{l, -d}, {0, -d}}, {{-d, 0}, {-d, w}}, {{0, w + d}, {l, w + d}}};
        plan.boundaryArcs = {{{l, 0}, d, 0, 90}, {{0, 0}, d, 90, 90}, {{0, w}, d, 180, 90}, {{l, w}, d, 270, 90}};
        extend({-d, -d});
        extend({l + d, w + d});
    }

    // Everything within r of the ridge from (x0, y) to (x1, y).
    void stadium(double x0, double x1, double y, double r)
    {
        if (x1 > x0)
            plan.boundary = {{{x1, y - r}, {x0, y - r}}, {{x0, y + r}, {x1, y + r}}};
        plan.boundaryArcs = {{{x0, y}, r, 90, 180}, {{x1, y}, r, 270, 180}};
        extend({x0 - r, y - r});
        extend({x1 + r, y + r});
    }

    void dimensions(double l, double w, double d, const char* symbol)
    {
        plan.dimensions.push_back({{0, -d / 2}, {l, -d / 2}, "L = " + metres(l)});
        plan.dimensions.push_back({{l + d / 2, 0}, {l + d / 2, w}, "W = " + metres(w)});
        plan.dimensions.push_back({{l / 2, w}, {l / 2, w + d}, std::string(symbol) + " = " + metres(d)});
    }

    void steepDimensions(double l, double w, double x0, double x1, bool hipped)
    {
        const double r = a.snDim4;
        const double y = w / 2;
        plan.dimensions.push_back({{0, (w + y + r) / 2}, {l, (w + y + r) / 2}, "L = " + metres(l)});
        plan.dimensions.push_back({{l + (x1 + r - l) / 2, 0}, {l + (x1 + r - l) / 2, w}, "W = " + metres(w)});
        // Off the middle of the ridge, where the label of L - W stands.
        const double along = x0 + (x1 - x0) * 3 / 4;
        // Its label halfway between the wall it crosses and the boundary.
        plan.dimensions.push_back({{along, y}, {along, y - r}, "Hr = " + metres(r), (y / r + 1) / 2});
        if (hipped && x1 > x0)
            plan.dimensions.push_back({{x0, y}, {x1, y}, "L − W = " + metres(x1 - x0)});
    }

    const Assessment& a;
    char separator;
    PlanGeometry plan;
    bool first = true;
};

}  // namespace

PlanGeometry BuildPlan(const Assessment& a, char decimalSeparator)
{
    return PlanWriter(a, decimalSeparator).build();
}

}  // namespace vantorel
