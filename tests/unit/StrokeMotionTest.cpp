// What a stroke gives the cue ball on each table: the speed of a bar level, and the spin of the
// tip's offset.
#include "support/GlmPrint.h"

#include "foundation/ConstOfGame.h"
#include "match/Stroke.h"
#include "match/TableFeel.h"
#include "match/TableLayout.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using platform::testing::near;
using pool::ConstOfGame;
using pool::Stroke;
using pool::TableFeel;

constexpr float kR = pool::TableLayout::kBallRadius;

float metresPerSecond(int bars, TableFeel feel)
{
    return pool::strokeSpeed(bars, feel) * pool::TableLayout::kMetresPerUnit;
}

TEST(StrokeMotion, ClassicKeepsTheFixedStrokeExactly)
{
    for (int bars = 1; bars <= ConstOfGame::POWER_STEPS; ++bars) {
        SCOPED_TRACE(bars);
        const float design = static_cast<float>(bars - 1) / 22.0f * 50.0f;
        EXPECT_EQ(pool::strokeSpeed(bars, TableFeel::Classic), design);
        // A centre hit: exactly that speed along the heading, and no spin at all.
        const pool::CueBallMotion m = pool::strokeMotion(Stroke{bars, {0.0f, 0.0f}}, 37.0f, TableFeel::Classic);
        EXPECT_EQ(m.velocity, design * pool::headingDirection(37.0f));
        EXPECT_EQ(m.angularVelocity, glm::vec3(0.0f));
    }
}

TEST(StrokeMotion, RealRunsFromASoftTouchToABreakInSmallLowSteps)
{
    EXPECT_NEAR(metresPerSecond(1, TableFeel::Real), 0.1f, 1e-4f);
    EXPECT_NEAR(metresPerSecond(ConstOfGame::POWER_STEPS, TableFeel::Real), 9.5f, 1e-3f);
    float last = 0.0f, lastStep = 0.0f;
    for (int bars = 1; bars <= ConstOfGame::POWER_STEPS; ++bars) {
        SCOPED_TRACE(bars);
        const float v = metresPerSecond(bars, TableFeel::Real);
        const float step = v - last;
        EXPECT_GT(step, 0.0f);
        EXPECT_GE(step, lastStep - 1e-5f) << "the steps grow towards the top";
        if (bars >= 2 && bars <= 5) {
            EXPECT_NEAR(step, 0.1f, 0.03f) << "a low step is about 0.1 m/s";
        }
        last = v;
        lastStep = bars >= 2 ? step : 0.0f;
    }
}

TEST(StrokeMotion, TheTipsOffsetSpinsTheBallAsAnImpulseThere)
{
    // Along +z: right is -x, so top spin turns about +x (the roll's own sense) and side spin about y.
    const float v = pool::strokeSpeed(12, TableFeel::Real);
    const struct {
        const char* name;
        glm::vec2 tip;
        glm::vec3 spin;  // in units of v / R
    } cases[] = {
        {"0.4 high: exactly the natural roll", {0.0f, 0.4f}, {1.0f, 0.0f, 0.0f}},
        {"0.4 low: as much draw", {0.0f, -0.4f}, {-1.0f, 0.0f, 0.0f}},
        {"0.2 right", {0.2f, 0.0f}, {0.0f, 0.5f, 0.0f}},
        {"0.2 left", {-0.2f, 0.0f}, {0.0f, -0.5f, 0.0f}},
        {"beyond reach, held at half a radius", {0.0f, -0.9f}, {-1.25f, 0.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const pool::CueBallMotion m = pool::strokeMotion(Stroke{12, c.tip}, 0.0f, TableFeel::Real);
        EXPECT_TRUE(near(m.velocity, glm::vec3(0.0f, 0.0f, v), 1e-3f)) << "the tip changes no speed";
        EXPECT_TRUE(near(m.angularVelocity, c.spin * (v / kR), 1e-2f)) << platform::testing::show(m.angularVelocity);
    }
    // Turned with the heading: draw along +x turns about +z.
    const pool::CueBallMotion across = pool::strokeMotion(Stroke{12, {0.0f, -0.4f}}, 90.0f, TableFeel::Real);
    EXPECT_TRUE(near(across.angularVelocity, glm::vec3(0.0f, 0.0f, v / kR), 1e-2f))
        << platform::testing::show(across.angularVelocity);
}

TEST(StrokeMotion, TheStoredFeelAndTheCommandLinesName)
{
    const struct {
        int stored;
        TableFeel feel;
    } stored[] = {{0, TableFeel::Classic}, {1, TableFeel::Real}, {2, TableFeel::Classic}, {-1, TableFeel::Classic}};
    for (const auto& c : stored) EXPECT_EQ(pool::decodeTableFeel(c.stored), c.feel) << c.stored;
    EXPECT_EQ(pool::encodeTableFeel(TableFeel::Real), 1);
    EXPECT_EQ(pool::encodeTableFeel(TableFeel::Classic), 0);
    EXPECT_EQ(pool::tableFeelNamed("real"), TableFeel::Real);
    EXPECT_EQ(pool::tableFeelNamed("classic"), TableFeel::Classic);
    EXPECT_FALSE(pool::tableFeelNamed("Real"));
    EXPECT_FALSE(pool::tableFeelNamed(""));
}

}  // namespace
