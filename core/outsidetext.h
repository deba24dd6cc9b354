#pragma once

#include <string>
#include <string_view>

namespace vantorel {

// Text that reaches the program without passing a field's key filter: an assessment
// file, a cell of a table, a paste. It is read exactly as a user could have typed it,
// or refused whole; it is never quietly changed.

// The text without the spaces at both ends (spaces only: a tab or a line break stays).
std::string_view trimSpaces(std::string_view text);

// What the dimension fields' key filter lets a user type: backspace (code 8) and codes
// 46 to 57, the full stop, the slash and the digits.
bool isDimensionKey(char32_t code);

// Dimension text from outside, after trimSpaces: readable when what is left holds only
// digits, full stops and slashes, so that it reads as the same text typed would (its
// leading number). Anything else ("10,5", "1,250,000", "-20", "65ft", "1e3") makes the
// whole text unreadable: it is neither stripped nor read by its leading number.
struct DimensionText {
    std::string_view text;  // trimmed: what the field takes
    bool readable = true;
};
DimensionText dimensionTextFromOutside(std::string_view text);

// The decimal mark of the numbers in a table: the full stop, or the comma of a sheet
// exported where 12,5 is twelve and a half (vantorel-batch --decimal-comma).
enum class DecimalMark { Point, Comma };

// Why an unreadable dimension text is refused, naming the text as it was trimmed:
// "\"10,5\" is not a number the program can read: use digits and a full stop, for
// example 10.5" (with the comma's words for a table written with decimal commas).
// Callers put where it came from in front.
std::string unreadableDimensionMessage(std::string_view text, DecimalMark mark = DecimalMark::Point);

// A number cell of a table as a dimension field would take it (readTableNumber,
// core/tablenumbers.h).
struct NumberCell {
    std::string text;         // what a field takes: readable by dimensionTextFromOutside
    std::string problem;      // why the cell is refused, naming its text; empty when read
    bool unreadable = false;  // refused for being no number at all (letters, a sign)
};

// Whether two plain decimal texts (digits with at most one full stop, at least one digit)
// are the same number, compared as written: "0.60" and ".6" are "0.6", "1" is "1.0",
// "0.60000001" is not "0.6". False when either is no plain decimal.
bool sameDecimalValue(std::string_view a, std::string_view b);

// A text of the user's in a message: in double quotes, cut to 40 bytes with "..." at a
// character boundary, bytes that are not UTF-8 shown as '?'.
std::string quotedForMessage(std::string_view text);

// Whether the bytes are well-formed UTF-8.
bool isValidUtf8(std::string_view text);

// The bytes with each one that is not part of well-formed UTF-8 as '?'.
std::string repairedUtf8(std::string_view text);

// The bytes for a message, a file name among them: each byte that is not part of
// well-formed UTF-8 shows as the replacement character U+FFFD.
std::string shownUtf8(std::string_view text);

}  // namespace vantorel
