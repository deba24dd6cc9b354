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
