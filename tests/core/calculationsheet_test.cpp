/*
 * Checks the calculation sheet that BuildCalculationSheet writes from a lightning-risk
 * calculation. The sheet has six steps: collection area, flash density, strikes per year,
 * weighting factors, overall risk and margin, followed by foot notes. Each case fills a
 * StructurePage and factor choices through calculate(), which runs CalculateResults and
 * FormatResultSheet, and then reads the sheet's steps. Fixed cases pin exact wording, the area
 * formula per shape, rounding displays and the two thresholds. Thousands of seeded random
 * assessments are multiplied out by HandCalculation, a small long double parser of the substituted
 * lines. Margin tests feed the stated area or factor back in and check that the verdict flips
 * exactly there.
 */
#include "core/calculationsheet.h"
#include "core/numbertext.h"
#include "core/tables.h"
#include "tests/core/choicesof.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <random>
#include <string>

namespace vantorel {
namespace {

// The UK list entry the worked example uses; its sheet reads Ng = 0.6.
constexpr int kUk06 = 9;
// Factors A to E in order, as the worked example chooses them: 0.3 × 1 × 0.3 × 1 × 0.3 = 0.027.
constexpr std::array<float, 5> kWorkedFactors = {0.3f, 1.0f, 0.3f, 1.0f, 0.3f};

// One calculation: `a` what it gave, with the inputs it was given.
struct Calculated {
    Results a;
    // The formatted texts of `a`, made with the separator passed to calculate; several tests
    // require sheet lines to end in these exact texts.
    ResultSheet results;
    // The inputs as given to CalculateResults; margin checks reuse its list entries so the flash
    // density stays the same.
    StructurePage page;
    // Option indices per factor, found by choicesOf from the factor values.
    FactorChoices choices = kNoFactorChoices;
};

// Runs one calculation from raw inputs and keeps inputs, results and formatted texts together. A
// negative worldEntry means the UK list is chosen; both entries are stored on the page either way.
// The sheet itself is built separately, so a test wanting a comma passes it here and to
// BuildCalculationSheet.
Calculated calculate(int shape, std::array<std::string, 4> dims, std::array<float, 5> factors = kWorkedFactors,
              int ukEntry = kUk06, int worldEntry = -1, char separator = '.')
{
    Calculated run;
    // The list choice follows worldEntry alone: calculate(..., kUk06, 2) reads world entry 2
    // although ukEntry is set.
    run.page.ukChosen = worldEntry < 0;
    run.page.ukEntry = ukEntry;
    run.page.worldEntry = worldEntry;
    run.page.shape = shape;
    run.page.dimText = std::move(dims);
    // Factor values are turned back into option indices, so each value given must be one that some
    // option in its table holds.
    run.choices = choicesOf(factors);
    run.a = CalculateResults(run.page, run.choices);
    // Formatting uses the already computed results, so it must come after CalculateResults.
    run.results = FormatResultSheet(run.a, separator);
    return run;
}

bool endsWith(const std::string& text, const std::string& tail)
{
    // The size test comes first so that text.size() - tail.size() cannot wrap round; an empty tail
    // always matches.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool contains(const std::vector<std::string>& lines, const std::string& wanted)
{
    // A substring match anywhere in any line counts; an empty list gives false.
    for (const std::string& line : lines) {
        if (line.find(wanted) != std::string::npos)
            return true;
    }
    return false;
}

// Compares the whole worked example byte for byte, so any change in wording, order or number
// format in any step or the foot fails here. Ac = 200 + 200 + 100 + π·25 = 578.5398, which rounds
// to 578.54. Then p = 578.54 × 0.6 × 10⁻⁶ = 0.000347124, and po = 0.000347124 × 0.027 =
// 9.372348E-06, below 1E-05.
TEST(CalculationSheet, WorkedExampleReadsInOrder)
{
    // Shape 0 takes three dimensions; the fourth text is left empty.
    const Calculated r = calculate(0, {"20", "10", "5", ""});
    const CalculationSheet sheet = BuildCalculationSheet(r.a);
    const std::string expected =
        "1. Collection area of the structure (Ac)\n"
        "   Rectangular with a flat roof: L = 20 m, W = 10 m, H = 5 m\n"
        "   Ac = L·W + 2·L·H + 2·W·H + π·H²\n"
        "   Ac = 20·10 + 2·20·5 + 2·10·5 + 3.1415926·5²\n"
        "   Ac = 578.5398, rounded to two decimals: Ac = 578.54 square metres\n"
        "\n"
        "2. Number of flashes to ground per kilometre square per year (Ng)\n"
        "   United Kingdom: the flash density read from the map\n"
        "   Ng = 0.6 flashes per km² per year\n"
        "\n"
        "3. Probable number of strikes to the structure per year (p)\n"
        "   p = Ac × Ng × 10⁻⁶\n"
        "   p = 578.54 × 0.6 × 10⁻⁶\n"
        "   p = 0.000347124\n"
        "\n"
        "4. Weighting factors\n"
        "   A = 0.3, use of structure (Table 8): Houses and other buildings of comparable size\n"
        "   B = 1, type of construction (Table 9): Brick, plain concrete or masonry with any roof other than "
        "metal or thatch\n"
        "   C = 0.3, contents or consequential effects (Table 10): Ordinary domestic or office buildings, "
        "factories and workshops not containing valuable or specially susceptible contents\n"
        "   D = 1, degree of isolation (Table 11): Structure located in an area with few other structures or "
        "trees of similar height\n"
        "   E = 0.3, type of terrain (Table 12): Flat country at any level\n"
        "   Overall weighting factor = A × B × C × D × E\n"
        "   Overall weighting factor = 0.3 × 1 × 0.3 × 1 × 0.3\n"
        "   Overall weighting factor = 0.027, rounded to four decimals: 0.027\n"
        "\n"
        "5. Overall risk factor (po)\n"
        "   po = p × overall weighting factor\n"
        "   po = 0.000347124 × 0.027\n"
        "   po = 9.372348E-06\n"
        "   1 / po = 106696.84, rounded to a whole number: a risk of 1 in 106697\n"
        "   po = 9.372348E-06 < 1E-05 (1 in 100,000)\n"
        "   Verdict: PROTECTION IS NOT REQUIRED\n"
        "\n"
        "6. Margin\n"
        "   Protection would become recommended from a collection area of 617.29 square metres (now 578.54), "
        "the other inputs unchanged\n"
        "   Protection would become recommended from an overall weighting factor of 0.0289 (now 0.027), "
        "the other inputs unchanged\n"
        "\n"
        "The program works in single precision, as the standard's worked figures do, so a hand calculation may "
        "differ in the last digit of p and po.\n";
    // calculationSheetText joins the steps' lines and the foot into the text users read.
    EXPECT_EQ(calculationSheetText(sheet), expected);
}

// One branch of the first step: the expected formula line and the line with the numbers put in.
struct BranchCase {
    const char* name;
    int shape;
    std::array<std::string, 4> dims;
    // The expected formulaLine(step); for gabled and hipped roofs it begins with the test that
    // chose the branch.
    const char* formulaLine;
    const char* substituted;
    const char* exchange;  // a given line that must appear, or nullptr
};

// Gabled and hipped roofs compare the rise Hr − He with W / 2. With 12 − 5 = 7 > 5 the roof is
// steep, and with 8 − 5 = 3 it is shallow. A rise of exactly 10 − 5 = 5 takes the shallow branch
// because the test is ≤. A hipped roof given W > L has L and W exchanged, so {10, 20} reads as L =
// 20, W = 10. A complex structure's area is entered, so it has no formula or substitution.
TEST(CalculationSheet, CollectionAreaFormulaPerShapeAndBranch)
{
    const BranchCase cases[] = {
        {"flat roof", 0, {"20", "10", "5", ""}, "Ac = L·W + 2·L·H + 2·W·H + π·H²",
         "Ac = 20·10 + 2·20·5 + 2·10·5 + 3.1415926·5²", nullptr},
        {"gabled, steep", 1, {"20", "10", "5", "12"},
         "Hr − He = 7 > W / 2 = 5: the ridge is steep, Ac = 2·L·Hr + π·Hr²", "Ac = 2·20·12 + 3.1415926·12²",
         nullptr},
        {"gabled, shallow", 1, {"20", "10", "5", "8"},
         "Hr − He = 3 ≤ W / 2 = 5: Ac = L·W + 2·L·He + 2·W·He + π·He² + W·(Hr − He)",
         "Ac = 20·10 + 2·20·5 + 2·10·5 + 3.1415926·5² + 10·(8 − 5)", nullptr},
        {"gabled, rise equal to half the width", 1, {"20", "10", "5", "10"},
         "Hr − He = 5 ≤ W / 2 = 5: Ac = L·W + 2·L·He + 2·W·He + π·He² + W·(Hr − He)",
         "Ac = 20·10 + 2·20·5 + 2·10·5 + 3.1415926·5² + 10·(10 − 5)", nullptr},
        {"hipped, steep", 2, {"20", "10", "5", "12"},
         "Hr − He = 7 > W / 2 = 5: the ridge is steep, Ac = 2·(L − W)·Hr + π·Hr²",
         "Ac = 2·(20 − 10)·12 + 3.1415926·12²", nullptr},
        {"hipped, shallow", 2, {"20", "10", "5", "8"}, "Hr − He = 3 ≤ W / 2 = 5: Ac = L·W + 2·L·He + 2·W·He + π·He²",
         "Ac = 20·10 + 2·20·5 + 2·10·5 + 3.1415926·5²", nullptr},
        {"hipped, wider than long", 2, {"10", "20", "5", "12"},
         "Hr − He = 7 > W / 2 = 5: the ridge is steep, Ac = 2·(L − W)·Hr + π·Hr²",
         "Ac = 2·(20 − 10)·12 + 3.1415926·12²",
         "W = 20 is greater than L = 10: L and W were exchanged so that the ridge runs along the longer side, "
         "L = 20 m and W = 10 m"},
        {"hipped, wider than long and shallow", 2, {"10", "30", "5", "9"},
         "Hr − He = 4 ≤ W / 2 = 5: Ac = L·W + 2·L·He + 2·W·He + π·He²",
         "Ac = 30·10 + 2·30·5 + 2·10·5 + 3.1415926·5²", "L and W were exchanged"},
        {"cylinder", 3, {"10", "30", "", ""}, "Ac = π·(D / 2 + H)²", "Ac = 3.1415926·(10 / 2 + 30)²", nullptr},
        {"complex", 4, {"5000.123", "", "", ""}, "", "", "the collection area was entered, 5000.123 square metres"},
    };
    for (const BranchCase& c : cases) {
        // Only the first step is read; the factors and flash density are the worked example's.
        const Calculated r = calculate(c.shape, c.dims);
        const CalculationStep step = BuildCalculationSheet(r.a).steps.at(0);
        EXPECT_EQ(formulaLine(step), c.formulaLine) << c.name;
        EXPECT_EQ(step.substituted, c.substituted) << c.name;
        // Whatever the branch, the result ends in the stored Ac, formatted by numberText.
        EXPECT_TRUE(endsWith(step.result, "Ac = " + numberText(r.a.Ac) + " square metres")) << c.name;
        // The exchange note must appear exactly when a case names one and the shape is hipped. The
        // complex case names a given line but must carry no "exchanged" note.
        EXPECT_EQ(c.exchange != nullptr && c.shape == 2, contains(step.given, "exchanged")) << c.name;
        if (c.exchange) {
            // On failure the last given line is printed, as that is where an exchange note would
            // stand.
            EXPECT_TRUE(contains(step.given, c.exchange)) << c.name << ": " << step.given.back();
        }
    }
}

// One first-step result with its rounding shown, and the single given line expected for entered
// areas.
struct RoundingCase {
    const char* name;
    int shape;
    std::array<std::string, 4> dims;
    const char* given;  // a given line that must be there, or nullptr
    const char* result;
};

// The value before rounding shows enough decimals that its rounding can be checked. For a 10 by 30
// cylinder, π·(5 + 30)² = π·1225 = 3848.4509, which rounds to 3848.45. An entered area is shown as
// typed and the rounded area keeps two decimals: 2963.5 becomes 2963.50. A single square metre is
// written in the singular in the given line.
TEST(CalculationSheet, ValueBeforeRoundingShowsItsRounding)
{
    const RoundingCase cases[] = {
        {"cylinder", 3, {"10", "30", "", ""}, nullptr,
         "Ac = 3848.4509, rounded to two decimals: Ac = 3848.45 square metres"},
        {"seven digits would hide the rounding", 0, {"2", "2", "19", ""}, nullptr,
         "Ac = 1290.1149, rounded to two decimals: Ac = 1290.11 square metres"},
        {"area above 100,000 keeps its decimals", 3, {"5", "200", "", ""}, nullptr,
         "Ac = 128824.9316, rounded to two decimals: Ac = 128824.93 square metres"},
        {"trailing zero kept", 4, {"2963.5", "", "", ""},
         "Complex with a known collection area: the collection area was entered, 2963.5 square metres",
         "Ac = 2963.5, rounded to two decimals: Ac = 2963.50 square metres"},
        {"one square metre", 4, {"1", "", "", ""},
         "Complex with a known collection area: the collection area was entered, 1 square metre",
         "Ac = 1, rounded to two decimals: Ac = 1.00 square metres"},
        {"entered with more digits than it keeps", 4, {"5000.123", "", "", ""},
         "Complex with a known collection area: the collection area was entered, 5000.123 square metres",
         "Ac = 5000.123, rounded to two decimals: Ac = 5000.12 square metres"},
    };
    for (const RoundingCase& c : cases) {
        const Calculated r = calculate(c.shape, c.dims);
        const CalculationStep step = BuildCalculationSheet(r.a).steps.at(0);
        EXPECT_EQ(step.result, c.result) << c.name;
        if (c.given) {
            // For entered areas the given list is exactly the one line that says so.
            EXPECT_EQ(step.given, std::vector<std::string>{c.given}) << c.name;
        }
    }
}

// By hand, 1.3 × 1.4 × 1.3 × 2 × 1.3 = 1.82 × 1.3 × 2 × 1.3 = 6.1516, and the sheet shows that
// rather than the float's digits.
TEST(CalculationSheet, FactorProductIsTheProductOfTheFactorsListed)
{
    // Held as 6.1515994 in single precision; by hand, and on the sheet, 6.1516.
    const Calculated r = calculate(0, {"20", "10", "5", ""}, {1.3f, 1.4f, 1.3f, 2, 1.3f});
    EXPECT_EQ(BuildCalculationSheet(r.a).steps.at(3).result,
              "Overall weighting factor = 6.1516, rounded to four decimals: 6.1516");
    // 0.3 × 0.1 × 0.3 × 0.4 × 0.3 = 0.00108, the smallest product the cases use, which rounds to
    // 0.0011 at four decimals.
    const Calculated smallest = calculate(0, {"20", "10", "5", ""}, {0.3f, 0.1f, 0.3f, 0.4f, 0.3f});
    EXPECT_EQ(BuildCalculationSheet(smallest.a).steps.at(3).result,
              "Overall weighting factor = 0.00108, rounded to four decimals: 0.0011");
}

// A 5 by 200 cylinder gives π·(2.5 + 200)² = π·41006.25 = 128824.93, and p = 128824.93 × 0.6 ×
// 10⁻⁶ = 0.07729496. The rounded area must keep both decimals wherever later steps quote it.
TEST(CalculationSheet, LargeAreaKeepsItsDecimalsInEveryLine)
{
    const Calculated r = calculate(3, {"5", "200", "", ""});
    const CalculationSheet sheet = BuildCalculationSheet(r.a);
    EXPECT_EQ(sheet.steps.at(2).substituted, "p = 128824.93 × 0.6 × 10⁻⁶");
    EXPECT_EQ(sheet.steps.at(2).result, "p = 0.07729496");
    EXPECT_TRUE(contains(sheet.steps.at(5).given, "(now 128824.93)"));
}

// The foot always carries the single-precision note. A second note appears when a dimension is not
// held exactly as a float: 12.7 is held as 12.6999998. That note follows the separator given to
// BuildCalculationSheet; 20, 10 and 5 are exact, so the first case has one note.
TEST(CalculationSheet, FootSaysWhereAHandCalculationMayDiffer)
{
    const Calculated exact = calculate(0, {"20", "10", "5", ""});
    EXPECT_EQ(BuildCalculationSheet(exact.a).footNotes,
              std::vector<std::string>{"The program works in single precision, as the standard's worked figures do, "
                                       "so a hand calculation may differ in the last digit of p and po."});
    const Calculated held = calculate(1, {"20", "12.7", "5", "12"}, kWorkedFactors, kUk06, -1, ',');
    const auto notes = BuildCalculationSheet(held.a, ',').footNotes;
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[1], "W = 12,7 is held as 12,6999998, so the area before rounding may differ from a hand "
                        "calculation in its last decimals.");
}

// One full assessment for the whole-sheet and margin checks.
struct ResultCase {
    const char* name;
    int shape;
    std::array<std::string, 4> dims;
    std::array<float, 5> factors;
    int ukEntry;
    int worldEntry;
};

// Covers all five shapes, both flash density lists, and a risk exactly at 1 in 100,000: UK entry 0
// with factor 0.1 gives po = 5000 × 2E-9 = 1E-05. It also covers a risk far above the upper
// threshold.
const ResultCase kResultCases[] = {
    {"worked example", 0, {"20", "10", "5", ""}, kWorkedFactors, kUk06, -1},
    {"gabled in a world 100-day area", 1, {"33.3", "12.7", "6.1", "14.9"}, {1.7f, 2, 1.7f, 2, 1.7f}, -1, 8},
    {"hipped wide, shallow", 2, {"12", "40", "7", "9"}, {1.2f, 0.4f, 0.8f, 0.4f, 1.3f}, 3, -1},
    {"cylinder", 3, {"15.5", "42", "", ""}, {1.3f, 1.4f, 1.3f, 2, 1}, 15, -1},
    {"complex", 4, {"123456.789", "", "", ""}, {0.3f, 0.1f, 0.3f, 0.4f, 0.3f}, 0, -1},
    {"complex at exactly 1 in 100,000", 4, {"5000", "", "", ""}, {1, 0.1f, 1, 1, 1}, 0, -1},
    {"huge risk", 4, {"10000000", "", "", ""}, {1.7f, 2, 1.7f, 2, 1.7f}, 15, -1},
};

// Every result on the sheet must be the text the program already formatted or stored, never a
// value worked out again. This keeps the sheet and the result page from disagreeing.
TEST(CalculationSheet, EveryResultIsTheProgramsOwn)
{
    for (const ResultCase& c : kResultCases) {
        const Calculated r = calculate(c.shape, c.dims, c.factors, c.ukEntry, c.worldEntry);
        const auto steps = BuildCalculationSheet(r.a).steps;
        // Six steps in fixed order; the index checks below rely on it.
        ASSERT_EQ(steps.size(), 6u) << c.name;
        EXPECT_TRUE(endsWith(steps[0].result, "Ac = " + squareMetres(roundedAreaText(r.a)))) << c.name;
        // The rounded area text, read back and rounded to two decimals, must give the stored Ac.
        EXPECT_EQ(roundByPattern(leadingNumber(roundedAreaText(r.a)), 2), r.a.Ac) << c.name;
        EXPECT_TRUE(endsWith(steps[1].result, "Ng = " + r.results.strikesText + " flashes per km² per year"))
            << c.name;
        EXPECT_EQ(steps[2].result, "p = " + numberText(r.a.P)) << c.name;
        EXPECT_TRUE(endsWith(steps[3].result, ": " + r.results.totalFactorText)) << c.name;
        EXPECT_EQ(steps[4].result, "po = " + r.results.probabilityText) << c.name;
        EXPECT_TRUE(contains(steps[4].remarks, "a risk of " + r.results.riskText)) << c.name;
        EXPECT_TRUE(contains(steps[4].remarks, "Verdict: " + r.a.Result)) << c.name;
        // The factor lines run A to E in order, each beginning "letter = formatted value, ".
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(steps[3].given[std::size_t(i)].rfind(std::string(1, char('A' + i)) + " = "
                                                                + r.results.factorText[std::size_t(i)] + ", ",
                                                            0),
                      0u)
                << c.name;
    }
}

// Walks every option of every factor table with the other factors at option 0. Each factor line
// must begin with the table's letter and the option's value, cite the standard's table in brackets
// and end with the option's text.
TEST(CalculationSheet, EachFactorLineNamesTheChosenOption)
{
    StructurePage page;
    page.ukEntry = kUk06;
    page.dimText = {"20", "10", "5", ""};
    const auto& tables = factorTables();
    // Table index 0 to 4 maps to the standard's Tables 8 to 12.
    const std::array<const char*, 5> standardTables = {"Table 8", "Table 9", "Table 10", "Table 11", "Table 12"};
    for (std::size_t i = 0; i < tables.size(); ++i) {
        for (std::size_t k = 0; k < tables[i].options.size(); ++k) {
            // Resetting all choices each time means only the factor under test differs from option
            // 0.
            FactorChoices choices = {0, 0, 0, 0, 0};
            choices[i] = static_cast<int>(k);
            const std::string line = BuildCalculationSheet(CalculateResults(page, choices)).steps.at(3).given.at(i);
            const FactorOption& option = tables[i].options[k];
            EXPECT_EQ(line.rfind(std::string(1, tables[i].letter) + " = " + numberText(option.value) + ", ", 0), 0u)
                << line;
            EXPECT_NE(line.find(std::string("(") + standardTables[i] + "): "), std::string::npos) << line;
            EXPECT_TRUE(endsWith(line, ": " + std::string(option.text))) << line;
        }
    }
}

TEST(CalculationSheet, AFactorWithoutAnOptionNamesNone)
{
    StructurePage page;
    page.ukEntry = kUk06;
    page.dimText = {"20", "10", "5", ""};
    // As no page lets it happen, nothing is chosen on page A, and page E's choice is past its last.
    const Results r = CalculateResults(page, {-1, 0, 0, 0, 99});
    const CalculationStep step = BuildCalculationSheet(r).steps.at(3);
    // An out-of-range choice gives the factor 0 and a line that stops after the table reference,
    // with no option text.
    EXPECT_EQ(step.given.at(0), "A = 0, use of structure (Table 8)");
    EXPECT_TRUE(endsWith(step.given.at(4), "(Table 12)")) << step.given.at(4);
}

TEST(CalculationSheet, WorldFlashDensityNamesTheThunderstormDays)
{
    // World entry 2 is used, since worldEntry is not negative.
    const Calculated r = calculate(0, {"20", "10", "5", ""}, kWorkedFactors, kUk06, 2);
    const CalculationStep step = BuildCalculationSheet(r.a).steps.at(1);
    // Only the list and its thunderstorm days are given; the result turns the days into Ng.
    EXPECT_EQ(step.given, std::vector<std::string>{"World: 20 thunderstorm days per year"});
    EXPECT_EQ(step.result, "20 thunderstorm days per year stand for Ng = 1.1 flashes per km² per year");
}

// One comparison line expected among the risk step's remarks.
struct ComparisonCase {
    const char* name;
    const char* area;
    std::array<float, 5> factors;
    const char* comparison;
};

// With po = Ac × 2E-9, 4999 gives 9.998E-06 and stays below. 5000 gives exactly 1E-05, which
// counts as reaching the lower threshold, and 5001 lies between the thresholds. With Ac × 8E-9,
// 12501 gives 1.00008E-04, above the upper threshold.
TEST(CalculationSheet, ComparisonWithBothThresholds)
{
    // UK 0.02 and a factor of 0.1 or 0.4: po = Ac x 2E-9 or Ac x 8E-9.
    const ComparisonCase cases[] = {
        {"below", "4999", {1, 0.1f, 1, 1, 1}, "po = 9.998E-06 < 1E-05 (1 in 100,000)"},
        {"at the lower threshold", "5000", {1, 0.1f, 1, 1, 1},
         "po = 1E-05 = 1E-05 (1 in 100,000), which counts as reaching it; po ≤ 1E-04 (1 in 10,000)"},
        {"between", "5001", {1, 0.1f, 1, 1, 1}, "po = 1.0002E-05 > 1E-05 (1 in 100,000) and ≤ 1E-04 (1 in 10,000)"},
        {"above the upper threshold", "12501", {1, 0.4f, 1, 1, 1}, "po = 0.000100008 > 1E-04 (1 in 10,000)"},
    };
    for (const ComparisonCase& c : cases) {
        // UK entry 0 for every case, so the comments' 2E-9 and 8E-9 hold.
        const Calculated r = calculate(4, {c.area, "", "", ""}, c.factors, 0);
        const CalculationStep step = BuildCalculationSheet(r.a).steps.at(4);
        // remarks.at(1) is printed on failure, as it holds the comparison.
        EXPECT_TRUE(contains(step.remarks, c.comparison)) << c.name << ": " << step.remarks.at(1);
    }
}

// The verdict for an area put back into the calculation as a complex structure's.
bool notRequiredWithArea(const Calculated& r, const std::string& area)
{
    // The stored factor values, so the rerun picks the same options through choicesOf.
    std::array<float, 5> factors{};
    for (int i = 0; i < 5; ++i)
        factors[std::size_t(i)] = r.a.factor(i);
    // Shape 4 takes the area as typed, so the text given is tested exactly. Reusing both list
    // entries keeps Ng unchanged, which the next line checks.
    const Calculated again = calculate(4, {area, "", "", ""}, factors, r.page.ukEntry, r.page.worldEntry);
    EXPECT_EQ(again.a.Ng, r.a.Ng);
    return again.a.Result == "PROTECTION IS NOT REQUIRED";
}

// The verdict for an overall weighting factor put back as factor A with the others 1.
bool notRequiredWithFactor(const Calculated& r, const std::string& factor)
{
    // No option has such a factor: the product goes through the calculation's own steps.
    Results again = r.a;
    // The text is parsed as written; with B to E set to 1 the product equals A.
    again.factor_A = static_cast<float>(leadingNumber(factor));
    again.factor_B = again.factor_C = again.factor_D = again.factor_E = 1;
    // The product is rounded to four decimals as the calculation's own totalfactor is, and po is
    // taken from the unchanged p.
    again.totalfactor = roundByPattern(FactorProduct(again), 4);
    again.Po = OverallRisk(again.totalfactor, again.P);
    return ProtectionNotRequired(again.Po);
}

// The figure one unit of its last decimal away, as the sheet would write it.
std::string stepped(const MarginFigure& figure, int units)
{
    // A margin figure holds its value as a count of units of its last decimal. Adding `units`
    // moves it one step per unit, so with two decimals 617.29 becomes 617.30 or 617.28. The
    // decimals are kept so the text has as many places.
    return MarginFigure{true, figure.units + units, figure.decimals}.text();
}

// At a stated margin the verdict has changed, and one unit of its last decimal back
// towards the present value it has not; one out of reach is out of reach at the limit
// too.
void expectMarginsAcross(const Calculated& r, const std::string& name)
{
    // The verdict FindMargin reports must match the stored result before any margin is tested.
    const Margin m = FindMargin(r.a);
    const bool now = r.a.Result == "PROTECTION IS NOT REQUIRED";
    ASSERT_EQ(m.notRequiredNow, now) << name;
    // While protection is not required the margin lies above the present value, so stepping back
    // means one unit down. While it is required, back means one unit up.
    const int back = now ? -1 : 1;  // towards the present value
    if (m.area.reachable) {
        const std::string area = m.area.text();
        EXPECT_EQ(m.area.decimals, 2) << name;
        // At the stated figure the verdict has changed, one unit further on it still has, and one
        // unit back it has not. So the stated figure is the first two-decimal value that crosses.
        EXPECT_EQ(notRequiredWithArea(r, area), !now) << name << " area " << area;
        EXPECT_EQ(notRequiredWithArea(r, stepped(m.area, -back)), !now) << name << " area " << area;
        EXPECT_EQ(notRequiredWithArea(r, stepped(m.area, back)), now) << name << " area " << area;
    } else {
        // When out of reach, even the far end of the accepted area range, 1 to 10,000,000, keeps
        // the present verdict.
        EXPECT_EQ(notRequiredWithArea(r, now ? "10000000" : "1"), now) << name << ": area out of reach";
    }
    if (m.factor.reachable) {
        const std::string factor = m.factor.text();
        EXPECT_EQ(m.factor.decimals, 4) << name;
        EXPECT_EQ(notRequiredWithFactor(r, factor), !now) << name << " factor " << factor;
        EXPECT_EQ(notRequiredWithFactor(r, stepped(m.factor, -back)), !now) << name << " factor " << factor;
        EXPECT_EQ(notRequiredWithFactor(r, stepped(m.factor, back)), now) << name << " factor " << factor;
    } else {
        // The factor limits are the tables' smallest and largest products, 0.0011 and 19.652, as
        // the sheet states them.
        EXPECT_EQ(notRequiredWithFactor(r, now ? "19.652" : "0.0011"), now) << name << ": factor out of reach";
    }
}

TEST(CalculationSheet, MarginFiguresLandJustAcrossTheThreshold)
{
    // Runs the margin checks on each fixed assessment in turn.
    for (const ResultCase& c : kResultCases)
        expectMarginsAcross(calculate(c.shape, c.dims, c.factors, c.ukEntry, c.worldEntry), c.name);
}

TEST(CalculationSheet, MarginOfTheWorkedExample)
{
    // Area margin: 1E-05 / (0.6E-06 × 0.027) = 617.2839, so the first area with two decimals that
    // reaches it is 617.29. Factor margin: 1E-05 / 0.000347124 = 0.028808, so 0.0289 at four
    // decimals; 0.0288 would leave po just under 1E-05.
    const Calculated r = calculate(0, {"20", "10", "5", ""});
    const Margin m = FindMargin(r.a);
    EXPECT_TRUE(m.notRequiredNow);
    EXPECT_EQ(m.area.text(), "617.29");
    // value() must give exactly the float that the text 617.29 parses to.
    EXPECT_EQ(m.area.value(), 617.29f);
    EXPECT_EQ(m.factor.text(), "0.0289");
}

TEST(CalculationSheet, MarginWhereSinglePrecisionIsCoarserThanItsDecimals)
{
    // Areas near 454545 are held to 1/32 m²: 454545.43 and .44 are the same float, and
    // the first of them is where protection becomes recommended.
    const Calculated r = calculate(4, {"1", "", "", ""}, {0.3f, 0.1f, 0.3f, 0.4f, 0.3f}, 0);
    // 0.3 × 0.1 × 0.3 × 0.4 × 0.3 = 0.00108 rounds to the tables' smallest product, 0.0011.
    ASSERT_EQ(r.a.totalfactor, 0.0011f);
    const Margin m = FindMargin(r.a);
    ASSERT_TRUE(m.area.reachable);
    EXPECT_EQ(m.area.text(), "454545.43");
    // Put back through the calculation, the stated area crosses the threshold and one hundredth
    // less does not.
    EXPECT_FALSE(notRequiredWithArea(r, "454545.43"));
    EXPECT_TRUE(notRequiredWithArea(r, "454545.42"));
    // po is 2.2E-11: even the largest product of the tables stays far below the threshold.
    EXPECT_FALSE(m.factor.reachable);
    // Step 5 gives one line for the area margin and then one for the factor margin.
    const CalculationStep step = BuildCalculationSheet(r.a).steps.at(5);
    EXPECT_EQ(step.given,
              (std::vector<std::string>{
                  "Protection would become recommended from a collection area of 454545.43 square metres (now 1.00), "
                  "the other inputs unchanged",
                  "No overall weighting factor that the tables allow (0.0011 to 19.652) would make protection "
                  "recommended, the other inputs unchanged"}));
}

TEST(CalculationSheet, MarginsOutOfReachAreSaidSo)
{
    // Flash density 9.2 and the largest factors: even 1 square metre needs protection,
    // and so does the smallest product of the tables.
    const Calculated r = calculate(4, {"1000", "", "", ""}, {1.7f, 2, 1.7f, 2, 1.7f}, -1, 8);
    // World entry 8 and the largest factors: the risk is above the threshold already.
    ASSERT_EQ(r.a.Result, "PROTECTION IS REQUIRED");
    const Margin m = FindMargin(r.a);
    EXPECT_FALSE(m.area.reachable);
    // The generic checks must also hold when both margins are out of reach.
    expectMarginsAcross(r, "largest risk");
    const CalculationStep step = BuildCalculationSheet(r.a).steps.at(5);
    EXPECT_EQ(step.given.at(0), "No collection area that the program takes (1 to 10,000,000 square metres) would "
                                "make protection not required, the other inputs unchanged");

    // No flash density: no area or factor can bring the risk up to the threshold.
    Calculated none = calculate(0, {"20", "10", "5", ""});
    // Ng, P and Po are zeroed by hand, so po stays 0 whatever the area or factor.
    none.a.Ng = 0;
    none.a.P = 0;
    none.a.Po = 0;
    const Margin nothing = FindMargin(none.a);
    EXPECT_FALSE(nothing.area.reachable);
    EXPECT_FALSE(nothing.factor.reachable);
    // While protection is not required, the out-of-reach message speaks of making it recommended.
    EXPECT_EQ(BuildCalculationSheet(none.a).steps.at(5).given.at(0),
              "No collection area that the program takes (1 to 10,000,000 square metres) would make protection "
              "recommended, the other inputs unchanged");
}

// Works out a substituted line by hand, as a checker would: the numbers as written,
// in long double, with ·, ×, +, −, /, ², brackets and 10⁻⁶.
class HandCalculation {
public:
    // Parsing starts at the beginning of the text and reads it once; value() should be called one
    // time per object.
    explicit HandCalculation(std::string text) : text(std::move(text)) {}

    // Reads the whole text as a sum. Leftover characters are recorded in fault, but the value read
    // so far is still returned.
    long double value()
    {
        const long double result = sum();
        if (at < text.size())
            fault = "stops at \"" + text.substr(at) + "\"";
        return result;
    }
    // Empty when the text parsed completely; the tests require it to stay empty.
    std::string fault;

private:
    // Skips spaces, then matches the token byte for byte, so multi-byte tokens such as "·", "−"
    // and "10⁻⁶" match as whole sequences. The position moves only on a match.
    bool take(std::string_view token)
    {
        while (at < text.size() && text[at] == ' ')
            ++at;
        if (text.compare(at, token.size(), token) != 0)
            return false;
        at += token.size();
        return true;
    }

    // Lowest precedence: terms are joined left to right by "+" and by "−" (U+2212). An ASCII '-'
    // is not an operator here.
    long double sum()
    {
        long double result = product();
        for (;;) {
            if (take("+"))
                result += product();
            else if (take("−"))
                result -= product();
            else
                return result;
        }
    }

    // Middle precedence: "·" and "×" multiply and "/" divides, left to right, so "10 / 2 + 30"
    // reads as 5 + 30.
    long double product()
    {
        long double result = power();
        for (;;) {
            if (take("·") || take("×"))
                result *= power();
            else if (take("/"))
                result /= power();
            else
                return result;
        }
    }

    // Highest precedence: 10⁻⁶, a bracketed sum or a number, each optionally squared.
    long double power()
    {
        long double result = 0;
        // Checked before numbers, or "10" would be read as a number and "⁻⁶" left over.
        if (take("10⁻⁶")) {
            result = 1e-6L;
        } else if (take("(")) {
            result = sum();
            if (!take(")"))
                fault = "no closing bracket";
        } else {
            while (at < text.size() && text[at] == ' ')
                ++at;
            std::size_t end = at;
            // Digits, '.', 'E', and a sign only right after 'E', so "9.372348E-06" reads as one
            // number. Only '.' counts as a decimal point, so sheets built with a comma cannot be
            // parsed.
            while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.'
                                         || text[end] == 'E'
                                         || ((text[end] == '-' || text[end] == '+') && text[end - 1] == 'E')))
                ++end;
            if (end == at)
                fault = "no number at \"" + text.substr(at) + "\"";
            // An empty span reads as 0; fault has been set just above.
            result = std::strtold(text.substr(at, end - at).c_str(), nullptr);
            at = end;
        }
        // The square applies to the operand just read: "3.1415926·5²" is π·25 and "(10 / 2 + 30)²"
        // squares the bracket.
        if (take("²"))
            result *= result;
        return result;
    }

    std::string text;
    std::size_t at = 0;
};

// The part of `line` after `prefix`, up to `stop` (or the end); fails the case when
// the line does not read so.
std::string between(const std::string& line, const std::string& prefix, const std::string& stop = "")
{
    // rfind from position 0 tests the prefix only at the start of the line.
    EXPECT_EQ(line.rfind(prefix, 0), 0u) << line;
    // Clamped so that a line shorter than its prefix gives an empty rest instead of throwing.
    const std::string rest = line.substr(std::min(prefix.size(), line.size()));
    // When `stop` is not found the whole rest is returned.
    return stop.empty() ? rest : rest.substr(0, rest.find(stop));
}

// One unit of the last digit of a number text.
long double lastDigitUnit(const std::string& number)
{
    // Decimals are counted in the mantissa and then shifted by the exponent. "9.372348E-06" has 6
    // decimals and exponent −6, so one unit is 10⁻¹²; "578.5398" gives 10⁻⁴.
    const auto e = number.find('E');
    const std::string mantissa = number.substr(0, e);
    const auto point = mantissa.find('.');
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
    const int exponent = e == std::string::npos ? 0 : std::stoi(number.substr(e + 1));
    return std::pow(10.0L, exponent - decimals);
}

// Counts digits after a '.', so it is meant for texts written with the point separator.
int decimalsOf(const std::string& number)
{
    const auto point = number.find('.');
    return point == std::string::npos ? 0 : static_cast<int>(number.size() - point - 1);
}

// Assessments as a user might enter them: every shape, dimensions with up to two
// decimals, both flash density lists and every factor option.
std::vector<Calculated> generatedAssessments(int count)
{
    // A fixed seed, so every run checks the same assessments and a failure repeats.
    std::mt19937 random(19);
    // Picks uniformly from 0 to size − 1.
    const auto pick = [&random](int size) { return std::uniform_int_distribution<int>(0, size - 1)(random); };
    // Draws a value between least and most with 0 to 2 decimals. One draw in three comes from the
    // lowest 20 units, so small values come up often. If rounding the text falls below least,
    // least is written with no decimals instead.
    const auto dimension = [&](double least, double most) {
        const int decimals = pick(3);
        double value = std::uniform_real_distribution<double>(least, most)(random);
        if (pick(3) == 0)
            value = std::uniform_real_distribution<double>(least, std::min(most, least + 20))(random);
        const std::string text = patternText(value, decimals);
        return leadingNumber(text) < least ? patternText(least, 0) : text;
    };
    std::vector<Calculated> result;
    const auto& tables = factorTables();
    for (int i = 0; i < count; ++i) {
        const int shape = pick(5);
        std::array<std::string, 4> dims;
        switch (shape) {
        case 0: dims = {dimension(1, 1000), dimension(1, 1000), dimension(1, 1000), ""}; break;
        case 1:
        case 2: {
            // Eaves up to 999 leave room for a higher ridge up to 1000.
            const std::string eaves = dimension(1, 999);
            std::string ridge;
            // The ridge is drawn again until, as typed, it stands above the eaves.
            do
                ridge = dimension(leadingNumber(eaves), 1000);
            while (leadingNumber(ridge) <= leadingNumber(eaves));
            dims = {dimension(1, 1000), dimension(1, 1000), eaves, ridge};
            break;
        }
        case 3: dims = {dimension(1, 1000), dimension(1, 1000), "", ""}; break;
        // Entered areas come half from up to 10,000,000 and half from up to 2000, so both large
        // and small areas occur.
        default: dims = {dimension(1, pick(2) ? 10'000'000 : 2000), "", "", ""}; break;
        }
        std::array<float, 5> factors{};
        for (std::size_t f = 0; f < 5; ++f)
            factors[f] = tables[f].options[std::size_t(pick(int(tables[f].options.size())))].value;
        const bool world = pick(2) == 0;
        // Half the time a world entry from 0 to 8, otherwise a UK entry from 0 to 15; the unused
        // list gets −1.
        result.push_back(calculate(shape, dims, factors, world ? -1 : pick(16), world ? pick(9) : -1));
    }
    return result;
}

TEST(CalculationSheet, EveryLineMultipliesOutToWhatItStates)
{
    // Each sheet, with the default '.' separator that HandCalculation needs, is checked line by
    // line. The full sheet text names the case in every failure.
    for (const Calculated& r : generatedAssessments(3000)) {
        const CalculationSheet sheet = BuildCalculationSheet(r.a);
        const std::string name = calculationSheetText(sheet);
        const auto& steps = sheet.steps;

        // Ac: the formula by hand gives the value before rounding; that rounds to Ac.
        const std::string before = between(steps[0].result, "Ac = ", ",");
        // The result reads "Ac = before, rounded to two decimals: Ac = rounded square metre(s)";
        // both numbers are cut out of it.
        const std::string rounded = between(steps[0].result, "Ac = " + before + ", rounded to two decimals: Ac = ",
                                            " square metre");
        EXPECT_EQ(decimalsOf(rounded), 2) << name;
        // The shown value, rounded to two decimals, must give the rounded text, and that text must
        // give the stored Ac.
        EXPECT_EQ(patternText(leadingNumber(before), 2), rounded) << name;
        EXPECT_EQ(roundByPattern(leadingNumber(rounded), 2), r.a.Ac) << name;
        // Shape 4 enters its area, so there is no substituted formula to multiply out.
        if (r.a.stShape != 4) {
            HandCalculation hand(between(steps[0].substituted, "Ac = "));
            const long double area = hand.value();
            EXPECT_EQ(hand.fault, "") << name;
            // Exact to the last decimal shown where the dimensions are held exactly;
            // else within what single precision holds, as the foot says.
            const bool heldExactly = sheet.footNotes.size() == 1;
            // Half a unit of the last shown decimal, but never looser than 5E-05 however few
            // decimals are shown. Dimensions not held exactly also allow one part in a million of
            // the area.
            const long double shown = std::min(lastDigitUnit(before), 1e-4L) / 2;
            const long double allowed = heldExactly ? shown + 1e-8L : shown + area * 1e-6L;
            EXPECT_LE(std::fabs(area - std::strtold(before.c_str(), nullptr)), allowed) << name;
        }

        // p and po: only the last digit may differ from a hand calculation.
        for (const int i : {2, 4}) {
            const std::string symbol = i == 2 ? "p = " : "po = ";
            HandCalculation hand(between(steps[std::size_t(i)].substituted, symbol));
            const long double value = hand.value();
            EXPECT_EQ(hand.fault, "") << name;
            const std::string stated = between(steps[std::size_t(i)].result, symbol);
            // Ten units of the last digit: a hand calculation in long double may differ from the
            // single precision result there, as the foot warns.
            EXPECT_LT(std::fabs(value - std::strtold(stated.c_str(), nullptr)), 10 * lastDigitUnit(stated))
                << steps[std::size_t(i)].substituted << " is not " << stated << "\n" << name;
        }
        // p's substitution must quote the rounded area, not the value before rounding.
        EXPECT_EQ(between(steps[2].substituted, "p = ", " × "), rounded) << name;

        // The factors listed are the five multiplied, and they multiply to the factor stated.
        std::string listed;
        // Gathers each factor's value text, from "X = " up to the comma, joined as the substituted
        // line writes them.
        for (std::size_t f = 0; f < 5; ++f)
            listed += (f ? " × " : "") + between(steps[3].given[f], std::string(1, char('A' + f)) + " = ", ",");
        EXPECT_EQ(steps[3].substituted, "Overall weighting factor = " + listed) << name;
        HandCalculation factors(listed);
        const std::string product = between(steps[3].result, "Overall weighting factor = ", ",");
        const std::string factor = between(steps[3].result, "Overall weighting factor = " + product
                                                                + ", rounded to four decimals: ");
        // The hand product, the stated product and the stated factor must all agree at four
        // decimals, and that factor must give the stored totalfactor.
        EXPECT_EQ(patternText(static_cast<double>(factors.value()), 4), patternText(leadingNumber(factor), 4)) << name;
        EXPECT_EQ(patternText(leadingNumber(product), 4), patternText(leadingNumber(factor), 4)) << name;
        EXPECT_EQ(roundByPattern(leadingNumber(factor), 4), r.a.totalfactor) << name;
        // po's substitution quotes p's result text and the rounded factor, in that order.
        EXPECT_EQ(between(steps[4].substituted, "po = " + between(steps[2].result, "p = ") + " × "), factor) << name;

        // 1 / po before and after its rounding.
        const std::string inverse = between(steps[4].remarks.at(0), "1 / po = ", ",");
        const std::string oneIn = between(steps[4].remarks.at(0), "1 / po = " + inverse
                                                                      + ", rounded to a whole number: a risk of 1 in ");
        EXPECT_EQ(patternText(leadingNumber(inverse), 0), patternText(r.a.Prob, 0)) << name;
        // A risk written in E notation is not checked against Prob, since parsing it back need not
        // give the whole number.
        if (oneIn.find('E') == std::string::npos) {
            EXPECT_EQ(roundByPattern(leadingNumber(oneIn), 0), r.a.Prob) << name;
        }
    }
}

TEST(CalculationSheet, MarginsOfGeneratedAssessmentsChangeTheVerdictThere)
{
    // Fewer cases than above, since each margin check reruns the calculation up to six times.
    for (const Calculated& r : generatedAssessments(400))
        expectMarginsAcross(r, calculationSheetText(BuildCalculationSheet(r.a)));
}

// InputsDiffer compares stored results with a page and choices. It must report a difference only
// where the calculation would read other inputs. A number retyped with trailing zeros, or an entry
// changed in the list not chosen, does not count; a changed dimension, shape, used list entry,
// factor option or list choice does.
TEST(CalculationSheet, InputsDifferWhenTheCalculationWouldReadOthers)
{
    const Calculated last = calculate(0, {"20", "10", "5", ""});
    struct Change {
        const char* name;
        std::function<void(Calculated&)> apply;
        bool differs;
    };
    const Change changes[] = {
        {"nothing", [](Calculated&) {}, false},
        {"the same number typed otherwise", [](Calculated& c) { c.page.dimText[0] = "20.0"; }, false},
        {"a dimension", [](Calculated& c) { c.page.dimText[2] = "6"; }, true},
        {"the dimensions emptied", [](Calculated& c) { c.page.dimText = {}; }, true},
        {"the shape", [](Calculated& c) { c.page.shape = 3; }, true},
        {"the flash density", [](Calculated& c) { c.page.ukEntry = 10; }, true},
        {"the other list's entry only", [](Calculated& c) { c.page.worldEntry = 4; }, false},
        {"the same numbers with trailing zeros", [](Calculated& c) { c.page.dimText = {"20.00", "10.0", "5", ""}; },
         false},
        {"the first dimension", [](Calculated& c) { c.page.dimText[0] = "21"; }, true},
        {"the second dimension", [](Calculated& c) { c.page.dimText[1] = "10.5"; }, true},
        {"factor A", [](Calculated& c) { c.choices[0] = 1; }, true},
        {"factor B", [](Calculated& c) { c.choices[1] = 0; }, true},
        {"factor C", [](Calculated& c) { c.choices[2] = 2; }, true},
        {"factor D", [](Calculated& c) { c.choices[3] = 2; }, true},
        {"factor E", [](Calculated& c) { c.choices[4] = 1; }, true},
        {"a factor's option cleared", [](Calculated& c) { c.choices[4] = -1; }, true},
        {"the list switched, its entry unchosen", [](Calculated& c) { c.page.ukChosen = false; }, true},
    };
    // UK entry 5; the test's own comment says it reads Ng = 0.2.
    Calculated probe = calculate(0, {"20", "10", "5", ""}, kWorkedFactors, 5);  // UK 0.2
    // A page compared with its own results must not differ.
    ASSERT_FALSE(InputsDiffer(probe.a, probe.page, probe.choices));
    for (const Change& change : changes) {
        // Each change starts from a fresh copy, so changes do not build on one another.
        Calculated now = last;
        change.apply(now);
        EXPECT_EQ(InputsDiffer(last.a, now.page, now.choices), change.differs) << change.name;
    }
    // UK 0.2 and World 5 days give the same Ng, but the sheet says which list it came from.
    Calculated world = probe;
    world.page.ukChosen = false;
    world.page.worldEntry = 0;
    EXPECT_TRUE(InputsDiffer(probe.a, world.page, world.choices));
}

TEST(CalculationSheet, CommaSeparatorThroughout)
{
    // The comma reaches both the formatted results and the sheet, so every number on the sheet
    // uses it.
    const Calculated r = calculate(1, {"20.5", "10", "5", "12"}, kWorkedFactors, kUk06, -1, ',');
    const std::string text = calculationSheetText(BuildCalculationSheet(r.a, ','));
    EXPECT_NE(text.find("Ac = 2·20,5·12 + 3,1415926·12²"), std::string::npos) << text;
    EXPECT_NE(text.find("Ng = 0,6 flashes"), std::string::npos);
    // No point-written number may remain, such as the flash density 0.6.
    EXPECT_EQ(text.find("0.6"), std::string::npos);
}

// The value before rounding must show enough digits that rounding it by hand gives the program's
// result. Usually this means two more decimals than the rounding keeps, trailing zeros dropped; a
// float and a double of the same value read alike.
TEST(UnroundedText, ShowsEnoughDecimalsToCheckTheRounding)
{
    EXPECT_EQ(unroundedText(1290.11487, 2), "1290.1149");
    EXPECT_EQ(unroundedText(578.539815, 2), "578.5398");
    EXPECT_EQ(unroundedText(0.0269999993, 4), "0.027");
    EXPECT_EQ(unroundedText(6.1515994f, 4), "6.1515994");
    EXPECT_EQ(unroundedText(106696.84f, 0), "106696.84");
    EXPECT_EQ(unroundedText(106696.84, 0), "106696.84");
    // Four decimals would read 2.0050 and round up by hand; the program rounds down.
    EXPECT_EQ(unroundedText(2.004999, 2), "2.004999");
    // The separator argument replaces the point in the shown value.
    EXPECT_EQ(unroundedText(2.0049999999, 2, ','), "2,0049999999");
}

}  // namespace
}  // namespace vantorel
