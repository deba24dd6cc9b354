#pragma once

#include "core/assessment.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantorel {

// The headings that the calculation sheet and the printed report share.
inline constexpr std::string_view kAreaHeading = "1. Collection area of the structure (Ac)";
inline constexpr std::string_view kFlashDensityHeading =
    "2. Number of flashes to ground per kilometre square per year (Ng)";
inline constexpr std::string_view kStrikesHeading = "3. Probable number of strikes to the structure per year (p)";
inline constexpr std::string_view kOverallRiskHeading = "5. Overall risk factor (po)";

// One step of the working: what went in, the formula in symbols, the same formula with
// the numbers, and what came out. Any part may be empty where a step has none.
struct CalculationStep {
    std::string heading;
    std::vector<std::string> given;  // inputs and choices, one line each
    std::string condition;           // the test that chose the formula; printed right before it
    std::string formula;
    std::string substituted;
    std::string result;
    std::vector<std::string> remarks;  // lines after the result
};

// A figure at which the verdict would change sides: a decimal of `decimals` places,
// `units` of its last place (45454543 with two decimals is 454545.43).
struct MarginFigure {
    bool reachable = false;  // false: no input the program takes gives it; stated as out of reach
    std::int64_t units = 0;  // when reachable
    int decimals = 0;

    // As the program holds it, and as the sheet writes it (all its decimals).
    float value() const;
    std::string text(char decimalSeparator = '.') const;
};

// How far the result sits from the 1 in 100,000 threshold, with the other inputs unchanged,
// worked out in the program's own arithmetic. When protection is not required now: the
// first collection area and overall weighting factor, going up, at which it becomes
// recommended. Otherwise: the first, going down, at which it is no longer required.
// Out of reach where that would take an area outside 1 to 10,000,000 square metres, or
// an overall weighting factor outside the products that the factor tables allow.
struct Margin {
    bool notRequiredNow = false;
    MarginFigure area;    // two decimals, as Ac is kept
    MarginFigure factor;  // four decimals, as the overall weighting factor is kept
};

// The working of the last calculation, step by step, in the program's number text,
// and notes for its foot.
struct CalculationSheet {
    std::vector<CalculationStep> steps;
    std::vector<std::string> footNotes;
    Margin margin;
};

// Builds the sheet of a calculation. Every result shown is the value that it gave; the
// intermediate figures come from the same functions it used.
CalculationSheet BuildCalculationSheet(const Results& r, char decimalSeparator = '.');

// Whether a calculation run now, on `page` with `choices`, would work from other inputs
// than the one that gave `last`: another shape, dimension, flash density (or list
// entry) or factor.
bool InputsDiffer(const Results& last, const StructurePage& page, const FactorChoices& choices);

// The margin figures alone (see Margin).
Margin FindMargin(const Results& r);

// The formula line of a step: its condition followed by its formula.
std::string formulaLine(const CalculationStep& step);

// The lines under a step's heading, in the order that the window, the page and the
// plain text all show them: what went in, the formula line, the formula with the
// numbers, the result, the remarks. Parts that the step does not have are left out.
std::vector<std::string> stepLines(const CalculationStep& step);

// The sheet as plain UTF-8 text: each heading, then its lines indented by three
// blanks, a blank line between steps; ends with a line feed.
std::string calculationSheetText(const CalculationSheet& sheet);

// Ac as the sheet writes it: with the two decimals that its rounding kept ("128824.93").
std::string roundedAreaText(const Results& r, char decimalSeparator = '.');

// A number of square metres in words: "1 square metre", "2963.50 square metres".
std::string squareMetres(const std::string& number);

// The value a rounding to `decimals` places started from, with enough decimals (two
// more at least) that rounding it by hand gives what the program got, trailing zeros
// dropped: 1290.1149 for an area rounded to 1290.11.
std::string unroundedText(double value, int decimals, char decimalSeparator = '.');
// The same for a single-precision value: its shortest digits when they round as the
// program rounded it (6.1516 for the product 1.3 × 1.4 × 1.3 × 2 × 1.3, held as
// 6.1515994), else as above.
std::string unroundedText(float value, int decimals, char decimalSeparator = '.');

}  // namespace vantorel
