/*
 * Tests number formatting and reading. numberText writes a float in the general format with seven
 * significant digits and is compared with printf's %.7G across a sweep of bit patterns.
 * leadingNumber reads the longest number at the start of a text. roundByPattern and patternText
 * round half away from zero on the value's fifteen-significant-digit decimal form. printfRound, an
 * independent rounding of printf's %.14e text, checks the first, and the two are checked against
 * each other.
 */
#include "core/numbertext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <random>
#include <limits>
#include <string>

namespace vantorel {
namespace {

struct TextCase {
    const char* name;
    float value;
    const char* expected;
};

TEST(NumberText, GeneralFormatWithSevenDigits)
{
    const TextCase cases[] = {
        {"point three", 0.3f, "0.3"},
        {"one", 1.0f, "1"},
        {"ten million", 1e7f, "1E+07"},
        {"worked risk", 9.372348e-06f, "9.372348E-06"},
        {"strikes per year", 0.000347124f, "0.000347124"},
        {"area", 578.54f, "578.54"},
        {"risk denominator", 106697.0f, "106697"},
        {"seven digits stay plain", 1234567.0f, "1234567"},
        {"eight digits go to exponent", 12345678.0f, "1.234568E+07"},
        {"smallest plain", 0.0001f, "0.0001"},
        {"below 1E-4", 0.00001f, "1E-05"},
        {"negative whole", -3.0f, "-3"},
        {"negative fraction", -0.5f, "-0.5"},
        {"negative small", -9.372348e-06f, "-9.372348E-06"},
        {"zero", 0.0f, "0"},
        {"negative zero", -0.0f, "0"},
        {"thousand", 1000.0f, "1000"},
        {"rounds to seven digits", 2.0f / 3.0f, "0.6666667"},
        {"large negative exponent", 1e-30f, "1E-30"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numberText(c.value), c.expected) << c.name;
}

// printf's %.7G is the general format exactly, so it serves as the oracle.
std::string printfText(float value)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(value));
    return buffer;
}

TEST(NumberText, AgreesWithPrintfAcrossTheFloatRange)
{
    // Stepping by 7919 from 1 visits about 542,000 of the 2^32 patterns, including negatives and
    // subnormals; infinities and NaNs are skipped.
    for (std::uint64_t bits = 1; bits < 0x1'0000'0000ULL; bits += 7919) {
        float value;
        const auto pattern = static_cast<std::uint32_t>(bits);
        std::memcpy(&value, &pattern, sizeof value);
        if (!std::isfinite(value))
            continue;
        ASSERT_EQ(numberText(value), printfText(value)) << "bit pattern " << std::hex << pattern;
    }
}

TEST(NumberText, AgreesWithPrintfOnHalfwayCases)
{
    // Floats with eight significant digits ending in 5 are exact ties at seven.
    for (float value : {1048576.5f, 2097152.5f, 4194304.5f, 1048577.5f, 0.5f, 8388607.5f})
        EXPECT_EQ(numberText(value), printfText(value)) << value;
}

TEST(NumberText, UsesTheDecimalSeparatorGiven)
{
    // The separator replaces only the decimal point, so 1000, which has none, comes out unchanged.
    EXPECT_EQ(numberText(0.3f, ','), "0,3");
    EXPECT_EQ(numberText(9.372348e-06f, ','), "9,372348E-06");
    EXPECT_EQ(numberText(1000.0f, ','), "1000");
}

TEST(NumberText, NonFiniteValuesHaveAText)
{
    EXPECT_EQ(numberText(std::numeric_limits<float>::infinity()), "Inf");
    EXPECT_EQ(numberText(-std::numeric_limits<float>::infinity()), "-Inf");
    EXPECT_EQ(numberText(std::numeric_limits<float>::quiet_NaN()), "NaN");
}

struct ReadCase {
    const char* name;
    const char* text;
    double expected;
};

TEST(LeadingNumber, ReadsTheLongestLeadingNumber)
{
    // Blanks, tabs and line feeds are skipped even between digits ("1 2 3" reads 123). &O stops at
    // the first digit that is not octal, and a comma ends the number.
    const ReadCase cases[] = {
        {"slash ends the number", "12/5", 12},
        {"blanks are skipped anywhere", "1 2 3", 123},
        {"tabs and line feeds are skipped", "\t4\n5", 45},
        {"hexadecimal", "&HFF", 255},
        {"hexadecimal lower case", "&hff", 255},
        {"octal", "&O17", 15},
        {"octal stops at 8", "&O178", 15},
        {"lone point", ".", 0},
        {"exponent without digits", "1e", 1},
        {"exponent with sign only", "1e+", 1},
        {"negative", "-3", -3},
        {"explicit plus", "+7", 7},
        {"second point ends it", "1.5.6", 1.5},
        {"D exponent", "1D2", 100},
        {"negative exponent", "25E-1", 2.5},
        {"empty", "", 0},
        {"letters only", "abc", 0},
        {"leading point", ".5", 0.5},
        {"trailing point", "12.", 12},
        {"decimal", "12.5", 12.5},
        {"sign alone", "-", 0},
        {"ampersand alone", "&", 0},
        {"hex without digits", "&H", 0},
        {"comma is no decimal point", "1,5", 1},
        {"underflow reads as zero", "1e-999", 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(leadingNumber(c.text), c.expected) << c.name;
}

TEST(LeadingNumber, OverflowReadsAsInfinity)
{
    EXPECT_EQ(leadingNumber("1e999"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(leadingNumber("-1e999"), -std::numeric_limits<double>::infinity());
    // 400 nines is far above the largest double, about 1.8E+308, so it reads as infinity.
    EXPECT_EQ(leadingNumber(std::string(400, '9')), std::numeric_limits<double>::infinity());
    EXPECT_EQ(leadingNumber("1e99999999999999999999999"), std::numeric_limits<double>::infinity());
}

TEST(LeadingNumber, ManyDigitsThatFitAreReadExactly)
{
    // 0. followed by 300 zeros and a 1 is 1E-301; times 1E+301 it is exactly 1, despite the long
    // run of digits.
    EXPECT_DOUBLE_EQ(leadingNumber("0." + std::string(300, '0') + "1e301"), 1.0);
    EXPECT_DOUBLE_EQ(leadingNumber(std::string(200, '0') + "42"), 42.0);
}

struct RoundCase {
    const char* name;
    double value;
    int decimals;
    float expected;
};

TEST(RoundByPattern, RoundsTheFifteenDigitFormHalfAwayFromZero)
{
    // 1.005 is stored just below 1.005 in binary, but its fifteen-digit form is 1.00500000000000,
    // so it rounds up to 1.01. In 9.995 the carry runs through both nines.
    const RoundCase cases[] = {
        {"worked area", 578.539815, 2, 578.54f},
        {"factor product", 0.00108, 4, 0.0011f},
        {"risk denominator", 106696.84, 0, 106697.0f},
        {"half up", 2.5, 0, 3.0f},
        {"negative half away from zero", -2.5, 0, -3.0f},
        {"below a half", 0.49, 0, 0.0f},
        {"exactly a half", 0.5, 0, 1.0f},
        {"binary just below a half", 1.005, 2, 1.01f},
        {"carry through nines", 9.995, 2, 10.0f},
        {"tiny value", 0.00001, 2, 0.0f},
        {"already short", 0.027, 4, 0.027f},
        {"large whole", 10000000.0, 2, 10000000.0f},
        {"zero", 0.0, 2, 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(roundByPattern(c.value, c.decimals), c.expected) << c.name;
}

// The same rounding worked on printf's 15-digit text, as the oracle.
float printfRound(double value, int decimals)
{
    char buffer[40];
    // %.14e gives one digit, a point and 14 more of the absolute value: fifteen significant
    // digits.
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
    // Drops the point, leaving the fifteen digits alone.
    std::string digits = std::string(1, buffer[0]) + std::string(buffer + 2, 14);
    const int exponent = std::atoi(std::strchr(buffer, 'e') + 1);
    // The digits to keep are those before the point (exponent + 1) plus the decimals. For
    // 578.539815 at 2 decimals: 5.78539815000000e+02, keep = 5, kept "57853", the next digit 9
    // rounds it to "57854", and scale = -2 gives 578.54.
    const int keep = exponent + 1 + decimals;
    // Below even half a unit of the last kept place: 0.00001 at 2 decimals has exponent -5 and
    // keep = -2.
    if (keep < 0)
        return 0.0f;
    std::string kept = digits.substr(0, static_cast<std::size_t>(std::min(keep, 15)));
    // Scale is fixed before any carry, so a carry that adds a digit raises the value. For 9.995 at
    // 2 decimals, "999" becomes "1000" at scale -2, giving 10.00.
    int scale = exponent + 1 - static_cast<int>(kept.size());
    // Rounds only when a digit exists beyond the kept ones. For keep = 0, as for 0.006 at 2
    // decimals, the first digit decides: "" becomes "1" at scale -2, giving 0.01.
    if (keep < 15 && digits[static_cast<std::size_t>(keep)] >= '5') {
        int i = static_cast<int>(kept.size()) - 1;
        for (; i >= 0 && kept[static_cast<std::size_t>(i)] == '9'; --i)
            kept[static_cast<std::size_t>(i)] = '0';
        if (i >= 0)
            ++kept[static_cast<std::size_t>(i)];
        else
            kept.insert(kept.begin(), '1');
    }
    // keep was 0 and the first digit was below 5.
    if (kept.empty())
        return 0.0f;
    const float result = std::strtof((kept + "e" + std::to_string(scale)).c_str(), nullptr);
    return value < 0 ? -result : result;
}

TEST(RoundByPattern, AgreesWithPrintfOnManyValues)
{
    // A fixed seed makes the same values come up in every run.
    std::mt19937_64 random(6651);
    std::uniform_real_distribution<double> logMagnitude(-9, 9);
    for (int i = 0; i < 200000; ++i) {
        // Magnitudes from 1E-9 to 1E+9; every seventh value is negative.
        const double value = std::pow(10.0, logMagnitude(random)) * (i % 7 == 0 ? -1 : 1);
        for (int decimals : {0, 2, 4})
            ASSERT_EQ(roundByPattern(value, decimals), printfRound(value, decimals)) << value << " " << decimals;
    }
}

struct PatternTextCase {
    const char* name;
    double value;
    int decimals;
    char separator;
    const char* expected;
};

TEST(PatternText, KeepsEveryDecimalOfThePattern)
{
    // All decimals are written, trailing zeros too. A value that rounds to zero has no sign. Past
    // fifteen significant digits, 123456789012.345678 becomes 123456789012.346, so its fourth
    // decimal is 0.
    const PatternTextCase cases[] = {
        {"area", 1290.1148737, 2, '.', "1290.11"},
        {"area with a trailing zero", 2963.5, 2, '.', "2963.50"},
        {"large area", 128824.92760, 2, '.', "128824.93"},
        {"factor product", 0.00108, 4, '.', "0.0011"},
        {"risk denominator", 106696.84, 0, '.', "106697"},
        {"carry through nines", 999.995, 2, '.', "1000.00"},
        {"rounds to zero", 0.004, 2, '.', "0.00"},
        {"rounds up from below the first kept place", 0.006, 2, '.', "0.01"},
        {"negative half away from zero", -2.5, 0, '.', "-3"},
        {"negative rounding to zero has no sign", -0.001, 2, '.', "0.00"},
        {"zero", 0.0, 2, '.', "0.00"},
        {"beyond fifteen digits", 123456789012.345678, 4, '.', "123456789012.3460"},
        {"comma", 578.539815, 2, ',', "578,54"},
    };
    for (const PatternTextCase& c : cases)
        EXPECT_EQ(patternText(c.value, c.decimals, c.separator), c.expected) << c.name;
}

TEST(PatternText, IsTheTextThatRoundingReadsBack)
{
    std::mt19937_64 random(1999);
    std::uniform_real_distribution<double> logMagnitude(-9, 9);
    for (int i = 0; i < 100000; ++i) {
        const double value = std::pow(10.0, logMagnitude(random)) * (i % 5 == 0 ? -1 : 1);
        for (int decimals : {0, 2, 4}) {
            const std::string text = patternText(value, decimals);
            // Reading patternText's text back gives the float that roundByPattern returns, so both
            // round alike.
            ASSERT_EQ(std::strtof(text.c_str(), nullptr), roundByPattern(value, decimals))
                << value << " " << decimals << " " << text;
        }
    }
}

TEST(RoundByPattern, NonFiniteValuesPassThrough)
{
    EXPECT_TRUE(std::isinf(roundByPattern(std::numeric_limits<double>::infinity(), 0)));
    EXPECT_TRUE(std::isnan(roundByPattern(std::numeric_limits<double>::quiet_NaN(), 0)));
}

}  // namespace
}  // namespace vantorel
