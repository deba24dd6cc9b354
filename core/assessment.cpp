#include "core/assessment.h"

#include "core/numbertext.h"
#include "core/tables.h"

#include <algorithm>
#include <utility>

namespace vantorel {

float& Assessment::factor(int index)
{
    switch (index) {
    case 0: return factor_A;
    case 1: return factor_B;
    case 2: return factor_C;
    case 3: return factor_D;
    default: return factor_E;
    }
}

float Assessment::factor(int index) const
{
    return const_cast<Assessment*>(this)->factor(index);
}

const std::string& Assessment::statusHint(int field) const
{
    switch (field) {
    case 1: return stStatusDim1;
    case 2: return stStatusDim2;
    case 3: return stStatusDim3;
    default: return stStatusDim4;
    }
}

namespace {

// The texts SelectShape stores for dimension field 1..4.
struct FieldTexts {
    std::string* hint;   // stStatusDimN
    std::string* empty;  // stMsg1DimN
    std::string* below;  // stMsg2DimN
    std::string* above;  // stMsg3DimN
};

FieldTexts textsOf(Assessment& a, int field)
{
    switch (field) {
    case 1: return {&a.stStatusDim1, &a.stMsg1Dim1, &a.stMsg2Dim1, &a.stMsg3Dim1};
    case 2: return {&a.stStatusDim2, &a.stMsg1Dim2, &a.stMsg2Dim2, &a.stMsg3Dim2};
    case 3: return {&a.stStatusDim3, &a.stMsg1Dim3, &a.stMsg2Dim3, &a.stMsg3Dim3};
    default: return {&a.stStatusDim4, &a.stMsg1Dim4, &a.stMsg2Dim4, &a.stMsg3Dim4};
    }
}

const std::string& dimensionText(const StructurePage& page, int field)
{
    return page.dimText[static_cast<std::size_t>(field - 1)];
}

Validation refuse(const std::string& message, const char* title, int emptyField, FocusTarget focus)
{
    return {false, message, title, emptyField, focus};
}

FocusTarget focusOn(int field)
{
    return static_cast<FocusTarget>(static_cast<int>(FocusTarget::Dim1) + field - 1);
}

constexpr const char* kDimensionsTitle = "Structure dimensions";

// Fields 2 to 4: present, not below 1, not above the limit (compared in double).
bool checkField(Assessment& a, const StructurePage& page, int field, float limit, Validation& refusal)
{
    const FieldTexts m = textsOf(a, field);
    const std::string& text = dimensionText(page, field);
    if (text.empty()) {
        refusal = refuse(*m.empty, kDimensionsTitle, 0, focusOn(field));
        return false;
    }
    const double value = leadingNumber(text);
    if (value < 1) {
        refusal = refuse(*m.below, kDimensionsTitle, field, focusOn(field));
        return false;
    }
    if (value > limit) {
        refusal = refuse(*m.above, kDimensionsTitle, field, focusOn(field));
        return false;
    }
    return true;
}

std::string selectedListText(const StructurePage& page)
{
    if (page.ukChosen) {
        const auto& list = ukFlashDensities();
        if (page.ukEntry >= 0 && page.ukEntry < static_cast<int>(list.size()))
            return std::string(list[static_cast<std::size_t>(page.ukEntry)].text);
    } else {
        const auto& list = worldThunderstormDays();
        if (page.worldEntry >= 0 && page.worldEntry < static_cast<int>(list.size()))
            return std::string(list[static_cast<std::size_t>(page.worldEntry)].text);
    }
    return {};
}

bool listEntryChosen(const StructurePage& page)
{
    const int entry = page.ukChosen ? page.ukEntry : page.worldEntry;
    const std::size_t count = page.ukChosen ? ukFlashDensities().size() : worldThunderstormDays().size();
    return entry >= 0 && static_cast<std::size_t>(entry) < count;
}

// The UK density comes from the table by entry, never from parsing the entry's text,
// so a comma-decimal locale reads the same value.
float flashDensity(const StructurePage& page)
{
    if (page.ukChosen) {
        const auto& list = ukFlashDensities();
        if (page.ukEntry >= 0 && page.ukEntry < static_cast<int>(list.size()))
            return list[static_cast<std::size_t>(page.ukEntry)].density;
        return 0;
    }
    const auto& list = worldThunderstormDays();
    if (page.worldEntry >= 0 && page.worldEntry < static_cast<int>(list.size()))
        return list[static_cast<std::size_t>(page.worldEntry)].density;
    return 0;
}

double flatRoofArea(double l, double w, double h)
{
    return l * w + 2 * l * h + 2 * w * h + kPi * h * h;
}

void pitchedRoofArea(AreaWorking& w, bool hipped, double he, double hr)
{
    // A hipped ridge runs along the longer side: measure it that way whichever
    // side was typed first, so the ridge length L - W is never negative.
    if (hipped && w.width > w.length) {
        std::swap(w.length, w.width);
        w.exchanged = true;
    }
    w.rise = static_cast<float>(hr - he);
    w.halfWidth = static_cast<float>(w.width / 2);
    w.steep = w.rise > w.halfWidth;
    if (w.steep) {
        const double ridge = hipped ? w.length - w.width : w.length;
        w.raw = 2 * ridge * hr + kPi * hr * hr;
    } else {
        const double eaves = flatRoofArea(w.length, w.width, he);
        w.raw = hipped ? eaves : eaves + w.width * (hr - he);
    }
}

}  // namespace

AreaWorking WorkOutArea(int shape, float dim1, float dim2, float dim3, float dim4)
{
    AreaWorking w;
    w.length = dim1;
    w.width = dim2;
    const Shape* known = shapeAt(shape);
    if (!known)
        return w;
    switch (known->formula) {
    case AreaFormula::FlatRoof:
        w.raw = flatRoofArea(dim1, dim2, dim3);
        break;
    case AreaFormula::GabledRoof:
    case AreaFormula::HippedRoof:
        pitchedRoofArea(w, known->formula == AreaFormula::HippedRoof, dim3, dim4);
        break;
    case AreaFormula::Cylinder: {
        const double reach = static_cast<double>(dim1) / 2 + dim2;
        w.raw = kPi * reach * reach;
        break;
    }
    case AreaFormula::Entered:
        w.raw = dim1;
        break;
    }
    return w;
}

float FactorProduct(const Assessment& a)
{
    const double product = static_cast<double>(a.factor_A) * a.factor_B * a.factor_C * a.factor_D * a.factor_E;
    return static_cast<float>(product);
}

float StrikesPerYear(float ng, float ac)
{
    return static_cast<float>(static_cast<double>(ng) * ac * 0.000001);
}

float OverallRisk(float totalfactor, float p)
{
    return static_cast<float>(static_cast<double>(totalfactor) * p);
}

ShapeSetup SelectShape(Assessment& a, int index)
{
    ShapeSetup setup;
    a.stShape = static_cast<std::int16_t>(index);
    const Shape* shape = shapeAt(index);
    if (!shape)
        return setup;

    setup.known = true;
    setup.diagram = index;
    a.snDim1Max = shape->fields.front().limit;
    for (std::size_t i = 0; i < shape->fields.size(); ++i) {
        const DimensionField& field = shape->fields[i];
        setup.fieldShown[i] = true;
        setup.caption[i] = field.caption;
        const FieldTexts m = textsOf(a, static_cast<int>(i) + 1);
        *m.hint = field.hint;
        *m.empty = field.emptyMessage;
        *m.below = field.belowMessage;
        *m.above = field.aboveMessage;
    }
    if (!shape->ridgeMessage.empty())
        a.stMsg4Dim4 = shape->ridgeMessage;
    return setup;
}

Validation ValidateStructure(Assessment& a, const StructurePage& page)
{
    a.listname = selectedListText(page);
    a.listtext = page.ukChosen ? "Please choose the value of strikes to ground"
                               : "Please choose the value of thunderstorm days";
    if (a.listname.empty())
        return refuse(a.listtext, "Strikes to ground", 0, FocusTarget::Continue1);

    const std::string& first = dimensionText(page, 1);
    if (first.empty())
        return refuse(a.stMsg1Dim1, kDimensionsTitle, 0, FocusTarget::Dim1);
    const double firstValue = leadingNumber(first);
    if (firstValue < 1)
        return refuse(a.stMsg2Dim1, " Structure dimensions", 1, FocusTarget::Dim1);
    // Only the first field is compared in single precision, like its limit.
    if (static_cast<float>(firstValue) > a.snDim1Max)
        return refuse(a.stMsg3Dim1, kDimensionsTitle, 1, FocusTarget::Dim1);

    // A shape outside the list (which no page offers) is checked in full: four fields
    // and the ridge, as the program always did.
    const Shape* shape = shapeAt(a.stShape);
    const int fields = shape ? static_cast<int>(shape->fields.size()) : 4;
    Validation refusal;
    for (int field = 2; field <= fields; ++field) {
        const float limit = shape ? shape->fields[static_cast<std::size_t>(field - 1)].limit : kLargestLength;
        if (!checkField(a, page, field, limit, refusal))
            return refusal;
    }
    if (shape && shape->ridgeMessage.empty())
        return {};
    if (leadingNumber(dimensionText(page, 3)) >= leadingNumber(dimensionText(page, 4)))
        return refuse(a.stMsg4Dim4, kDimensionsTitle, 4, FocusTarget::Dim4);
    return {};
}

void CalculateResults(Assessment& a, const StructurePage& page)
{
    a.snDim1 = static_cast<float>(leadingNumber(page.dimText[0]));
    a.snDim2 = static_cast<float>(leadingNumber(page.dimText[1]));
    a.snDim3 = static_cast<float>(leadingNumber(page.dimText[2]));
    a.snDim4 = static_cast<float>(leadingNumber(page.dimText[3]));
    a.Ng = flashDensity(page);
    a.stShape = static_cast<std::int16_t>(page.shape);

    a.Ac = roundByPattern(WorkOutArea(a.stShape, a.snDim1, a.snDim2, a.snDim3, a.snDim4).raw, 2);
    a.totalfactor = roundByPattern(FactorProduct(a), 4);
    a.P = StrikesPerYear(a.Ng, a.Ac);
    a.Po = OverallRisk(a.totalfactor, a.P);
    a.Prob = roundByPattern(static_cast<float>(1.0 / a.Po), 0);

    // A risk exactly at the 1 in 100,000 threshold counts as reaching it: on the side
    // of caution, it is treated like a risk above.
    if (ProtectionNotRequired(a.Po))
        a.Result = "PROTECTION IS NOT REQUIRED";
    else
        a.Result = a.Po > kUpperThreshold ? "PROTECTION IS REQUIRED" : "PROTECTION IS RECOMMENDED";
}

void FormatResultSheet(ResultSheet& sheet, const Assessment& a, char decimalSeparator)
{
    const auto text = [decimalSeparator](float value) { return numberText(value, decimalSeparator); };

    sheet.strikesText = text(a.Ng);

    // The Summary has a line for each field the shape shows.
    if (const Shape* shape = shapeAt(a.stShape)) {
        const float dims[4] = {a.snDim1, a.snDim2, a.snDim3, a.snDim4};
        for (std::size_t i = 0; i < 4; ++i) {
            const bool used = i < shape->fields.size();
            sheet.dimCaption[i] = used ? std::string(shape->fields[i].caption) : std::string();
            sheet.dimValue[i] = used ? text(dims[i]) : std::string();
        }
    }

    for (int i = 0; i < 5; ++i)
        sheet.factorText[static_cast<std::size_t>(i)] = text(a.factor(i));

    sheet.areaText = text(a.Ac);
    sheet.areaText += " square metres";
    sheet.totalFactorText = text(a.totalfactor);
    sheet.probabilityText = text(a.Po);
    sheet.riskText = "1 in " + text(a.Prob);

    if (ProtectionNotRequired(a.Po)) {
        sheet.verdictColour = VerdictColour::Blue;
        sheet.thresholdSentence = "This value falls above the 1 in 100,000 threshold set by the British Standard,";
    } else {
        sheet.verdictColour = VerdictColour::Red;
        sheet.thresholdSentence = "This value falls below the 1 in 100,000 threshold set by the British Standard,";
    }
    sheet.verdictText = a.Result;
}

void CalculateResults(Assessment& a, ResultSheet& sheet, const StructurePage& page, char decimalSeparator)
{
    CalculateResults(a, page);
    FormatResultSheet(sheet, a, decimalSeparator);
}

WizardProgress WalkWizard(Assessment& a, const StructurePage& page, const FactorChoices& choices)
{
    WizardProgress progress;
    SelectShape(a, page.shape);
    const Shape* shape = shapeAt(page.shape);
    const std::size_t shown = shape ? shape->fields.size() : 4;
    progress.structureFilled = listEntryChosen(page);
    for (std::size_t i = 0; i < shown; ++i)
        progress.structureFilled = progress.structureFilled && !page.dimText[i].empty();

    progress.refusal = ValidateStructure(a, page);
    if (!progress.refusal.ok)
        return progress;
    const auto& tables = factorTables();
    for (std::size_t i = 0; i < tables.size(); ++i) {
        progress.page = static_cast<int>(i) + 1;
        const auto& options = tables[i].options;
        const int choice = choices[i];
        if (choice < 0 || static_cast<std::size_t>(choice) >= options.size()) {
            progress.refusal = {false, std::string(kChooseAnOption), std::string(tables[i].pageCaption), 0,
                                FocusTarget::Continue1};
            return progress;
        }
        a.factor(static_cast<int>(i)) = options[static_cast<std::size_t>(choice)].value;
    }
    progress.page = kResultsPage;
    return progress;
}

}  // namespace vantorel
