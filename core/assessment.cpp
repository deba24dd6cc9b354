/*
 * Checks the structure page, works out the risk and verdict from it and the chosen factors, and
 * turns the results into texts. ValidateStructure checks the flash-density choice first, then
 * dimension field 1, then fields 2 onward, then the ridge against the eaves, and stops at the
 * first refusal. CalculateResults reads the dimensions, takes the density from the table row and
 * the factors from the option tables, gets the area from the shape's formula rule, then rounds and
 * multiplies. FormatResultSheet only formats a finished Results. WalkWizard runs the same
 * structure check, then a check on each factor page.
 */
#include "core/assessment.h"

#include "core/numbertext.h"
#include "core/tables.h"

#include <algorithm>
#include <utility>

namespace vantorel {

float Results::factor(int index) const
{
    // Indices 0 to 3 give A to D; every other index, negative ones included, falls to E.
    switch (index) {
    case 0: return factor_A;
    case 1: return factor_B;
    case 2: return factor_C;
    case 3: return factor_D;
    default: return factor_E;
    }
}

namespace {

const std::string& dimensionText(const StructurePage& page, int field)
{
    // Fields are numbered from 1, so field 1 reads dimText[0].
    return page.dimText[static_cast<std::size_t>(field - 1)];
}

Validation refuse(const std::string& message, const char* title, int emptyField, FocusTarget focus)
{
    return {false, message, title, emptyField, focus};
}

FocusTarget focusOn(int field)
{
    // Relies on Dim1..Dim4 following each other in FocusTarget: field 3 gives Dim1 + 2, which is
    // Dim3.
    return static_cast<FocusTarget>(static_cast<int>(FocusTarget::Dim1) + field - 1);
}

constexpr const char* kDimensionsTitle = "Structure dimensions";

// Fields 2 to 4: present, not below 1, not above the limit (compared in double).
bool checkField(const DimensionField& f, const StructurePage& page, int field, Validation& refusal)
{
    const std::string& text = dimensionText(page, field);
    // An empty field is refused with emptyField 0, since there is nothing to empty.
    if (text.empty()) {
        refusal = refuse(std::string(f.emptyMessage), kDimensionsTitle, 0, focusOn(field));
        return false;
    }
    const double value = leadingNumber(text);
    // A value below 1 is refused and its field is emptied. For example, "0.5" reads as 0.5.
    if (value < 1) {
        refusal = refuse(std::string(f.belowMessage), kDimensionsTitle, field, focusOn(field));
        return false;
    }
    if (value > f.limit) {
        refusal = refuse(std::string(f.aboveMessage), kDimensionsTitle, field, focusOn(field));
        return false;
    }
    return true;
}

// The entry chosen in the list in use, with the flash density it stands for; none
// where no row of the list is selected.
struct ChosenEntry {
    bool chosen = false;
    std::string_view text;
    float density = 0;
};

template <typename List>
ChosenEntry entryAt(const List& list, int row)
{
    // A row of -1, or one past the end, gives chosen false and a density of 0.
    if (row < 0 || static_cast<std::size_t>(row) >= list.size())
        return {};
    const auto& entry = list[static_cast<std::size_t>(row)];
    return {true, entry.text, entry.density};
}

// The UK density comes from the table by entry, never from parsing the entry's text,
// so a comma-decimal locale reads the same value.
ChosenEntry chosenEntry(const StructurePage& page)
{
    return page.ukChosen ? entryAt(ukFlashDensities(), page.ukEntry)
                         : entryAt(worldThunderstormDays(), page.worldEntry);
}

}  // namespace

AreaWorking WorkOutArea(int shape, const Dimensions& dims)
{
    const Shape* known = shapeAt(shape);
    // An unknown shape has no formula. The first two dimensions are kept, and raw stays 0, so Ac
    // becomes 0.
    if (!known) {
        AreaWorking w;
        w.length = dims[0];
        w.width = dims[1];
        return w;
    }
    return areaFormula(known->formula).work(dims);
}

float FactorValue(int factor, int choice)
{
    const auto& options = factorTables()[static_cast<std::size_t>(factor)].options;
    // An unchosen option gives 0. That 0 makes the whole factor product 0.
    if (choice < 0 || static_cast<std::size_t>(choice) >= options.size())
        return 0;
    return options[static_cast<std::size_t>(choice)].value;
}

float FactorProduct(const Results& r)
{
    // The product is built in double and narrowed to single precision once, at the end.
    const double product = static_cast<double>(r.factor_A) * r.factor_B * r.factor_C * r.factor_D * r.factor_E;
    return static_cast<float>(product);
}

float StrikesPerYear(float ng, float ac)
{
    // For example, Ng 0.6 and Ac 5000 give 0.6 × 5000 × 0.000001 = 0.003 strikes per year.
    return static_cast<float>(static_cast<double>(ng) * ac * 0.000001);
}

float OverallRisk(float totalfactor, float p)
{
    return static_cast<float>(static_cast<double>(totalfactor) * p);
}

ShapeSetup SelectShape(int index)
{
    ShapeSetup setup;
    const Shape* shape = shapeAt(index);
    if (!shape)
        return setup;

    setup.known = true;
    setup.diagram = index;
    // Only the fields the shape has are shown. The rest stay hidden, with empty captions.
    for (std::size_t i = 0; i < shape->fields.size(); ++i) {
        setup.fieldShown[i] = true;
        setup.caption[i] = shape->fields[i].caption;
    }
    return setup;
}

Validation ValidateStructure(const StructurePage& page)
{
    // listname, the chosen entry's text, and listtext, the refusal when there is none.
    const ChosenEntry listname = chosenEntry(page);
    const char* listtext = page.ukChosen ? "Please choose the value of strikes to ground"
                                         : "Please choose the value of thunderstorm days";
    // The density choice is checked before any dimension, so a page missing both reports the
    // density.
    if (!listname.chosen)
        return refuse(listtext, "Strikes to ground", 0, FocusTarget::Continue1);

    // A shape outside the list, which no page, file or table gives, has no fields to check.
    const Shape* shape = shapeAt(page.shape);
    if (!shape)
        return refuse("", kDimensionsTitle, 0, FocusTarget::Dim1);
    const DimensionField& firstField = shape->fields.front();
    const std::string& first = dimensionText(page, 1);
    if (first.empty())
        return refuse(std::string(firstField.emptyMessage), kDimensionsTitle, 0, FocusTarget::Dim1);
    const double firstValue = leadingNumber(first);
    if (firstValue < 1)
        return refuse(std::string(firstField.belowMessage), " Structure dimensions", 1, FocusTarget::Dim1);
    // Only the first field is compared in single precision, like its limit (snDim1Max).
    if (static_cast<float>(firstValue) > firstField.limit)
        return refuse(std::string(firstField.aboveMessage), kDimensionsTitle, 1, FocusTarget::Dim1);

    Validation refusal;
    // Fields 2 up to the shape's field count are checked in order, and the first refusal is
    // returned.
    for (int field = 2; field <= static_cast<int>(shape->fields.size()); ++field) {
        if (!checkField(shape->fields[static_cast<std::size_t>(field - 1)], page, field, refusal))
            return refusal;
    }
    // stMsg4Dim4: the ridge must stand above the eaves.
    if (shape->ridgeMessage.empty())
        return {};
    // The ridge (field 4) must be strictly higher than the eaves (field 3). For example, 5 and 5
    // is refused.
    if (leadingNumber(dimensionText(page, 3)) >= leadingNumber(dimensionText(page, 4)))
        return refuse(std::string(shape->ridgeMessage), kDimensionsTitle, 4, FocusTarget::Dim4);
    return {};
}

Results CalculateResults(const StructurePage& page, const FactorChoices& choices)
{
    Results r;
    r.page = page;
    r.choices = choices;
    // All four texts are read, whatever fields the shape shows.
    r.snDim1 = static_cast<float>(leadingNumber(page.dimText[0]));
    r.snDim2 = static_cast<float>(leadingNumber(page.dimText[1]));
    r.snDim3 = static_cast<float>(leadingNumber(page.dimText[2]));
    r.snDim4 = static_cast<float>(leadingNumber(page.dimText[3]));
    r.Ng = chosenEntry(page).density;
    r.stShape = static_cast<std::int16_t>(page.shape);
    r.factor_A = FactorValue(0, choices[0]);
    r.factor_B = FactorValue(1, choices[1]);
    r.factor_C = FactorValue(2, choices[2]);
    r.factor_D = FactorValue(3, choices[3]);
    r.factor_E = FactorValue(4, choices[4]);

    // The area is worked out from the single-precision values stored above, not from the texts.
    r.area = WorkOutArea(r.stShape, r.dimensions());
    // Ac is rounded to 2 decimals before P is worked out, and totalfactor to 4 decimals before Po,
    // so later steps use the rounded figures.
    r.Ac = roundByPattern(r.area.raw, 2);
    r.totalfactor = roundByPattern(FactorProduct(r), 4);
    r.P = StrikesPerYear(r.Ng, r.Ac);
    r.Po = OverallRisk(r.totalfactor, r.P);
    // For example, Po 0.00002 gives 1 / Po = 50000, shown as "1 in 50000".
    r.Prob = roundByPattern(static_cast<float>(1.0 / r.Po), 0);

    // A risk exactly at the 1 in 100,000 threshold counts as reaching it: on the side
    // of caution, it is treated like a risk above.
    if (ProtectionNotRequired(r.Po))
        r.Result = "PROTECTION IS NOT REQUIRED";
    else
        r.Result = r.Po > kUpperThreshold ? "PROTECTION IS REQUIRED" : "PROTECTION IS RECOMMENDED";
    return r;
}

ResultSheet FormatResultSheet(const Results& r, char decimalSeparator)
{
    ResultSheet sheet;
    // Every number on the sheet goes through numberText with the same separator.
    const auto text = [decimalSeparator](float value) { return numberText(value, decimalSeparator); };

    sheet.strikesText = text(r.Ng);

    // The Summary has a line for each field the shape shows.
    if (const Shape* shape = shapeAt(r.stShape)) {
        // The values shown are the stored single-precision dimensions, not the typed texts.
        const Dimensions dims = r.dimensions();
        for (std::size_t i = 0; i < shape->fields.size(); ++i) {
            sheet.dimCaption[i] = shape->fields[i].caption;
            sheet.dimValue[i] = text(dims[i]);
        }
    }

    for (int i = 0; i < 5; ++i)
        sheet.factorText[static_cast<std::size_t>(i)] = text(r.factor(i));

    sheet.areaText = text(r.Ac);
    sheet.areaText += " square metres";
    sheet.totalFactorText = text(r.totalfactor);
    sheet.probabilityText = text(r.Po);
    sheet.riskText = "1 in " + text(r.Prob);

    // When Po is below 1E-05, N in "1 in N" is above 100,000. The threshold sentence therefore
    // says "above" for the blue verdict.
    if (ProtectionNotRequired(r.Po)) {
        sheet.verdictColour = VerdictColour::Blue;
        sheet.thresholdSentence = "This value falls above the 1 in 100,000 threshold set by the British Standard,";
    } else {
        sheet.verdictColour = VerdictColour::Red;
        sheet.thresholdSentence = "This value falls below the 1 in 100,000 threshold set by the British Standard,";
    }
    sheet.verdictText = r.Result;
    return sheet;
}

WizardProgress WalkWizard(const StructurePage& page, const FactorChoices& choices)
{
    WizardProgress progress;
    const Shape* shape = shapeAt(page.shape);
    // An unknown shape counts all four fields as shown.
    const std::size_t shown = shape ? shape->fields.size() : 4;
    // structureFilled is worked out before validation and does not depend on it. A filled page may
    // still be refused.
    progress.structureFilled = chosenEntry(page).chosen;
    for (std::size_t i = 0; i < shown; ++i)
        progress.structureFilled = progress.structureFilled && !page.dimText[i].empty();

    progress.refusal = ValidateStructure(page);
    // A structure refusal leaves page at 0.
    if (!progress.refusal.ok)
        return progress;
    const auto& tables = factorTables();
    for (std::size_t i = 0; i < tables.size(); ++i) {
        // page is set before the check, so on a refusal it names the factor page that refused (1
        // for A).
        progress.page = static_cast<int>(i) + 1;
        const int choice = choices[i];
        // A choice outside the table's options is refused under that page's caption.
        if (choice < 0 || static_cast<std::size_t>(choice) >= tables[i].options.size()) {
            progress.refusal = {false, std::string(kChooseAnOption), std::string(tables[i].pageCaption), 0,
                                FocusTarget::Continue1};
            return progress;
        }
    }
    // Reached only when the structure page and all factor pages pass.
    progress.page = kResultsPage;
    return progress;
}

}  // namespace vantorel
