// Feeds arbitrary shapes, list entries, dimension texts and factor choices through the
// core as the structure page and the factor pages would, and checks what comes out.
#include "core/assessment.h"
#include "core/calculationsheet.h"
#include "core/numbertext.h"
#include "core/plangeometry.h"
#include "core/tables.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "core_fuzz: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace vantorel;
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    // The reading never fails, whatever the text.
    const double whole = leadingNumber(input);
    check(!std::isnan(whole), "leading number is NaN");
    (void)numberText(static_cast<float>(whole), ',');

    if (size < 8)
        return 0;
    // Header: shape, list choice, entry, five factor choices; then four texts split by '|'.
    const int shape = data[0] % 6;  // one past the last shape, too
    const bool uk = data[1] & 1;
    const int entry = static_cast<int>(data[2] % 20) - 1;
    StructurePage page;
    page.ukChosen = uk;
    page.ukEntry = uk ? entry : -1;
    page.worldEntry = uk ? -1 : entry;
    page.shape = shape;

    std::size_t field = 0;
    for (char c : input.substr(8)) {
        if (c == '|') {
            if (++field == 4)
                break;
        } else {
            page.dimText[field].push_back(c);
        }
    }

    FactorChoices choices{};
    for (int i = 0; i < 5; ++i) {
        const auto& options = factorTables()[static_cast<std::size_t>(i)].options;
        choices[static_cast<std::size_t>(i)] = static_cast<int>(data[3 + i] % options.size());
    }

    const Validation v = ValidateStructure(page);
    check(shape <= 4 || !v.ok, "a shape outside the list was let through");
    const WizardProgress progress = WalkWizard(page, choices);
    check(progress.complete() == v.ok, "the wizard's walk disagrees with the structure page");
    if (!v.ok)
        return 0;

    const Results a = CalculateResults(page, choices);
    const ResultSheet sheet = FormatResultSheet(a);
    check(!InputsDiffer(a, page, choices), "the inputs differ from those just calculated");
    check(std::isfinite(a.Ac), "area is not finite");
    check(a.Ac > 0, "area is not positive");
    check(std::isfinite(a.P) && a.P > 0, "strikes per year are not positive");
    check(std::isfinite(a.Po) && a.Po > 0, "risk is not positive");
    check(!std::isnan(a.Prob), "1 in N is NaN");
    check(sheet.verdictColour != VerdictColour::None, "no verdict");
    check(!sheet.verdictText.empty(), "empty verdict");

    // The working shows the program's own results and a margin on the other side.
    const CalculationSheet working = BuildCalculationSheet(a);
    check(working.steps.size() == 6, "calculation sheet incomplete");
    check(working.steps[4].result == "po = " + sheet.probabilityText, "working shows another po");
    const MarginFigure& area = working.margin.area;
    const float pastMargin = area.reachable ? OverallRisk(a.totalfactor, StrikesPerYear(a.Ng, area.value())) : a.Po;
    check(!area.reachable || ProtectionNotRequired(pastMargin) != working.margin.notRequiredNow,
          "margin area on the wrong side");
    check(BuildPlan(a).drawn == (shape != 4), "plan missing");
    return 0;
}
