#include "batch/resultsworkbook.h"

#include "core/assessment.h"
#include "core/numbertext.h"
#include "core/structurerow.h"
#include "io/platform.h"
#include "io/unfinishedfiles.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>

namespace vantorel {

namespace {

// The rows a worksheet holds, the header's among them.
constexpr std::size_t kSheetRows = 1'048'576;
// What a spreadsheet takes of links: so many on a sheet, so long each.
constexpr std::size_t kLinksPerSheet = 65'530;
constexpr std::size_t kLinkLength = 2'079;
// Column widths, in characters: at least the header's, at most what a screen shows.
constexpr std::size_t kWidestColumn = 80;

enum ResultColumn : std::size_t { Id, Area, Verdict = 7, Message, Report };

// The results' column names, as the CSV's header has them.
std::array<std::string, 10> columnNames()
{
    std::array<std::string, 10> names;
    std::string_view header = kResultHeader.substr(0, kResultHeader.find('\r'));
    for (std::string& name : names) {
        const std::size_t comma = header.find(',');
        name = std::string(header.substr(0, comma));
        header = comma == std::string_view::npos ? std::string_view() : header.substr(comma + 1);
    }
    return names;
}

std::size_t characters(std::string_view text)
{
    return std::size_t(std::count_if(text.begin(), text.end(),
                                     [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool hexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A text as a workbook keeps it: libxlsxwriter writes control characters as _xHHHH_,
// but not an underscore that would itself read as such, nor a zero byte, which would
// end its C string. Both are escaped here, so the cell reads back as the text.
std::string cellText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\0') {
            out += "_x0000_";
        } else if (text[i] == '_' && i + 6 < text.size() && text[i + 1] == 'x' && text[i + 6] == '_' &&
                   std::all_of(text.begin() + std::ptrdiff_t(i) + 2, text.begin() + std::ptrdiff_t(i) + 6, hexDigit)) {
            out += "_x005F_";
        } else {
            out += text[i];
        }
    }
    return out;
}

// The link to a report: libxlsxwriter encodes the blanks; a '%' or '#' in a name is
// encoded here, so that neither reads as an escape or as a place in the file.
std::string reportLink(const std::string& folder, std::string_view name)
{
    std::string link = "external:" + folder + (folder.empty() || folder.back() == '/' ? "" : "/");
    for (const char c : name) {
        if (c == '%')
            link += "%25";
        else if (c == '#')
            link += "%23";
        else
            link += c;
    }
    return link;
}

// A name of io/'s (the system's bytes, or UTF-8 on Windows) as a path, and back.
std::filesystem::path pathOf(const std::string& name)
{
    if constexpr (kFileNamesAreUtf8)
        return std::filesystem::path(std::u8string(name.begin(), name.end()));
    else
        return std::filesystem::path(name);
}

std::string nameOf(const std::filesystem::path& path)
{
    if constexpr (kFileNamesAreUtf8) {
        const std::u8string name = path.generic_u8string();
        return std::string(name.begin(), name.end());
    } else {
        return path.generic_string();
    }
}

}  // namespace

std::string reportLinkFolder(const std::string& output, const std::string& reports)
{
    std::error_code ignored;
    const std::filesystem::path folder = std::filesystem::absolute(pathOf(output), ignored).lexically_normal().parent_path();
    const std::filesystem::path target = std::filesystem::absolute(pathOf(reports), ignored).lexically_normal();
    const std::filesystem::path relative = target.lexically_relative(folder);
    return nameOf(relative.empty() ? target : relative);
}

ResultsWorkbook::~ResultsWorkbook()
{
    if (m_outOpen)
        discard();
}

bool ResultsWorkbook::open(const std::string& path, const std::string& reportLinks, std::string& error)
{
    m_path = path;
    m_reportLinks = reportLinks;
    if (!m_out.open(path, error))
        return false;
    m_outOpen = true;
    SystemError made;
    m_folder = makePrivateFolder(made);
    if (m_folder.empty()) {
        error = path + ": no temporary folder for the workbook can be made: " + made.words;
        m_out.discard();
        return false;
    }
    // Registered file first: a signal's clean-up removes what is in the folder, then it.
    m_temporary = m_folder + "/results.xlsx";
    m_temporarySlot = rememberUnfinished(m_temporary);
    m_folderSlot = rememberUnfinished(m_folder);

    lxw_workbook_options options{};
    // Rows go to a temporary file as they are written, so a long run stays small.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = m_folder.data();
    m_workbook = workbook_new_opt(m_temporary.c_str(), &options);
    if (m_workbook)
        m_sheet = workbook_add_worksheet(m_workbook, "Results");
    if (!m_sheet) {
        error = path + ": the workbook cannot be started";
        discard();
        return false;
    }
    m_bold = workbook_add_format(m_workbook);
    format_set_bold(m_bold);
    // The Results page's colours for the verdict.
    m_red = workbook_add_format(m_workbook);
    format_set_font_color(m_red, 0xFF0000);
    m_blue = workbook_add_format(m_workbook);
    format_set_font_color(m_blue, 0x0000FF);

    const std::array<std::string, 10> names = columnNames();
    for (std::size_t column = 0; column < names.size(); ++column)
        text(column, names[column], m_bold);
    worksheet_freeze_panes(m_sheet, 1, 0);
    return true;
}

void ResultsWorkbook::fail(std::string reason)
{
    if (m_error.empty())
        m_error = std::move(reason);
}

void ResultsWorkbook::widen(std::size_t column, std::string_view value)
{
    m_widths[column] = std::max(m_widths[column], std::min(characters(value), kWidestColumn));
}

bool ResultsWorkbook::text(std::size_t column, std::string_view value, lxw_format* format)
{
    if (value.empty())
        return true;
    if (characters(value) > kCellCharacters) {
        fail("row " + std::to_string(m_row + 1) + ": the " + columnNames()[column] + " is longer than the " +
             std::to_string(kCellCharacters) + " characters a workbook's cell holds");
        return false;
    }
    widen(column, value);
    return worksheet_write_string(m_sheet, lxw_row_t(m_row), lxw_col_t(column), cellText(value).c_str(), format) ==
           LXW_NO_ERROR;
}

void ResultsWorkbook::add(const StructureRow& row, const StructureResult& result, const Results& r,
                          std::string_view report)
{
    if (!m_sheet || failed())
        return;
    if (m_row + 1 >= kSheetRows) {
        fail("more results than the " + std::to_string(kSheetRows - 1) +
             " rows a worksheet holds below its header: write them to a .csv file");
        return;
    }
    ++m_row;
    text(Id, row.id);
    if (result.outcome == Outcome::Assessed) {
        std::size_t column = Area;
        for (const float value : {r.Ac, r.Ng, r.P, r.totalfactor, r.Po, r.Prob}) {
            // The number the CSV writes, so both hold the same value.
            const std::string written = numberText(value, '.');
            double number = 0;
            const auto [end, error] = std::from_chars(written.data(), written.data() + written.size(), number);
            if (error == std::errc() && end == written.data() + written.size()) {
                worksheet_write_number(m_sheet, lxw_row_t(m_row), lxw_col_t(column), number, nullptr);
                widen(column, written);
            } else {
                text(column, written);
            }
            ++column;
        }
        const VerdictColour colour = FormatResultSheet(r).verdictColour;
        text(Verdict, r.Result, colour == VerdictColour::Red ? m_red : colour == VerdictColour::Blue ? m_blue : nullptr);
    } else {
        text(Message, result.message);
    }
    if (report.empty())
        return;
    const std::string link = reportLink(m_reportLinks, report);
    if (!m_reportLinks.empty() && m_links < kLinksPerSheet && link.size() <= kLinkLength &&
        characters(report) <= kCellCharacters) {
        const std::string shown = cellText(report);
        if (worksheet_write_url_opt(m_sheet, lxw_row_t(m_row), Report, link.c_str(), nullptr, shown.c_str(),
                                    nullptr) == LXW_NO_ERROR) {
            ++m_links;
            widen(Report, report);
            return;
        }
    }
    // Past what a sheet takes of links, the name alone.
    text(Report, report);
}

bool ResultsWorkbook::commit(std::string& error)
{
    if (!m_workbook) {
        error = m_path + ": the workbook was not started";
        return false;
    }
    if (failed()) {
        error = m_path + ": " + m_error;
        discard();
        return false;
    }
    const std::array<std::string, 10> names = columnNames();
    for (std::size_t column = 0; column < names.size(); ++column) {
        const std::size_t width = std::max(m_widths[column], names[column].size()) + 2;
        worksheet_set_column(m_sheet, lxw_col_t(column), lxw_col_t(column), double(width), nullptr);
    }
    const lxw_error closed = workbook_close(m_workbook);
    m_workbook = nullptr;
    m_sheet = nullptr;
    if (closed != LXW_NO_ERROR) {
        error = m_path + ": the workbook cannot be made: " + lxw_strerror(closed);
        discard();
        return false;
    }
    // The bytes go to the target through the one file writer.
    std::FILE* made = std::fopen(m_temporary.c_str(), "rb");
    if (!made) {
        error = m_path + ": the workbook made cannot be read back: " + lastSystemError().words;
        discard();
        return false;
    }
    std::string chunk(1 << 20, '\0');
    bool readError = false;
    for (;;) {
        const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), made);
        if (got > 0)
            m_out.write(std::string_view(chunk.data(), got));
        if (got < chunk.size()) {
            readError = std::ferror(made) != 0;
            break;
        }
    }
    std::fclose(made);
    if (readError) {
        error = m_path + ": the workbook made cannot be read back";
        discard();
        return false;
    }
    close();
    m_outOpen = false;
    return m_out.commit(error);
}

void ResultsWorkbook::close()
{
    if (m_workbook) {
        // Closed rather than freed: freeing leaves the sheet's row file open, and Windows
        // removes no open file, so the private folder would stay behind. What closing
        // writes there goes with the folder.
        workbook_close(m_workbook);
        m_workbook = nullptr;
        m_sheet = nullptr;
    }
    if (!m_folder.empty()) {
        removeFolderTree(m_folder);
        m_folder.clear();
    }
    if (m_temporarySlot >= 0)
        forgetUnfinished(m_temporarySlot);
    if (m_folderSlot >= 0)
        forgetUnfinished(m_folderSlot);
    m_temporarySlot = m_folderSlot = -1;
}

void ResultsWorkbook::discard()
{
    close();
    if (m_outOpen)
        m_out.discard();
    m_outOpen = false;
}

}  // namespace vantorel
