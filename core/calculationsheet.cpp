#include "core/calculationsheet.h"

#include "core/numbertext.h"
#include "core/shapes.h"
#include "core/tables.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

namespace vantorel {

namespace {

constexpr int kAreaDecimals = 2;
constexpr int kFactorDecimals = 4;

// Trailing zeros after the point dropped, and the point when nothing follows it.
std::string withoutTrailingZeros(std::string text, char separator)
{
    if (text.find(separator) == std::string::npos)
        return text;
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == separator)
        text.pop_back();
    return text;
}

// What no factor choice can go beyond: the products of the smallest and of the largest
// options, rounded as the overall weighting factor is.
struct FactorRange {
    float least = 1;
    float greatest = 1;
};

FactorRange factorRange()
{
    double least = 1;
    double greatest = 1;
    for (const FactorTable& table : factorTables()) {
        const auto [smallest, largest] = std::minmax_element(
            table.options.begin(), table.options.end(),
            [](const FactorOption& x, const FactorOption& y) { return x.value < y.value; });
        least *= smallest->value;
        greatest *= largest->value;
    }
    return {roundByPattern(static_cast<float>(least), kFactorDecimals),
            roundByPattern(static_cast<float>(greatest), kFactorDecimals)};
}

class SheetWriter {
public:
    SheetWriter(const Results& r, char separator)
        : a(r), page(r.page), separator(separator), acText(roundedAreaText(r, separator))
    {
    }

    CalculationSheet build()
    {
        CalculationSheet sheet;
        sheet.margin = FindMargin(a);
        sheet.steps.push_back(collectionArea());
        sheet.steps.push_back(flashDensity());
        sheet.steps.push_back(strikes());
        sheet.steps.push_back(factors());
        sheet.steps.push_back(overallRisk());
        sheet.steps.push_back(margin(sheet.margin));
        sheet.footNotes.push_back("The program works in single precision, as the standard's worked figures do, so "
                                  "a hand calculation may differ in the last digit of p and po.");
        if (const std::string held = inexactDimension(); !held.empty())
            sheet.footNotes.push_back(held);
        return sheet;
    }

private:
    std::string num(double value) const { return numberText(static_cast<float>(value), separator); }

    std::string factorText(float value) const
    {
        return withoutTrailingZeros(patternText(value, kFactorDecimals, separator), separator);
    }

    // The first dimension in the formula that single precision does not hold as shown,
    // and what that means for a hand calculation; empty when every one is held exactly.
    std::string inexactDimension() const
    {
        const Shape* shape = shapeAt(a.stShape);
        if (!shape)
            return {};
        const float dims[4] = {a.snDim1, a.snDim2, a.snDim3, a.snDim4};
        for (std::size_t i = 0; i < shape->fields.size(); ++i) {
            // An area typed in is no dimension of the formula.
            const std::string_view symbol = shape->fields[i].symbol;
            if (symbol.empty())
                continue;
            const double held = dims[i];
            if (leadingNumber(numberText(dims[i])) == held)
                continue;
            char digits[32];
            const auto end = std::to_chars(digits, digits + sizeof digits, held, std::chars_format::general, 9).ptr;
            std::string exact(digits, end);
            if (const auto point = exact.find('.'); point != std::string::npos)
                exact[point] = separator;
            return std::string(symbol) + " = " + num(held) + " is held as " + exact
                   + ", so the area before rounding may differ from a hand calculation in its last decimals.";
        }
        return {};
    }

    CalculationStep collectionArea() const
    {
        CalculationStep step;
        step.heading = std::string(kAreaHeading);
        const Shape* shape = shapeAt(a.stShape);
        if (shape)
            areaFormula(shape->formula).write(*shape, a.dimensions(), a.area, WorkingNumbers{separator}, step);
        else
            step.given.push_back("Unknown shape");
        // An area entered is the single-precision value typed.
        const std::string before = a.area.entered ? unroundedText(a.snDim1, kAreaDecimals, separator)
                                                  : unroundedText(a.area.raw, kAreaDecimals, separator);
        step.result = "Ac = " + before + ", rounded to two decimals: Ac = " + squareMetres(acText);
        return step;
    }

    CalculationStep flashDensity() const
    {
        CalculationStep step;
        step.heading = std::string(kFlashDensityHeading);
        const std::string ng = "Ng = " + num(a.Ng) + " flashes per km² per year";
        const auto& world = worldThunderstormDays();
        if (!page.ukChosen && page.worldEntry >= 0 && page.worldEntry < static_cast<int>(world.size())) {
            const WorldEntry& entry = world[std::size_t(page.worldEntry)];
            step.given.push_back("World: " + num(entry.days) + " thunderstorm days per year");
            step.result = num(entry.days) + " thunderstorm days per year stand for " + ng;
        } else {
            step.given.push_back("United Kingdom: the flash density read from the map");
            step.result = ng;
        }
        return step;
    }

    CalculationStep strikes() const
    {
        CalculationStep step;
        step.heading = std::string(kStrikesHeading);
        step.formula = "p = Ac × Ng × 10⁻⁶";
        step.substituted = "p = " + acText + " × " + num(a.Ng) + " × 10⁻⁶";
        step.result = "p = " + num(a.P);
        return step;
    }

    CalculationStep factors() const
    {
        CalculationStep step;
        step.heading = "4. Weighting factors";
        const auto& tables = factorTables();
        std::string product;
        for (int i = 0; i < 5; ++i) {
            const FactorTable& table = tables[std::size_t(i)];
            const float value = a.factor(i);
            // "A = 0.3, use of structure (Table 8): " and the chosen option's text.
            std::string subject(table.frameCaption);
            if (!subject.empty() && subject[0] >= 'A' && subject[0] <= 'Z')
                subject[0] = static_cast<char>(subject[0] - 'A' + 'a');
            std::string line = std::string(1, table.letter) + " = " + num(value) + ", " + subject + " ("
                               + std::string(table.standardTable) + ")";
            const int choice = a.choices[std::size_t(i)];
            if (choice >= 0 && std::size_t(choice) < table.options.size())
                line += ": " + std::string(table.options[std::size_t(choice)].text);
            step.given.push_back(line);
            product += (i ? " × " : "") + num(value);
        }
        step.formula = "Overall weighting factor = A × B × C × D × E";
        step.substituted = "Overall weighting factor = " + product;
        // The product of the factors as listed, which is what a hand calculation gives; the
        // program's single-precision product rounds alike, being within a millionth of it.
        double listed = 1;
        for (int i = 0; i < 5; ++i)
            listed *= leadingNumber(numberText(a.factor(i)));
        const float held = FactorProduct(a);
        const std::string before = patternText(listed, kFactorDecimals) == patternText(held, kFactorDecimals)
                                       ? unroundedText(listed, kFactorDecimals, separator)
                                       : unroundedText(held, kFactorDecimals, separator);
        step.result = "Overall weighting factor = " + before + ", rounded to four decimals: "
                      + factorText(a.totalfactor);
        return step;
    }

    CalculationStep overallRisk() const
    {
        CalculationStep step;
        step.heading = std::string(kOverallRiskHeading);
        step.formula = "po = p × overall weighting factor";
        step.substituted = "po = " + num(a.P) + " × " + factorText(a.totalfactor);
        const std::string po = num(a.Po);
        step.result = "po = " + po;
        step.remarks.push_back("1 / po = " + unroundedText(static_cast<float>(1.0 / a.Po), 0, separator)
                               + ", rounded to a whole number: a risk of 1 in " + num(a.Prob));
        const std::string lower = "1E-05 (1 in 100,000)";
        const std::string upper = "1E-04 (1 in 10,000)";
        if (ProtectionNotRequired(a.Po))
            step.remarks.push_back("po = " + po + " < " + lower);
        else if (a.Po == kLowerThreshold)
            step.remarks.push_back("po = " + po + " = " + lower + ", which counts as reaching it; po ≤ " + upper);
        else if (a.Po > kUpperThreshold)
            step.remarks.push_back("po = " + po + " > " + upper);
        else
            step.remarks.push_back("po = " + po + " > " + lower + " and ≤ " + upper);
        step.remarks.push_back("Verdict: " + a.Result);
        return step;
    }

    CalculationStep margin(const Margin& m) const
    {
        CalculationStep step;
        step.heading = "6. Margin";
        const std::string unchanged = ", the other inputs unchanged";
        const std::string becomes = m.notRequiredNow ? "become recommended" : "not be required";
        const std::string from = m.notRequiredNow ? " from " : " up to ";
        if (m.area.reachable) {
            step.given.push_back("Protection would " + becomes + from + "a collection area of "
                                 + squareMetres(m.area.text(separator)) + " (now " + acText + ")" + unchanged);
        } else {
            step.given.push_back("No collection area that the program takes (1 to 10,000,000 square metres) would "
                                 + std::string(m.notRequiredNow ? "make protection recommended"
                                                                : "make protection not required")
                                 + unchanged);
        }
        if (m.factor.reachable) {
            step.given.push_back("Protection would " + becomes + from + "an overall weighting factor of "
                                 + withoutTrailingZeros(m.factor.text(separator), separator) + " (now "
                                 + factorText(a.totalfactor) + ")" + unchanged);
        } else {
            const FactorRange range = factorRange();
            step.given.push_back("No overall weighting factor that the tables allow (" + factorText(range.least)
                                 + " to " + factorText(range.greatest) + ") would "
                                 + std::string(m.notRequiredNow ? "make protection recommended"
                                                                : "make protection not required")
                                 + unchanged);
        }
        return step;
    }

    const Results& a;
    const StructurePage& page;
    char separator;
    std::string acText;  // Ac with its two decimals, as the rounding gave it
};

// The largest k in [0, hi) for which notRequired holds, given that it holds at 0 and
// fails at hi; notRequired never holds again once it has failed.
template <typename Predicate>
std::int64_t lastNotRequired(std::int64_t hi, Predicate notRequired)
{
    std::int64_t lo = 0;
    while (hi - lo > 1) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        if (notRequired(mid))
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}

// Where the verdict changes sides as a figure of `decimals` places steps through k units
// of its last place (0 to `steps`), the risk at each value given by `riskAt`: the first
// k at which protection becomes recommended when it is not required now, else the last k
// at which it is not required. Empty when no k in range has that effect.
template <typename Risk>
std::optional<std::int64_t> crossing(bool notRequiredNow, int decimals, std::int64_t steps, Risk riskAt)
{
    const auto notRequired = [&](std::int64_t k) {
        return ProtectionNotRequired(riskAt(MarginFigure{true, k, decimals}.value()));
    };
    if (!notRequired(0) || notRequired(steps))
        return std::nullopt;
    const std::int64_t last = lastNotRequired(steps, notRequired);
    return notRequiredNow ? last + 1 : last;
}

MarginFigure withinRange(std::optional<std::int64_t> units, int decimals, float least, float greatest)
{
    MarginFigure figure{false, 0, decimals};
    if (units) {
        figure.units = *units;
        figure.reachable = figure.value() >= least && figure.value() <= greatest;
    }
    return figure;
}

}  // namespace

float MarginFigure::value() const
{
    return roundByPattern(static_cast<double>(units) * std::pow(10.0, -decimals), decimals);
}

std::string MarginFigure::text(char decimalSeparator) const
{
    return patternText(static_cast<double>(units) * std::pow(10.0, -decimals), decimals, decimalSeparator);
}

Margin FindMargin(const Results& a)
{
    Margin m;
    m.notRequiredNow = ProtectionNotRequired(a.Po);
    // The searches reach far beyond what the program takes, areas up to a million
    // square kilometres and factors up to a million, yet within the steps that single
    // precision can tell apart; the figure found is then judged against the inputs.
    const auto area = crossing(m.notRequiredNow, kAreaDecimals, std::int64_t(100'000'000'000'000),
                               [&](float ac) { return OverallRisk(a.totalfactor, StrikesPerYear(a.Ng, ac)); });
    m.area = withinRange(area, kAreaDecimals, 1.0f, kLargestEnteredArea);
    const auto factor = crossing(m.notRequiredNow, kFactorDecimals, std::int64_t(10'000'000'000),
                                 [&](float factor) { return OverallRisk(factor, a.P); });
    const FactorRange range = factorRange();
    m.factor = withinRange(factor, kFactorDecimals, range.least, range.greatest);
    return m;
}

bool InputsDiffer(const Results& last, const StructurePage& page, const FactorChoices& choices)
{
    // What a calculation would read now, compared as it would read it: "5" and "5.0"
    // are the same dimension.
    const auto entry = [](const StructurePage& p) { return p.ukChosen ? p.ukEntry : p.worldEntry; };
    const StructurePage& lastPage = last.page;
    if (page.ukChosen != lastPage.ukChosen || entry(page) != entry(lastPage) || page.shape != last.stShape)
        return true;
    const Dimensions dims = last.dimensions();
    for (std::size_t i = 0; i < 4; ++i) {
        if (static_cast<float>(leadingNumber(page.dimText[i])) != dims[i])
            return true;
    }
    // The options themselves: the sheet names the chosen one.
    return choices != last.choices;
}

CalculationSheet BuildCalculationSheet(const Results& r, char decimalSeparator)
{
    return SheetWriter(r, decimalSeparator).build();
}

std::string formulaLine(const CalculationStep& step)
{
    return step.condition + step.formula;
}

std::vector<std::string> stepLines(const CalculationStep& step)
{
    std::vector<std::string> lines = step.given;
    lines.push_back(formulaLine(step));
    lines.push_back(step.substituted);
    lines.push_back(step.result);
    lines.insert(lines.end(), step.remarks.begin(), step.remarks.end());
    std::erase_if(lines, [](const std::string& line) { return line.empty(); });
    return lines;
}

std::string calculationSheetText(const CalculationSheet& sheet)
{
    std::string text;
    for (const CalculationStep& step : sheet.steps) {
        if (!text.empty())
            text += "\n";
        text += step.heading + "\n";
        for (const std::string& line : stepLines(step))
            text += "   " + line + "\n";
    }
    if (!sheet.footNotes.empty())
        text += "\n";
    for (const std::string& note : sheet.footNotes)
        text += note + "\n";
    return text;
}

std::string roundedAreaText(const Results& a, char decimalSeparator)
{
    // The decimal that the rounding gave; an Ac that was set otherwise by its own digits.
    const double raw = a.area.raw;
    return roundByPattern(raw, kAreaDecimals) == a.Ac ? patternText(raw, kAreaDecimals, decimalSeparator)
                                                      : patternText(a.Ac, kAreaDecimals, decimalSeparator);
}

std::string squareMetres(const std::string& number)
{
    return number + (number == "1" ? " square metre" : " square metres");
}

std::string unroundedText(double value, int decimals, char decimalSeparator)
{
    if (!std::isfinite(value))
        return numberText(static_cast<float>(value), decimalSeparator);
    const std::string rounded = patternText(value, decimals);
    int shown = decimals + 2;
    // All fifteen significant digits always do, being what the rounding starts from;
    // a double has none beyond the 340th decimal.
    while (shown < 340 && patternText(leadingNumber(patternText(value, shown)), decimals) != rounded)
        ++shown;
    return withoutTrailingZeros(patternText(value, shown, decimalSeparator), decimalSeparator);
}

std::string unroundedText(float value, int decimals, char decimalSeparator)
{
    if (!std::isfinite(value))
        return numberText(value, decimalSeparator);
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed).ptr;
    std::string shortest(buffer, end);
    if (patternText(leadingNumber(shortest), decimals) != patternText(value, decimals))
        return unroundedText(static_cast<double>(value), decimals, decimalSeparator);
    if (const auto point = shortest.find('.'); point != std::string::npos)
        shortest[point] = decimalSeparator;
    return shortest;
}

}  // namespace vantorel
