#pragma once

// Dimension texts from outside the key filter, each refused kind and each accepted
// kind, for the three ways in: an assessment file, a cell of a table and a paste.

namespace vantorel::test {

struct DimensionTextCase {
    const char* name;
    const char* text;   // as the file, the cell or the clipboard holds it
    const char* taken;  // what the field holds after it; nullptr: refused whole
    const char* named;  // refused: the text as the message quotes it
};

inline constexpr DimensionTextCase kRefusedDimensionTexts[] = {
    {"thousands separators", "1,250,000", nullptr, "1,250,000"},
    {"thousands separator and decimals", "1,200.00", nullptr, "1,200.00"},
    {"decimal comma", "10,5", nullptr, "10,5"},
    {"decimal comma between spaces", " 10,5 ", nullptr, "10,5"},
    {"unit", "65ft", nullptr, "65ft"},
    {"unit after a space", "5 m", nullptr, "5 m"},
    {"space between digits", "1 000", nullptr, "1 000"},
    {"minus sign", "-20", nullptr, "-20"},
    {"plus sign", "+20", nullptr, "+20"},
    {"exponent", "1e3", nullptr, "1e3"},
    {"hexadecimal prefix", "&H10", nullptr, "&H10"},
    {"tab before", "\t20", nullptr, "\t20"},
    {"line break after", "20\n", nullptr, "20\n"},
    {"full-width digits", "\xEF\xBC\x92\xEF\xBC\x90", nullptr, "\xEF\xBC\x92\xEF\xBC\x90"},
    {"words", "twenty", nullptr, "twenty"},
};

inline constexpr DimensionTextCase kAcceptedDimensionTexts[] = {
    {"digits", "20", "20", nullptr},
    {"decimal point", "12.5", "12.5", nullptr},
    {"spaces at the ends", " 20 ", "20", nullptr},
    {"empty", "", "", nullptr},
    {"spaces only", "   ", "", nullptr},
    {"slash", "12/5", "12/5", nullptr},
    {"several points", "1.2.3", "1.2.3", nullptr},
    {"lone point", ".", ".", nullptr},
    {"point first", ".5", ".5", nullptr},
};

// How a refusal names the text, after where it came from.
inline constexpr const char* kUnreadableDimension =
    "\" is not a number the program can read: use digits and a full stop, for example 10.5";

}  // namespace vantorel::test
