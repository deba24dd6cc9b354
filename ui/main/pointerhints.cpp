#include "ui/main/pointerhints.h"

#include "core/tables.h"

#include <array>
#include <vector>

namespace vantorel {

namespace {

constexpr std::array kNotes = {
    NoteSpec{"lblNote1", 1,
             "Structures of exposed metal which are continuous down to ground are excluded from "
             "the table as lightning protection beyond adequate earthing is not needed",
             3225, 3720, 4485, 585},
    NoteSpec{"lblNote2", 2,
             "Specially valuable plant or materials vunerable to fire or the results of fire",
             3210, 3720, 4215, 390},
};

constexpr std::array kFixedRules = {
    PointerRule{"cmdContinue1", HintSource::Fixed, "Continue and apply structural weighting factors"},
    PointerRule{"cmdMap", HintSource::Fixed, "Show the UK map"},
    PointerRule{"cmdCancel", HintSource::Fixed, "Cancel and return to the begining"},
    PointerRule{"cmdExit", HintSource::Fixed, "Closes down the program"},
    PointerRule{"txtDim1", HintSource::DimensionField, {}, 1},
    PointerRule{"txtDim2", HintSource::DimensionField, {}, 2},
    PointerRule{"txtDim3", HintSource::DimensionField, {}, 3},
    PointerRule{"txtDim4", HintSource::DimensionField, {}, 4},
    PointerRule{"List1", HintSource::FlashList},
    PointerRule{"List2", HintSource::FlashList},
    PointerRule{"frmMain", HintSource::Empty},
    PointerRule{"SSTab1", HintSource::Empty},
    PointerRule{"Frame1", HintSource::Empty, {}, 0, "lblNote1", NoteEffect::Hide},
    PointerRule{"Frame2", HintSource::Empty},
    PointerRule{"Frame3", HintSource::Empty},
    PointerRule{"Frame4", HintSource::Empty, {}, 0, "lblNote2", NoteEffect::Hide},
    PointerRule{"Frame5", HintSource::Empty},
    PointerRule{"Frame6", HintSource::Empty},
    PointerRule{"Frame7", HintSource::Empty},
    PointerRule{"Frame8", HintSource::Empty},
    PointerRule{"Frame9", HintSource::Empty},
    PointerRule{"Image2", HintSource::Empty},
    PointerRule{"Picture1(0)", HintSource::Empty},
    PointerRule{"Picture1(1)", HintSource::Empty},
    PointerRule{"Picture1(2)", HintSource::Empty},
    PointerRule{"Picture1(3)", HintSource::Empty},
    PointerRule{"Picture1(4)", HintSource::Empty},
    PointerRule{"Option14", HintSource::None, {}, 0, "lblNote1", NoteEffect::Show},
    PointerRule{"Option16", HintSource::None, {}, 0, "lblNote1", NoteEffect::Show},
    PointerRule{"Option15", HintSource::None, {}, 0, "lblNote1", NoteEffect::Hide},
    PointerRule{"Option13", HintSource::None, {}, 0, "lblNote1", NoteEffect::Hide},
    PointerRule{"Option21", HintSource::None, {}, 0, "lblNote2", NoteEffect::Show},
    PointerRule{"Option20", HintSource::None, {}, 0, "lblNote2", NoteEffect::Hide},
};

std::vector<PointerRule> buildRules()
{
    std::vector<PointerRule> rules(kFixedRules.begin(), kFixedRules.end());
    // The factor pages' Continue hints live in the factor table.
    for (const FactorTable& table : factorTables())
        rules.push_back({table.continueName, HintSource::Fixed, table.continueHint});
    return rules;
}

}  // namespace

std::span<const PointerRule> pointerRules()
{
    static const std::vector<PointerRule> rules = buildRules();
    return rules;
}

std::span<const NoteSpec> notes()
{
    return kNotes;
}

}  // namespace vantorel
