// vantorel-batch: assesses a table of structures as the window does, and writes a
// table of results and, on request, one report per structure. Built twice: without Qt
// as vantorel-batch, and with the parts that need it (reports, assessment files) as
// vantorel-batch-qt, to which the first hands a command line that asks for them.
#include "batch/assessmentinput.h"
#include "batch/resultsfile.h"
#include "batch/resultsworkbook.h"
#include "batch/workbookinput.h"
#include "core/assessment.h"
#include "core/calculationsheet.h"
#include "core/csvreader.h"
#include "core/outsidetext.h"
#include "core/structurerow.h"
#include "io/filewriter.h"
#include "io/ordinaryfile.h"
#include "io/platform.h"

#if VANTOREL_BATCH_QT
#include "batch/pdfreports.h"
#include "report/fontsubstitutes.h"

#include <QGuiApplication>
#endif

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

using namespace vantorel;

constexpr const char* kProgram = "vantorel-batch";

constexpr const char* kUsage =
    "Usage: vantorel-batch [--pdf DIR] [-o OUT.csv|OUT.xlsx] [--force] [--working]\n"
    "                      [-d CHAR] [--decimal-comma] [--sheet NAME] [-q] INPUT...\n"
    "Assesses every structure of the INPUT tables (CSV, or a workbook: .xlsx or .ods;\n"
    "- reads standard input) and assessment files (.vantorel) as the Vantorel window\n"
    "does, and writes one results row per structure:\n"
    "id,area,ng,p,factor,po,one_in,verdict,message,report.\n"
    "\n"
    "  -o, --output OUT.csv    write the results to OUT.csv, not to standard output;\n"
    "                          OUT.xlsx writes them as a workbook: numbers as\n"
    "                          numbers, the verdict coloured, each report a link\n"
    "      --pdf DIR           also write one report per assessed structure into DIR;\n"
    "                          the results' report column names its file\n"
    "      --force             replace reports that already exist in DIR\n"
    "      --working           write each structure's calculation step by step, as\n"
    "                          plain text, instead of the results table\n"
    "  -d, --delimiter CHAR    the tables' separator: one character, or tab; without\n"
    "                          it the header row decides: a comma, or a semicolon or a\n"
    "                          tab when the header has no comma\n"
    "      --decimal-comma     numbers in the tables use the comma as the decimal mark\n"
    "                          (12,5; an entry 0,6), as spreadsheets in many countries\n"
    "                          export them; a full stop in a number is then refused.\n"
    "                          The results are written the same way: fields\n"
    "                          separated by ';', decimal commas\n"
    "      --sheet NAME        read the sheet NAME of each workbook INPUT; without it\n"
    "                          the first sheet shown\n"
    "  -q, --quiet             do not report refused and malformed rows on standard\n"
    "                          error\n"
    "  -h, --help              show this help and exit\n"
    "      --version           show the version and exit\n"
    "\n"
    "Each refused or malformed row is also reported on standard error as\n"
    "FILE:LINE: ID: message, LINE the line of FILE where the row begins (a workbook's\n"
    "as FILE:SHEET:ROW: ID: message, an assessment file's as FILE: message). Every id\n"
    "in the results is quoted, so that a spreadsheet keeps it as text.\n"
    "\n"
    "Exit status: 0 every structure was assessed; 1 a row was refused or malformed\n"
    "(the results are complete all the same); 2 a usage or file error.\n";

struct Options {
    std::vector<std::string> inputs;
    std::string output;
    std::string pdfFolder;
    std::string sheet;  // --sheet: of every workbook INPUT; else each one's first shown
    std::optional<char> separator;  // --delimiter; else each table's header row decides
    bool force = false;
    bool working = false;
    bool quiet = false;
    bool decimalComma = false;
    bool help = false;
    bool version = false;
};

// The separator --delimiter names: one character, or "tab" (also a tab itself or
// "\t"). A quote or a line break cannot separate fields.
std::optional<char> separatorNamed(std::string_view text)
{
    if (text == "tab" || text == "\t" || text == "\\t")
        return '\t';
    if (text.size() != 1 || static_cast<unsigned char>(text[0]) >= 0x80 || text[0] == '"' || text[0] == '\r' ||
        text[0] == '\n')
        return std::nullopt;
    return text[0];
}

// Returns what is wrong with the command line, or the empty text.
std::string parseArguments(int argc, char** argv, Options& options)
{
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (optionsEnded || arg == "-" || !arg.starts_with('-')) {
            options.inputs.emplace_back(arg);
            continue;
        }
        // Options that take a value: "--pdf DIR" or "--pdf=DIR".
        const auto value = [&](std::string_view name, std::string& target) {
            if (arg == name) {
                if (i + 1 >= argc)
                    return std::string(name) + " needs a value";
                target = argv[++i];
            } else {
                target = std::string(arg.substr(name.size() + 1));
            }
            return target.empty() ? std::string(name) + " needs a value" : std::string();
        };
        const auto is = [&](std::string_view name) { return arg == name || arg.starts_with(std::string(name) + "="); };
        std::string problem;
        if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "-h" || arg == "--help") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--force") {
            options.force = true;
        } else if (arg == "--working") {
            options.working = true;
        } else if (arg == "-q" || arg == "--quiet") {
            options.quiet = true;
        } else if (arg == "--decimal-comma") {
            options.decimalComma = true;
        } else if (arg == "-d" || is("--delimiter")) {
            std::string text;
            problem = value(arg == "-d" ? "-d" : "--delimiter", text);
            if (problem.empty()) {
                options.separator = separatorNamed(text);
                if (!options.separator)
                    problem = std::string(arg == "-d" ? "-d" : "--delimiter") +
                              " takes one character or tab, not \"" + text + "\"";
            }
        } else if (arg == "-o" || is("--output")) {
            problem = value(arg == "-o" ? "-o" : "--output", options.output);
        } else if (is("--pdf")) {
            problem = value("--pdf", options.pdfFolder);
        } else if (is("--sheet")) {
            problem = value("--sheet", options.sheet);
        } else {
            problem = "unknown option " + std::string(arg);
        }
        if (!problem.empty())
            return problem;
    }
    if (options.inputs.empty() && !options.help && !options.version)
        return "no INPUT given";
    if (options.working && isWorkbookOutput(options.output))
        return "--working writes plain text, not a workbook: give -o a .txt name";
    if (!options.sheet.empty() && std::none_of(options.inputs.begin(), options.inputs.end(),
                                               [](const std::string& input) { return isWorkbookFile(input); }))
        return "--sheet names a sheet of a workbook, and no INPUT is one (.xlsx, .ods)";
    return {};
}

// A message names files as given; bytes of a name that are not UTF-8 show as U+FFFD.
void complain(const std::string& message)
{
    std::fprintf(stderr, "%s: %s\n", kProgram, shownUtf8(message).c_str());
}

#if !VANTOREL_BATCH_QT
// Runs vantorel-batch-qt with this command line, in this process: from this program's
// folder (the build), or where it is installed beside it. Returns only when it cannot.
void execQtProgram(char** argv)
{
    const std::filesystem::path self = runningProgramPath();
    const std::filesystem::path folder = self.empty() ? std::filesystem::path(".") : self.parent_path();
    const std::string name = std::string("vantorel-batch-qt") + kProgramSuffix;
    SystemError error;
    for (const std::filesystem::path& candidate :
         {folder / name, (folder / VANTOREL_BATCH_QT_FROM_BIN / name).lexically_normal()}) {
        error = runInstead(candidate, argv);
    }
    complain(std::string("reports, workbooks and assessment files need ") + name +
             ", which is not installed beside " + kProgram + ": " + error.words);
}
#endif

// Writes the report of an assessed row, named after `name`, and sets the file's name;
// false with the message set when it cannot.
using ReportWriter = std::function<bool(const StructureRow&, const Results&, const std::string& name,
                                        std::string& fileName, std::string& error)>;

// A text of the user's on one line, for standard error or a heading.
std::string oneLine(std::string text)
{
    for (char& c : text) {
        if (c == '\r' || c == '\n')
            c = ' ';
    }
    return text;
}

class Batch {
public:
    // `working`: each structure's calculation as text instead of its results row.
    // `separator`: of every table, else each header decides. `mark`: of the numbers in
    // the tables and in the results. `quiet`: no line on standard error for a row that
    // was not assessed.
    // `workbook`: where the results rows go instead of `results`, when they go into one.
    Batch(ResultsFile& results, ResultsWorkbook* workbook, ReportWriter report, bool working,
          std::optional<char> separator, DecimalMark mark, bool quiet)
        : m_results(results), m_workbook(workbook), m_report(std::move(report)), m_working(working),
          m_separator(separator), m_mark(mark), m_quiet(quiet)
    {
    }

    // Assesses every row of one input; false when the input could not be read.
    bool run(const std::string& input)
    {
#if VANTOREL_BATCH_QT
        if (isAssessmentFile(input)) {
            std::string reportName;
            std::string error;
            if (!readAssessmentRow(input, m_row, reportName, error)) {
                complain(error);
                return false;
            }
            // The file reader's messages lead with the file's name; here the file as given leads.
            const std::string leader = shownUtf8(std::filesystem::path(input).filename().string()) + ": ";
            assess(reportName, [&input, &leader](const std::string& message) {
                return input + ": " + (message.starts_with(leader) ? message.substr(leader.size()) : message);
            });
            return true;
        }
#endif
        const bool standardInput = input == "-";
        const std::string name = standardInput ? std::string("standard input") : input;
        std::string reason;
        const int fd = standardInput ? STDIN_FILENO : openOrdinaryFile(input, reason);
        if (fd < 0) {
            complain(name + ": " + reason);
            return false;
        }
        int readError = 0;
        CsvReader reader(
            [fd, &readError](char* buffer, std::size_t size) -> std::size_t {
                for (;;) {
                    const ssize_t got = ::read(fd, buffer, size);
                    if (got >= 0)
                        return static_cast<std::size_t>(got);
                    if (errno != EINTR) {
                        readError = errno;
                        return 0;
                    }
                }
            },
            {}, m_separator.value_or(','));
        const bool ok = rows(reader, name, readError);
        if (!standardInput)
            ::close(fd);
        return ok;
    }

    bool anyNotAssessed() const { return m_anyNotAssessed; }
    bool reportFailed() const { return m_reportFailed; }

private:
    bool rows(CsvReader& reader, const std::string& name, const int& readError)
    {
        if (!reader.next()) {
            complain(name + ": " + (readError ? std::strerror(readError) : "no header row"));
            return false;
        }
        StructureColumns columns;
        if (const std::string problem = readTableHeader(reader, columns, m_separator.has_value()); !problem.empty()) {
            complain(name + ": " + problem);
            return false;
        }
        if (!columns.ignored().empty())
            complain(name + ": " + ignoredColumnsNote(columns.ignored()));

        // FILE:LINE: ID: message, as compilers point at a line.
        const auto where = [this, &name](const std::string& message) {
            return name + ":" + std::to_string(m_row.line) + ": " + m_row.id + ": " + message;
        };
        bool hinted = false;
        while (!outputFailed() && reader.next()) {
            if (!readStructureRow(columns, reader, m_row, m_mark))
                continue;
            assess(m_row.id, where);
            // One hint a table: every row of a sheet exported so has its commas refused.
            if (m_row.decimalCommaRefused && !hinted) {
                hinted = true;
                complain(name + ": the table seems to use decimal commas: try --decimal-comma");
            }
        }
        if (readError != 0) {
            complain(name + ": " + std::strerror(readError));
            return false;
        }
        return true;
    }

    // "column \"a\" is not known and is ignored", or all of them in one line.
    static std::string ignoredColumnsNote(const std::vector<std::string>& names)
    {
        std::string list;
        for (const std::string& name : names)
            list += (list.empty() ? "\"" : ", \"") + oneLine(name) + "\"";
        return names.size() == 1 ? "column " + list + " is not known and is ignored"
                                 : "columns " + list + " are not known and are ignored";
    }

    // The row's report when it was assessed, then its line of results naming the
    // report; a row not assessed is also told on standard error, where `where` puts it.
    void assess(const std::string& reportName, const std::function<std::string(const std::string&)>& where)
    {
        const StructureResult result = assessStructure(m_row, m_calculated);
        std::string reportFile;
        if (result.outcome != Outcome::Assessed) {
            m_anyNotAssessed = true;
            if (!m_quiet)
                std::fprintf(stderr, "%s\n", shownUtf8(oneLine(where(result.message))).c_str());
        } else if (m_report) {
            std::string error;
            if (!m_report(m_row, m_calculated, reportName, reportFile, error)) {
                complain(error);
                m_reportFailed = true;
                reportFile.clear();
            }
        }
        if (m_workbook) {
            m_workbook->add(m_row, result, m_calculated, reportFile);
            return;
        }
        m_line.clear();
        if (m_working)
            appendWorking(result);
        else
            appendResultLine(m_line, m_row, result, m_calculated, reportFile, m_mark);
        m_results.write(m_line);
    }

    // "== id ==", then the steps, or why the structure was not assessed; a blank line.
    void appendWorking(const StructureResult& result)
    {
        m_line += "== " + oneLine(m_row.id) + " ==\n";
        if (result.outcome == Outcome::Assessed)
            m_line += calculationSheetText(BuildCalculationSheet(m_calculated));
        else
            m_line += "Not assessed: " + result.message + "\n";
        m_line += '\n';
    }

    bool outputFailed() const { return m_workbook ? m_workbook->failed() : m_results.failed(); }

    ResultsFile& m_results;
    ResultsWorkbook* m_workbook;
    ReportWriter m_report;
    bool m_working;
    std::optional<char> m_separator;
    DecimalMark m_mark;
    bool m_quiet;
    StructureRow m_row;
    Results m_calculated;  // of the row in hand
    std::string m_line;
    bool m_anyNotAssessed = false;
    bool m_reportFailed = false;
};

// The diagnostics are written out before the exit status is given: to a full disk they
// fail as the results would.
int finish(int status)
{
    if (std::fflush(stderr) != 0 && status == 0)
        return 2;
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    argv = commandLineAsUtf8(argc, argv);
    useBinaryStandardStreams();
    // A line a refused row would cost a system call each; a run that refuses many writes
    // them in blocks, and every exit below goes through finish().
    static char diagnostics[64 * 1024];
    std::setvbuf(stderr, diagnostics, _IOFBF, sizeof diagnostics);

    Options options;
    if (const std::string problem = parseArguments(argc, argv, options); !problem.empty()) {
        complain(problem);
        std::fprintf(stderr, "Try '%s --help'.\n", kProgram);
        return finish(2);
    }
    if (options.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (options.version) {
        std::printf("%s %s\n", kProgram, VANTOREL_VERSION);
        return 0;
    }

#if !VANTOREL_BATCH_QT
    if (!options.pdfFolder.empty() ||
        std::any_of(options.inputs.begin(), options.inputs.end(),
                    [](const std::string& input) { return isAssessmentFile(input) || isWorkbookFile(input); })) {
        std::fflush(stderr);
        execQtProgram(argv);
        return finish(2);
    }
#endif

    // An interrupted run leaves no half-written file behind.
    removeUnfinishedFilesOnSignals();

    // Qt's windowing is set up only for reports; a table alone starts without it.
    ReportWriter report;
#if VANTOREL_BATCH_QT
    std::unique_ptr<QGuiApplication> application;
    std::unique_ptr<PdfReports> reports;
    if (!options.pdfFolder.empty()) {
        // Reports are drawn off screen: no display is needed, nor one named in the
        // environment used (over SSH it may be one that cannot be reached).
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int qtArgc = 1;
        static char* qtArgv[] = {argv[0], nullptr};
        // Qt's own notes (no runtime folder, and the like) are no concern of the user's;
        // what goes wrong with a report is reported by the tool itself.
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
            if (type == QtCriticalMsg || type == QtFatalMsg)
                std::fprintf(stderr, "%s: %s\n", kProgram, qPrintable(message));
        });
        application = std::make_unique<QGuiApplication>(qtArgc, qtArgv);
        installFontSubstitutes();
        reports = std::make_unique<PdfReports>(options.pdfFolder, options.force);
        if (std::string error; !reports->prepare(error)) {
            complain(error);
            return finish(2);
        }
        report = [&reports](const StructureRow& row, const Results& a, const std::string& name,
                            std::string& fileName, std::string& error) {
            return reports->write(row, a, name, fileName, error);
        };
    }
#endif

    // The results as a table of text, or as a workbook.
    ResultsFile results;
    ResultsWorkbook workbook;
    const bool toWorkbook = isWorkbookOutput(options.output);
    const std::string links = options.pdfFolder.empty() ? std::string()
                                                        : reportLinkFolder(options.output, options.pdfFolder);
    if (std::string error; toWorkbook ? !workbook.open(options.output, links, error)
                                      : !results.open(options.output, error)) {
        complain(error);
        return finish(2);
    }
    const DecimalMark mark = options.decimalComma ? DecimalMark::Comma : DecimalMark::Point;
    if (!options.working && !toWorkbook)
        results.write(resultHeader(mark));

    Batch batch(results, toWorkbook ? &workbook : nullptr, report, options.working, options.separator, mark,
                options.quiet);
    bool fileError = false;
    for (const std::string& input : options.inputs) {
        if (!batch.run(input))
            fileError = true;
    }
    // A results file takes its place only after a run without file errors; standard
    // output has had the rows all along.
    if (fileError || batch.reportFailed()) {
        toWorkbook ? workbook.discard() : results.discard();
        return finish(2);
    }
    if (std::string error; toWorkbook ? !workbook.commit(error) : !results.commit(error)) {
        complain(error);
        return finish(2);
    }
    return finish(batch.anyNotAssessed() ? 1 : 0);
}
