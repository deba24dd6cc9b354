#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vantorel {

// The one risk assessment the program works on. Numbers are single precision,
// as the standard's worked figures are; every field starts at 0 or empty.
struct Assessment {
    float snDim1 = 0, snDim2 = 0, snDim3 = 0, snDim4 = 0;
    float snDim1Max = 0;
    std::int16_t stShape = 0;

    std::string stStatusDim1, stStatusDim2, stStatusDim3, stStatusDim4;

    float factor_A = 0, factor_B = 0, factor_C = 0, factor_D = 0, factor_E = 0;
    float totalfactor = 0;
    float P = 0;
    float Po = 0;
    float Prob = 0;

    std::string listname;
    std::string listtext;

    float Ng = 0;
    float Ac = 0;
    std::string Result;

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
struct ResultSheet {
    std::array<std::string, 4> dimCaption;  // dimCaption1..dimCaption4
    std::array<std::string, 4> dimValue;    // dimValue1..dimValue4
    std::string strikesText;
    std::array<std::string, 5> factorText;  // factorTextA..factorTextE
    std::string areaText;
    std::string totalFactorText;
    std::string probabilityText;
    std::string riskText;
    std::string thresholdSentence;
    std::string verdictText;
    VerdictColour verdictColour = VerdictColour::None;
};

// What the structure page holds when Continue is pressed or the results are worked out.
struct StructurePage {
    bool ukChosen = true;   // Option1 "United Kingdom" selected, else Option2 "World"
    int ukEntry = -1;       // selected row of List1, -1 for none
    int worldEntry = -1;    // selected row of List2, -1 for none
    int shape = 0;          // selected row of cboShape
    std::array<std::string, 4> dimText;     // txtDim1..txtDim4
    std::array<std::string, 4> dimCaption;  // lblDim1..lblDim4 as SelectShape left them
};

// How the page must look for a shape (SelectShape's effect on the controls).
struct ShapeSetup {
    bool known = false;                // false: index outside 0..4, only the fields were emptied
    int diagram = 0;                   // Picture1(n) to show; the other four are hidden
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

// Empties the dimension texts (the window does that), stores the shape and, for
// shapes 0..4, the shape's limit, hints and messages; returns how the page must look.
ShapeSetup SelectShape(Assessment& a, int index);

// Checks the flash density choice and the dimensions in the program's fixed order and
// returns the first refusal. Writes only listname and listtext.
Validation ValidateStructure(Assessment& a, const StructurePage& page);

// Works out area, strikes, risk and verdict from the page and the chosen factors.
// decimalSeparator is the user's, used in every number text of the sheet.
void CalculateResults(Assessment& a, ResultSheet& sheet, const StructurePage& page,
                      char decimalSeparator = '.');

// The pieces CalculateResults is made of, for whatever has to show or explore its
// working with exactly its numbers.

inline constexpr double kPi = 3.1415926;  // the program's own value of pi, not a closer one
inline constexpr float kLowerThreshold = 0.00001f;  // 1 in 100,000 per year
inline constexpr float kUpperThreshold = 0.0001f;   // 1 in 10,000 per year
// The collection area a complex structure may be given: from 1 to this, square metres.
inline constexpr float kLargestEnteredArea = 10'000'000.0f;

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
