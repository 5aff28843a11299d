/*
 * Checks the mapping between an 800 x 480 design area and screen pixels, and the factors that turn
 * a drag into degrees. The expected matrices are built by hand from a scale and a shift; then
 * corners go through the matrix and its inverse to show that both directions agree. The same
 * mapping is also read through a device whose size changes between calls, so a matrix kept from an
 * earlier size would fail.
 */
#include "support/GlmPrint.h"

#include "foundation/ConstOfGame.h"
#include "foundation/ConstOfMenu.h"

#include "platform/device/Device.h"
#include "platform/math/Transform.h"

#include <gtest/gtest.h>

namespace {

using platform::transformPoint;
using platform::testing::near;
using pool::ConstOfGame;
using pool::ConstOfMenu;

// The scale is height / 480 and the shift is half of what remains across. At 1920 x 1080 the scale
// is 2.25, the design covers 1800 pixels and 60 are left on each side. A screen narrower than the
// scaled design gets a negative shift.
TEST(ScreenScaling, MatrixScalesByHeightAndCentresAcross)
{
    struct Case {
        int w, h;
        float s, t;
    };
    const Case cases[] = {
        {800, 480, 1.0f, 0.0f},
        {1920, 1080, 2.25f, 60.0f},
        {1440, 1080, 2.25f, -180.0f},  // 4:3 cuts 80 design units off each side
        {2560, 1440, 3.0f, 80.0f},
        {1280, 800, 800.0f / 480.0f, (1280.0f - 800.0f * 800.0f / 480.0f) / 2.0f},
        {480, 800, 800.0f / 480.0f, (480.0f - 800.0f * 800.0f / 480.0f) / 2.0f},  // portrait
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const glm::mat4 m = ConstOfMenu::getMatrix(c.w, c.h);
        // glm takes columns, so the shift stands in the last one. Depth keeps a scale of 1.
        const glm::mat4 expected(glm::vec4(c.s, 0, 0, 0), glm::vec4(0, c.s, 0, 0), glm::vec4(0, 0, 1, 0),
                                 glm::vec4(c.t, 0, 0, 1));
        for (int col = 0; col < 4; ++col) EXPECT_TRUE(near(m[col], expected[col], 1e-4f)) << "column " << col;

        // The corners of the design area, and the full height always fits.
        EXPECT_TRUE(near(glm::vec2(transformPoint(m, {0, 0, 0})), glm::vec2(c.t, 0)));
        // Coordinates in the thousands carry larger float rounding errors, hence the wider
        // tolerance.
        EXPECT_TRUE(near(glm::vec2(transformPoint(m, {800, 480, 0})), glm::vec2(c.t + 800 * c.s, c.h), 1e-3f));

        // The inverse takes pixels back to design units.
        const glm::mat4 inv = glm::inverse(m);
        EXPECT_TRUE(near(glm::vec2(transformPoint(inv, {c.t, 0, 0})), glm::vec2(0, 0)));
        EXPECT_TRUE(near(glm::vec2(transformPoint(inv, {c.t + 800 * c.s, static_cast<float>(c.h), 0})),
                         glm::vec2(800, 480), 1e-3f));
    }
}

TEST(ScreenScaling, MatrixFollowsTheDeviceAtEachCall)
{
    platform::Device device;
    device.screenWidth = 1920;
    device.screenHeight = 1080;
    EXPECT_TRUE(near(glm::vec2(transformPoint(ConstOfMenu::getMatrix(device), {0, 0, 0})), glm::vec2(60, 0)));
    EXPECT_TRUE(
        near(glm::vec2(transformPoint(ConstOfMenu::getMatrix(device), {800, 480, 0})), glm::vec2(1860, 1080), 1e-3f));
    // Inverse of the same mapping: pixel 60 is design 0, and 60 + 800 x 2.25 = 1860 is design 800.
    const glm::mat4 inverse = ConstOfMenu::getInvertMatrix(device);
    EXPECT_TRUE(near(glm::vec2(transformPoint(inverse, {60, 0, 0})), glm::vec2(0, 0)));
    EXPECT_TRUE(near(glm::vec2(transformPoint(inverse, {1860, 1080, 0})), glm::vec2(800, 480), 1e-3f));

    // A turn to 4:3 between calls shows in the next one.
    device.screenWidth = 1440;
    // The height is unchanged, so the scale stays 2.25 and the shift becomes (1440 - 1800) / 2 =
    // -180.
    EXPECT_TRUE(near(glm::vec2(transformPoint(ConstOfMenu::getMatrix(device), {0, 0, 0})), glm::vec2(-180, 0)));
    // Pixel 0 lies 180 pixels into the scaled design, and 180 / 2.25 = 80.
    EXPECT_TRUE(
        near(glm::vec2(transformPoint(ConstOfMenu::getInvertMatrix(device), {0, 0, 0})), glm::vec2(80, 0), 1e-3f))
        << "the left edge of a 4:3 screen shows design x 80";
}

// The factors are pixels per degree: width / 200 across and height / 120 down. 1920 x 1080 gives
// 9.6 and 9, so the axes differ unless the screen is 5:3.
TEST(ScreenScaling, DragFactors)
{
    struct Case {
        int w, h;
        float x, y;
    };
    const Case cases[] = {
        {800, 480, 4, 4},
        {1920, 1080, 9.6f, 9},
        {1280, 720, 6.4f, 6},  // not a multiple of 200: a fraction, not rounded
        {1440, 1080, 7.2f, 9},
        {2340, 1080, 11.7f, 9},
        {854, 481, 4.27f, 481 * 4 / 480.0f},
    };
    // The odd size 854 x 481 catches integer division, which would give 4 for both factors.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const glm::vec2 f = ConstOfGame::dragFactors(c.w, c.h);
        EXPECT_FLOAT_EQ(f.x, c.x);
        EXPECT_FLOAT_EQ(f.y, c.y);
        // A drag across the whole screen turns 200 degrees and tilts 120, on any screen.
        EXPECT_NEAR(c.w / f.x, 200.0f, 1e-3f);
        EXPECT_NEAR(c.h / f.y, 120.0f, 1e-3f);
    }
}

}  // namespace
