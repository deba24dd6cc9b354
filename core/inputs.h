#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace vantorel {

// What the structure page holds: where the flash density comes from, the shape and
// the dimensions as typed.
struct StructurePage {
    bool ukChosen = true;   // Option1 "United Kingdom" selected, else Option2 "World"
    int ukEntry = -1;       // selected row of List1, the UK flash densities; -1 for none
    int worldEntry = -1;    // selected row of List2, the world's thunderstorm days; -1 for none
    int shape = 0;          // selected row of cboShape, the shape list
    std::array<std::string, 4> dimText;     // the dimension text boxes txtDim1..txtDim4, as typed

    bool operator==(const StructurePage&) const = default;
};

// The option chosen on each factor page A..E: its row from 0 at the top, -1 for none.
using FactorChoices = std::array<int, 5>;
inline constexpr FactorChoices kNoFactorChoices = {-1, -1, -1, -1, -1};

// The most characters (as characterCount() counts them) a one-line particular (all but
// the address) may hold, in the details dialog, in an assessment file and in a table's
// row alike. The report prints three lines of one at most, and a text box lays out its
// whole text again at every blink of its cursor: a megabyte kept the window busy.
inline constexpr std::ptrdiff_t kMaxDetailLength = 1000;

// The characters of a UTF-8 text, as the limits on the user's texts count them: one for
// each Unicode character (code point), so that an emoji outside the Basic Multilingual
// Plane is one, not the two UTF-16 units a text box holds it in. A sequence that
// shows as one sign (a flag, an accent written apart, a family joined by zero-width
// joiners) counts its characters. Bytes that are not UTF-8 count one each.
std::ptrdiff_t characterCount(std::string_view utf8);

// The project particulars that head the printed report, as the details dialog holds
// them, in UTF-8.
struct ProjectDetails {
    std::string company;
    std::string contact;
    std::string telephone;
    std::string fax;
    std::string projectName;
    std::string address;  // lines separated by "\r\n"
    std::string reference;
    bool printLogo = true;

    bool operator==(const ProjectDetails&) const = default;
};

// Everything a user gives for one assessment, and all that an assessment file keeps:
// the window's pages and dialogs show it, a file and a row of a table are read into
// it. A default-made one is a new assessment. Never any result.
struct AssessmentInputs {
    StructurePage structure;
    FactorChoices factors = kNoFactorChoices;
    ProjectDetails project;
    bool includeCalculation = false;  // the report carries the calculation page

    bool operator==(const AssessmentInputs&) const = default;
};

// The page as it shows once its shape is selected: the texts of the fields that the
// shape hides are empty, as selecting a shape leaves them.
StructurePage withHiddenFieldsEmpty(StructurePage page);

// An address with each of its line breaks (CR LF, LF or a lone CR) as CR LF, as the
// details dialog keeps them.
std::string addressWithCrLf(std::string_view address);

}  // namespace vantorel
