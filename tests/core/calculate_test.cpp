/*
 * GoogleTest checks of CalculateResults and FormatResultSheet on structure pages built in code,
 * with no window involved. They cover the collection area for each shape, rounding of the factor
 * product, the verdict at and around its thresholds, the flash density list in use, the decimal
 * separator, and table contents. The calculate helpers run both steps and return the raw Results
 * together with the formatted sheet, so each test can check numbers and their text side by side.
 */
#include "core/assessment.h"
#include "tests/core/choicesof.h"
#include "core/numbertext.h"
#include "core/tables.h"

#include <gtest/gtest.h>

#include <string>

namespace vantorel {
namespace {

// Index passed as ukEntry; in the worked example it gives Ng 0.6.
constexpr int kUk06 = 9;
// Index passed as ukEntry for the threshold cases below.
constexpr int kUk002 = 0;

// Raw results paired with the sheet formatted from them.
struct Outcome {
    Results results;
    ResultSheet sheet;
};

// Converts the five factor values to choices, calculates, then formats with the given decimal
// separator.
Outcome calculate(const StructurePage& page, const std::array<float, 5>& factors, char separator = '.')
{
    Outcome run;
    run.results = CalculateResults(page, choicesOf(factors));
    run.sheet = FormatResultSheet(run.results, separator);
    return run;
}

// Builds a page that reads its flash density from the UK list, with dimension text given as
// strings the way a user types them.
Outcome calculate(int shape, std::array<std::string, 4> dims, const std::array<float, 5>& factors,
                  int ukEntry = kUk06, char separator = '.')
{
    StructurePage page;
    page.ukChosen = true;
    page.ukEntry = ukEntry;
    page.shape = shape;
    page.dimText = std::move(dims);
    return calculate(page, factors, separator);
}

// Their product is 0.3 × 1 × 0.3 × 1 × 0.3 = 0.027.
constexpr std::array<float, 5> kWorkedFactors = {0.3f, 1.0f, 0.3f, 1.0f, 0.3f};

TEST(CalculateResults, WorkedExample)
{
    // Ac = 20·10 + 2·20·5 + 2·10·5 + π·5² = 200 + 200 + 100 + 78.54 = 578.54; P = 578.54 × 0.6 ×
    // 1E-6 = 0.000347124; Po = P × 0.027 = 9.372348E-06, and 1 / Po gives 106697.
    const Outcome r = calculate(0, {"20", "10", "5", ""}, kWorkedFactors);
    EXPECT_EQ(r.results.Ac, 578.54f);
    EXPECT_EQ(r.sheet.areaText, "578.54 square metres");
    EXPECT_EQ(r.results.totalfactor, 0.027f);
    EXPECT_EQ(r.sheet.totalFactorText, "0.027");
    EXPECT_EQ(numberText(r.results.P), "0.000347124");
    EXPECT_EQ(r.sheet.probabilityText, "9.372348E-06");
    EXPECT_EQ(r.results.Prob, 106697.0f);
    EXPECT_EQ(r.sheet.riskText, "1 in 106697");
    EXPECT_EQ(r.sheet.strikesText, "0.6");
    EXPECT_EQ(r.sheet.verdictColour, VerdictColour::Blue);
    EXPECT_EQ(r.sheet.thresholdSentence,
              "This value falls above the 1 in 100,000 threshold set by the British Standard,");
    EXPECT_EQ(r.results.Result, "PROTECTION IS NOT REQUIRED");
    EXPECT_EQ(r.sheet.verdictText, r.results.Result);
    EXPECT_EQ(r.sheet.factorText, (std::array<std::string, 5>{"0.3", "1", "0.3", "1", "0.3"}));
    EXPECT_EQ(r.results.snDim1, 20.0f);
    EXPECT_EQ(r.results.snDim4, 0.0f);
}

struct AreaCase {
    const char* name;
    int shape;
    std::array<std::string, 4> dims;
    const char* area;
};

TEST(CalculateResults, CollectionAreaPerShape)
{
    // Each case gives a shape, up to four dimension strings and the expected area text; unused
    // dimensions are empty.
    const AreaCase cases[] = {
        {"flat roof", 0, {"20", "10", "5", ""}, "578.54"},
        {"gabled, shallow ridge", 1, {"20", "10", "5", "8"}, "608.54"},
        {"gabled, steep ridge", 1, {"20", "10", "5", "12"}, "932.39"},
        {"gabled, rise equal to half the width", 1, {"20", "10", "5", "10"}, "628.54"},
        {"hipped, shallow ridge", 2, {"20", "10", "5", "8"}, "578.54"},
        {"hipped, steep ridge", 2, {"20", "10", "5", "12"}, "692.39"},
        {"hipped, rise equal to half the width", 2, {"20", "10", "5", "10"}, "578.54"},
        {"cylinder", 3, {"10", "30", "", ""}, "3848.45"},
        {"complex", 4, {"5000", "", "", ""}, "5000"},
        {"trailing characters read as their number", 0, {"20/3", "10", "5", ""}, "578.54"},
    };
    // The case name is streamed into each failure so the failing row can be identified.
    for (const auto& c : cases) {
        const Outcome r = calculate(c.shape, c.dims, kWorkedFactors);
        EXPECT_EQ(numberText(r.results.Ac), c.area) << c.name;
        EXPECT_EQ(r.sheet.areaText, std::string(c.area) + " square metres") << c.name;
    }
}

TEST(CalculateResults, HippedRoofWiderThanLongUsesTheLongerSideForTheRidge)
{
    // Typed the other way round, the same building gives the same area.
    const Outcome wide = calculate(2, {"10", "20", "5", "12"}, kWorkedFactors);
    const Outcome long_ = calculate(2, {"20", "10", "5", "12"}, kWorkedFactors);
    EXPECT_EQ(wide.results.Ac, long_.results.Ac);

    // A very wide, steep hipped roof still has a positive area and a finite risk.
    const Outcome square = calculate(2, {"1", "1000", "1", "1000"}, kWorkedFactors);
    EXPECT_GT(square.results.Ac, 0.0f);
    EXPECT_GT(square.results.Po, 0.0f);
    EXPECT_EQ(square.sheet.verdictColour, VerdictColour::Red);
}

TEST(CalculateResults, SummaryDimensionLinesPerShape)
{
    // Empty captions and values mark the dimensions a shape does not use.
    const Outcome flat = calculate(0, {"20", "10", "5", ""}, kWorkedFactors);
    EXPECT_EQ(flat.sheet.dimCaption,
              (std::array<std::string, 4>{"Length (L) in metres", "Width (W) in metres", "Height (H) in metres", ""}));
    EXPECT_EQ(flat.sheet.dimValue, (std::array<std::string, 4>{"20", "10", "5", ""}));

    const Outcome gabled = calculate(1, {"20", "10", "5", "8.5"}, kWorkedFactors);
    EXPECT_EQ(gabled.sheet.dimCaption[3], "Height to ridge (Hr) in metres");
    EXPECT_EQ(gabled.sheet.dimValue, (std::array<std::string, 4>{"20", "10", "5", "8.5"}));

    const Outcome cylinder = calculate(3, {"10", "30", "", ""}, kWorkedFactors);
    EXPECT_EQ(cylinder.sheet.dimCaption,
              (std::array<std::string, 4>{"Diameter (D) in metres", "Height (H) in metres", "", ""}));
    EXPECT_EQ(cylinder.sheet.dimValue, (std::array<std::string, 4>{"10", "30", "", ""}));

    const Outcome complex = calculate(4, {"5000", "", "", ""}, kWorkedFactors);
    EXPECT_EQ(complex.sheet.dimCaption,
              (std::array<std::string, 4>{"Collection area in square metres", "", "", ""}));
    EXPECT_EQ(complex.sheet.dimValue, (std::array<std::string, 4>{"5000", "", "", ""}));
}

TEST(CalculateResults, FactorProductRoundsToFourDecimals)
{
    // 0.3 × 0.1 × 0.3 × 0.4 × 0.3 = 0.00108, which rounds to four decimals as 0.0011.
    const Outcome r = calculate(0, {"20", "10", "5", ""}, {0.3f, 0.1f, 0.3f, 0.4f, 0.3f});
    EXPECT_EQ(r.results.totalfactor, 0.0011f);
    EXPECT_EQ(r.sheet.totalFactorText, "0.0011");
}

// Factors whose product is 0.1 and 0.4, with the UK entry 0.02: P = Ac x 2E-8.
constexpr std::array<float, 5> kTenth = {1.0f, 0.1f, 1.0f, 1.0f, 1.0f};
constexpr std::array<float, 5> kFourTenths = {1.0f, 0.4f, 1.0f, 1.0f, 1.0f};

struct VerdictCase {
    const char* name;
    const char* area;
    std::array<float, 5> factors;
    VerdictColour colour;
    const char* verdict;
};

// With kTenth, Po = Ac × 2E-9, so 5000 gives exactly 1E-5; with kFourTenths, Po = Ac × 8E-9, so
// 12500 gives exactly 1E-4. Each threshold is tested at, just below or just above its value.
TEST(CalculateResults, VerdictAgainstTheThresholds)
{
    const char* below = "This value falls below the 1 in 100,000 threshold set by the British Standard,";
    const VerdictCase cases[] = {
        {"well under the threshold", "4999", kTenth, VerdictColour::Blue, "PROTECTION IS NOT REQUIRED"},
        {"exactly 1 in 100,000", "5000", kTenth, VerdictColour::Red, "PROTECTION IS RECOMMENDED"},
        {"between the thresholds", "5001", kTenth, VerdictColour::Red, "PROTECTION IS RECOMMENDED"},
        {"exactly 1 in 10,000", "12500", kFourTenths, VerdictColour::Red, "PROTECTION IS RECOMMENDED"},
        {"above 1 in 10,000", "12501", kFourTenths, VerdictColour::Red, "PROTECTION IS REQUIRED"},
    };
    for (const auto& c : cases) {
        const Outcome r = calculate(4, {c.area, "", "", ""}, c.factors, kUk002);
        EXPECT_EQ(r.sheet.verdictColour, c.colour) << c.name;
        EXPECT_EQ(r.results.Result, c.verdict) << c.name;
        EXPECT_EQ(r.sheet.verdictText, c.verdict) << c.name;
        // Only red verdicts are checked for the below-threshold sentence.
        if (c.colour == VerdictColour::Red) {
            EXPECT_EQ(r.sheet.thresholdSentence, below) << c.name;
        }
    }
}

// A blue verdict is followed by a run that lands exactly on 1E-5, which must come out red; the
// ASSERT first makes sure the area really gives that value.
TEST(CalculateResults, ThresholdEqualityIsNeverLeftStale)
{
    Outcome r = calculate(0, {"20", "10", "5", ""}, kWorkedFactors);
    ASSERT_EQ(r.sheet.verdictColour, VerdictColour::Blue);
    StructurePage page;
    page.ukEntry = kUk002;
    page.shape = 4;
    page.dimText = {"5000", "", "", ""};
    r = calculate(page, kTenth);
    ASSERT_EQ(r.results.Po, 0.00001f);
    EXPECT_EQ(r.sheet.verdictColour, VerdictColour::Red);
    EXPECT_EQ(r.results.Result, "PROTECTION IS RECOMMENDED");
}

TEST(CalculateResults, RiskAboveTwoGivesOneInZero)
{
    // Area and factors this large drive Po above 2, which the risk text shows as 1 in 0.
    const Outcome r = calculate(4, {"10000000", "", "", ""}, {1.7f, 2.0f, 1.7f, 2.0f, 1.7f}, 15);
    EXPECT_GT(r.results.Po, 2.0f);
    EXPECT_EQ(r.sheet.riskText, "1 in 0");
    EXPECT_EQ(r.results.Result, "PROTECTION IS REQUIRED");
}

TEST(CalculateResults, FlashDensityComesFromTheListInUse)
{
    // UK entry 13 gives Ng 1, shown without decimals.
    Outcome r = calculate(0, {"20", "10", "5", ""}, kWorkedFactors, 13);
    EXPECT_EQ(r.results.Ng, 1.0f);
    EXPECT_EQ(r.sheet.strikesText, "1");

    // With ukChosen false the world list is used: worldEntry 8 gives 9.2 even though ukEntry still
    // holds an index.
    StructurePage page;
    page.ukChosen = false;
    page.ukEntry = kUk06;
    page.worldEntry = 8;
    page.dimText = {"20", "10", "5", ""};
    r = calculate(page, kWorkedFactors);
    EXPECT_EQ(r.results.Ng, 9.2f);
    EXPECT_EQ(r.sheet.strikesText, "9.2");
}

TEST(CalculateResults, CommaLocaleGivesTheSameNumbers)
{
    const Outcome dot = calculate(0, {"20", "10", "5", ""}, kWorkedFactors);
    // Only the separator in the text differs; the numbers must match the dot run exactly.
    const Outcome comma = calculate(0, {"20", "10", "5", ""}, kWorkedFactors, kUk06, ',');
    EXPECT_EQ(comma.results.Ng, dot.results.Ng);
    EXPECT_EQ(comma.results.Po, dot.results.Po);
    EXPECT_EQ(comma.sheet.areaText, "578,54 square metres");
    EXPECT_EQ(comma.sheet.probabilityText, "9,372348E-06");
    EXPECT_EQ(comma.sheet.strikesText, "0,6");
}

TEST(CalculateResults, RunningTwiceGivesTheSameResults)
{
    // The first run's copies are kept before r is overwritten, so the second run is compared with
    // a result it cannot share state with.
    Outcome r = calculate(1, {"20", "10", "5", "12"}, kWorkedFactors);
    const Results first = r.results;
    const ResultSheet firstSheet = r.sheet;
    StructurePage page;
    page.ukEntry = kUk06;
    page.shape = 1;
    page.dimText = {"20", "10", "5", "12"};
    r = calculate(page, kWorkedFactors);
    EXPECT_EQ(r.results.Ac, first.Ac);
    EXPECT_EQ(r.results.Po, first.Po);
    EXPECT_EQ(r.results.Prob, first.Prob);
    EXPECT_EQ(r.sheet.riskText, firstSheet.riskText);
    EXPECT_EQ(r.sheet.dimCaption, firstSheet.dimCaption);
    EXPECT_EQ(r.sheet.verdictText, firstSheet.verdictText);
}

TEST(Tables, FactorChoicesStoreTheNearestSingle)
{
    // Table values are float, so each is compared with a float literal, which is the float nearest
    // to the decimal value.
    const auto& b = factorTables()[1];
    EXPECT_EQ(b.options[0].text, "Steel framed encased or reinforced concrete with metal roof");
    EXPECT_EQ(b.options[0].value, 0.1f);
    EXPECT_EQ(numberText(factorTables()[0].options[2].value), "1");
    EXPECT_EQ(ukFlashDensities()[13].text, "1.0");
    EXPECT_EQ(worldThunderstormDays()[8].density, 9.2f);
}

}  // namespace
}  // namespace vantorel
