/*
 * Checks how choosing a shape by index sets up the dimension page. The cases cover which of the
 * four fields show and their captions. From the shape list they also cover the first field's
 * limit, hint and messages. Gabled and hipped roofs share their fields except for the exact text
 * of one message. An index outside 0 to 4 must leave every field hidden and every caption empty.
 */
#include "core/assessment.h"

#include <gtest/gtest.h>

namespace vantorel {
namespace {

// Expected setup for one shape index. limit, hint1 and the two messages belong to the first field
// only.
struct ShapeCase {
    const char* name;
    int shape;
    float limit;
    std::array<bool, 4> shown;
    std::array<const char*, 4> captions;
    const char* hint1;
    const char* firstEmptyMessage;
    const char* firstAboveMessage;
};

TEST(SelectShape, SetsUpFieldsHintsAndMessagesPerShape)
{
    // The complex shape shows one field, an area, with a limit of 10,000,000 rather than 1000. Its
    // limit message writes that number with thousands commas.
    const ShapeCase cases[] = {
        {"flat roof", 0, 1000, {true, true, true, false},
         {"Length (L) in metres", "Width (W) in metres", "Height (H) in metres", ""},
         "Enter the structure length in metres", "Please enter the length of the structure",
         "The length cannot exceed 1000"},
        {"gabled roof", 1, 1000, {true, true, true, true},
         {"Length (L) in metres", "Width (W) in metres", "Height to eaves (He) in metres",
          "Height to ridge (Hr) in metres"},
         "Enter the structure length in metres", "Please enter the length of the structure",
         "The length cannot exceed 1000"},
        {"hipped roof", 2, 1000, {true, true, true, true},
         {"Length (L) in metres", "Width (W) in metres", "Height to eaves (He) in metres",
          "Height to ridge (Hr) in metres"},
         "Enter the structure length in metres", "Please enter the length of the structure",
         "The length cannot exceed 1000"},
        {"cylinder", 3, 1000, {true, true, false, false},
         {"Diameter (D) in metres", "Height (H) in metres", "", ""}, "Enter the structure diameter in metres",
         "Please enter the diameter of the structure", "The diameter cannot exceed 1000"},
        {"complex", 4, 10'000'000, {true, false, false, false}, {"Collection area in square metres", "", "", ""},
         "Enter the collection area of the structure in square metres",
         "Please enter the collection area of the structure", "The collection area cannot exceed 10,000,000"},
    };
    for (const auto& c : cases) {
        const ShapeSetup setup = SelectShape(c.shape);
        EXPECT_TRUE(setup.known) << c.name;
        EXPECT_EQ(setup.diagram, c.shape) << c.name;
        EXPECT_EQ(setup.fieldShown, c.shown) << c.name;
        for (std::size_t i = 0; i < 4; ++i) {
            // A hidden field must carry an empty caption, not one left from another shape.
            if (c.shown[i]) {
                EXPECT_EQ(setup.caption[i], c.captions[i]) << c.name << " field " << i + 1;
            } else {
                EXPECT_EQ(setup.caption[i], "") << c.name << " field " << i + 1;
            }
        }
        // The page reads the hint and the messages of its first field from the shape list.
        const DimensionField& first = shapes()[static_cast<std::size_t>(c.shape)].fields.front();
        // The limit is compared as a float, and 10,000,000 is below 2^24, so it is held exactly.
        EXPECT_EQ(first.limit, c.limit) << c.name;
        EXPECT_EQ(first.hint, c.hint1) << c.name;
        EXPECT_EQ(first.emptyMessage, c.firstEmptyMessage) << c.name;
        EXPECT_EQ(first.aboveMessage, c.firstAboveMessage) << c.name;
    }
}

TEST(SelectShape, GabledAndHippedDifferOnlyInTheEmptyRidgeMessage)
{
    // Indices 1 and 2 are the gabled and hipped roofs. In each, fields[2] holds the eaves height
    // and fields[3] the ridge height.
    const Shape& gabled = shapes()[1];
    const Shape& hipped = shapes()[2];
    EXPECT_EQ(gabled.fields[3].emptyMessage, "Please enter the height to the ridge of the structure");
    // The hipped text is pinned exactly as the program has it, one letter shorter than the gabled
    // one, because the row results echo it word for word.
    EXPECT_EQ(hipped.fields[3].emptyMessage, "Please enter the height to the ridge of the structur");
    EXPECT_EQ(gabled.ridgeMessage, "The height to the ridge must be greater than the height to the eaves");
    // Both roofs refuse a ridge that is not above the eaves with the same message.
    EXPECT_EQ(gabled.ridgeMessage, hipped.ridgeMessage);
    EXPECT_EQ(gabled.fields[2].emptyMessage, "Please enter the height to the eaves of the structure");
    EXPECT_EQ(gabled.fields[3].hint, "Enter the height to the ridge of the roof in metres");
    EXPECT_EQ(hipped.fields[2].hint, gabled.fields[2].hint);
}

TEST(SelectShape, AnIndexOutsideTheListShowsNoField)
{
    // 7 checks an index well past the end, not just the first one outside.
    for (const int index : {-1, 5, 7}) {
        const ShapeSetup setup = SelectShape(index);
        EXPECT_FALSE(setup.known) << index;
        // Value-initialised arrays: every flag false and every caption empty.
        EXPECT_EQ(setup.fieldShown, (std::array<bool, 4>{})) << index;
        EXPECT_EQ(setup.caption, (std::array<std::string, 4>{})) << index;
    }
}

}  // namespace
}  // namespace vantorel
