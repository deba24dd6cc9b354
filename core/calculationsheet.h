#pragma once

#include "core/assessment.h"

#include <optional>
#include <string>
#include <vector>

namespace vantorel {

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

// How far the result sits from the 1 in 100,000 threshold, with the other inputs unchanged.
// When protection is not required now: the smallest collection area and overall weighting
// factor at which it would become recommended. Otherwise: the largest at which it would
// not be required. Empty where no value of the program's precision has that effect.
struct Margin {
    bool notRequiredNow = false;
    std::optional<float> area;    // square metres, two decimals as Ac is stored
    std::optional<float> factor;  // four decimals as the overall weighting factor is stored
};

// The working of the last calculation, step by step, in the program's number text.
struct CalculationSheet {
    std::vector<CalculationStep> steps;
    Margin margin;
};

// Builds the sheet from the assessment and the page that CalculateResults last ran on.
// Every result shown is the value that run stored; the intermediate figures come from
// the same functions it used.
CalculationSheet BuildCalculationSheet(const Assessment& a, const StructurePage& page,
                                       char decimalSeparator = '.');

// The margin figures alone (see Margin).
Margin FindMargin(const Assessment& a);

// The formula line of a step: its condition followed by its formula.
std::string formulaLine(const CalculationStep& step);

// The sheet as plain UTF-8 text: each heading, then its lines indented by three
// blanks, a blank line between steps; ends with a line feed.
std::string calculationSheetText(const CalculationSheet& sheet);

// A number as the sheet writes an area or factor a user may type back: the number text,
// or fixed decimals where the number text would drop digits that matter.
std::string exactNumberText(float value, int decimals, char decimalSeparator = '.');

}  // namespace vantorel
