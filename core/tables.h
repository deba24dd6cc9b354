#pragma once

#include <array>
#include <span>
#include <string_view>

namespace vantorel {

struct FactorOption {
    // objectName of the option button: the program's Option4..Option28, numbered as they
    // were made rather than down the page (factor B runs Option14, 16, 15, 13, 12, 11, 10).
    std::string_view control;
    std::string_view text;
    float value;
    int width;  // option button width in twips
};

struct FactorTable {
    char letter;                    // 'A'..'E'
    std::string_view pageCaption;   // tab caption, also the "Choose an option" title
    // objectName of the frame round the options, Frame1..Frame5 but not in page order:
    // A is Frame3, B Frame1, C Frame4, D Frame5, E Frame2.
    std::string_view frameName;
    std::string_view frameCaption;
    std::string_view standardTable;  // the table of BS 6651 it comes from: "Table 8".."Table 12"
    std::string_view summaryCaption;
    std::string_view summaryCaptionLabel;  // objectName of the Summary caption label, Label21..Label25
    std::string_view summaryValueLabel;    // objectName of the Summary value label, LblSumFactorA..E
    std::string_view labelName;     // value label lblFactorA..LblFactorE, "Multiplying factor = ..."
    std::string_view continueName;  // the page's Continue button, cmdContinue2..cmdContinue6
    int continueWidth;              // twips
    std::string_view continueTooltip;
    std::string_view continueHint;  // status-bar hint
    std::span<const FactorOption> options;  // top to bottom
};

// Factors A..E (Tables 8 to 12 of BS 6651).
const std::array<FactorTable, 5>& factorTables();

inline constexpr std::string_view kFactorLabelPrefix = "Multiplying factor = ";
// What a factor page's Continue says while no option of the page is chosen.
inline constexpr std::string_view kChooseAnOption = "Choose an option";

// UK list List1: flash densities read off the map, flashes per km² per year.
struct UkEntry {
    std::string_view text;
    float density;
};
const std::array<UkEntry, 16>& ukFlashDensities();

// World list List2: thunderstorm days per year and the flash density each stands for.
struct WorldEntry {
    std::string_view text;
    float days;
    float density;
};
const std::array<WorldEntry, 9>& worldThunderstormDays();

}  // namespace vantorel
