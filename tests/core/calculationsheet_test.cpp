#include "core/calculationsheet.h"
#include "core/numbertext.h"
#include "core/tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace vantorel {
namespace {

constexpr int kUk06 = 9;
constexpr std::array<float, 5> kWorkedFactors = {0.3f, 1.0f, 0.3f, 1.0f, 0.3f};

struct Calculated {
    Assessment a;
    ResultSheet results;
    StructurePage page;
};

Calculated calculate(int shape, std::array<std::string, 4> dims, std::array<float, 5> factors = kWorkedFactors,
              int ukEntry = kUk06, int worldEntry = -1, char separator = '.')
{
    Calculated run;
    run.page.ukChosen = worldEntry < 0;
    run.page.ukEntry = ukEntry;
    run.page.worldEntry = worldEntry;
    run.page.shape = shape;
    run.page.dimText = std::move(dims);
    run.page.dimCaption = SelectShape(run.a, shape).caption;
    for (int i = 0; i < 5; ++i)
        run.a.factor(i) = factors[std::size_t(i)];
    CalculateResults(run.a, run.results, run.page, separator);
    return run;
}

bool endsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool contains(const std::vector<std::string>& lines, const std::string& wanted)
{
    for (const std::string& line : lines) {
        if (line.find(wanted) != std::string::npos)
            return true;
    }
    return false;
}

TEST(CalculationSheet, WorkedExampleReadsInOrder)
{
    const Calculated r = calculate(0, {"20", "10", "5", ""});
    const CalculationSheet sheet = BuildCalculationSheet(r.a, r.page);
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
        "   1 / po = 106696.8, rounded to a whole number: a risk of 1 in 106697\n"
        "   po = 9.372348E-06 < 1E-05 (1 in 100,000)\n"
        "   Verdict: PROTECTION IS NOT REQUIRED\n"
        "\n"
        "6. Margin\n"
        "   Protection would become recommended from a collection area of 617.29 square metres (now 578.54), "
        "the other inputs unchanged\n"
        "   Protection would become recommended from an overall weighting factor of 0.0289 (now 0.027), "
        "the other inputs unchanged\n";
    EXPECT_EQ(calculationSheetText(sheet), expected);
}

struct BranchCase {
    const char* name;
    int shape;
    std::array<std::string, 4> dims;
    const char* formulaLine;
    const char* substituted;
    const char* exchange;  // a given line that must appear, or nullptr
};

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
        const Calculated r = calculate(c.shape, c.dims);
        const CalculationStep step = BuildCalculationSheet(r.a, r.page).steps.at(0);
        EXPECT_EQ(formulaLine(step), c.formulaLine) << c.name;
        EXPECT_EQ(step.substituted, c.substituted) << c.name;
        EXPECT_TRUE(endsWith(step.result, "Ac = " + numberText(r.a.Ac) + " square metres")) << c.name;
        EXPECT_EQ(c.exchange != nullptr && c.shape == 2, contains(step.given, "exchanged")) << c.name;
        if (c.exchange) {
            EXPECT_TRUE(contains(step.given, c.exchange)) << c.name << ": " << step.given.back();
        }
    }
}

TEST(CalculationSheet, ValueBeforeRoundingIsShown)
{
    const Calculated r = calculate(3, {"10", "30", "", ""});
    const CalculationStep step = BuildCalculationSheet(r.a, r.page).steps.at(0);
    EXPECT_EQ(step.result, "Ac = 3848.451, rounded to two decimals: Ac = 3848.45 square metres");
}

struct ResultCase {
    const char* name;
    int shape;
    std::array<std::string, 4> dims;
    std::array<float, 5> factors;
    int ukEntry;
    int worldEntry;
};

const ResultCase kResultCases[] = {
    {"worked example", 0, {"20", "10", "5", ""}, kWorkedFactors, kUk06, -1},
    {"gabled in a world 100-day area", 1, {"33.3", "12.7", "6.1", "14.9"}, {1.7f, 2, 1.7f, 2, 1.7f}, -1, 8},
    {"hipped wide, shallow", 2, {"12", "40", "7", "9"}, {1.2f, 0.4f, 0.8f, 0.4f, 1.3f}, 3, -1},
    {"cylinder", 3, {"15.5", "42", "", ""}, {1.3f, 1.4f, 1.3f, 2, 1}, 15, -1},
    {"complex", 4, {"123456.789", "", "", ""}, {0.3f, 0.1f, 0.3f, 0.4f, 0.3f}, 0, -1},
    {"complex at exactly 1 in 100,000", 4, {"5000", "", "", ""}, {1, 0.1f, 1, 1, 1}, 0, -1},
    {"huge risk", 4, {"10000000", "", "", ""}, {1.7f, 2, 1.7f, 2, 1.7f}, 15, -1},
};

TEST(CalculationSheet, EveryResultIsTheProgramsOwn)
{
    for (const ResultCase& c : kResultCases) {
        const Calculated r = calculate(c.shape, c.dims, c.factors, c.ukEntry, c.worldEntry);
        const auto steps = BuildCalculationSheet(r.a, r.page).steps;
        ASSERT_EQ(steps.size(), 6u) << c.name;
        EXPECT_TRUE(endsWith(steps[0].result, "Ac = " + r.results.areaText)) << c.name;
        EXPECT_TRUE(endsWith(steps[1].result, "Ng = " + r.results.strikesText + " flashes per km² per year"))
            << c.name;
        EXPECT_EQ(steps[2].result, "p = " + numberText(r.a.P)) << c.name;
        EXPECT_TRUE(endsWith(steps[3].result, ": " + r.results.totalFactorText)) << c.name;
        EXPECT_EQ(steps[4].result, "po = " + r.results.probabilityText) << c.name;
        EXPECT_TRUE(contains(steps[4].remarks, "a risk of " + r.results.riskText)) << c.name;
        EXPECT_TRUE(contains(steps[4].remarks, "Verdict: " + r.a.Result)) << c.name;
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(steps[3].given[std::size_t(i)].rfind(std::string(1, char('A' + i)) + " = "
                                                                + r.results.factorText[std::size_t(i)] + ", ",
                                                            0),
                      0u)
                << c.name;
    }
}

TEST(CalculationSheet, WorldFlashDensityNamesTheThunderstormDays)
{
    const Calculated r = calculate(0, {"20", "10", "5", ""}, kWorkedFactors, kUk06, 2);
    const CalculationStep step = BuildCalculationSheet(r.a, r.page).steps.at(1);
    EXPECT_EQ(step.given, std::vector<std::string>{"World: 20 thunderstorm days per year"});
    EXPECT_EQ(step.result, "20 thunderstorm days per year stand for Ng = 1.1 flashes per km² per year");
}

struct ComparisonCase {
    const char* name;
    const char* area;
    std::array<float, 5> factors;
    const char* comparison;
};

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
        const Calculated r = calculate(4, {c.area, "", "", ""}, c.factors, 0);
        const CalculationStep step = BuildCalculationSheet(r.a, r.page).steps.at(4);
        EXPECT_TRUE(contains(step.remarks, c.comparison)) << c.name << ": " << step.remarks.at(1);
    }
}

// The verdict for an area put back into the calculation as a complex structure's.
bool notRequiredWithArea(const Calculated& r, const std::string& area)
{
    std::array<float, 5> factors{};
    for (int i = 0; i < 5; ++i)
        factors[std::size_t(i)] = r.a.factor(i);
    const Calculated again = calculate(4, {area, "", "", ""}, factors, r.page.ukEntry, r.page.worldEntry);
    EXPECT_EQ(again.a.Ng, r.a.Ng);
    return again.a.Result == "PROTECTION IS NOT REQUIRED";
}

// The verdict for an overall weighting factor put back as factor A with the others 1.
bool notRequiredWithFactor(const Calculated& r, const std::string& factor)
{
    Calculated again = r;
    again.a.factor_A = static_cast<float>(leadingNumber(factor));
    again.a.factor_B = again.a.factor_C = again.a.factor_D = again.a.factor_E = 1;
    CalculateResults(again.a, again.results, again.page);
    EXPECT_EQ(again.a.P, r.a.P);
    return again.a.Result == "PROTECTION IS NOT REQUIRED";
}

// The next value up or down that a figure rounded to `decimals` can take: one step of
// the rounding, or more where single precision is coarser than that.
std::string neighbour(float value, int decimals, int direction)
{
    const double unit = std::pow(10.0, -decimals);
    long long k = std::llround(static_cast<double>(value) / unit);
    float next = value;
    while (next == value) {
        k += direction;
        next = roundByPattern(static_cast<double>(k) * unit, decimals);
    }
    return exactNumberText(next, decimals);
}

TEST(CalculationSheet, MarginFiguresLandJustAcrossTheThreshold)
{
    for (const ResultCase& c : kResultCases) {
        const Calculated r = calculate(c.shape, c.dims, c.factors, c.ukEntry, c.worldEntry);
        const Margin m = FindMargin(r.a);
        const bool now = r.a.Result == "PROTECTION IS NOT REQUIRED";
        EXPECT_EQ(m.notRequiredNow, now) << c.name;

        ASSERT_TRUE(m.area.has_value()) << c.name;
        const std::string area = exactNumberText(*m.area, 2);
        // The named area is across the threshold; one hundredth back is on this side.
        EXPECT_EQ(notRequiredWithArea(r, area), !now) << c.name << " area " << area;
        EXPECT_EQ(notRequiredWithArea(r, neighbour(*m.area, 2, now ? -1 : 1)), now) << c.name << " area " << area;

        if (!m.factor) {
            // Only when even the smallest factor of four decimals reaches the threshold.
            EXPECT_FALSE(now) << c.name;
            EXPECT_FALSE(notRequiredWithFactor(r, "0.0001")) << c.name;
            continue;
        }
        const std::string factor = exactNumberText(*m.factor, 4);
        EXPECT_EQ(notRequiredWithFactor(r, factor), !now) << c.name << " factor " << factor;
        EXPECT_EQ(notRequiredWithFactor(r, neighbour(*m.factor, 4, now ? -1 : 1)), now)
            << c.name << " factor " << factor;
    }
}

TEST(CalculationSheet, MarginOfTheWorkedExample)
{
    const Calculated r = calculate(0, {"20", "10", "5", ""});
    const Margin m = FindMargin(r.a);
    EXPECT_TRUE(m.notRequiredNow);
    EXPECT_EQ(m.area, 617.29f);
    EXPECT_EQ(m.factor, 0.0289f);
}

TEST(CalculationSheet, MarginWithoutAnyFigure)
{
    // No flash density: no area or factor can bring the risk up to the threshold.
    Calculated r = calculate(0, {"20", "10", "5", ""});
    r.a.Ng = 0;
    r.a.P = 0;
    r.a.Po = 0;
    const Margin m = FindMargin(r.a);
    EXPECT_FALSE(m.area.has_value());
    EXPECT_FALSE(m.factor.has_value());
    const CalculationStep step = BuildCalculationSheet(r.a, r.page).steps.at(5);
    EXPECT_EQ(step.given.at(0), "No collection area would make protection recommended, the other inputs unchanged");
}

TEST(CalculationSheet, CommaSeparatorThroughout)
{
    const Calculated r = calculate(1, {"20.5", "10", "5", "12"}, kWorkedFactors, kUk06, -1, ',');
    const std::string text = calculationSheetText(BuildCalculationSheet(r.a, r.page, ','));
    EXPECT_NE(text.find("Ac = 2·20,5·12 + 3,1415926·12²"), std::string::npos) << text;
    EXPECT_NE(text.find("Ng = 0,6 flashes"), std::string::npos);
    EXPECT_EQ(text.find("0.6"), std::string::npos);
}

TEST(ExactNumberText, KeepsTheDigitsThatMatter)
{
    EXPECT_EQ(exactNumberText(617.29f, 2), "617.29");
    EXPECT_EQ(exactNumberText(123456.78f, 2), "123456.78");  // the number text would say 123456.8
    EXPECT_EQ(exactNumberText(123456.78f, 2, ','), "123456,78");
    EXPECT_EQ(exactNumberText(0.0289f, 4), "0.0289");
    EXPECT_EQ(exactNumberText(1000000, 2), "1000000");
    EXPECT_EQ(exactNumberText(3.0e8f, 2), "3E+08");
    EXPECT_EQ(exactNumberText(454545.44f, 2), "454545.44");
}

}  // namespace
}  // namespace vantorel
