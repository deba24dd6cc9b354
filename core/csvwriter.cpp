/*
 * Writes CSV fields, quoted with doubled quotes either when needed or always. The text variants
 * first put a ' before text a spreadsheet would run as a formula, then hand it to the same field
 * writers.
 */
#include "core/csvwriter.h"

namespace vantorel {

void appendQuotedCsvField(std::string& out, std::string_view field)
{
    out += '"';
    for (const char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

void appendCsvField(std::string& out, std::string_view field, char separator)
{
    // The separator counts as special, so with ',' the field a,b is written "a,b"; sizeof gives
    // the four characters, no terminator.
    const char special[] = {separator, '"', '\r', '\n'};
    if (field.find_first_of(std::string_view(special, sizeof special)) == std::string_view::npos) {
        out += field;
        return;
    }
    appendQuotedCsvField(out, field);
}

namespace {

bool runsAsFormula(std::string_view text)
{
    // Only the first character is checked, and an empty text is never guarded.
    return !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
}

}  // namespace

void appendCsvText(std::string& out, std::string_view text, char separator)
{
    if (runsAsFormula(text)) {
        std::string guarded = "'";
        guarded += text;
        appendCsvField(out, guarded, separator);
        return;
    }
    appendCsvField(out, text, separator);
}

void appendQuotedCsvText(std::string& out, std::string_view text)
{
    if (runsAsFormula(text)) {
        std::string guarded = "'";
        guarded += text;
        appendQuotedCsvField(out, guarded);
        return;
    }
    appendQuotedCsvField(out, text);
}

}  // namespace vantorel
