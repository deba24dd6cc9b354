// vantorel-batch: rows through the core in this process, then the tool itself in
// fresh processes, end to end through files: a million rows (time and peak memory),
// peak memory for smaller tables, start-up, and reports per second.
//
//   bench_batch [--rows N] [--pages N] [benchmark flags]

#include "core/csvreader.h"
#include "core/structurerow.h"
#include "core/tablenumbers.h"
#include "core/tablerecord.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace vantorel;

// Thirteen column names: table() puts an id in front of each entry of kRows, which holds the other
// twelve fields.
const char* const kHeader = "id,shape,dim1,dim2,dim3,dim4,list,entry,A,B,C,D,E\n";

// A mix of every shape, both lists and a few refusals, as a real table might hold.
const char* const kRows[] = {
    "0,20,10,5,,uk,0.6,1,4,1,2,1",        "1,30,12,4,9,uk,0.9,2,7,2,2,1",
    "2,48,9,6,9,uk,0.3,1,4,1,1,1",        "3,8,32,,,world,40,3,3,3,3,2",
    "4,24500,,,,uk,0.8,6,2,5,2,2",        "0,64,22,14.5,,world,30,5,3,5,2,1",
    "1,18,9,7,11.5,uk,1.2,5,6,4,3,2",     "2,16,14,3.5,12,world,60,5,5,5,3,3",
    "3,6.5,21,,,world,20,3,4,2,2,1",      "0,12.5,8.25,6,,uk,0.4,1,4,1,1,2",
    "0,20,10,5,,uk,,1,4,1,2,1",           "1,20,10,5,5,uk,0.6,1,4,1,2,1",
};

// Builds a CSV text of the header and `rows` rows, cycling through kRows with ids B0, B1 and so
// on; row 13, for example, is "B13," then kRows[13 % 12], which is kRows[1]. The 48 bytes reserved
// per row is an estimate that saves most reallocations.
std::string table(std::size_t rows)
{
    std::string text = kHeader;
    text.reserve(rows * 48);
    for (std::size_t i = 0; i < rows; ++i) {
        text += "B";
        text += std::to_string(i);
        text += ',';
        text += kRows[i % std::size(kRows)];
        text += '\n';
    }
    return text;
}

// Rows read, assessed and written as the tool does, all in memory: the table read once
// to settle its decimal mark, then again for its rows.
void BM_RowsThroughTheCore(benchmark::State& state)
{
    const std::string input = table(10'000);
    std::string output;
    // Makes a read callback over `input` that copies up to `size` bytes from offset `at` and
    // advances it, returning 0 once `at` reaches the end; each pass keeps its own offset (`first`,
    // then `at`).
    const auto reading = [&input](std::size_t& at) {
        return [&input, &at](char* buffer, std::size_t size) {
            const std::size_t n = std::min(size, input.size() - at);
            std::memcpy(buffer, input.data() + at, n);
            at += n;
            return n;
        };
    };
    for (auto _ : state) {
        StructureColumns columns;
        TableRecord record;
        std::size_t first = 0;
        CsvReader settling(reading(first));
        // The first next() loads the header record, which readTableHeader then consumes.
        settling.next();
        readTableHeader(settling, columns, false);
        // Every record goes through the settlement before any row is assessed, because
        // readStructureRow needs the settled TableNumbers.
        DecimalSettlement settlement;
        while (settling.next()) {
            recordFromCsv(settling, record);
            settlement.take(columns, record);
        }
        TableNumbers numbers;
        std::string refusal;
        settlement.settle(numbers, refusal);

        // The second pass starts again from offset 0 with a fresh reader and reads the header
        // again into the same columns.
        std::size_t at = 0;
        CsvReader reader(reading(at));
        reader.next();
        readTableHeader(reader, columns, false);
        StructureRow row;
        Results a;
        output.clear();
        while (reader.next()) {
            recordFromCsv(reader, record);
            // A row that readStructureRow rejects writes no result line.
            if (readStructureRow(columns, record, row, numbers))
                appendResultLine(output, row, assessStructure(row, a), a, {}, numbers.resultMark());
        }
        benchmark::DoNotOptimize(output.data());
    }
    // Counts 10,000 rows per iteration, so the report shows rows per second.
    state.SetItemsProcessed(state.iterations() * 10'000);
}
BENCHMARK(BM_RowsThroughTheCore)->Unit(benchmark::kMillisecond);

struct ChildRun {
    double seconds = 0;
    double cpuSeconds = 0;  // user and system: what one core spent, whatever the load
    long peakKiB = 0;
    // Stays -1 when the child did not exit normally, for example when it was killed by a signal.
    int status = -1;
};

// Runs the tool in a fresh process with its output on /dev/null unless given -o, and its
// standard error into `errors` when given.
ChildRun runTool(const std::vector<std::string>& arguments, const std::filesystem::path& errors = {})
{
    // execv needs a null-terminated array of writable char pointers; these point into `tool` and
    // `copies`, which must outlive the execv call.
    std::vector<char*> argv;
    std::string tool = VANTOREL_BATCH_TOOL;
    argv.push_back(tool.data());
    std::vector<std::string> copies = arguments;
    for (std::string& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    // The child sends standard output to /dev/null and, when `errors` is given, standard error to
    // that file, which is truncated each run; if execv fails it leaves with 127 through _Exit,
    // without flushing the stdio buffers it inherited.
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::FILE* null = std::fopen("/dev/null", "w");
        ::dup2(::fileno(null), STDOUT_FILENO);
        if (!errors.empty()) {
            std::FILE* file = std::fopen(errors.c_str(), "w");
            ::dup2(::fileno(file), STDERR_FILENO);
        }
        ::execv(argv[0], argv.data());
        std::_Exit(127);
    }
    int status = 0;
    // wait4 returns the resource usage of this one child, so the peak memory is the tool's own and
    // not this process's.
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    ChildRun run;
    // The wall time includes fork and exec, so start-up is part of every figure.
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // On Linux, ru_maxrss is in kibibytes.
    run.peakKiB = usage.ru_maxrss;
    run.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                     (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

void writeFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// With an even count it takes the upper of the two middle values: for 20 runs, index 10 after
// sorting.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void toolMeasurements(std::size_t millionRows, int pages)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("bench_batch." + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);

    std::printf("\nvantorel-batch in fresh processes, end to end through files:\n");
    for (const std::size_t rows : {std::size_t(1), std::size_t(1'000), std::size_t(100'000), millionRows}) {
        const auto in = dir / ("rows-" + std::to_string(rows) + ".csv");
        writeFile(in, table(rows));
        const auto out = dir / "results.csv";
        std::vector<double> seconds;
        std::vector<double> cpu;
        long peak = 0;
        // Large tables get 3 runs and small ones 20, so the median still comes from several runs.
        const int runs = rows >= 100'000 ? 3 : 20;
        int status = 0;
        for (int i = 0; i < runs; ++i) {
            const ChildRun run = runTool({"-o", out.string(), in.string()});
            seconds.push_back(run.seconds);
            cpu.push_back(run.cpuSeconds);
            // Peak memory is the highest over all runs; the exit status shown is that of the last
            // run.
            peak = std::max(peak, run.peakKiB);
            status = run.status;
        }
        std::printf("  %9zu rows: wall median %7.3f s, min %7.3f s; CPU median %7.3f s; peak memory %5.1f MiB "
                    "(exit %d, %.1f MB in)\n",
                    rows, median(seconds), *std::min_element(seconds.begin(), seconds.end()), median(cpu),
                    peak / 1024.0, status, std::filesystem::file_size(in) / 1e6);
        std::filesystem::remove(in);
    }

    // A table of which 40 % is refused: every refused row writes a line on standard error.
    {
        const auto in = dir / "refused.csv";
        std::string text = kHeader;
        // i % 5 < 2 holds for two rows in every five, so 40 % of the rows take the first text.
        for (std::size_t i = 0; i < millionRows; ++i)
            text += "R" + std::to_string(i) + (i % 5 < 2 ? ",0,0.5,10,5,,uk,0.6,1,4,1,2,1\n" : ",0,20,10,5,,uk,0.6,1,4,1,2,1\n");
        writeFile(in, text);
        const auto errors = dir / "errors.txt";
        // The same table is timed with -q and without it; the size printed for standard error is
        // that of the last run's file.
        for (const bool quiet : {true, false}) {
            std::vector<double> seconds;
            for (int i = 0; i < 3; ++i) {
                std::vector<std::string> arguments{in.string()};
                if (quiet)
                    arguments.insert(arguments.begin(), "-q");
                seconds.push_back(runTool(arguments, errors).seconds);
            }
            std::printf("  %9zu rows, 40 %% refused, %-14s wall median %7.3f s (%.1f MB on standard error)\n",
                        millionRows, quiet ? "with -q:" : "reported:", median(seconds),
                        std::filesystem::file_size(errors) / 1e6);
        }
        std::filesystem::remove(in);
    }

    const auto in = dir / "reports.csv";
    writeFile(in, table(static_cast<std::size_t>(pages)));
    const auto reports = dir / "reports";
    const ChildRun run = runTool({"--force", "--pdf", reports.string(), in.string()});
    // For the default of 300 rows this gives 300 - 50 = 250.
    const int written = pages - pages / 6;  // two rows in twelve are refused
    std::printf("  reports: %d pages in %.2f s wall (%.2f s CPU) with start-up: %.0f pages a second "
                "(%.0f a CPU second), peak memory %.1f MiB\n",
                written, run.seconds, run.cpuSeconds, written / run.seconds, written / run.cpuSeconds,
                run.peakKiB / 1024.0);
    // Removes the whole temporary directory, including results.csv and errors.txt.
    std::filesystem::remove_all(dir);
}

}  // namespace

int main(int argc, char** argv)
{
    std::size_t rows = 1'000'000;
    int pages = 300;
    // Keeps argv[0] and every argument this program does not use, and hands them to
    // benchmark::Initialize.
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rows") == 0 && i + 1 < argc)
            rows = std::strtoull(argv[++i], nullptr, 10);
        else if (std::strcmp(argv[i], "--pages") == 0 && i + 1 < argc)
            pages = std::atoi(argv[++i]);
        else
            rest.push_back(argv[i]);
    }
    int restCount = static_cast<int>(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The tool is measured in fresh processes only after the in-process benchmarks have finished.
    toolMeasurements(rows, pages);
    return 0;
}
