#pragma once

#include "core/areaformula.h"
#include "core/inputs.h"
#include "core/shapes.h"

#include <array>
#include <cstdint>
#include <string>

namespace vantorel {

// What one calculation gives: the dimensions it read, the factors it used and its
// results, with the inputs it was worked out from. Numbers are single precision, as
// the standard's worked figures are. The field names are the program's own: a prefix
// for the kind (sn single precision, st text or, in stShape, a 16-bit integer), or the
// standard's symbol.
struct Results {
    StructurePage page;      // the structure page it read
    FactorChoices choices = kNoFactorChoices;  // the options chosen on pages A..E

    std::int16_t stShape = 0;  // the shape: its row in cboShape and in shapes()
    // The dimensions read from txtDim1..txtDim4, in metres (the complex shape's snDim1
    // is its collection area in square metres); what each one is depends on the shape
    // (core/shapes.h). An unused one is 0.
    float snDim1 = 0, snDim2 = 0, snDim3 = 0, snDim4 = 0;
    float Ng = 0;  // lightning flash density, flashes to ground per km² per year

    // The weighting factors of Tables 8 to 12 of the chosen options; 0 where none is chosen.
    float factor_A = 0, factor_B = 0, factor_C = 0, factor_D = 0, factor_E = 0;
    float totalfactor = 0;  // overall weighting factor A x B x C x D x E, rounded to 4 decimals

    AreaWorking area;  // how the collection area was worked out
    float Ac = 0;      // collection area in square metres, rounded to 2 decimals
    float P = 0;       // probable number of strikes to the structure per year, Ac x Ng x 1E-6
    float Po = 0;      // overall risk factor, totalfactor x P: the risk per year
    float Prob = 0;    // the N of "1 in N": 1 / Po rounded to a whole number
    std::string Result;  // the verdict, "PROTECTION IS ..."

    // Factor 0..4 is A..E.
    float factor(int index) const;
    Dimensions dimensions() const { return {snDim1, snDim2, snDim3, snDim4}; }
};

enum class VerdictColour { None, Red, Blue };

// The texts one calculation produces for the Summary and Results pages and the report.
// Each text is named after the Summary or Results label that shows it.
struct ResultSheet {
    std::array<std::string, 4> dimCaption;  // dimCaption1..4: a dimension's caption (lblDim1cap..lblDim4cap)
    std::array<std::string, 4> dimValue;    // dimValue1..4: its value (lblSumDim1..lblSumDim4)
    std::string strikesText;                // Ng, "Number of strikes to ground" (LblSumStrikes)
    std::array<std::string, 5> factorText;  // factorTextA..E: the factors (LblSumFactorA..LblSumFactorE)
    std::string areaText;                   // Ac with " square metres" (LblSumArea)
    std::string totalFactorText;            // totalfactor (LblSumFactor)
    std::string probabilityText;            // Po, "Probability of being struck" (LblProb)
    std::string riskText;                   // "1 in " and Prob, "Overall risk factor" (lblRisk)
    std::string thresholdSentence;          // above or below the threshold (Label29)
    std::string verdictText;                // Result (lblResult)
    VerdictColour verdictColour = VerdictColour::None;  // of the last two
};

// How the page must look for a shape (SelectShape's effect on the controls), as the
// shape list (shapes()) has it.
struct ShapeSetup {
    bool known = false;                // false: index outside the list, only the fields were emptied
    int diagram = 0;                   // Picture1(n) to show; the others are hidden
    std::array<bool, 4> fieldShown{};  // txtDimN with lblDimN
    std::array<std::string, 4> caption;  // lblDimN caption of each shown field
};

enum class FocusTarget { Continue1, Dim1, Dim2, Dim3, Dim4 };

// The outcome of ValidateStructure: success, or the refusal the window must report
// (beep, warning box with message and title, emptied field, focus - in that order).
struct Validation {
    bool ok = true;
    std::string message;
    std::string title;
    int emptyField = 0;  // dimension field 1..4 to empty, 0 for none
    FocusTarget focus = FocusTarget::Continue1;
};

// SelectShape, run when the shape list's selection changes (the window empties the
// dimension texts): how the page must look for the shape at `index`.
ShapeSetup SelectShape(int index);

// ValidateStructure, run by the structure page's Continue (cmdContinue1): checks the
// flash density choice and the dimensions in the program's fixed order, with the
// messages of the page's shape, and returns the first refusal.
Validation ValidateStructure(const StructurePage& page);

// CalculateResults, run when the results page opens: reads the dimensions, works out
// area, strikes, risk and verdict from the page and the chosen factors. No texts: see
// FormatResultSheet.
Results CalculateResults(const StructurePage& page, const FactorChoices& choices);

// The texts of a calculation, for the Summary and Results pages and the report: every
// number as its number text with `decimalSeparator` (the user's on screen and on paper).
ResultSheet FormatResultSheet(const Results& r, char decimalSeparator = '.');

// The factor of the option chosen on factor page 0..4 (A..E); 0 for none.
float FactorValue(int factor, int choice);

inline constexpr int kResultsPage = 6;

// How far the wizard's Continue buttons take inputs that come all at once (an opened
// file, a row of a table).
struct WizardProgress {
    // The furthest page reached: 0 the structure page, 1 to 5 the factor pages A to E,
    // kResultsPage when every page passed.
    int page = 0;
    // What Continue on that page refuses with: ValidateStructure's refusal, or "Choose an
    // option" under the factor page's caption (its own Continue takes the focus). ok at
    // the results.
    Validation refusal;
    // The structure page has every input: an entry of the list in use, and a text in
    // each field its shape shows (what is typed may still be refused).
    bool structureFilled = false;

    bool complete() const { return page == kResultsPage; }
};

// Runs the wizard's checks in their order, as Continue would page after page:
// ValidateStructure, then each factor page, which goes on only with an option chosen.
// Calculates nothing.
WizardProgress WalkWizard(const StructurePage& page, const FactorChoices& choices);

// The pieces CalculateResults is made of, for whatever has to show or explore its
// working with exactly its numbers.

inline constexpr float kLowerThreshold = 0.00001f;  // 1 in 100,000 per year
inline constexpr float kUpperThreshold = 0.0001f;   // 1 in 10,000 per year

// How the collection area of a shape is worked out from the stored dimensions
// (core/areaformula.h); a shape outside the list has no area.
AreaWorking WorkOutArea(int shape, const Dimensions& dims);

// A x B x C x D x E in single precision, before rounding to four decimals.
float FactorProduct(const Results& r);
// p = Ng x Ac x 1E-6 strikes per year, as stored.
float StrikesPerYear(float ng, float ac);
// po = overall weighting factor x p, as stored.
float OverallRisk(float totalfactor, float p);
// A risk exactly at 1 in 100,000 counts as reaching it.
inline bool ProtectionNotRequired(float po) { return po < kLowerThreshold; }

}  // namespace vantorel
