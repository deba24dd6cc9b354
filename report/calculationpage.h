#pragma once

#include "core/calculationsheet.h"
#include "core/plangeometry.h"

#include <functional>

namespace vantorel {

class PageSurface;

// The working of the last calculation: its steps and the plan of its collection area.
struct CalculationWorking {
    CalculationSheet sheet;
    PlanGeometry plan;
};

// Both, of a calculation.
CalculationWorking workingOf(const Results& r, char decimalSeparator = '.');

// Composes the calculation from the current position of a fresh page, below whatever
// heads it: the title "Calculation", the steps, the notes at their foot and the plan.
// Text that runs into the footer goes on through the surface's body limit; the plan,
// when it no longer fits above `bodyLimit`, goes on after `nextPage`, which finishes
// the page. The caller finishes the last page.
void composeCalculationPage(PageSurface& surface, const CalculationWorking& working, double bodyLimit,
                            const std::function<void()>& nextPage);

}  // namespace vantorel
