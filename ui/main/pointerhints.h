#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

class QLabel;
class QPushButton;
class QWidget;

namespace vantorel {

class FactorTab;
class PictureBox;
class ResultsTab;
class StructureTab;
class WizardTabWidget;

// Where the status-bar hint of a control comes from when the pointer moves over it.
enum class HintSource {
    None,            // leaves the panel as it is
    Fixed,           // the rule's text
    Empty,           // clears the panel
    DimensionField,  // stStatusDimN of the shape in use, N = the rule's field
    FlashList,       // depends on the United Kingdom / World choice; also the list's tooltip
};

enum class NoteEffect { None, Show, Hide };

// What pointer movement over one control does.
struct PointerRule {
    HintSource hint = HintSource::None;
    std::string_view text = {};
    int field = 0;
    QLabel* note = nullptr;  // the note shown or hidden
    NoteEffect noteEffect = NoteEffect::None;
};

// The red remarks lblNote1 and lblNote2 inside the frames of factor pages B and C. The
// pointer over some of the page's options shows a note, over others (and over the
// frame's own background) hides it, and over the rest leaves it as it is.
struct NoteRule {
    std::string_view name;  // objectName
    int factor;             // 0..4 for A..E
    std::string_view text;
    int left, top, width, height;     // twips inside the factor frame
    std::span<const int> shownOver;   // rows of the page's options, from 0 at the top
    std::span<const int> hiddenOver;
};

std::span<const NoteRule> notes();

// The main window's controls that have a pointer rule, as its members hold them. Every
// one must be given (the compiler checks), and a rule is bound to the control itself,
// never to its objectName, so renaming or moving a control cannot drop its hint.
struct HintedControls {
    QWidget& background;  // frmMain's own client area
    WizardTabWidget& SSTab1;
    PictureBox& Image2;
    QPushButton& cmdCancel;
    QPushButton& cmdExit;
    const StructureTab& structure;
    const std::array<FactorTab*, 5>& factors;  // A..E, their notes already added
    const ResultsTab& results;
};

struct BoundPointerRule {
    QWidget* control;
    PointerRule rule;
};

// The rule of each control that has one. Controls without a rule leave the hint panel
// and the notes as they are.
std::vector<BoundPointerRule> pointerRules(const HintedControls& controls);

inline constexpr std::string_view kUkListHint =
    "Choose the number of strikes to ground per kilometre square per year (United Kingdom map)";
inline constexpr std::string_view kWorldListHint =
    "Choose the number of thunderstorm days per year (World map)";

}  // namespace vantorel
