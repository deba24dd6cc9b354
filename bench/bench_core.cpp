/*
 * Times the core assessment on one fixed worked page: the calculation with its texts, the
 * calculation alone, the texts alone, and validation. Each benchmark builds its input before the
 * timed loop, so only the call under test is measured. Each passes a field of the result to
 * DoNotOptimize so that the compiler cannot drop the work. BM_FormatResultSheet computes its
 * Results once, outside the loop.
 */
#include "core/assessment.h"

#include <benchmark/benchmark.h>

namespace {

using namespace vantorel;

// The worked gabled roof: UK 0.6, factors 0.3, 1, 0.3, 1, 0.3.
StructurePage workedPage()
{
    StructurePage page;
    page.ukEntry = 9;  // 0.6
    page.shape = 1;
    page.dimText = {"20", "10", "5", "12"};
    return page;
}

constexpr FactorChoices kWorkedChoices = {0, 3, 0, 1, 0};

void BM_CalculateResults(benchmark::State& state)
{
    const StructurePage page = workedPage();
    for (auto _ : state) {
        const ResultSheet sheet = FormatResultSheet(CalculateResults(page, kWorkedChoices));
        benchmark::DoNotOptimize(sheet.riskText.data());
    }
}
BENCHMARK(BM_CalculateResults)->Unit(benchmark::kNanosecond);

// The calculation alone, as the batch tool runs it for each row.
void BM_CalculateResultsWithoutTexts(benchmark::State& state)
{
    const StructurePage page = workedPage();
    for (auto _ : state) {
        const Results r = CalculateResults(page, kWorkedChoices);
        benchmark::DoNotOptimize(r.Po);
    }
}
BENCHMARK(BM_CalculateResultsWithoutTexts)->Unit(benchmark::kNanosecond);

// The texts of a calculation, as the window and a report make them.
void BM_FormatResultSheet(benchmark::State& state)
{
    const Results r = CalculateResults(workedPage(), kWorkedChoices);
    for (auto _ : state) {
        const ResultSheet sheet = FormatResultSheet(r, ',');
        benchmark::DoNotOptimize(sheet.riskText.data());
    }
}
BENCHMARK(BM_FormatResultSheet)->Unit(benchmark::kNanosecond);

void BM_ValidateStructure(benchmark::State& state)
{
    const StructurePage page = workedPage();
    for (auto _ : state) {
        const Validation v = ValidateStructure(page);
        benchmark::DoNotOptimize(v.ok);
    }
}
BENCHMARK(BM_ValidateStructure)->Unit(benchmark::kNanosecond);

}  // namespace

// Supplies main, which reads the Google Benchmark flags and runs every registered benchmark.
BENCHMARK_MAIN();
