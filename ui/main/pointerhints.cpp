#include "ui/main/pointerhints.h"

#include "core/tables.h"
#include "ui/common/filteredlineedit.h"
#include "ui/common/picturebox.h"
#include "ui/main/factortab.h"
#include "ui/main/resultstab.h"
#include "ui/main/structuretab.h"
#include "ui/main/wizardtabwidget.h"
#include "ui/main/wrappingradiobutton.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace vantorel {

namespace {

// Factor B: the steel framed rows (Option14, Option16) show the note on exposed metal,
// the concrete and brick rows below them (Option15, Option13) hide it.
constexpr std::array kNote1Shown = {0, 1};
constexpr std::array kNote1Hidden = {2, 3};
// Factor C: ordinary buildings (Option21) show the note on valuable plant, the row
// below (Option20) hides it.
constexpr std::array kNote2Shown = {0};
constexpr std::array kNote2Hidden = {1};

constexpr std::array kNotes = {
    NoteRule{"lblNote1", 1,
             "Structures of exposed metal which are continuous down to ground are excluded from "
             "the table as lightning protection beyond adequate earthing is not needed",
             3225, 3720, 4485, 585, kNote1Shown, kNote1Hidden},
    NoteRule{"lblNote2", 2,
             "Specially valuable plant or materials vunerable to fire or the results of fire",
             3210, 3720, 4215, 390, kNote2Shown, kNote2Hidden},
};

PointerRule fixed(std::string_view text)
{
    return {HintSource::Fixed, text};
}

PointerRule dimensionField(int field)
{
    return {HintSource::DimensionField, {}, field};
}

PointerRule note(QLabel* label, NoteEffect effect)
{
    return {HintSource::None, {}, 0, label, effect};
}

}  // namespace

std::span<const NoteRule> notes()
{
    return kNotes;
}

std::vector<BoundPointerRule> pointerRules(const HintedControls& c)
{
    const StructureTab& page = c.structure;
    const PointerRule empty{HintSource::Empty};
    std::vector<BoundPointerRule> rules = {
        {page.cmdContinue1, fixed("Continue and apply structural weighting factors")},
        {page.cmdMap, fixed("Show the UK map")},
        {&c.cmdCancel, fixed("Cancel and return to the begining")},
        {&c.cmdExit, fixed("Closes down the program")},
        {page.txtDim1, dimensionField(1)},
        {page.txtDim2, dimensionField(2)},
        {page.txtDim3, dimensionField(3)},
        {page.txtDim4, dimensionField(4)},
        {page.List1, {HintSource::FlashList}},
        {page.List2, {HintSource::FlashList}},
        // The backgrounds clear the panel.
        {&c.background, empty},
        {&c.SSTab1, empty},
        {page.Frame9, empty},
        {page.Frame8, empty},
        {c.results.Frame6, empty},
        {c.results.Frame7, empty},
        {&c.Image2, empty},
    };
    for (PictureBox* diagram : page.Picture1)
        rules.push_back({diagram, empty});

    for (const FactorTab* tab : c.factors) {
        // The frame's background hides the page's note, if it has one.
        const NoteEffect onFrame = tab->note ? NoteEffect::Hide : NoteEffect::None;
        rules.push_back({tab->frame, {HintSource::Empty, {}, 0, tab->note, onFrame}});
        rules.push_back({tab->continueButton, fixed(tab->table().continueHint)});
    }
    for (const NoteRule& remark : kNotes) {
        const FactorTab& tab = *c.factors.at(std::size_t(remark.factor));
        for (int row : remark.shownOver)
            rules.push_back({tab.options.at(std::size_t(row)), note(tab.note, NoteEffect::Show)});
        for (int row : remark.hiddenOver)
            rules.push_back({tab.options.at(std::size_t(row)), note(tab.note, NoteEffect::Hide)});
    }
    return rules;
}

}  // namespace vantorel
