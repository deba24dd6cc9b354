/*
 * Defines the fixed list of shapes the program offers. Each shape pairs a list entry and its
 * diagram with the dimension fields it shows, the ridge check it needs and the formula for its
 * collection area. Fields are constants shared between shapes, so the flat, gabled and hipped
 * roofs reuse the same length and width. shapes() and shapeAt() hand out the one static array. The
 * static_asserts make a wrong count, or a shape that breaks the four-field page, fail to compile.
 */
#include "core/shapes.h"

#include <algorithm>

namespace vantorel {

namespace {

constexpr DimensionField kLength = {
    "L", "Length (L) in metres", "Enter the structure length in metres", "Please enter the length of the structure",
    "The length cannot be less than 1", "The length cannot exceed 1000", kLargestLength,
};
constexpr DimensionField kWidth = {
    "W", "Width (W) in metres", "Enter the structure width in metres", "Please enter the width of the structure",
    "The width cannot be less than 1", "The width cannot exceed 1000", kLargestLength,
};
// Shared by every height field, the eaves and the ridge among them.
constexpr std::string_view kHeightBelow1 = "The height cannot be less than 1";
constexpr std::string_view kHeightAbove = "The height cannot exceed 1000";
constexpr DimensionField kHeight = {
    "H", "Height (H) in metres", "Enter the structure height in metres", "Please enter the height of the structure",
    kHeightBelow1, kHeightAbove, kLargestLength,
};
constexpr DimensionField kEaves = {
    "He", "Height to eaves (He) in metres", "Enter the height to the eaves of the roof in metres",
    "Please enter the height to the eaves of the structure", kHeightBelow1, kHeightAbove, kLargestLength,
};
constexpr std::string_view kRidgeCaption = "Height to ridge (Hr) in metres";
constexpr std::string_view kRidgeHint = "Enter the height to the ridge of the roof in metres";
constexpr std::string_view kRidgeAboveEaves = "The height to the ridge must be greater than the height to the eaves";

// A shape's fields fill txtDim1 downwards in this order.
constexpr DimensionField kFlatRoof[] = {kLength, kWidth, kHeight};
// The eaves must be third and the ridge fourth, since the ridge message compares exactly those two
// fields.
constexpr DimensionField kGabledRoof[] = {
    kLength, kWidth, kEaves,
    {"Hr", kRidgeCaption, kRidgeHint, "Please enter the height to the ridge of the structure", kHeightBelow1,
     kHeightAbove, kLargestLength},
};
// The hipped roof's message for an empty ridge field has lost its last letter, as it
// always had in this program.
constexpr DimensionField kHippedRoof[] = {
    kLength, kWidth, kEaves,
    {"Hr", kRidgeCaption, kRidgeHint, "Please enter the height to the ridge of the structur", kHeightBelow1,
     kHeightAbove, kLargestLength},
};
constexpr DimensionField kCylinder[] = {
    {"D", "Diameter (D) in metres", "Enter the structure diameter in metres",
     "Please enter the diameter of the structure", "The diameter cannot be less than 1",
     "The diameter cannot exceed 1000", kLargestLength},
    kHeight,
};
// The single field has an empty symbol because the area is typed in, not worked out. It is capped
// by kLargestEnteredArea instead of kLargestLength.
constexpr DimensionField kComplex[] = {
    {"", "Collection area in square metres", "Enter the collection area of the structure in square metres",
     "Please enter the collection area of the structure", "The collection area cannot be less than 1",
     "The collection area cannot exceed 10,000,000", kLargestEnteredArea},
};

// List order is the index stShape uses, so reordering or inserting entries changes which shape
// every index names.
constexpr auto kShapes = std::to_array<Shape>({
    {"Rectangular with a flat roof", "shape-flat.svg", false, kFlatRoof, {}, AreaFormula::FlatRoof},
    {"Rectangular with a pitched gabled roof", "shape-gabled.svg", false, kGabledRoof, kRidgeAboveEaves,
     AreaFormula::GabledRoof},
    {"Rectangular with a pitched hipped roof", "shape-hipped.svg", false, kHippedRoof, kRidgeAboveEaves,
     AreaFormula::HippedRoof},
    {"Cylindrical", "shape-cylinder.svg", false, kCylinder, {}, AreaFormula::Cylinder},
    // A plan of a building ringed by its collection area, drawn at its own size.
    {"Complex with a known collection area", "shape-complex.svg", true, kComplex, {}, AreaFormula::Entered},
});
static_assert(kShapes.size() == kShapeCount, "kShapeCount counts the entries of the shape list");
// The page has four fields; the ridge is checked between the third and the fourth.
static_assert(std::ranges::all_of(kShapes, [](const Shape& shape) {
    // Checked at compile time over the whole array: a gabled roof given only three fields would
    // stop the build.
    return !shape.fields.empty() && shape.fields.size() <= 4 &&
           (shape.ridgeMessage.empty() || shape.fields.size() == 4);
}));

}  // namespace

const std::array<Shape, kShapeCount>& shapes()
{
    // A reference to the one constant array, which lasts for the whole program.
    return kShapes;
}

const Shape* shapeAt(int index)
{
    // Testing index >= 0 first keeps negative values from the cast to size_t: -1 gives nullptr,
    // and so does 5.
    return index >= 0 && static_cast<std::size_t>(index) < kShapes.size() ? &kShapes[static_cast<std::size_t>(index)]
                                                                          : nullptr;
}

}  // namespace vantorel
