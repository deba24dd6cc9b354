#pragma once

#include <string>
#include <string_view>

namespace vantorel {

// A single-precision value in the general format: at most 7 significant digits, no
// trailing zeros or point, "0." below 1, and the exponent form (9.372348E-06, 1E+07)
// when the decimal exponent is below -4 or 7 and above. NaN and infinities come out
// as "NaN", "Inf" and "-Inf".
std::string numberText(float value, char decimalSeparator = '.');

// The leading-number reading of a dimension text: blanks, tabs and line feeds are
// skipped, then the longest leading part that forms a number is read (sign, digits
// with one '.', exponent by E or D), or a &H / &O whole number. No such part reads
// as 0; a number too large to hold reads as +/-infinity.
double leadingNumber(std::string_view text);

// Rounds by a "###0.00"-style pattern: the value's 15-significant-digit decimal form
// rounded to `decimals` places, half away from zero, stored as the nearest float.
float roundByPattern(double value, int decimals);

// The decimal text that rounding by a pattern reads back, with all of the pattern's
// decimals ("2963.50", "0.0011", "106697"): roundByPattern(value, decimals) is the
// float nearest to it. NaN and infinities as numberText writes them.
std::string patternText(double value, int decimals, char decimalSeparator = '.');

}  // namespace vantorel
