#pragma once

#include "core/shapes.h"

#include <array>
#include <string>

namespace vantorel {

struct CalculationStep;
class PlanDrawing;

inline constexpr double kPi = 3.1415926;  // the program's own value of pi, not a closer one

// A shape's dimensions as the calculation read them, from the first field: metres, or
// square metres for an area typed in; 0 for a field the shape does not show.
using Dimensions = std::array<float, 4>;

// How the collection area was worked out from the dimensions.
struct AreaWorking {
    double length = 0;       // L (D for the cylinder) as used
    double width = 0;        // W (H for the cylinder) as used
    bool exchanged = false;  // hipped roof typed wider than long: L and W swapped
    float rise = 0;          // pitched roofs: Hr - He, single precision as compared
    float halfWidth = 0;     // pitched roofs: W / 2, single precision as compared
    bool steep = false;      // pitched roofs: rise > halfWidth, the ridge formula applies
    bool entered = false;    // the area was typed in, not worked out
    double raw = 0;          // the area in square metres before rounding
};

// The numbers of a working as the calculation sheet and the plan write them: the
// program's number text with the user's decimal separator.
struct WorkingNumbers {
    char separator = '.';
    std::string num(double value) const;
    std::string metres(double value) const { return num(value) + " m"; }
    std::string pi() const;  // "3.1415926", the program's pi as its formulas write it
};

// Everything about one formula of a collection area, in one place: the area with the
// figures it went through, that working written out for the calculation sheet, and
// the plan of the structure and the boundary of its collection area. A shape names its
// formula (Shape::formula); a new shape with a new formula adds one of these.
struct AreaFormulaRule {
    AreaWorking (*work)(const Dimensions& dims);
    // Into the sheet's first step: what went in, the test that chose the formula, the
    // formula in symbols and with the numbers.
    void (*write)(const Shape& shape, const Dimensions& dims, const AreaWorking& w, const WorkingNumbers& n,
                  CalculationStep& step);
    // Onto the plan; false when the formula has none (its note says why).
    bool (*draw)(const Dimensions& dims, const AreaWorking& w, const WorkingNumbers& n, PlanDrawing& plan);
};

const AreaFormulaRule& areaFormula(AreaFormula formula);

}  // namespace vantorel
