#include "core/calculationsheet.h"

#include "core/numbertext.h"
#include "core/tables.h"

#include <charconv>
#include <cstdint>
#include <iterator>

namespace vantorel {

namespace {

// The program's pi as it is written in its formulas.
constexpr std::string_view kPiDigits = "3.1415926";

class SheetWriter {
public:
    SheetWriter(const Assessment& a, const StructurePage& page, char separator)
        : a(a), page(page), separator(separator)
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
        return sheet;
    }

private:
    std::string num(double value) const { return numberText(static_cast<float>(value), separator); }

    std::string pi() const
    {
        std::string text(kPiDigits);
        text[1] = separator;
        return text;
    }

    std::string area(float value) const { return exactNumberText(value, 2, separator); }

    CalculationStep collectionArea() const
    {
        CalculationStep step;
        step.heading = "1. Collection area of the structure (Ac)";
        const int shape = a.stShape;
        const AreaWorking w = WorkOutArea(shape, a.snDim1, a.snDim2, a.snDim3, a.snDim4);
        const std::string shapeName =
            shape >= 0 && shape < static_cast<int>(kShapeNames.size()) ? std::string(kShapeNames[std::size_t(shape)])
                                                                        : std::string("Unknown shape");
        const std::string l = num(w.length);
        const std::string wd = num(w.width);
        const std::string he = num(a.snDim3);
        const std::string hr = num(a.snDim4);
        const std::string rounded = "Ac = " + num(w.raw) + ", rounded to two decimals: Ac = " + num(a.Ac)
                                    + " square metres";
        switch (shape) {
        case 0: {
            const std::string h = num(a.snDim3);
            step.given.push_back(shapeName + ": L = " + l + " m, W = " + wd + " m, H = " + h + " m");
            step.formula = "Ac = L·W + 2·L·H + 2·W·H + π·H²";
            step.substituted = "Ac = " + l + "·" + wd + " + 2·" + l + "·" + h + " + 2·" + wd + "·" + h + " + "
                               + pi() + "·" + h + "²";
            break;
        }
        case 1:
        case 2: {
            step.given.push_back(shapeName + ": L = " + num(a.snDim1) + " m, W = " + num(a.snDim2) + " m, He = "
                                 + he + " m, Hr = " + hr + " m");
            if (w.exchanged) {
                step.given.push_back("W = " + num(a.snDim2) + " is greater than L = " + num(a.snDim1)
                                     + ": L and W were exchanged so that the ridge runs along the longer side, L = "
                                     + l + " m and W = " + wd + " m");
            }
            const std::string test = "Hr − He = " + num(w.rise) + (w.steep ? " > " : " ≤ ") + "W / 2 = "
                                     + num(w.halfWidth) + ": ";
            const std::string eaves = l + "·" + wd + " + 2·" + l + "·" + he + " + 2·" + wd + "·" + he + " + " + pi()
                                      + "·" + he + "²";
            if (w.steep) {
                step.condition = test + "the ridge is steep, ";
                if (shape == 1) {
                    step.formula = "Ac = 2·L·Hr + π·Hr²";
                    step.substituted = "Ac = 2·" + l + "·" + hr + " + " + pi() + "·" + hr + "²";
                } else {
                    step.formula = "Ac = 2·(L − W)·Hr + π·Hr²";
                    step.substituted = "Ac = 2·(" + l + " − " + wd + ")·" + hr + " + " + pi() + "·" + hr + "²";
                }
            } else {
                step.condition = test;
                if (shape == 1) {
                    step.formula = "Ac = L·W + 2·L·He + 2·W·He + π·He² + W·(Hr − He)";
                    step.substituted = "Ac = " + eaves + " + " + wd + "·(" + hr + " − " + he + ")";
                } else {
                    step.formula = "Ac = L·W + 2·L·He + 2·W·He + π·He²";
                    step.substituted = "Ac = " + eaves;
                }
            }
            break;
        }
        case 3: {
            const std::string h = num(a.snDim2);
            step.given.push_back(shapeName + ": D = " + num(a.snDim1) + " m, H = " + h + " m");
            step.formula = "Ac = π·(D / 2 + H)²";
            step.substituted = "Ac = " + pi() + "·(" + num(a.snDim1) + " / 2 + " + h + ")²";
            break;
        }
        case 4:
            step.given.push_back(shapeName + ": the collection area was entered, " + num(a.snDim1)
                                 + " square metres");
            break;
        default:
            step.given.push_back(shapeName);
            break;
        }
        step.result = rounded;
        return step;
    }

    CalculationStep flashDensity() const
    {
        CalculationStep step;
        step.heading = "2. Number of flashes to ground per kilometre square per year (Ng)";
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
        step.heading = "3. Probable number of strikes to the structure per year (p)";
        step.formula = "p = Ac × Ng × 10⁻⁶";
        step.substituted = "p = " + num(a.Ac) + " × " + num(a.Ng) + " × 10⁻⁶";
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
            const std::string_view caption = table.summaryCaption;
            const auto open = caption.find('(');
            const auto close = caption.find(')');
            std::string subject(table.frameCaption);
            if (!subject.empty() && subject[0] >= 'A' && subject[0] <= 'Z')
                subject[0] = static_cast<char>(subject[0] - 'A' + 'a');
            std::string line = std::string(1, table.letter) + " = " + num(value) + ", " + subject;
            if (open != std::string_view::npos && close != std::string_view::npos && close > open)
                line += " " + std::string(caption.substr(open, close - open + 1));
            for (const FactorOption& option : table.options) {
                if (option.value == value) {
                    line += ": " + std::string(option.text);
                    break;
                }
            }
            step.given.push_back(line);
            product += (i ? " × " : "") + num(value);
        }
        step.formula = "Overall weighting factor = A × B × C × D × E";
        step.substituted = "Overall weighting factor = " + product;
        step.result = "Overall weighting factor = " + num(FactorProduct(a)) + ", rounded to four decimals: "
                      + num(a.totalfactor);
        return step;
    }

    CalculationStep overallRisk() const
    {
        CalculationStep step;
        step.heading = "5. Overall risk factor (po)";
        step.formula = "po = p × overall weighting factor";
        step.substituted = "po = " + num(a.P) + " × " + num(a.totalfactor);
        const std::string po = num(a.Po);
        step.result = "po = " + po;
        step.remarks.push_back("1 / po = " + num(static_cast<float>(1.0 / a.Po))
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
        const std::string nowArea = " (now " + num(a.Ac) + ")";
        const std::string nowFactor = " (now " + num(a.totalfactor) + ")";
        if (m.notRequiredNow) {
            step.given.push_back(m.area ? "Protection would become recommended from a collection area of "
                                              + area(*m.area) + " square metres" + nowArea + unchanged
                                        : "No collection area would make protection recommended" + unchanged);
            step.given.push_back(m.factor ? "Protection would become recommended from an overall weighting factor of "
                                                + exactNumberText(*m.factor, 4, separator) + nowFactor + unchanged
                                          : "No overall weighting factor would make protection recommended"
                                                + unchanged);
        } else {
            step.given.push_back(m.area ? "Protection would not be required up to a collection area of "
                                              + area(*m.area) + " square metres" + nowArea + unchanged
                                        : "No collection area would make protection not required" + unchanged);
            step.given.push_back(m.factor ? "Protection would not be required up to an overall weighting factor of "
                                                + exactNumberText(*m.factor, 4, separator) + nowFactor + unchanged
                                          : "No overall weighting factor would make protection not required"
                                                + unchanged);
        }
        return step;
    }

    const Assessment& a;
    const StructurePage& page;
    char separator;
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

// Searches the values a figure can take after rounding to `decimals` (k steps of
// 10^-decimals) for the threshold's crossing under `riskAt`.
template <typename Risk>
std::optional<float> crossing(bool notRequiredNow, int decimals, std::int64_t steps, Risk riskAt)
{
    const double step = decimals == 2 ? 0.01 : 0.0001;
    const auto value = [&](std::int64_t k) { return roundByPattern(static_cast<double>(k) * step, decimals); };
    const auto notRequired = [&](std::int64_t k) { return ProtectionNotRequired(riskAt(value(k))); };
    if (!notRequired(0) || notRequired(steps))
        return std::nullopt;
    const std::int64_t last = lastNotRequired(steps, notRequired);
    if (notRequiredNow)
        return value(last + 1);
    if (last == 0)
        return std::nullopt;
    return value(last);
}

}  // namespace

Margin FindMargin(const Assessment& a)
{
    Margin m;
    m.notRequiredNow = ProtectionNotRequired(a.Po);
    // Areas up to a million square kilometres, factors up to a million: far beyond any
    // structure, yet within the precision that the search can step through.
    m.area = crossing(m.notRequiredNow, 2, std::int64_t(100'000'000'000'000),
                      [&](float ac) { return OverallRisk(a.totalfactor, StrikesPerYear(a.Ng, ac)); });
    m.factor = crossing(m.notRequiredNow, 4, std::int64_t(10'000'000'000),
                        [&](float factor) { return OverallRisk(factor, a.P); });
    return m;
}

CalculationSheet BuildCalculationSheet(const Assessment& a, const StructurePage& page, char decimalSeparator)
{
    return SheetWriter(a, page, decimalSeparator).build();
}

std::string formulaLine(const CalculationStep& step)
{
    return step.condition + step.formula;
}

std::string calculationSheetText(const CalculationSheet& sheet)
{
    std::string text;
    const auto line = [&text](const std::string& content) {
        if (!content.empty())
            text += "   " + content + "\n";
    };
    for (const CalculationStep& step : sheet.steps) {
        if (!text.empty())
            text += "\n";
        text += step.heading + "\n";
        for (const std::string& given : step.given)
            line(given);
        line(formulaLine(step));
        line(step.substituted);
        line(step.result);
        for (const std::string& remark : step.remarks)
            line(remark);
    }
    return text;
}

std::string exactNumberText(float value, int decimals, char decimalSeparator)
{
    const std::string general = numberText(value, '.');
    if (roundByPattern(leadingNumber(general), decimals) == value)
        return numberText(value, decimalSeparator);
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                   std::chars_format::fixed, decimals)
                         .ptr;
    std::string fixed(buffer, end);
    const auto point = fixed.find('.');
    if (point != std::string::npos) {
        while (fixed.back() == '0')
            fixed.pop_back();
        if (fixed.back() == '.')
            fixed.pop_back();
        else
            fixed[point] = decimalSeparator;
    }
    return fixed;
}

}  // namespace vantorel
