#pragma once

#include "core/shapes.h"

#include <array>
#include <cstdint>
#include <string>

namespace vantorel {

// The one risk assessment the program works on. Numbers are single precision,
// as the standard's worked figures are; every field starts at 0 or empty.
// The field names are the program's own: a prefix for the kind (sn single precision,
// st text or, in stShape, a 16-bit integer), or the standard's symbol.
struct Assessment {
    // The dimensions read from txtDim1..txtDim4 at the last calculation, in metres (the
    // complex shape's snDim1 is its collection area in square metres); what each one
    // is depends on the shape (core/shapes.h). An unused one is 0.
    float snDim1 = 0, snDim2 = 0, snDim3 = 0, snDim4 = 0;
    float snDim1Max = 0;    // the largest first dimension the shape takes: 1000, or 10,000,000 for an area
    std::int16_t stShape = 0;  // the chosen shape: its row in cboShape and in shapes()

    // The status-bar hint of each dimension field while the pointer is over it, for the shape.
    std::string stStatusDim1, stStatusDim2, stStatusDim3, stStatusDim4;

    // The weighting factors of Tables 8 to 12, as chosen on pages A to E; 0 until chosen.
    float factor_A = 0, factor_B = 0, factor_C = 0, factor_D = 0, factor_E = 0;
    float totalfactor = 0;  // overall weighting factor A x B x C x D x E, rounded to 4 decimals
    float P = 0;            // probable number of strikes to the structure per year, Ac x Ng x 1E-6
    float Po = 0;           // overall risk factor, totalfactor x P: the risk per year
    float Prob = 0;         // the N of "1 in N": 1 / Po rounded to a whole number

    std::string listname;  // text of the flash density entry chosen when the structure page was confirmed
    std::string listtext;  // what that page says when the list in use has no entry chosen

    float Ng = 0;  // lightning flash density, flashes to ground per km² per year
    float Ac = 0;  // collection area in square metres, rounded to 2 decimals
    std::string Result;  // the verdict, "PROTECTION IS ..."

    // The refusals of dimension field N for the shape: stMsg1DimN when it is empty,
    // stMsg2DimN below 1, stMsg3DimN above its limit; stMsg4Dim4 a ridge (field 4) not
    // above the eaves (field 3).
    std::string stMsg1Dim1, stMsg2Dim1, stMsg3Dim1;
    std::string stMsg1Dim2, stMsg2Dim2, stMsg3Dim2;
    std::string stMsg1Dim3, stMsg2Dim3, stMsg3Dim3;
    std::string stMsg1Dim4, stMsg2Dim4, stMsg3Dim4, stMsg4Dim4;

    // Factor 0..4 is A..E.
    float& factor(int index);
    float factor(int index) const;
    // Hint of dimension field 1..4.
    const std::string& statusHint(int field) const;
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

// What the structure page holds when Continue is pressed or the results are worked out.
struct StructurePage {
    bool ukChosen = true;   // Option1 "United Kingdom" selected, else Option2 "World"
    int ukEntry = -1;       // selected row of List1, the UK flash densities; -1 for none
    int worldEntry = -1;    // selected row of List2, the world's thunderstorm days; -1 for none
    int shape = 0;          // selected row of cboShape, the shape list
    std::array<std::string, 4> dimText;     // the dimension text boxes txtDim1..txtDim4, as typed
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

// SelectShape, run when the shape list's selection changes: empties the dimension texts
// (the window does that), stores the shape in stShape and, for a shape of the list,
// stores its limit snDim1Max and the hints and messages of the fields it shows (those of
// hidden fields keep what they held); returns how the page must look.
ShapeSetup SelectShape(Assessment& a, int index);

// ValidateStructure, run by the structure page's Continue (cmdContinue1): checks the
// flash density choice and the dimensions in the program's fixed order and returns the
// first refusal. Writes only listname and listtext.
Validation ValidateStructure(Assessment& a, const StructurePage& page);

// CalculateResults, run when the results page opens: works out area, strikes, risk and
// verdict from the page and the chosen factors, and stores them in the assessment (the
// dimensions, Ng, stShape, Ac, totalfactor, P, Po, Prob, Result). No texts: see
// FormatResultSheet.
void CalculateResults(Assessment& a, const StructurePage& page);

// The texts of the last calculation in `a`, for the Summary and Results pages and the
// report: every number as its number text with `decimalSeparator` (the user's on screen
// and on paper). A shape outside the list leaves the dimension lines as they were.
void FormatResultSheet(ResultSheet& sheet, const Assessment& a, char decimalSeparator = '.');

// Both, as the window runs them: the calculation, then its texts.
void CalculateResults(Assessment& a, ResultSheet& sheet, const StructurePage& page,
                      char decimalSeparator = '.');

// The option chosen on each factor page A..E: its row from 0 at the top, -1 for none.
using FactorChoices = std::array<int, 5>;
inline constexpr FactorChoices kNoFactorChoices = {-1, -1, -1, -1, -1};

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

// Runs the wizard's checks in their order, as Continue would page after page: SelectShape
// for the page's shape, ValidateStructure, then each factor page, which stores its chosen
// factor in `a` or refuses to go on. Calculates nothing.
WizardProgress WalkWizard(Assessment& a, const StructurePage& page, const FactorChoices& choices);

// The pieces CalculateResults is made of, for whatever has to show or explore its
// working with exactly its numbers.

inline constexpr double kPi = 3.1415926;  // the program's own value of pi, not a closer one
inline constexpr float kLowerThreshold = 0.00001f;  // 1 in 100,000 per year
inline constexpr float kUpperThreshold = 0.0001f;   // 1 in 10,000 per year

// How the collection area of a shape is worked out from the stored dimensions.
struct AreaWorking {
    double length = 0;       // L (D for the cylinder) as used
    double width = 0;        // W (H for the cylinder) as used
    bool exchanged = false;  // hipped roof typed wider than long: L and W swapped
    float rise = 0;          // pitched roofs: Hr - He, single precision as compared
    float halfWidth = 0;     // pitched roofs: W / 2, single precision as compared
    bool steep = false;      // pitched roofs: rise > halfWidth, the ridge formula applies
    double raw = 0;          // the area in square metres before rounding
};
AreaWorking WorkOutArea(int shape, float dim1, float dim2, float dim3, float dim4);

// A x B x C x D x E in single precision, before rounding to four decimals.
float FactorProduct(const Assessment& a);
// p = Ng x Ac x 1E-6 strikes per year, as stored.
float StrikesPerYear(float ng, float ac);
// po = overall weighting factor x p, as stored.
float OverallRisk(float totalfactor, float p);
// A risk exactly at 1 in 100,000 counts as reaching it.
inline bool ProtectionNotRequired(float po) { return po < kLowerThreshold; }

}  // namespace vantorel
