#include "core/areaformula.h"

#include "core/calculationsheet.h"
#include "core/numbertext.h"
#include "core/plangeometry.h"

#include <utility>

namespace vantorel {

std::string WorkingNumbers::num(double value) const
{
    return numberText(static_cast<float>(value), separator);
}

std::string WorkingNumbers::pi() const
{
    std::string text = "3.1415926";
    text[1] = separator;
    return text;
}

namespace {

// "Cylindrical: D = 10 m, H = 30 m": the shape with each dimension as stored.
std::string dimensionsGiven(const Shape& shape, const Dimensions& dims, const WorkingNumbers& n)
{
    std::string given = std::string(shape.name) + ":";
    for (std::size_t i = 0; i < shape.fields.size(); ++i)
        given += (i ? ", " : " ") + std::string(shape.fields[i].symbol) + " = " + n.metres(dims[i]);
    return given;
}

// L and W as typed, before a formula uses them.
AreaWorking measured(const Dimensions& d)
{
    AreaWorking w;
    w.length = d[0];
    w.width = d[1];
    return w;
}

double flatRoofArea(double l, double w, double h)
{
    return l * w + 2 * l * h + 2 * w * h + kPi * h * h;
}

// "L·W + 2·L·H + 2·W·H + π·H²" with the numbers.
std::string flatRoofNumbers(const std::string& l, const std::string& w, const std::string& h,
                            const WorkingNumbers& n)
{
    return l + "·" + w + " + 2·" + l + "·" + h + " + 2·" + w + "·" + h + " + " + n.pi() + "·" + h + "²";
}

// The flat roof: everything within H of the walls.
// L, W and H are the first three dimensions.
namespace flat {

AreaWorking work(const Dimensions& d)
{
    AreaWorking w = measured(d);
    w.raw = flatRoofArea(d[0], d[1], d[2]);
    return w;
}

void write(const Shape& shape, const Dimensions& d, const AreaWorking& w, const WorkingNumbers& n,
           CalculationStep& step)
{
    step.given.push_back(dimensionsGiven(shape, d, n));
    step.formula = "Ac = L·W + 2·L·H + 2·W·H + π·H²";
    step.substituted = "Ac = " + flatRoofNumbers(n.num(w.length), n.num(w.width), n.num(d[2]), n);
}

bool draw(const Dimensions& d, const AreaWorking& w, const WorkingNumbers& n, PlanDrawing& plan)
{
    plan.rectangle(w.length, w.width);
    plan.ringAround(w.length, w.width, d[2]);
    plan.dimensions(w.length, w.width, d[2], "H");
    plan.legend("Boundary of the collection area at H = " + n.metres(d[2]) + " from the walls");
    return true;
}

}  // namespace flat

// The pitched roofs, L, W, He and Hr: within Hr of the ridge when the roof is steep
// (the ridge's rise above half the width), else within He of the walls; a gabled roof
// then adds W·(Hr − He). A hipped ridge is L − W long.
namespace pitched {

template <bool hipped>
AreaWorking work(const Dimensions& d)
{
    AreaWorking w = measured(d);
    const double he = d[2];
    const double hr = d[3];
    // A hipped ridge runs along the longer side: measure it that way whichever
    // side was typed first, so the ridge length L - W is never negative.
    if (hipped && w.width > w.length) {
        std::swap(w.length, w.width);
        w.exchanged = true;
    }
    w.rise = static_cast<float>(hr - he);
    w.halfWidth = static_cast<float>(w.width / 2);
    w.steep = w.rise > w.halfWidth;
    if (w.steep) {
        const double ridge = hipped ? w.length - w.width : w.length;
        w.raw = 2 * ridge * hr + kPi * hr * hr;
    } else {
        const double eaves = flatRoofArea(w.length, w.width, he);
        w.raw = hipped ? eaves : eaves + w.width * (hr - he);
    }
    return w;
}

template <bool hipped>
void write(const Shape& shape, const Dimensions& d, const AreaWorking& w, const WorkingNumbers& n,
           CalculationStep& step)
{
    step.given.push_back(dimensionsGiven(shape, d, n));
    const std::string l = n.num(w.length);
    const std::string wd = n.num(w.width);
    const std::string he = n.num(d[2]);
    const std::string hr = n.num(d[3]);
    if (w.exchanged) {
        step.given.push_back("W = " + n.num(d[1]) + " is greater than L = " + n.num(d[0])
                             + ": L and W were exchanged so that the ridge runs along the longer side, L = " + l
                             + " m and W = " + wd + " m");
    }
    const std::string test =
        "Hr − He = " + n.num(w.rise) + (w.steep ? " > " : " ≤ ") + "W / 2 = " + n.num(w.halfWidth) + ": ";
    if (w.steep) {
        step.condition = test + "the ridge is steep, ";
        if (!hipped) {
            step.formula = "Ac = 2·L·Hr + π·Hr²";
            step.substituted = "Ac = 2·" + l + "·" + hr + " + " + n.pi() + "·" + hr + "²";
        } else {
            step.formula = "Ac = 2·(L − W)·Hr + π·Hr²";
            step.substituted = "Ac = 2·(" + l + " − " + wd + ")·" + hr + " + " + n.pi() + "·" + hr + "²";
        }
        return;
    }
    step.condition = test;
    const std::string eaves = flatRoofNumbers(l, wd, he, n);
    if (!hipped) {
        step.formula = "Ac = L·W + 2·L·He + 2·W·He + π·He² + W·(Hr − He)";
        step.substituted = "Ac = " + eaves + " + " + wd + "·(" + hr + " − " + he + ")";
    } else {
        step.formula = "Ac = L·W + 2·L·He + 2·W·He + π·He²";
        step.substituted = "Ac = " + eaves;
    }
}

template <bool hipped>
bool draw(const Dimensions& d, const AreaWorking& w, const WorkingNumbers& n, PlanDrawing& plan)
{
    const double l = w.length;
    const double wd = w.width;
    plan.rectangle(l, wd);
    plan.roof(l, wd, hipped);
    if (w.exchanged)
        plan.legend("L and W exchanged: the ridge runs along the longer side");
    if (w.steep) {
        const double ridgeStart = hipped ? wd / 2 : 0;
        const double ridgeEnd = hipped ? l - wd / 2 : l;
        plan.stadium(ridgeStart, ridgeEnd, wd / 2, d[3]);
        plan.steepDimensions(l, wd, ridgeStart, ridgeEnd, d[3], hipped);
        plan.legend(std::string("Boundary of the collection area at Hr = ") + n.metres(d[3]) + " from the ridge"
                    + (hipped ? " (length L − W)" : " (length L)"));
        return true;
    }
    plan.ringAround(l, wd, d[2]);
    plan.dimensions(l, wd, d[2], "He");
    plan.legend("Boundary of the collection area at He = " + n.metres(d[2]) + " from the walls");
    if (hipped) {
        plan.legend("A hipped roof adds no term to the area within He");
    } else {
        const double added = wd * (static_cast<double>(d[3]) - d[2]);
        plan.legend("Added term, not drawn: W·(Hr − He) = " + n.num(wd) + "·(" + n.num(d[3]) + " − " + n.num(d[2])
                    + ") = " + squareMetres(n.num(added)));
    }
    return true;
}

}  // namespace pitched

// The cylinder, D and H: everything within H of the wall, a circle of radius D / 2 + H.
namespace cylinder {

AreaWorking work(const Dimensions& d)
{
    AreaWorking w = measured(d);
    const double reach = static_cast<double>(d[0]) / 2 + d[1];
    w.raw = kPi * reach * reach;
    return w;
}

void write(const Shape& shape, const Dimensions& d, const AreaWorking&, const WorkingNumbers& n,
           CalculationStep& step)
{
    step.given.push_back(dimensionsGiven(shape, d, n));
    step.formula = "Ac = π·(D / 2 + H)²";
    step.substituted = "Ac = " + n.pi() + "·(" + n.num(d[0]) + " / 2 + " + n.num(d[1]) + ")²";
}

bool draw(const Dimensions& d, const AreaWorking&, const WorkingNumbers& n, PlanDrawing& plan)
{
    const double radius = static_cast<double>(d[0]) / 2;
    const double reach = radius + d[1];
    plan.circles(radius, reach);
    plan.dimension({{-radius, 0}, {radius, 0}, "D = " + n.metres(d[0])});
    plan.dimension({{radius, 0}, {reach, 0}, "H = " + n.metres(d[1])});
    // Its label in the ring above the wall, clear of the label of D.
    plan.dimension({{0, -reach}, {0, reach}, "D + 2H = " + n.metres(2 * reach), (reach - radius) / (4 * reach)});
    plan.legend("Boundary of the collection area at H = " + n.metres(d[1]) + " from the wall");
    return true;
}

}  // namespace cylinder

// A complex structure: its collection area is typed in the first field.
namespace entered {

AreaWorking work(const Dimensions& d)
{
    AreaWorking w = measured(d);
    w.entered = true;
    w.raw = d[0];
    return w;
}

void write(const Shape& shape, const Dimensions& d, const AreaWorking&, const WorkingNumbers& n,
           CalculationStep& step)
{
    step.given.push_back(std::string(shape.name) + ": the collection area was entered, "
                         + squareMetres(unroundedText(d[0], 2, n.separator)));
}

bool draw(const Dimensions&, const AreaWorking&, const WorkingNumbers&, PlanDrawing& plan)
{
    plan.note("No plan: the collection area of a complex structure is entered, not worked out from its "
              "dimensions");
    return false;
}

}  // namespace entered

// In the order of AreaFormula.
const AreaFormulaRule kRules[] = {
    {flat::work, flat::write, flat::draw},
    {pitched::work<false>, pitched::write<false>, pitched::draw<false>},
    {pitched::work<true>, pitched::write<true>, pitched::draw<true>},
    {cylinder::work, cylinder::write, cylinder::draw},
    {entered::work, entered::write, entered::draw},
};
static_assert(std::size(kRules) == static_cast<std::size_t>(AreaFormula::Entered) + 1,
              "one rule for each formula, in the order of AreaFormula");

}  // namespace

const AreaFormulaRule& areaFormula(AreaFormula formula)
{
    return kRules[static_cast<std::size_t>(formula)];
}

}  // namespace vantorel
