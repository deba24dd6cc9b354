#include "core/csvwriter.h"

namespace vantorel {

void appendCsvField(std::string& out, std::string_view field)
{
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += field;
        return;
    }
    out += '"';
    for (const char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

void appendCsvText(std::string& out, std::string_view text)
{
    if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos) {
        std::string guarded = "'";
        guarded += text;
        appendCsvField(out, guarded);
        return;
    }
    appendCsvField(out, text);
}

}  // namespace vantorel
