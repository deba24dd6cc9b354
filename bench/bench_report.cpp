/*
 * Times the composition of one report page in two ways: printed to a PDF file through a QPrinter,
 * and drawn onto a recording surface with no printer, so the two results separate the printer's
 * cost from the report's own work. A WorkedReport built before each timed loop holds a fixed
 * assessment, so calculating it is not timed. main prepares the Qt application and font
 * substitutes before any benchmark runs.
 */
#include "core/assessment.h"
#include "report/printreport.h"
#include "report/printersurface.h"
#include "report/recordingsurface.h"
#include "files/clock.h"
#include "report/fontsubstitutes.h"

#include <QApplication>
#include <QPrinter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace vantorel;

// Built once per benchmark, outside its loop. Each iteration only composes the page from these
// fields.
struct WorkedReport {
    Results assessment;
    ResultSheet sheet;
    ProjectDetails details;
    SystemClock clock;

    WorkedReport()
    {
        StructurePage page;
        page.ukEntry = 9;
        page.dimText = {"20", "10", "5", ""};
        assessment = CalculateResults(page, {0, 3, 0, 1, 0});  // factors 0.3, 1, 0.3, 1, 0.3
        // The sheet is formatted from the assessment, so it must follow CalculateResults.
        sheet = FormatResultSheet(assessment);
        details.company = "Example Engineering Ltd";
        details.address = "1 High Street\r\nSometown\r\nAB1 2CD";
        details.printLogo = true;
    }

    ReportSources sources() { return {assessment, sheet, details}; }
};

// One page composed into a PDF file, as printing to a file does.
void BM_ReportPageToPdf(benchmark::State& state)
{
    WorkedReport report;
    QTemporaryDir dir;
    for (auto _ : state) {
        // A new printer for each iteration, so each one writes the same file path afresh.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("report.pdf")));
        PrinterSurface surface(printer, '.');
        const bool ok = composeReport(surface, report.sources(), 1, report.clock);
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_ReportPageToPdf)->Unit(benchmark::kMillisecond);

// One page through the recording surface: the report's own work without a printer.
void BM_ReportPageRecorded(benchmark::State& state)
{
    WorkedReport report;
    for (auto _ : state) {
        RecordingSurface surface;
        const bool ok = composeReport(surface, report.sources(), 1, report.clock);
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_ReportPageRecorded)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Offscreen keeps the benchmarks runnable without a display unless a platform is already
    // chosen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Substitutes are installed before any benchmark, so every composed page uses the same fonts.
    installFontSubstitutes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
