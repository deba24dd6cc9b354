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

constexpr const char* kLengthLabel = "Length (L) in metres";
constexpr const char* kWidthLabel = "Width (W) in metres";
constexpr const char* kEavesLabel = "Height to eaves (He) in metres";
constexpr const char* kRidgeLabel = "Height to ridge (Hr) in metres";
constexpr const char* kHeightBelow1 = "The height cannot be less than 1";
constexpr const char* kHeightAbove = "The height cannot exceed 1000";

struct FieldMessages {
    std::string* empty;
    std::string* below;
    std::string* above;
};

FieldMessages messagesOf(Assessment& a, int field)
{
    switch (field) {
    case 1: return {&a.stMsg1Dim1, &a.stMsg2Dim1, &a.stMsg3Dim1};
    case 2: return {&a.stMsg1Dim2, &a.stMsg2Dim2, &a.stMsg3Dim2};
    case 3: return {&a.stMsg1Dim3, &a.stMsg2Dim3, &a.stMsg3Dim3};
    default: return {&a.stMsg1Dim4, &a.stMsg2Dim4, &a.stMsg3Dim4};
    }
}

void setMessages(Assessment& a, int field, const char* empty, const char* below, const char* above)
{
    const FieldMessages m = messagesOf(a, field);
    *m.empty = empty;
    *m.below = below;
    *m.above = above;
}

void setLengthAndWidth(Assessment& a)
{
    a.stStatusDim1 = "Enter the structure length in metres";
    a.stStatusDim2 = "Enter the structure width in metres";
    setMessages(a, 1, "Please enter the length of the structure", "The length cannot be less than 1",
                "The length cannot exceed 1000");
    setMessages(a, 2, "Please enter the width of the structure", "The width cannot be less than 1",
                "The width cannot exceed 1000");
}

void setPitchedRoof(Assessment& a, ShapeSetup& setup, const char* ridgeEmptyMessage)
{
    setup.fieldShown = {true, true, true, true};
    setup.caption = {kLengthLabel, kWidthLabel, kEavesLabel, kRidgeLabel};
    setLengthAndWidth(a);
    a.stStatusDim3 = "Enter the height to the eaves of the roof in metres";
    a.stStatusDim4 = "Enter the height to the ridge of the roof in metres";
    setMessages(a, 3, "Please enter the height to the eaves of the structure", kHeightBelow1, kHeightAbove);
    setMessages(a, 4, ridgeEmptyMessage, kHeightBelow1, kHeightAbove);
    a.stMsg4Dim4 = "The height to the ridge must be greater than the height to the eaves";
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

// Fields 2 to 4: present, not below 1, not above 1000 (compared in double).
bool checkField(Assessment& a, const StructurePage& page, int field, Validation& refusal)
{
    const FieldMessages m = messagesOf(a, field);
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
    if (value > 1000) {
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

}  // namespace

AreaWorking WorkOutArea(int shape, float dim1, float dim2, float dim3, float dim4)
{
    AreaWorking w;
    w.length = dim1;
    w.width = dim2;
    switch (shape) {
    case 0:
        w.raw = flatRoofArea(dim1, dim2, dim3);
        break;
    case 1:
    case 2: {
        const double he = dim3;
        const double hr = dim4;
        // A hipped ridge runs along the longer side: measure it that way whichever
        // side was typed first, so the ridge length L - W is never negative.
        if (shape == 2 && w.width > w.length) {
            std::swap(w.length, w.width);
            w.exchanged = true;
        }
        w.rise = static_cast<float>(hr - he);
        w.halfWidth = static_cast<float>(w.width / 2);
        w.steep = w.rise > w.halfWidth;
        if (w.steep) {
            const double ridge = shape == 1 ? w.length : w.length - w.width;
            w.raw = 2 * ridge * hr + kPi * hr * hr;
        } else {
            const double eaves = flatRoofArea(w.length, w.width, he);
            w.raw = shape == 1 ? eaves + w.width * (hr - he) : eaves;
        }
        break;
    }
    case 3: {
        const double reach = static_cast<double>(dim1) / 2 + dim2;
        w.raw = kPi * reach * reach;
        break;
    }
    case 4:
        w.raw = dim1;
        break;
    default:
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
    if (index < 0 || index > 4)
        return setup;

    setup.known = true;
    setup.diagram = index;
    a.snDim1Max = index == 4 ? kLargestEnteredArea : 1000.0f;

    switch (index) {
    case 0:
        setup.fieldShown = {true, true, true, false};
        setup.caption = {kLengthLabel, kWidthLabel, "Height (H) in metres", ""};
        setLengthAndWidth(a);
        a.stStatusDim3 = "Enter the structure height in metres";
        setMessages(a, 3, "Please enter the height of the structure", kHeightBelow1, kHeightAbove);
        break;
    case 1:
        setPitchedRoof(a, setup, "Please enter the height to the ridge of the structure");
        break;
    case 2:
        setPitchedRoof(a, setup, "Please enter the height to the ridge of the structur");
        break;
    case 3:
        setup.fieldShown = {true, true, false, false};
        setup.caption = {"Diameter (D) in metres", "Height (H) in metres", "", ""};
        a.stStatusDim1 = "Enter the structure diameter in metres";
        a.stStatusDim2 = "Enter the structure height in metres";
        setMessages(a, 1, "Please enter the diameter of the structure", "The diameter cannot be less than 1",
                    "The diameter cannot exceed 1000");
        setMessages(a, 2, "Please enter the height of the structure", kHeightBelow1, kHeightAbove);
        break;
    case 4:
        setup.fieldShown = {true, false, false, false};
        setup.caption = {"Collection area in square metres", "", "", ""};
        a.stStatusDim1 = "Enter the collection area of the structure in square metres";
        setMessages(a, 1, "Please enter the collection area of the structure",
                    "The collection area cannot be less than 1", "The collection area cannot exceed 10,000,000");
        break;
    }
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
    if (a.stShape == 4)
        return {};

    Validation refusal;
    if (!checkField(a, page, 2, refusal))
        return refusal;
    if (a.stShape == 3)
        return {};
    if (!checkField(a, page, 3, refusal))
        return refusal;
    if (a.stShape == 0)
        return {};
    if (!checkField(a, page, 4, refusal))
        return refusal;

    if (leadingNumber(dimensionText(page, 3)) >= leadingNumber(dimensionText(page, 4)))
        return refuse(a.stMsg4Dim4, kDimensionsTitle, 4, FocusTarget::Dim4);
    return {};
}

void CalculateResults(Assessment& a, ResultSheet& sheet, const StructurePage& page, char decimalSeparator)
{
    const auto text = [decimalSeparator](float value) { return numberText(value, decimalSeparator); };

    a.snDim1 = static_cast<float>(leadingNumber(page.dimText[0]));
    a.snDim2 = static_cast<float>(leadingNumber(page.dimText[1]));
    a.snDim3 = static_cast<float>(leadingNumber(page.dimText[2]));
    a.snDim4 = static_cast<float>(leadingNumber(page.dimText[3]));

    a.Ng = flashDensity(page);
    sheet.strikesText = text(a.Ng);

    a.stShape = static_cast<std::int16_t>(page.shape);

    // How many dimension lines of the Summary each shape fills.
    int lines = 0;
    switch (a.stShape) {
    case 0: lines = 3; break;
    case 1:
    case 2: lines = 4; break;
    case 3: lines = 2; break;
    case 4: lines = 1; break;
    }
    const float dims[4] = {a.snDim1, a.snDim2, a.snDim3, a.snDim4};
    if (lines > 0) {
        for (std::size_t i = 0; i < 4; ++i) {
            const bool used = static_cast<int>(i) < lines;
            sheet.dimCaption[i] = used ? page.dimCaption[i] : std::string();
            sheet.dimValue[i] = used ? text(dims[i]) : std::string();
        }
    }

    for (int i = 0; i < 5; ++i)
        sheet.factorText[static_cast<std::size_t>(i)] = text(a.factor(i));

    a.Ac = roundByPattern(WorkOutArea(a.stShape, a.snDim1, a.snDim2, a.snDim3, a.snDim4).raw, 2);
    a.totalfactor = roundByPattern(FactorProduct(a), 4);
    a.P = StrikesPerYear(a.Ng, a.Ac);
    a.Po = OverallRisk(a.totalfactor, a.P);
    a.Prob = roundByPattern(static_cast<float>(1.0 / a.Po), 0);

    sheet.areaText = text(a.Ac);
    sheet.areaText += " square metres";
    sheet.totalFactorText = text(a.totalfactor);
    sheet.probabilityText = text(a.Po);
    sheet.riskText = "1 in " + text(a.Prob);

    // A risk exactly at the 1 in 100,000 threshold counts as reaching it: on the side
    // of caution, it is treated like a risk above.
    if (ProtectionNotRequired(a.Po)) {
        sheet.verdictColour = VerdictColour::Blue;
        sheet.thresholdSentence = "This value falls above the 1 in 100,000 threshold set by the British Standard,";
        a.Result = "PROTECTION IS NOT REQUIRED";
    } else {
        sheet.verdictColour = VerdictColour::Red;
        sheet.thresholdSentence = "This value falls below the 1 in 100,000 threshold set by the British Standard,";
        a.Result = a.Po > kUpperThreshold ? "PROTECTION IS REQUIRED" : "PROTECTION IS RECOMMENDED";
    }
    sheet.verdictText = a.Result;
}

}  // namespace vantorel
