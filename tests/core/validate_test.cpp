/*
 * Checks the structure page's validation, the wizard walk and the calculation against tables of
 * pages and factor choices. pageFor builds each page, and each table row names its case so a
 * failed expectation says which row broke. ValidateStructure first checks that an entry is chosen
 * in the strikes-to-ground list in use, then checks the shape's shown fields in order, and reports
 * only the first fault. WalkWizard reuses that refusal, stops at the first page Continue would
 * refuse, and leaves the inputs unchanged. CalculateResults turns the same inputs into factors, an
 * area and a verdict.
 */
#include "core/assessment.h"

#include <gtest/gtest.h>

namespace vantorel {
namespace {

constexpr int kUk06 = 9;  // "0.6" in the UK list

// Sets only the entry of the list in use and puts -1 in the other, so pageFor(0, dims, false, 4)
// gives worldEntry 4 and ukEntry -1; passing entry -1 leaves both at -1, which the cases use for
// "nothing chosen".
StructurePage pageFor(int shape, std::array<std::string, 4> dims, bool uk = true, int entry = kUk06)
{
    StructurePage page;
    page.ukChosen = uk;
    page.ukEntry = uk ? entry : -1;
    page.worldEntry = uk ? -1 : entry;
    page.shape = shape;
    page.dimText = std::move(dims);
    return page;
}

// emptied is the expected emptyField: 0 when the fault is an empty field or no list entry,
// otherwise the 1-based position of the field whose typed value was refused, e.g. 4 for a refused
// ridge height.
struct RefusalCase {
    const char* name;
    StructurePage page;
    const char* message;
    const char* title;
    int emptied;
    FocusTarget focus;
};

// Rows with more than one fault show the order of checks: no list entry beats empty fields, and an
// earlier field's fault beats a later one's.
TEST(ValidateStructure, ReportsTheFirstFaultWithItsMessageTitleFieldAndFocus)
{
    const char* dims = "Structure dimensions";
    // Shapes 0 to 4 are flat, gabled, hipped, cylinder and complex; gabled and hipped read field 3
    // as eaves and field 4 as ridge, and a ridge equal to the eaves is refused. Overflowing text
    // such as "1e999" or 300 nines is refused as too large, not as empty, and a lone "." as too
    // small.
    const RefusalCase cases[] = {
        {"no UK entry, every field empty", pageFor(0, {"", "", "", ""}, true, -1),
         "Please choose the value of strikes to ground", "Strikes to ground", 0, FocusTarget::Continue1},
        {"no world entry", pageFor(0, {"5", "5", "5", ""}, false, -1), "Please choose the value of thunderstorm days",
         "Strikes to ground", 0, FocusTarget::Continue1},
        {"field 1 empty", pageFor(0, {"", "", "", ""}), "Please enter the length of the structure", dims, 0,
         FocusTarget::Dim1},
        {"field 1 below 1", pageFor(0, {"0.5", "", "", ""}), "The length cannot be less than 1",
         " Structure dimensions", 1, FocusTarget::Dim1},
        {"field 1 a lone point", pageFor(0, {".", "", "", ""}), "The length cannot be less than 1",
         " Structure dimensions", 1, FocusTarget::Dim1},
        {"field 1 above 1000", pageFor(0, {"1000.5", "", "", ""}), "The length cannot exceed 1000", dims, 1,
         FocusTarget::Dim1},
        {"field 1 overflowing", pageFor(0, {"1e999", "", "", ""}), "The length cannot exceed 1000", dims, 1,
         FocusTarget::Dim1},
        {"field 1 hundreds of digits", pageFor(0, {std::string(300, '9'), "", "", ""}),
         "The length cannot exceed 1000", dims, 1, FocusTarget::Dim1},
        {"field 2 empty", pageFor(0, {"20", "", "", ""}), "Please enter the width of the structure", dims, 0,
         FocusTarget::Dim2},
        {"field 2 below 1", pageFor(0, {"20", "0.99", "", ""}), "The width cannot be less than 1", dims, 2,
         FocusTarget::Dim2},
        {"field 2 just above 1000", pageFor(0, {"20", "1000.00001", "", ""}), "The width cannot exceed 1000", dims, 2,
         FocusTarget::Dim2},
        {"field 2 overflowing", pageFor(0, {"20", "1e999", "", ""}), "The width cannot exceed 1000", dims, 2,
         FocusTarget::Dim2},
        {"field 3 empty", pageFor(0, {"20", "10", "", ""}), "Please enter the height of the structure", dims, 0,
         FocusTarget::Dim3},
        {"field 3 below 1", pageFor(0, {"20", "10", "0", ""}), "The height cannot be less than 1", dims, 3,
         FocusTarget::Dim3},
        {"field 3 above 1000", pageFor(0, {"20", "10", "1000.5", ""}), "The height cannot exceed 1000", dims, 3,
         FocusTarget::Dim3},
        {"eaves empty", pageFor(1, {"20", "10", "", ""}), "Please enter the height to the eaves of the structure",
         dims, 0, FocusTarget::Dim3},
        {"gabled ridge empty", pageFor(1, {"20", "10", "5", ""}),
         "Please enter the height to the ridge of the structure", dims, 0, FocusTarget::Dim4},
        {"hipped ridge empty", pageFor(2, {"20", "10", "5", ""}),
         "Please enter the height to the ridge of the structur", dims, 0, FocusTarget::Dim4},
        {"ridge below 1", pageFor(1, {"20", "10", "5", "0.1"}), "The height cannot be less than 1", dims, 4,
         FocusTarget::Dim4},
        {"ridge above 1000", pageFor(2, {"20", "10", "5", "1001"}), "The height cannot exceed 1000", dims, 4,
         FocusTarget::Dim4},
        {"gabled ridge equal to eaves", pageFor(1, {"20", "10", "5", "5"}),
         "The height to the ridge must be greater than the height to the eaves", dims, 4, FocusTarget::Dim4},
        {"hipped ridge below eaves", pageFor(2, {"20", "10", "6", "5.5"}),
         "The height to the ridge must be greater than the height to the eaves", dims, 4, FocusTarget::Dim4},
        {"cylinder diameter below 1", pageFor(3, {"0.5", "", "", ""}), "The diameter cannot be less than 1",
         " Structure dimensions", 1, FocusTarget::Dim1},
        {"cylinder height empty", pageFor(3, {"10", "", "", ""}), "Please enter the height of the structure", dims, 0,
         FocusTarget::Dim2},
        {"cylinder height above 1000", pageFor(3, {"10", "1000.5", "", ""}), "The height cannot exceed 1000", dims,
         2, FocusTarget::Dim2},
        {"complex area empty", pageFor(4, {"", "", "", ""}), "Please enter the collection area of the structure",
         dims, 0, FocusTarget::Dim1},
        {"complex area below 1", pageFor(4, {"0.9", "", "", ""}), "The collection area cannot be less than 1",
         " Structure dimensions", 1, FocusTarget::Dim1},
        {"complex area above the limit", pageFor(4, {"10000001", "", "", ""}),
         "The collection area cannot exceed 10,000,000", dims, 1, FocusTarget::Dim1},
    };
    for (const auto& c : cases) {
        const Validation v = ValidateStructure(c.page);
        EXPECT_FALSE(v.ok) << c.name;
        EXPECT_EQ(v.message, c.message) << c.name;
        EXPECT_EQ(v.title, c.title) << c.name;
        EXPECT_EQ(v.emptyField, c.emptied) << c.name;
        EXPECT_EQ(v.focus, c.focus) << c.name;
    }
}

struct PassCase {
    const char* name;
    StructurePage page;
};

TEST(ValidateStructure, AcceptsValuesOnTheBoundsAndIgnoresUnusedFields)
{
    // Both limits are inclusive, "12/5" passes because the text after the leading number is
    // ignored, and fields a shape does not show are never checked, whatever they hold.
    const PassCase cases[] = {
        {"all ones", pageFor(0, {"1", "1", "1", ""})},
        {"all at the limit", pageFor(0, {"1000", "1000", "1000", ""})},
        {"field 1 rounds to the limit in single precision", pageFor(0, {"1000.00001", "10", "5", ""})},
        {"trailing characters", pageFor(0, {"12/5", "10", "5", ""})},
        {"ridge just above eaves", pageFor(1, {"20", "10", "5", "5.01"})},
        {"hipped at the limits", pageFor(2, {"1000", "1", "1", "1000"})},
        {"cylinder ignores fields 3 and 4", pageFor(3, {"10", "30", "junk", "0"})},
        {"complex at its limit", pageFor(4, {"10000000", "", "", ""})},
        {"complex ignores fields 2 to 4", pageFor(4, {"5000", "0", "", "9999"})},
        {"world list", pageFor(0, {"20", "10", "5", ""}, false, 4)},
    };
    for (const auto& c : cases) {
        const Validation v = ValidateStructure(c.page);
        // Streaming v.message shows why a case meant to pass was refused.
        EXPECT_TRUE(v.ok) << c.name << ": " << v.message;
    }
}

// The expected messages are looked up by index in shapes(), so the same second field gives
// different texts for different shapes.
TEST(ValidateStructure, RefusesWithTheMessagesOfThePageShapeWhateverCameBefore)
{
    // Each field's refusal is the page's shape's own, read from the shape list: the
    // cylinder's second field is its height, the flat roof's its width.
    const StructurePage flat = pageFor(0, {"20", "", "", ""});
    const StructurePage cylinder = pageFor(3, {"20", "", "", ""});
    EXPECT_EQ(ValidateStructure(flat).message, shapes()[0].fields[1].emptyMessage);
    EXPECT_EQ(ValidateStructure(cylinder).message, shapes()[3].fields[1].emptyMessage);
    EXPECT_EQ(ValidateStructure(cylinder).message, "Please enter the height of the structure");
    EXPECT_EQ(ValidateStructure(flat).message, "Please enter the width of the structure");
}

TEST(ValidateStructure, RefusesAShapeOutsideTheList)
{
    // -1 lies below the list and 5 and 99 lie past its last index 4; each is refused with an empty
    // message and no field to empty.
    for (const int shape : {-1, 5, 99}) {
        const Validation v = ValidateStructure(pageFor(shape, {"20", "10", "5", "8"}));
        EXPECT_FALSE(v.ok) << shape;
        EXPECT_EQ(v.message, "") << shape;
        EXPECT_EQ(v.emptyField, 0) << shape;
    }
    // The flash density is checked first, as for any shape.
    EXPECT_EQ(ValidateStructure(pageFor(7, {"20", "", "", ""}, true, -1)).message,
              "Please choose the value of strikes to ground");
}

TEST(ValidateStructure, OnlyTheListInUseCounts)
{
    // With ukChosen set, a missing world entry is not checked; once the page switches to the world
    // list, that same -1 is refused with the list's title.
    StructurePage page = pageFor(0, {"20", "10", "5", ""});
    page.worldEntry = -1;
    EXPECT_TRUE(ValidateStructure(page).ok);
    page.ukChosen = false;
    EXPECT_EQ(ValidateStructure(page).title, "Strikes to ground");
}

// Option indexes for factors A to E in that order; the last test shows they give factors 0.3, 1.0,
// 0.3, 1.0 and 0.3.
constexpr FactorChoices kAllChosen = {0, 3, 0, 1, 0};

// reached is the page where the walk stops: 0 for the structure page, 1 to 5 for factors A to E,
// or kResultsPage; filled says whether every shown structure field has text, whatever its value.
struct WalkCase {
    const char* name;
    StructurePage page;
    FactorChoices choices;
    int reached;
    bool filled;
    const char* message;  // empty at the results
    const char* title;
};

TEST(WalkWizard, StopsWhereContinueWouldRefuse)
{
    // With both C and E missing the walk stops at C (page 3), the first one met, and filled stays
    // true for a full page whose ridge is refused.
    const WalkCase cases[] = {
        {"complete", pageFor(0, {"20", "10", "5", ""}), kAllChosen, kResultsPage, true, "", ""},
        {"no list entry", pageFor(0, {"20", "10", "5", ""}, true, -1), kAllChosen, 0, false,
         "Please choose the value of strikes to ground", "Strikes to ground"},
        {"a shown field empty", pageFor(0, {"20", "", "5", ""}), kAllChosen, 0, false,
         "Please enter the width of the structure", "Structure dimensions"},
        // Refused as typed, yet with another field empty the page is not filled.
        {"a refused field beside an empty one", pageFor(0, {"0.5", "", "5", ""}), kAllChosen, 0, false,
         "The length cannot be less than 1", " Structure dimensions"},
        {"every field filled, one refused", pageFor(1, {"20", "10", "5", "5"}), kAllChosen, 0, true,
         "The height to the ridge must be greater than the height to the eaves", "Structure dimensions"},
        {"fields the cylinder hides left empty", pageFor(3, {"10", "30", "", ""}), kAllChosen, kResultsPage, true,
         "", ""},
        {"no factor A", pageFor(0, {"20", "10", "5", ""}), {-1, 3, 0, 1, 0}, 1, true, "Choose an option",
         "Weighting factor A"},
        {"no factor C, nor E", pageFor(4, {"5000", "", "", ""}), {0, 3, -1, 1, -1}, 3, true, "Choose an option",
         "Weighting factor C"},
        {"an option past the page's last", pageFor(0, {"20", "10", "5", ""}), {0, 3, 0, 3, 0}, 4, true,
         "Choose an option", "Weighting factor D"},
        // No page, file or table gives one; refused on the structure page, not read past the list.
        {"a shape outside the list", pageFor(9, {"20", "10", "5", "8"}), kAllChosen, 0, true, "",
         "Structure dimensions"},
        {"a negative shape", pageFor(-1, {"20", "10", "", ""}), kAllChosen, 0, false, "", "Structure dimensions"},
    };
    for (const WalkCase& c : cases) {
        const WizardProgress progress = WalkWizard(c.page, c.choices);
        EXPECT_EQ(progress.page, c.reached) << c.name;
        EXPECT_EQ(progress.complete(), c.reached == kResultsPage) << c.name;
        EXPECT_EQ(progress.structureFilled, c.filled) << c.name;
        // The refusal is ok only on reaching the results, so every other row must carry a refused
        // Validation.
        EXPECT_EQ(progress.refusal.ok, c.reached == kResultsPage) << c.name;
        EXPECT_EQ(progress.refusal.message, c.message) << c.name;
        EXPECT_EQ(progress.refusal.title, c.title) << c.name;
    }
}

TEST(WalkWizard, ChangesNothingAndLeavesTheCalculationToCalculateResults)
{
    const StructurePage page = pageFor(0, {"20", "10", "5", ""});
    const StructurePage before = page;
    const FactorChoices choices = kAllChosen;
    // Computed before any walk, so the later equality shows that walking leaves the calculation's
    // inputs as they were.
    const Results earlier = CalculateResults(page, choices);
    ASSERT_TRUE(WalkWizard(page, choices).complete());
    ASSERT_TRUE(WalkWizard(page, choices).complete());  // the same answer twice
    EXPECT_EQ(page, before);
    EXPECT_EQ(choices, kAllChosen);

    // The factors are the values of the chosen options, as each page shows them.
    const Results r = CalculateResults(page, choices);
    // Exact float comparisons: each factor must be the very value of its chosen option, not a
    // recomputed near value.
    EXPECT_EQ(r.factor_A, 0.3f);
    EXPECT_EQ(r.factor_B, 1.0f);
    EXPECT_EQ(r.factor_C, 0.3f);
    EXPECT_EQ(r.factor_D, 1.0f);
    EXPECT_EQ(r.factor_E, 0.3f);
    // Area for the 20 by 10 by 5 flat-roofed page, compared exactly.
    EXPECT_EQ(r.Ac, 578.54f);
    EXPECT_EQ(r.Result, "PROTECTION IS NOT REQUIRED");
    EXPECT_EQ(r.Ac, earlier.Ac);
    // Results keeps inputs equal to those it was computed from, so a report can be rebuilt from
    // it.
    EXPECT_EQ(r.page, page);
    EXPECT_EQ(r.choices, choices);
}

}  // namespace
}  // namespace vantorel
