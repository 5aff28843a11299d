// A control's touch area: its picture grown about its centre to a least side, stopping half way
// to a neighbouring picture, and the millimetres a design unit measures.
#include "platform/gui/TouchArea.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using platform::GuiRect;
using platform::TouchArea;

::testing::AssertionResult same(const GuiRect& got, const GuiRect& want)
{
    auto close = [](float a, float b) { return std::abs(a - b) < 1e-4f; };
    if (close(got.x, want.x) && close(got.y, want.y) && close(got.width, want.width) && close(got.height, want.height))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got {" << got.x << ", " << got.y << ", " << got.width << ", " << got.height
                                         << "}";
}

TEST(TouchArea, GrowsAboutThePictureUpToHalfWayToItsNeighbours)
{
    struct Case {
        const char* what;
        GuiRect picture;
        float least;
        std::vector<GuiRect> neighbours;
        GuiRect expected;
    };
    const GuiRect square{100, 100, 30, 30};
    const Case cases[] = {
        {"large enough already", {100, 100, 60, 60}, 50, {}, {100, 100, 60, 60}},
        {"alone: grown evenly on every side", square, 50, {}, {90, 90, 50, 50}},
        {"only the short side grows", {100, 100, 80, 30}, 50, {}, {100, 90, 80, 50}},
        {"itself among the neighbours sets no bound", square, 50, {square}, {90, 90, 50, 50}},
        {"a neighbour below: half way to it", square, 50, {{100, 138, 30, 30}}, {90, 90, 50, 44}},
        {"neighbours above and below", square, 50, {{100, 62, 30, 30}, {100, 138, 30, 30}}, {90, 96, 50, 38}},
        {"a neighbour to the right", square, 50, {{140, 100, 30, 30}}, {90, 90, 45, 50}},
        {"a neighbour to the left, far enough", square, 50, {{40, 100, 30, 30}}, {90, 90, 50, 50}},
        {"a neighbour off to the side of the grown area", square, 50, {{200, 300, 30, 30}}, {90, 90, 50, 50}},
        {"a neighbour touching: no growth towards it", square, 50, {{130, 100, 30, 30}}, {90, 90, 40, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(same(TouchArea::around(c.picture, c.least, c.neighbours), c.expected));
    }
}

TEST(TouchArea, MillimetresBecomeDesignUnitsByTheDpiAndTheUnitsPixels)
{
    // The 6.1-inch phone: 1080 rows make a design unit 2.25 pixels, at 400 dpi 0.143 mm.
    EXPECT_NEAR(TouchArea::unitsOfMm(7.0f, 400.0f, 2.25f), 49.0f, 0.1f);
    // 800 x 480 at 240 dpi: a unit is a pixel, 0.106 mm.
    EXPECT_NEAR(TouchArea::unitsOfMm(7.0f, 240.0f, 1.0f), 66.1f, 0.1f);
    // No reading of the screen: nothing to grow by.
    EXPECT_EQ(TouchArea::unitsOfMm(7.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(TouchArea::unitsOfMm(7.0f, 160.0f, 0.0f), 0.0f);
}

}  // namespace
