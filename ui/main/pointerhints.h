#pragma once

#include <span>
#include <string_view>

namespace vantorel {

// Where the status-bar hint of a control comes from when the pointer moves over it.
enum class HintSource {
    None,            // leaves the panel as it is
    Fixed,           // the rule's text
    Empty,           // clears the panel
    DimensionField,  // stStatusDimN of the shape in use, N = the rule's field
    FlashList,       // depends on the United Kingdom / World choice; also the list's tooltip
};

enum class NoteEffect { None, Show, Hide };

// What pointer movement over one control does. Controls not in the table leave the
// hint panel and the notes as they are.
struct PointerRule {
    std::string_view control;  // objectName; "frmMain" is the window's own background
    HintSource hint;
    std::string_view text = {};
    int field = 0;
    std::string_view note = {};  // objectName of the note shown or hidden
    NoteEffect noteEffect = NoteEffect::None;
};

// The red remarks beside some options of the factor pages.
struct NoteSpec {
    std::string_view name;
    int factor;  // 0..4 for A..E
    std::string_view text;
    int left, top, width, height;  // twips inside the factor frame
};

std::span<const PointerRule> pointerRules();
std::span<const NoteSpec> notes();

inline constexpr std::string_view kUkListHint =
    "Choose the number of strikes to ground per kilometre square per year (United Kingdom map)";
inline constexpr std::string_view kWorldListHint =
    "Choose the number of thunderstorm days per year (World map)";

}  // namespace vantorel
