#include "core/numbertext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace vantorel {

std::string numberText(float value, char decimalSeparator)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Inf" : "-Inf";
    if (value == 0.0f)
        return "0";  // also for -0: no minus sign on a zero

    // The general format with 7 digits is exactly %G: exponent form below 1E-4 and from
    // 1E+7 on, trailing zeros and a bare point dropped, at least two exponent digits.
    // to_chars gives the same text as printf, much faster.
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

double leadingNumber(std::string_view text)
{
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

float roundByPattern(double value, int decimals)
{
    if (!std::isfinite(value))
        return static_cast<float>(value);
    if (value == 0)
        return 0.0f;

    // The 15-significant-digit decimal form: d.dddddddddddddde±x.
    char buffer[40];
    const auto printed = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                       std::chars_format::scientific, 14);
    *printed.ptr = '\0';
    std::string digits;
    digits.push_back(buffer[0]);
    digits.append(buffer + 2, 14);
    const int exponent = std::atoi(std::strchr(buffer, 'e') + 1);

    // Digits kept: those before the point plus the pattern's decimals.
    const int keep = exponent + 1 + decimals;
    std::string kept;
    int scale = exponent + 1 - keep;  // power of ten of the last kept digit
    if (keep >= static_cast<int>(digits.size())) {
        kept = digits;
        scale = exponent + 1 - static_cast<int>(digits.size());
    } else if (keep < 0) {
        return 0.0f;
    } else {
        kept = digits.substr(0, static_cast<std::size_t>(keep));
        if (digits[static_cast<std::size_t>(keep)] >= '5') {
            // Half away from zero: add one to the last kept digit, carrying.
            int i = static_cast<int>(kept.size()) - 1;
            for (; i >= 0 && kept[static_cast<std::size_t>(i)] == '9'; --i)
                kept[static_cast<std::size_t>(i)] = '0';
            if (i >= 0)
                ++kept[static_cast<std::size_t>(i)];
            else
                kept.insert(kept.begin(), '1');
        }
        if (kept.empty())
            return 0.0f;
    }

    const std::string text = kept + "e" + std::to_string(scale);
    float result = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
    (void)end;
    if (error == std::errc::result_out_of_range)
        result = scale > 0 ? HUGE_VALF : 0.0f;
    return value < 0 ? -result : result;
}

}  // namespace vantorel
