#include "core/numbertext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace vantorel {

namespace {

constexpr std::uint64_t kPowersOfTen[] = {
    1ULL,
    10ULL,
    100ULL,
    1'000ULL,
    10'000ULL,
    100'000ULL,
    1'000'000ULL,
    10'000'000ULL,
    100'000'000ULL,
    1'000'000'000ULL,
    10'000'000'000ULL,
    100'000'000'000ULL,
    1'000'000'000'000ULL,
    10'000'000'000'000ULL,
    100'000'000'000'000ULL,
    1'000'000'000'000'000ULL,
    10'000'000'000'000'000ULL,
    100'000'000'000'000'000ULL,
    1'000'000'000'000'000'000ULL,
    10'000'000'000'000'000'000ULL,
};

// A float's 7 significant digits, correctly rounded with halves to even as printf
// rounds: the value is about digits x 10^(exponent - 6).
struct SevenDigits {
    std::uint32_t digits = 0;  // 1000000 to 9999999
    int exponent = 0;
};

// Exact in 64-bit integers for floats from about 1E-6 up, which covers every figure
// the program shows; false for the rest, which take the library's slower route.
bool roundToSevenDigits(float value, SevenDigits& out)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const int biased = static_cast<int>((bits >> 23) & 0xff);
    if (biased == 0 || biased == 0xff)
        return false;
    const std::uint64_t mantissa = (bits & 0x7fffff) | 0x800000;
    const int binaryExponent = biased - 150;  // value = mantissa x 2^binaryExponent

    // floor(log10(value)) is this or one more.
    int e = static_cast<int>(std::floor((biased - 127) * 0.30102999566398120));
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int k = 6 - e;  // scaled = value x 10^k, to have 7 digits before the point
        std::uint64_t quotient = 0;
        bool roundUp = false;
        if (k >= 0) {
            const int shift = -binaryExponent;
            if (k > 12 || shift < 1 || shift > 63)
                return false;
            const std::uint64_t scaled = mantissa * kPowersOfTen[k];
            quotient = scaled >> shift;
            const std::uint64_t remainder = scaled & ((1ULL << shift) - 1);
            const std::uint64_t half = 1ULL << (shift - 1);
            roundUp = remainder > half || (remainder == half && (quotient & 1));
        } else {
            if (-k > 19 || binaryExponent < 0 || binaryExponent > 39)
                return false;
            const std::uint64_t scaled = mantissa << binaryExponent;
            const std::uint64_t divisor = kPowersOfTen[-k];
            quotient = scaled / divisor;
            const std::uint64_t remainder = scaled % divisor;
            roundUp = 2 * remainder > divisor || (2 * remainder == divisor && (quotient & 1));
        }
        if (quotient < 1'000'000) {
            --e;
            continue;
        }
        if (quotient >= 10'000'000) {
            ++e;
            continue;
        }
        if (roundUp && ++quotient == 10'000'000) {
            quotient = 1'000'000;
            ++e;
        }
        out.digits = static_cast<std::uint32_t>(quotient);
        out.exponent = e;
        return true;
    }
    return false;
}

// The general format from 7 digits: plain from 1E-4 to below 1E+7, else with an
// exponent of at least two digits; trailing zeros and a bare point dropped.
std::string generalFormat(bool negative, const SevenDigits& d, char decimalSeparator)
{
    char digits[7];
    std::uint32_t n = d.digits;
    for (int i = 6; i >= 0; --i, n /= 10)
        digits[i] = static_cast<char>('0' + n % 10);
    std::size_t count = 7;
    while (count > 1 && digits[count - 1] == '0')
        --count;

    std::string text;
    if (negative)
        text.push_back('-');
    const int e = d.exponent;
    if (e < -4 || e >= 7) {
        text.push_back(digits[0]);
        if (count > 1) {
            text.push_back(decimalSeparator);
            text.append(digits + 1, count - 1);
        }
        text.push_back('E');
        text.push_back(e < 0 ? '-' : '+');
        const int magnitude = e < 0 ? -e : e;
        if (magnitude < 10)
            text.push_back('0');
        text += std::to_string(magnitude);
    } else if (e < 0) {
        text.push_back('0');
        text.push_back(decimalSeparator);
        text.append(static_cast<std::size_t>(-e - 1), '0');
        text.append(digits, count);
    } else {
        const auto whole = static_cast<std::size_t>(e + 1);
        text.append(digits, whole);
        if (count > whole) {
            text.push_back(decimalSeparator);
            text.append(digits + whole, count - whole);
        }
    }
    return text;
}

}  // namespace

std::string numberText(float value, char decimalSeparator)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Inf" : "-Inf";
    if (value == 0.0f)
        return "0";  // also for -0: no minus sign on a zero

    SevenDigits d;
    if (roundToSevenDigits(std::fabs(value), d))
        return generalFormat(value < 0, d, decimalSeparator);

    // The general format with 7 digits is exactly %G; to_chars writes the same text.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                      std::chars_format::general, 7);
    std::string text(buffer, result.ptr);
    for (char& c : text) {
        if (c == 'e')
            c = 'E';
        else if (c == '.')
            c = decimalSeparator;
    }
    return text;
}

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A whole number after &H or &O; digits past what a double holds just grow it.
double readRadix(const std::string& s, std::size_t pos, int radix)
{
    double result = 0;
    for (; pos < s.size(); ++pos) {
        const int digit = hexValue(s[pos]);
        if (digit < 0 || digit >= radix)
            break;
        result = result * radix + digit;
    }
    return result;
}

}  // namespace

namespace {

// The usual dimension: an optional minus, digits with at most one point and nothing
// else. Read directly, without the general route's copies.
bool readPlainNumber(std::string_view text, double& value)
{
    if (text.empty() || text.size() > 24)
        return false;
    std::size_t i = text[0] == '-' ? 1 : 0;
    bool seenPoint = false;
    bool seenDigit = false;
    for (; i < text.size(); ++i) {
        if (isDigit(text[i])) {
            seenDigit = true;
        } else if (text[i] == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            return false;
        }
    }
    if (!seenDigit)
        return false;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

}  // namespace

double leadingNumber(std::string_view text)
{
    double plain = 0;
    if (readPlainNumber(text, plain))
        return plain;

    std::string s;
    s.reserve(text.size());
    for (char c : text) {
        if (!isBlank(c))
            s.push_back(c);
    }

    if (s.size() >= 2 && s[0] == '&') {
        if (s[1] == 'H' || s[1] == 'h')
            return readRadix(s, 2, 16);
        if (s[1] == 'O' || s[1] == 'o')
            return readRadix(s, 2, 8);
        return 0;
    }

    std::size_t pos = 0;
    bool negative = false;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
        negative = s[pos] == '-';
        ++pos;
    }

    // Mantissa: digits with at most one point.
    std::string digits;      // every mantissa digit, without the point
    std::size_t wholeDigits = 0;
    bool seenPoint = false;
    for (; pos < s.size(); ++pos) {
        const char c = s[pos];
        if (isDigit(c)) {
            digits.push_back(c);
            if (!seenPoint)
                ++wholeDigits;
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    if (digits.empty())
        return 0;

    // Exponent by E or D, only when digits follow (a bare "1e" reads as 1).
    long long exponent = 0;
    if (pos < s.size() && (s[pos] == 'E' || s[pos] == 'e' || s[pos] == 'D' || s[pos] == 'd')) {
        std::size_t e = pos + 1;
        bool expNegative = false;
        if (e < s.size() && (s[e] == '+' || s[e] == '-')) {
            expNegative = s[e] == '-';
            ++e;
        }
        if (e < s.size() && isDigit(s[e])) {
            for (; e < s.size() && isDigit(s[e]); ++e)
                exponent = std::min<long long>(exponent * 10 + (s[e] - '0'), 1'000'000'000);
            if (expNegative)
                exponent = -exponent;
        }
    }

    const auto firstNonZero = digits.find_first_not_of('0');
    if (firstNonZero == std::string::npos)
        return negative ? -0.0 : 0.0;

    // value = 0.<digits> x 10^(wholeDigits + exponent); written as d.ddd e<adjusted>.
    const long long adjusted = static_cast<long long>(wholeDigits) - static_cast<long long>(firstNonZero) - 1 + exponent;
    std::string canonical;
    canonical.push_back(digits[firstNonZero]);
    canonical.push_back('.');
    canonical.append(digits, firstNonZero + 1);
    canonical.push_back('e');
    canonical += std::to_string(std::clamp<long long>(adjusted, -100000, 100000));

    double value = 0;
    const auto [end, error] = std::from_chars(canonical.data(), canonical.data() + canonical.size(), value);
    (void)end;
    if (error == std::errc::result_out_of_range)
        value = adjusted > 0 ? HUGE_VAL : 0.0;
    return negative ? -value : value;
}

namespace {

// A value rounded by a pattern: |value| = digits x 10^scale, `length` digits from
// digits[1] (digits[0] is room for a carry); no digits when it rounds to 0.
struct PatternDigits {
    char digits[24];
    int length = 0;
    int scale = 0;
};

// The 15-significant-digit decimal form of a finite, non-zero magnitude, rounded to
// `decimals` places, half away from zero.
PatternDigits roundDigits(double magnitude, int decimals)
{
    PatternDigits out;
    // The 15-significant-digit decimal form: d.dddddddddddddde±x.
    char printed[40];
    const auto end = std::to_chars(printed, printed + sizeof printed, magnitude,
                                   std::chars_format::scientific, 14).ptr;
    char digits[16];
    digits[0] = printed[0];
    std::memcpy(digits + 1, printed + 2, 14);
    int exponent = 0;
    const char* e = printed + 16;  // "d." and 14 digits, then the exponent
    std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exponent);

    // Digits kept: those before the point plus the pattern's decimals.
    const int keep = std::min(exponent + 1 + decimals, 15);
    if (keep < 0)
        return out;
    char* kept = out.digits;
    int length = 0;
    if (keep > 0) {
        std::memcpy(kept + 1, digits, static_cast<std::size_t>(keep));
        length = keep;
    }
    out.scale = exponent + 1 - keep;  // power of ten of the last kept digit
    if (keep < 15 && digits[keep] >= '5') {
        // Half away from zero: add one to the last kept digit, carrying.
        int i = length;
        for (; i >= 1 && kept[i] == '9'; --i)
            kept[i] = '0';
        if (i >= 1) {
            ++kept[i];
        } else {
            // Every kept digit was 9 (or none was kept): a 1 and zeros, one digit longer.
            kept[1] = '1';
            if (length > 0)
                kept[length + 1] = '0';
            ++length;
        }
    }
    out.length = length;
    return out;
}

}  // namespace

float roundByPattern(double value, int decimals)
{
    if (!std::isfinite(value))
        return static_cast<float>(value);
    if (value == 0)
        return 0.0f;
    PatternDigits rounded = roundDigits(std::fabs(value), decimals);
    if (rounded.length == 0)
        return 0.0f;

    // Read back as the nearest float: digits, then "e" and the scale.
    char* text = rounded.digits + 1;
    char* tail = text + rounded.length;
    *tail++ = 'e';
    tail = std::to_chars(tail, rounded.digits + sizeof rounded.digits, rounded.scale).ptr;
    float result = 0;
    const auto [stop, error] = std::from_chars(text, tail, result);
    (void)stop;
    if (error == std::errc::result_out_of_range)
        result = rounded.scale > 0 ? HUGE_VALF : 0.0f;
    return value < 0 ? -result : result;
}

std::string patternText(double value, int decimals, char decimalSeparator)
{
    if (!std::isfinite(value))
        return numberText(static_cast<float>(value), decimalSeparator);
    const PatternDigits rounded = value == 0 ? PatternDigits{} : roundDigits(std::fabs(value), decimals);
    std::string whole;
    std::string fraction;
    if (rounded.length > 0) {
        const std::string digits(rounded.digits + 1, static_cast<std::size_t>(rounded.length));
        // Digits before the point: all of them and zeros, or part of them, or none.
        const int before = rounded.length + rounded.scale;
        if (rounded.scale >= 0) {
            whole = digits + std::string(static_cast<std::size_t>(rounded.scale), '0');
        } else if (before > 0) {
            whole = digits.substr(0, static_cast<std::size_t>(before));
            fraction = digits.substr(static_cast<std::size_t>(before));
        } else {
            fraction = std::string(static_cast<std::size_t>(-before), '0') + digits;
        }
    }
    if (whole.empty())
        whole = "0";
    fraction.resize(static_cast<std::size_t>(std::max(decimals, 0)), '0');
    std::string text = value < 0 && rounded.length > 0 ? "-" + whole : whole;
    if (!fraction.empty())
        text += decimalSeparator + fraction;
    return text;
}

}  // namespace vantorel
