#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace vantorel {

struct StructureRow;

// Whether an INPUT names an assessment file (.vantorel, in any case).
inline bool isAssessmentFile(std::string_view path)
{
    constexpr std::string_view extension = ".vantorel";
    if (path.size() <= extension.size())
        return false;
    const std::string_view end = path.substr(path.size() - extension.size());
    return std::equal(end.begin(), end.end(), extension.begin(),
                      [](char a, char b) { return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b; });
}

// Needs Qt (vantorel-batch-qt only).

// Reads an assessment file as one row of a table: its id the path as given, its report
// named after the file. A file that cannot be opened is an error (false, `error` set);
// one that opens but is not a sound assessment gives a malformed row with the file
// reader's message.
bool readAssessmentRow(const std::string& path, StructureRow& row, std::string& reportName, std::string& error);

}  // namespace vantorel
