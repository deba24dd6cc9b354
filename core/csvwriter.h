#pragma once

#include <string>
#include <string_view>

namespace vantorel {

// Appends one RFC 4180 field: quoted, with its quotes doubled, only when it holds the
// separator, a quote, a CR or a LF; otherwise as it is.
void appendCsvField(std::string& out, std::string_view field, char separator = ',');

// Appends one field always quoted, its quotes doubled: a spreadsheet that keeps quoted
// fields as text then shows it exactly (007 stays 007, 3/4 is no date).
void appendQuotedCsvField(std::string& out, std::string_view field);

// Appends a text written by someone else, as appendCsvField does, but with a ' in
// front when it begins with =, +, -, @, a tab or a CR, so that a spreadsheet shows it
// as text instead of running it as a formula.
void appendCsvText(std::string& out, std::string_view text, char separator = ',');

// The same guard for a field always quoted (appendQuotedCsvField).
void appendQuotedCsvText(std::string& out, std::string_view text);

}  // namespace vantorel
