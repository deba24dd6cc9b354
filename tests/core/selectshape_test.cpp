#include "core/assessment.h"

#include <gtest/gtest.h>

namespace vantorel {
namespace {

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
        Assessment a;
        const ShapeSetup setup = SelectShape(a, c.shape);
        EXPECT_TRUE(setup.known) << c.name;
        EXPECT_EQ(setup.diagram, c.shape) << c.name;
        EXPECT_EQ(a.stShape, c.shape) << c.name;
        EXPECT_EQ(a.snDim1Max, c.limit) << c.name;
        EXPECT_EQ(setup.fieldShown, c.shown) << c.name;
        for (std::size_t i = 0; i < 4; ++i) {
            if (c.shown[i]) {
                EXPECT_EQ(setup.caption[i], c.captions[i]) << c.name << " field " << i + 1;
            }
        }
        EXPECT_EQ(a.stStatusDim1, c.hint1) << c.name;
        EXPECT_EQ(a.stMsg1Dim1, c.firstEmptyMessage) << c.name;
        EXPECT_EQ(a.stMsg3Dim1, c.firstAboveMessage) << c.name;
    }
}

TEST(SelectShape, GabledAndHippedDifferOnlyInTheEmptyRidgeMessage)
{
    Assessment gabled;
    SelectShape(gabled, 1);
    Assessment hipped;
    SelectShape(hipped, 2);
    EXPECT_EQ(gabled.stMsg1Dim4, "Please enter the height to the ridge of the structure");
    EXPECT_EQ(hipped.stMsg1Dim4, "Please enter the height to the ridge of the structur");
    EXPECT_EQ(gabled.stMsg4Dim4, "The height to the ridge must be greater than the height to the eaves");
    EXPECT_EQ(gabled.stMsg4Dim4, hipped.stMsg4Dim4);
    EXPECT_EQ(gabled.stMsg1Dim3, "Please enter the height to the eaves of the structure");
    EXPECT_EQ(gabled.stStatusDim4, "Enter the height to the ridge of the roof in metres");
    EXPECT_EQ(hipped.stStatusDim3, gabled.stStatusDim3);
}

TEST(SelectShape, HiddenFieldsKeepWhatAnEarlierShapeLeft)
{
    Assessment a;
    SelectShape(a, 1);
    SelectShape(a, 4);
    EXPECT_EQ(a.stStatusDim2, "Enter the structure width in metres");
    EXPECT_EQ(a.stStatusDim4, "Enter the height to the ridge of the roof in metres");
    EXPECT_EQ(a.stMsg1Dim2, "Please enter the width of the structure");
    SelectShape(a, 3);
    EXPECT_EQ(a.stStatusDim2, "Enter the structure height in metres");
    EXPECT_EQ(a.stMsg1Dim2, "Please enter the height of the structure");
}

TEST(SelectShape, UnknownIndexStoresTheIndexAndNothingMore)
{
    Assessment a;
    SelectShape(a, 0);
    const ShapeSetup setup = SelectShape(a, 7);
    EXPECT_FALSE(setup.known);
    EXPECT_EQ(a.stShape, 7);
    EXPECT_EQ(a.snDim1Max, 1000);
    EXPECT_EQ(a.stMsg1Dim1, "Please enter the length of the structure");
}

}  // namespace
}  // namespace vantorel
