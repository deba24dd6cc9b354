// vantorel-batch: assesses a table of structures as the window does, and writes a
// table of results and, on request, one report per structure. Built twice: without Qt
// as vantorel-batch, and with the parts that need it (reports, assessment files,
// workbooks) as vantorel-batch-qt, to which the first hands a command line that asks
// for them.
#include "batch/assessmentinput.h"
#include "batch/resultsfile.h"
#include "batch/resultsworkbook.h"
#include "batch/workbookinput.h"
#include "core/assessment.h"
#include "core/calculationsheet.h"
#include "core/csvreader.h"
#include "core/outsidetext.h"
#include "core/structurerow.h"
#include "core/tablenumbers.h"
#include "core/tablerecord.h"
#include "io/filestamp.h"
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
    "                      [-d CHAR] [--decimal-point | --decimal-comma]\n"
    "                      [--encoding NAME] [--sheet NAME] [-q] INPUT...\n"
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
    "      --decimal-point     the numbers in the tables use the full stop as the\n"
    "                          decimal mark (12.5), whatever the tables show\n"
    "      --decimal-comma     the numbers use the comma as the decimal mark (12,5;\n"
    "                          an entry 0,6); a full stop in a number is then refused\n"
    "                          Without either, each table's own numbers decide (below)\n"
    "      --encoding NAME     the tables' encoding: utf-8 (the default) or\n"
    "                          windows-1252, what a spreadsheet's plain CSV is on\n"
    "                          Windows\n"
    "      --sheet NAME        read the sheet NAME of each workbook INPUT; without it\n"
    "                          the first sheet shown\n"
    "  -q, --quiet             do not report refused and malformed rows on standard\n"
    "                          error\n"
    "  -h, --help              show this help and exit\n"
    "      --version           show the version and exit\n"
    "\n"
    "From a spreadsheet:\n"
    "  Give the workbook itself (.xlsx, .ods) where you can: a number cell is read as\n"
    "  the number it holds, with no decimal mark involved; a cell formatted as a\n"
    "  date, a time, a percentage or money, a formula's error, or a formula without\n"
    "  its stored result is refused, naming its column.\n"
    "  A CSV table is read once before any row is assessed, and its numbers decide the\n"
    "  decimal mark: 10.5, 0.600 or .5 can only have a decimal point, 10,5 or 2.963,50\n"
    "  only a decimal comma. A table with both is refused whole. In a table with\n"
    "  points, 25,000 is refused as grouped; with commas, 25.000. Where the table shows\n"
    "  neither, a number that reads two ways is refused: \"25.000\" may be 25 or\n"
    "  25000: format the column without thousands separators, or say --decimal-point\n"
    "  or --decimal-comma. Two groups or more (1,250,000) are never a decimal. A\n"
    "  cell's format is refused too: 25/2 (a fraction or a date), 15%, a currency\n"
    "  sign, a unit (65ft). The results are written with the table's mark: decimal\n"
    "  commas with fields separated by ';', else full stops and ','.\n"
    "  In LibreOffice, save with File > Save As, Text CSV, \"Edit filter settings\":\n"
    "  Field delimiter ',' or ';'; on opening the results, tick only the separator\n"
    "  the file uses (Comma, or Semicolon) in the Text Import dialog.\n"
    "\n"
    "Each refused or malformed row is also reported on standard error as\n"
    "FILE:LINE: ID: message, LINE the line of FILE where the row begins (a workbook's\n"
    "as FILE:SHEET:ROW: ID: message, an assessment file's as FILE: message). Every id in the results is quoted, so that a\n"
    "spreadsheet keeps it as text; an id, message or report name that begins with =,\n"
    "+, - or @ has a ' in front, so that no spreadsheet runs it as a formula.\n"
    "Standard input is held in memory, at most 256 MiB.\n"
    "\n"
    "Exit status: 0 every structure was assessed; 1 a row was refused or malformed\n"
    "(the results are complete all the same); 2 a usage or file error.\n";

struct Options {
    std::vector<std::string> inputs;
    std::string output;
    std::string pdfFolder;
    std::string sheet;  // --sheet: of every workbook INPUT; else each one's first shown
    std::optional<char> separator;  // --delimiter; else each table's header row decides
    std::optional<DecimalMark> mark;  // --decimal-point or --decimal-comma; else each table's numbers decide
    TableEncoding encoding = TableEncoding::Utf8;
    bool force = false;
    bool working = false;
    bool quiet = false;
    bool help = false;
    bool version = false;
};

// The encoding --encoding names, without regard to case.
std::optional<TableEncoding> encodingNamed(std::string_view text)
{
    std::string name;
    for (const char c : text)
        name += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    if (name == "windows-1252" || name == "cp1252")
        return TableEncoding::Windows1252;
    if (name == "utf-8" || name == "utf8")
        return TableEncoding::Utf8;
    return std::nullopt;
}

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
        } else if (arg == "--decimal-comma" || arg == "--decimal-point") {
            const DecimalMark mark = arg == "--decimal-comma" ? DecimalMark::Comma : DecimalMark::Point;
            if (options.mark && *options.mark != mark)
                problem = "give --decimal-point or --decimal-comma, not both";
            options.mark = mark;
        } else if (is("--encoding")) {
            std::string text;
            problem = value("--encoding", text);
            if (problem.empty()) {
                const std::optional<TableEncoding> encoding = encodingNamed(text);
                if (encoding)
                    options.encoding = *encoding;
                else
                    problem = "--encoding takes windows-1252 or utf-8, not \"" + text + "\"";
            }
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

// Standard input is read twice too, so it is held whole; more than this is refused (a
// file has no such limit: it is read again from the disk).
constexpr std::size_t kMostStandardInputBytes = 256u * 1024 * 1024;

// One table of the run, a CSV file or a workbook's sheet: read once to settle how its
// numbers are written, then again for its rows.
struct TableInput {
    std::string input;  // as given
    std::string name;   // in messages
    bool standardInput = false;
    std::string held;   // standard input, held whole
    FileStamp stamp;    // of a file as first read
    char separator = ',';  // as its header showed it, held for the second reading
    TableNumbers numbers;
    bool settled = false;
};

class Batch {
public:
    // `workbook`: where the results rows go instead of `results`, when they go into one.
    // `working`: each structure's calculation as text instead of its results row.
    // `separator`: of every table, else each header decides. `mark`: stated for the
    // numbers of every table, else each table's own decide. `sheet`: of every workbook,
    // else each one's first shown. `quiet`: no line on standard error for a row that was
    // not assessed.
    Batch(ResultsFile& results, ResultsWorkbook* workbook, ReportWriter report, bool working,
          std::optional<char> separator, std::optional<DecimalMark> mark, TableEncoding encoding, std::string sheet,
          bool quiet)
        : m_results(results), m_workbook(workbook), m_report(std::move(report)), m_working(working),
          m_separator(separator), m_mark(mark), m_encoding(encoding), m_sheet(std::move(sheet)), m_quiet(quiet)
    {
    }

    // The mark the results are written with.
    void setResultMark(DecimalMark mark) { m_resultMark = mark; }

#if VANTOREL_BATCH_QT
    // Assesses an assessment file; false when it could not be read.
    bool runAssessment(const std::string& input)
    {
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

    // The first reading of a table: its header and how its numbers are written. False,
    // said on standard error, when it cannot be read or is refused whole.
    bool settle(TableInput& table)
    {
#if VANTOREL_BATCH_QT
        if (isWorkbookFile(table.input))
            return settleWorkbook(table);
#endif
        table.standardInput = table.input == "-";
        table.name = table.standardInput ? std::string("standard input") : table.input;
        if (table.standardInput && !holdStandardInput(table))
            return false;
        if (!table.standardInput)
            table.stamp = fileStamp(table.input);
        return readTable(table, [this, &table](CsvReader& reader, const StructureColumns& columns) {
            if (m_encoding == TableEncoding::Windows1252 && reader.byteOrderMark()) {
                complain(table.name + ": the table begins with UTF-8's byte-order mark, so it is UTF-8: leave out "
                                      "--encoding windows-1252");
                return false;
            }
            table.separator = reader.separator();
            DecimalSettlement settlement(m_mark);
            while (reader.next()) {
                recordFromCsv(reader, m_record, m_encoding);
                settlement.take(columns, m_record);
            }
            std::string refusal;
            if (!settlement.settle(table.numbers, refusal)) {
                complain(table.name + ": " + refusal);
                return false;
            }
            table.settled = true;
            return true;
        });
    }

    // Assesses every row of a settled table; false when it could not be read again.
    bool run(TableInput& table)
    {
        if (!table.standardInput && !(fileStamp(table.input) == table.stamp)) {
            complain(table.name + ": the file changed while it was being read: run again");
            return false;
        }
#if VANTOREL_BATCH_QT
        if (isWorkbookFile(table.input))
            return runWorkbook(table);
#endif
        return readTable(table, [this, &table](CsvReader& reader, const StructureColumns& columns) {
            if (!columns.ignored().empty())
                complain(table.name + ": " + ignoredColumnsNote(columns.ignored()));
            bool toldEncoding = false;
            const auto tellEncoding = [&] {
                if (toldEncoding || m_encoding != TableEncoding::Utf8)
                    return;
                toldEncoding = true;
                complain(table.name + ": the table is not UTF-8: a spreadsheet's plain CSV on Windows is "
                                      "Windows-1252: give --encoding windows-1252, or save it as CSV UTF-8");
            };
            if (columns.notUtf8())
                tellEncoding();
            // FILE:LINE: ID: message, as compilers point at a line.
            const auto where = [this, &table](const std::string& message) {
                return table.name + ":" + std::to_string(m_row.line) + ": " + m_row.id + ": " + message;
            };
            while (!outputFailed() && reader.next()) {
                recordFromCsv(reader, m_record, m_encoding);
                if (!readStructureRow(columns, m_record, m_row, table.numbers))
                    continue;
                if (m_row.notUtf8)
                    tellEncoding();
                assess(m_row.id, where);
            }
            return true;
        });
    }

    bool anyNotAssessed() const { return m_anyNotAssessed; }
    bool reportFailed() const { return m_reportFailed; }

private:
    using TableReading = std::function<bool(CsvReader&, const StructureColumns&)>;

    bool outputFailed() const { return m_workbook ? m_workbook->failed() : m_results.failed(); }

#if VANTOREL_BATCH_QT
    using SheetReading = std::function<bool(WorkbookTable&, const StructureColumns&)>;

    // Opens a workbook's sheet, reads its header and hands the sheet on; false when it
    // cannot be read, said on standard error. Its rows are named FILE:SHEET:ROW.
    bool readWorkbook(TableInput& table, const SheetReading& reading)
    {
        WorkbookTable sheet;
        std::string error;
        if (!sheet.open(table.input, m_sheet, error)) {
            complain(error);
            return false;
        }
        table.name = sheet.name();
        if (!sheet.next(m_record, nullptr)) {
            complain(sheet.error().empty() ? table.name + ": no header row" : sheet.error());
            return false;
        }
        StructureColumns columns;
        std::string problem = columns.read(m_record);
        if (problem.empty() && !columns.anyKnown())
            problem = "no usable header row: expected columns such as id, shape, dim1 \u2026";
        if (!problem.empty()) {
            complain(table.name + ":" + std::to_string(m_record.line) + ": " + problem);
            return false;
        }
        const bool ok = reading(sheet, columns);
        if (!sheet.error().empty()) {
            complain(sheet.error());
            return false;
        }
        return ok;
    }

    // The first reading of a workbook's sheet: how the numbers it holds as text are
    // written (its number cells need no mark).
    bool settleWorkbook(TableInput& table)
    {
        table.name = table.input;
        table.stamp = fileStamp(table.input);
        return readWorkbook(table, [this, &table](WorkbookTable& sheet, const StructureColumns& columns) {
            DecimalSettlement settlement(m_mark);
            while (sheet.next(m_record, &columns))
                settlement.take(columns, m_record);
            std::string refusal;
            if (sheet.error().empty() && !settlement.settle(table.numbers, refusal, "row")) {
                complain(table.name + ": " + refusal);
                return false;
            }
            table.settled = sheet.error().empty();
            return table.settled;
        });
    }

    bool runWorkbook(TableInput& table)
    {
        return readWorkbook(table, [this, &table](WorkbookTable& sheet, const StructureColumns& columns) {
            if (!columns.ignored().empty())
                complain(table.name + ": " + ignoredColumnsNote(columns.ignored()));
            const auto where = [this, &table](const std::string& message) {
                return table.name + ":" + std::to_string(m_row.line) + ": " + m_row.id + ": " + message;
            };
            while (!outputFailed() && sheet.next(m_record, &columns)) {
                if (readStructureRow(columns, m_record, m_row, table.numbers))
                    assess(m_row.id, where);
            }
            return true;
        });
    }
#endif

    bool holdStandardInput(TableInput& table)
    {
        char buffer[64 * 1024];
        for (;;) {
            const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (got == 0)
                return true;
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                complain(table.name + ": " + std::strerror(errno));
                return false;
            }
            if (table.held.size() + static_cast<std::size_t>(got) > kMostStandardInputBytes) {
                complain(table.name + ": more than " + std::to_string(kMostStandardInputBytes / (1024 * 1024)) +
                         " MiB: give the table as a file");
                return false;
            }
            table.held.append(buffer, static_cast<std::size_t>(got));
        }
    }

    // Opens the table, reads its header and hands the reader on; false when it cannot be
    // read, said on standard error.
    bool readTable(const TableInput& table, const TableReading& reading)
    {
        std::string reason;
        const int fd = table.standardInput ? -1 : openOrdinaryFile(table.input, reason);
        if (!table.standardInput && fd < 0) {
            complain(table.name + ": " + reason);
            return false;
        }
        int readError = 0;
        std::size_t heldAt = 0;
        CsvReader::Source source;
        if (table.standardInput) {
            source = [&table, &heldAt](char* buffer, std::size_t size) -> std::size_t {
                const std::size_t n = std::min(size, table.held.size() - heldAt);
                std::memcpy(buffer, table.held.data() + heldAt, n);
                heldAt += n;
                return n;
            };
        } else {
            source = [fd, &readError](char* buffer, std::size_t size) -> std::size_t {
                for (;;) {
                    const ssize_t got = ::read(fd, buffer, size);
                    if (got >= 0)
                        return static_cast<std::size_t>(got);
                    if (errno != EINTR) {
                        readError = errno;
                        return 0;
                    }
                }
            };
        }
        // The second reading splits by the separator the first found.
        const bool forced = m_separator.has_value() || table.settled;
        CsvReader reader(std::move(source), {}, table.settled ? table.separator : m_separator.value_or(','));
        bool ok = false;
        StructureColumns columns;
        if (!reader.next()) {
            complain(table.name + ": " + (readError ? std::strerror(readError) : "no header row"));
        } else if (const std::string problem = readTableHeader(reader, columns, forced); !problem.empty()) {
            complain(table.name + ": " + problem);
        } else {
            ok = reading(reader, columns);
        }
        if (ok && readError != 0) {
            complain(table.name + ": " + std::strerror(readError));
            ok = false;
        }
        if (fd >= 0)
            ::close(fd);
        return ok;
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
            appendResultLine(m_line, m_row, result, m_calculated, reportFile, m_resultMark);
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

    ResultsFile& m_results;
    ResultsWorkbook* m_workbook;
    ReportWriter m_report;
    bool m_working;
    std::optional<char> m_separator;
    std::optional<DecimalMark> m_mark;
    TableEncoding m_encoding;
    std::string m_sheet;
    bool m_quiet;
    DecimalMark m_resultMark = DecimalMark::Point;
    TableRecord m_record;
    StructureRow m_row;
    Results m_calculated;  // of the row in hand
    std::string m_line;
    bool m_anyNotAssessed = false;
    bool m_reportFailed = false;
};

// The mark the results are written with: the stated one, or the one the tables show (a
// table without decimals shows none); full stops where the tables differ, said once.
DecimalMark resultMarkOf(const std::optional<DecimalMark>& stated, const std::vector<TableInput>& tables)
{
    if (stated)
        return *stated;
    const TableInput* first = nullptr;
    for (const TableInput& table : tables) {
        if (!table.settled || table.numbers.basis != TableNumbers::Basis::Shown)
            continue;
        if (!first) {
            first = &table;
        } else if (table.numbers.mark != first->numbers.mark) {
            const auto marks = [](const TableInput& t) {
                return t.numbers.mark == DecimalMark::Comma ? " decimal commas" : " decimal points";
            };
            complain(first->name + " has" + marks(*first) + " and " + table.name + marks(table) +
                     ": the results are written with decimal points, separated by ','");
            return DecimalMark::Point;
        }
    }
    return first ? first->numbers.mark : DecimalMark::Point;
}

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
    // First of all: a closed standard error would hand its number to the results file.
    openMissingStandardStreams();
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
    Batch batch(results, toWorkbook ? &workbook : nullptr, report, options.working, options.separator, options.mark,
                options.encoding, options.sheet, options.quiet);
    // Every table is read once before any row is assessed: its numbers decide how the
    // table is read and how the results are written.
    bool fileError = false;
    std::vector<TableInput> tables(options.inputs.size());
    for (std::size_t i = 0; i < options.inputs.size(); ++i) {
        tables[i].input = options.inputs[i];
        if (!isAssessmentFile(options.inputs[i]) && !batch.settle(tables[i]))
            fileError = true;
    }
    const DecimalMark mark = resultMarkOf(options.mark, tables);
    batch.setResultMark(mark);
    if (!options.working && !toWorkbook)
        results.write(resultHeader(mark));
    for (TableInput& table : tables) {
#if VANTOREL_BATCH_QT
        if (isAssessmentFile(table.input)) {
            if (!batch.runAssessment(table.input))
                fileError = true;
            continue;
        }
#endif
        if (table.settled && !batch.run(table))
            fileError = true;
        table.held = std::string();  // standard input's room given back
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
