/*
 * Tests input helpers. characterCount counts UTF-8 characters and counts each malformed byte as
 * one. withHiddenFieldsEmpty clears only the dimension texts the chosen shape hides.
 * addressWithCrLf turns every kind of line break into CR LF and changes nothing on a second pass.
 * A default AssessmentInputs has no factor and no entry chosen.
 */
#include "core/inputs.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace vantorel {
namespace {

struct HiddenCase {
    const char* name;
    int shape;
    std::array<std::string, 4> kept;
};

// The limits on the user's texts count characters, whatever bytes or UTF-16 units
// hold them: an emoji is one, as a user counts it.
TEST(CharacterCount, CountsCharactersNotBytesNorUnits)
{
    std::string emoji;
    // U+1F600 takes four UTF-8 bytes and two UTF-16 units, so this text is 2,400 bytes and 1,200
    // units but 600 characters.
    for (int i = 0; i < 600; ++i)
        emoji += "\U0001F600";
    const struct {
        const char* name;
        std::string text;
        std::ptrdiff_t count;
    } cases[] = {
        {"empty", "", 0},
        {"ASCII", "Acme Ltd", 8},
        {"two-byte letters", "Gebäude café", 12},
        {"three-byte characters", "報告書", 3},
        {"600 emoji, each two UTF-16 units", emoji, 600},
        {"a broken lead byte counts alone", "a\xC3", 2},
        {"a stray continuation byte counts alone", "\x80" "b", 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(characterCount(c.text), c.count) << c.name;
}

TEST(WithHiddenFieldsEmpty, EmptiesOnlyTheFieldsTheShapeHides)
{
    const std::array<std::string, 4> typed = {"20", "10", "5", "12"};
    // Shape 0 hides the fourth field, shape 3 the last two and shape 4 all but the first. Any
    // index outside 0 to 4 hides all four.
    const HiddenCase cases[] = {
        {"flat roof", 0, {"20", "10", "5", ""}},
        {"gabled roof", 1, typed},
        {"hipped roof", 2, typed},
        {"cylinder", 3, {"20", "10", "", ""}},
        {"complex", 4, {"20", "", "", ""}},
        // No shape of the list: no field shows.
        {"outside the list", 5, {"", "", "", ""}},
        {"negative", -1, {"", "", "", ""}},
    };
    for (const HiddenCase& c : cases) {
        StructurePage page;
        // These fields get values other than the defaults, so the whole-page comparison at the end
        // would notice if any of them were changed.
        page.ukChosen = false;
        page.ukEntry = 3;
        page.worldEntry = 7;
        page.shape = c.shape;
        page.dimText = typed;
        const StructurePage shown = withHiddenFieldsEmpty(page);
        EXPECT_EQ(shown.dimText, c.kept) << c.name;
        // Everything else stays as it was.
        StructurePage expected = page;
        expected.dimText = c.kept;
        EXPECT_EQ(shown, expected) << c.name;
    }
}

TEST(AddressWithCrLf, MakesEveryKindOfLineBreakCrLf)
{
    struct Case {
        const char* name;
        const char* given;
        const char* kept;
    };
    // A CR followed by LF is one break; a CR followed by another CR is a break of its own. CR CR
    // LF therefore gives two breaks, and LF CR gives two as well.
    const Case cases[] = {
        {"empty", "", ""},
        {"one line", "1 Lane", "1 Lane"},
        {"CR LF kept", "1 Lane\r\nTown", "1 Lane\r\nTown"},
        {"LF", "1 Lane\nTown", "1 Lane\r\nTown"},
        {"lone CR", "1 Lane\rTown", "1 Lane\r\nTown"},
        {"CR CR LF: a lone CR, then CR LF", "1 Lane\r\r\nTown", "1 Lane\r\n\r\nTown"},
        {"LF CR: two breaks", "1 Lane\n\rTown", "1 Lane\r\n\r\nTown"},
        {"mixed", "a\nb\r\nc\rd", "a\r\nb\r\nc\r\nd"},
        {"at both ends", "\nTown\r", "\r\nTown\r\n"},
        {"a lone CR at the end", "Town\r", "Town\r\n"},
        {"other bytes untouched", "Caf\xC3\xA9\tNo 5", "Caf\xC3\xA9\tNo 5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(addressWithCrLf(c.given), c.kept) << c.name;
    // Applied twice, nothing more changes.
    for (const Case& c : cases)
        EXPECT_EQ(addressWithCrLf(addressWithCrLf(c.given)), c.kept) << c.name;
}

TEST(AssessmentInputs, ANewOneHasNothingChosen)
{
    const AssessmentInputs fresh;
    EXPECT_EQ(fresh.factors, kNoFactorChoices);
    EXPECT_EQ(fresh.structure.ukEntry, -1);
    EXPECT_EQ(fresh.structure.worldEntry, -1);
    EXPECT_TRUE(fresh.project.printLogo);
    EXPECT_FALSE(fresh.includeCalculation);
    AssessmentInputs other;
    // One changed factor choice makes the two unequal, so the comparison includes the factors.
    other.factors[2] = 0;
    EXPECT_NE(fresh, other);
}

}  // namespace
}  // namespace vantorel
