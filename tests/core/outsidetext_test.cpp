/*
 * Tests the checks on texts that come from outside the dimension fields' key filter.
 * dimensionTextFromOutside accepts a text only if it could have been typed under isDimensionKey,
 * and a refused text is reported through unreadableDimensionMessage. The shared case tables in
 * tests/support/dimensiontexts.h drive the accept and refuse tests. quotedForMessage, shownUtf8
 * and sameDecimalValue prepare texts for messages and compare decimal texts.
 */
#include "core/numbertext.h"
#include "core/outsidetext.h"
#include "tests/support/dimensiontexts.h"

#include <gtest/gtest.h>

#include <string>

namespace vantorel {
namespace {

TEST(DimensionTextFromOutside, RefusesWholeWhatTheKeyFilterWouldNotLetThrough)
{
    for (const test::DimensionTextCase& c : test::kRefusedDimensionTexts) {
        const DimensionText read = dimensionTextFromOutside(c.text);
        EXPECT_FALSE(read.readable) << c.name;
        EXPECT_EQ(unreadableDimensionMessage(read.text), "\"" + std::string(c.named) + test::kUnreadableDimension)
            << c.name;
    }
}

TEST(DimensionTextFromOutside, TakesWhatAUserCouldHaveTyped)
{
    for (const test::DimensionTextCase& c : test::kAcceptedDimensionTexts) {
        const DimensionText read = dimensionTextFromOutside(c.text);
        EXPECT_TRUE(read.readable) << c.name;
        EXPECT_EQ(read.text, c.taken) << c.name;
    }
    // What passes keeps the leading-number reading of typed text.
    EXPECT_EQ(leadingNumber(dimensionTextFromOutside(" 12/5 ").text), 12.0);
    // leadingNumber stops at the second point, so the accepted "1.2.3" still reads as 1.2.
    EXPECT_EQ(leadingNumber(dimensionTextFromOutside("1.2.3").text), 1.2);
}

TEST(DimensionTextFromOutside, TheKeyFilterAndTheRuleAgree)
{
    // Every code below 0x180. The filter lets through only backspace (8) and '.' to '9': the
    // point, the slash and the digits.
    for (char32_t code = 0; code < 0x180; ++code) {
        const bool typed = isDimensionKey(code);
        EXPECT_EQ(typed, code == 8 || (code >= '.' && code <= '9')) << unsigned(code);
        // Backspace is skipped here, and codes of 0x80 and above are skipped because one char
        // cannot hold them.
        if (code == 8 || code >= 0x80)
            continue;
        // Backspace is a key, not a character a text holds.
        const std::string text(1, char(code));
        // Placing the character between two 1s tests it in the middle of a text.
        EXPECT_EQ(dimensionTextFromOutside("1" + text + "1").readable, typed) << unsigned(code);
    }
}

TEST(QuotedForMessage, CutsLongTextsAtACharacter)
{
    EXPECT_EQ(quotedForMessage("10,5"), "\"10,5\"");
    // The text is cut before the two-byte é, not inside it, and ends with "...".
    EXPECT_EQ(quotedForMessage(std::string(39, 'x') + "\xC3\xA9z"), "\"" + std::string(39, 'x') + "...\"");
    // Here a byte that is not valid UTF-8 is shown as '?'.
    EXPECT_EQ(quotedForMessage("a\xFF"), "\"a?\"");
}

// File names from the system may hold any bytes; a message shows each byte that is not
// part of well-formed UTF-8 as U+FFFD and keeps the rest as it was.
TEST(ShownUtf8, ReplacesEachByteThatIsNotUtf8)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::string shown;
    };
    // Every byte of an encoded surrogate and of a cut-off sequence gets its own U+FFFD: three and
    // two here.
    const Case cases[] = {
        {"plain", "caf\xC3\xA9.vantorel", "caf\xC3\xA9.vantorel"},
        {"Latin-1 byte", "caf\xE9.vantorel", "caf\xEF\xBF\xBD.vantorel"},
        {"byte 0xFF alone", "\xFF", "\xEF\xBF\xBD"},
        {"two stray bytes", "a\xFF\xFE", "a\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"cut-off sequence", "x\xE2\x82", "x\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"encoded surrogate", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"empty", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shownUtf8(c.bytes), c.shown) << c.name;
}

// Leading zeros, trailing decimal zeros and a missing 0 before the point make no difference. A
// sign, an exponent, a leading blank, an empty text or a lone point never match. Each pair is also
// checked in reverse order.
TEST(SameDecimalValue, ComparesTheDecimalsAsWritten)
{
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"0.6", "0.6", true},         {"0.60", "0.6", true},       {".6", "0.6", true},
        {"00.6", "0.6", true},        {"1", "1.0", true},          {"1.", "1.0", true},
        {"40", "40", true},           {"40.000", "40", true},      {"0.60000001", "0.6", false},
        {"0.6000000238", "0.6", false}, {"0.59999999", "0.6", false}, {"40.000001", "40", false},
        {"4", "40", false},           {"0.06", "0.6", false},      {"", "0", false},
        {".", "0", false},            {"1.2.3", "1.2", false},     {"-0.6", "0.6", false},
        {"6e-1", "0.6", false},       {" 0.6", "0.6", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sameDecimalValue(c.a, c.b), c.same) << c.a << " against " << c.b;
        EXPECT_EQ(sameDecimalValue(c.b, c.a), c.same) << c.b << " against " << c.a;
    }
}

}  // namespace
}  // namespace vantorel
