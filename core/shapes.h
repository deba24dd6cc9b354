#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace vantorel {

// How a shape's collection area is worked out, shown step by step on the calculation
// sheet and drawn on its plan: each formula's rule (core/areaformula.h) holds all three.
enum class AreaFormula {
    FlatRoof,    // L·W + 2·L·H + 2·W·H + π·H²
    GabledRoof,  // within Hr of a ridge of length L when steep, else the flat roof at He plus W·(Hr − He)
    HippedRoof,  // within Hr of a ridge of length L − W when steep, else the flat roof at He
    Cylinder,    // π·(D / 2 + H)²
    Entered,     // none: the area typed in the first field
};

// One dimension field that a shape shows: the text box txtDimN with its label lblDimN.
// The N of the names is the field's place in the shape's list, from 1.
struct DimensionField {
    std::string_view symbol;        // in the working: "L", "He"; empty for an area typed in
    std::string_view caption;       // lblDimN, and its line's caption on the Summary page
    std::string_view hint;          // status-bar hint, stStatusDimN
    std::string_view emptyMessage;  // stMsg1DimN: Continue with the field empty
    std::string_view belowMessage;  // stMsg2DimN: its value below 1
    std::string_view aboveMessage;  // stMsg3DimN: its value above `limit`
    float limit;                    // the largest value the field takes
};

// One entry of the shape list cboShape.
struct Shape {
    std::string_view name;     // the entry's text
    std::string_view diagram;  // the picture beside the fields (Picture1(n)): a file of assets/
    // True for a picture that keeps its own size, its box sized to it; false for one
    // scaled into the diagram box.
    bool diagramAtOwnSize;
    std::span<const DimensionField> fields;  // shown, from txtDim1 down; the others are hidden
    // stMsg4Dim4: refuses a ridge (field 4) not above the eaves (field 3). Empty: no such check.
    std::string_view ridgeMessage;
    AreaFormula formula;
};

inline constexpr std::size_t kShapeCount = 5;

// The largest length any field takes, in metres.
inline constexpr float kLargestLength = 1000.0f;
// The collection area a complex structure may be given: from 1 to this, square metres.
inline constexpr float kLargestEnteredArea = 10'000'000.0f;

// The shapes in list order; the index is stShape, the n of Picture1(n).
const std::array<Shape, kShapeCount>& shapes();
// The shape at a list index, nullptr for an index outside the list.
const Shape* shapeAt(int index);

}  // namespace vantorel
