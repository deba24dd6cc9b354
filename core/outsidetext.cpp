/*
 * Checks and prepares text that reaches the program from outside a field's key filter. It trims
 * spaces, tests whether dimension text holds only characters the filter admits, compares plain
 * decimals as written, and readies user text for messages. quotedForMessage cuts and quotes the
 * text, then isValidUtf8 decides whether repairedUtf8 must mend the result. withIllFormedReplaced
 * serves both repairedUtf8 and shownUtf8, which differ only in the replacement they insert. No
 * state is shared between the functions.
 */
#include "core/outsidetext.h"

#include <cstdint>

namespace vantorel {

std::string_view trimSpaces(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(' ');
    // last exists whenever first does, since one non-space byte was found: "  12 " gives first 2
    // and last 3, so substr(2, 2) is "12".
    return text.substr(first, last - first + 1);
}

bool isDimensionKey(char32_t code)
{
    return code == 8 || (code >= 46 && code <= 57);
}

DimensionText dimensionTextFromOutside(std::string_view text)
{
    DimensionText result;
    result.text = trimSpaces(text);
    // The key filter's characters without backspace, which edits rather than types.
    for (const char c : result.text) {
        // A byte below '.' or above '9' lies outside codes 46 to 57. An empty trimmed text has no
        // bytes, so it stays readable.
        if (c < '.' || c > '9') {
            result.readable = false;
            break;
        }
    }
    return result;
}

std::string unreadableDimensionMessage(std::string_view text, DecimalMark mark)
{
    return quotedForMessage(text) + (mark == DecimalMark::Comma
                                         ? " is not a number the program can read: use digits and a decimal comma, "
                                           "for example 10,5"
                                         : " is not a number the program can read: use digits and a full stop, for "
                                           "example 10.5");
}

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The integer and fraction digits of a plain decimal without the zeros that do not
// count (leading ones of the integer, trailing ones of the fraction); false when the
// text is no plain decimal.
bool decimalDigits(std::string_view text, std::string_view& whole, std::string_view& fraction)
{
    // Without a point, substr(0, npos) keeps the whole text and the fraction is empty. "." leaves
    // both parts empty and is refused.
    const std::size_t point = text.find('.');
    whole = text.substr(0, point);
    fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if (whole.empty() && fraction.empty())
        return false;
    for (const std::string_view part : {whole, fraction}) {
        for (const char c : part) {
            if (!isDigit(c))
                return false;
        }
    }
    // Zeros are stripped only after the digit check: "00.500" becomes whole "" and fraction "5",
    // the same as ".5". "0" leaves both parts empty yet returns true, so "0" equals "0.00".
    while (!whole.empty() && whole.front() == '0')
        whole.remove_prefix(1);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.remove_suffix(1);
    return true;
}

}  // namespace

bool sameDecimalValue(std::string_view a, std::string_view b)
{
    std::string_view wholeA, fractionA, wholeB, fractionB;
    return decimalDigits(a, wholeA, fractionA) && decimalDigits(b, wholeB, fractionB) && wholeA == wholeB &&
           fractionA == fractionB;
}

std::string quotedForMessage(std::string_view text)
{
    constexpr std::size_t kMost = 40;
    std::string out = "\"";
    if (text.size() <= kMost) {
        out += text;
    } else {
        std::size_t cut = kMost;
        // Backs up over continuation bytes (10xxxxxx) so that text[cut], the first byte dropped,
        // starts a character. If bytes 1 to 40 are all continuation bytes, cut reaches 0 and only
        // the quotes and "..." remain.
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;
        out += text.substr(0, cut);
        out += "...";
    }
    out += '"';
    // The quotes and "..." are ASCII, so only bytes taken from the text can fail the check.
    return isValidUtf8(out) ? out : repairedUtf8(out);
}

bool isValidUtf8(std::string_view text)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        std::uint32_t code = 0;
        std::uint32_t least = 0;
        // The lead byte gives the length, its payload bits and the smallest code point that length
        // may carry. An overlong form such as C0 80 yields code 0, below 0x80, and is refused.
        if ((c & 0xE0) == 0xC0) {
            length = 2, code = c & 0x1F, least = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3, code = c & 0x0F, least = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4, code = c & 0x07, least = 0x10000;
        } else {
            // A continuation byte in lead position, or F8 to FF, starts no sequence.
            return false;
        }
        if (n - i < length)
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto follow = static_cast<unsigned char>(text[i + k]);
            if ((follow & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (follow & 0x3F);
        }
        // Also refuses the surrogates D800 to DFFF and anything past U+10FFFF, such as F4 90 80
        // 80.
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

namespace {

// The bytes with each one that is not part of well-formed UTF-8 as `replacement`.
std::string withIllFormedReplaced(std::string_view text, std::string_view replacement)
{
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t length = 1;
        // Tries lengths 1 to 4 from i and stops at the first valid prefix, so an ASCII byte
        // succeeds at length 1. A prefix that would run past the end ends the search.
        while (i + length <= text.size() && !isValidUtf8(text.substr(i, length)) && length < 4)
            ++length;
        if (i + length <= text.size() && isValidUtf8(text.substr(i, length))) {
            out += text.substr(i, length);
            i += length;
        } else {
            // Only one byte is replaced and skipped, so each byte of a broken sequence gets its
            // own replacement: E2 82 followed by 'A' gives two replacements, then 'A'.
            out += replacement;
            ++i;
        }
    }
    return out;
}

}  // namespace

std::string repairedUtf8(std::string_view text)
{
    return withIllFormedReplaced(text, "?");
}

std::string shownUtf8(std::string_view text)
{
    // Valid text is copied unchanged; otherwise each bad byte shows as U+FFFD rather than '?'.
    return isValidUtf8(text) ? std::string(text) : withIllFormedReplaced(text, "\uFFFD");
}

}  // namespace vantorel
