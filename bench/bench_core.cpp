#include "core/assessment.h"

#include <benchmark/benchmark.h>

namespace {

using namespace vantorel;

StructurePage workedPage(Assessment& a)
{
    StructurePage page;
    page.ukEntry = 9;  // 0.6
    page.shape = 1;
    page.dimText = {"20", "10", "5", "12"};
    SelectShape(a, page.shape);
    a.factor_A = 0.3f;
    a.factor_B = 1;
    a.factor_C = 0.3f;
    a.factor_D = 1;
    a.factor_E = 0.3f;
    return page;
}

void BM_CalculateResults(benchmark::State& state)
{
    Assessment a;
    ResultSheet sheet;
    const StructurePage page = workedPage(a);
    for (auto _ : state) {
        CalculateResults(a, sheet, page);
        benchmark::DoNotOptimize(a.Po);
    }
}
BENCHMARK(BM_CalculateResults)->Unit(benchmark::kNanosecond);

// The calculation alone, as the batch tool runs it for each row.
void BM_CalculateResultsWithoutTexts(benchmark::State& state)
{
    Assessment a;
    const StructurePage page = workedPage(a);
    for (auto _ : state) {
        CalculateResults(a, page);
        benchmark::DoNotOptimize(a.Po);
    }
}
BENCHMARK(BM_CalculateResultsWithoutTexts)->Unit(benchmark::kNanosecond);

// The texts of a calculation, as the window and a report make them.
void BM_FormatResultSheet(benchmark::State& state)
{
    Assessment a;
    ResultSheet sheet;
    const StructurePage page = workedPage(a);
    CalculateResults(a, page);
    for (auto _ : state) {
        FormatResultSheet(sheet, a, ',');
        benchmark::DoNotOptimize(sheet.riskText.data());
    }
}
BENCHMARK(BM_FormatResultSheet)->Unit(benchmark::kNanosecond);

void BM_ValidateStructure(benchmark::State& state)
{
    Assessment a;
    const StructurePage page = workedPage(a);
    for (auto _ : state) {
        const Validation v = ValidateStructure(a, page);
        benchmark::DoNotOptimize(v.ok);
    }
}
BENCHMARK(BM_ValidateStructure)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
