// The aim line and its contact marker in the real game scene: which ball is the target, where
// the marker and the line go, the marker's picture and the halo's blinking colour.
#include "support/GameFixture.h"
#include "support/GlmPrint.h"

#include "foundation/ConstOfGame.h"
#include "match/TableLayout.h"
#include "scenes/Table.h"
#include "shot/CalculateLine.h"
#include "shot/CamControl.h"
#include "shot/GameLayer.h"
#include "table/InitAllBalls.h"
#include "table/Logic.h"

#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/math/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

using platform::testing::near;
using pool::CalculateLine;
using pool::GameLayer;
using pool::testing::GameFixture;

constexpr float kBallY = 0.98f;
const glm::vec3 kCueSpot{0.0f, kBallY, -8.0f};

glm::vec3 onTable(float x, float z) { return {x, kBallY, z}; }

// The stroke's direction in the world for a heading in degrees.
glm::vec3 heading(float degrees)
{
    const float a = glm::radians(degrees);
    return {std::sin(a), 0.0f, std::cos(a)};
}

platform::Texture namedTexture(const std::string& name)
{
    auto data = std::make_shared<platform::TextureData>();
    data->name = name;
    return platform::Texture(std::move(data));
}

struct ColourCase;

// A started match with the cue ball on its spot and every numbered ball parked in a row along
// the +x cushion, away from every heading the tests aim along.
class AimLine : public ::testing::Test {
protected:
    explicit AimLine(int billiard = 8) : game(billiard) {}

    void SetUp() override
    {
        game.start();
        // A test engine has no asset folders: named pictures tell the balls apart.
        pool::InitAllBalls& rack = game.rack();
        for (std::size_t i = 0; i < rack.textures.size(); ++i)
            rack.textures[i] = namedTexture("ball" + std::to_string(i));
        m_lists = {game.match().BallGroup_ONE_EIGHT, game.match().BallGroup_TWO_EIGHT, game.match().BallGroup_ONE_NINE};
        resetCase();
    }

    // Back to the parked table for the next case of a table.
    void resetCase()
    {
        game.match().BallGroup_ONE_EIGHT = m_lists[0];
        game.match().BallGroup_TWO_EIGHT = m_lists[1];
        game.match().BallGroup_ONE_NINE = m_lists[2];
        game.match().totalRotation = 0.0f;
        game.match().kitBallNum = 0;
        game.cueBall().transform().setPosition(kCueSpot);
        const pool::BallList& total = game.match().BallGroup_TOTAL;
        for (int i = 1; i < total.Count(); ++i) park(*total[i], i - 1);
    }

    // Two rows along the +x cushion, level with and ahead of the cue ball.
    void park(platform::GameObject& ball, int slot)
    {
        ball.transform().setPosition(onTable(slot < 8 ? 5.5f : 4.3f, -12.0f + 1.2f * static_cast<float>(slot % 8)));
    }
    // Ball i of the list (1: the first racked ball).
    platform::GameObject& listed(int index) { return *game.match().BallGroup_TOTAL[index]; }

    CalculateLine& aim() { return *game.assistBall().getComponent<CalculateLine>(); }
    platform::Material& lineLook() { return game.line().getComponent<platform::Renderer>()->material(); }
    platform::Material& markerLook() { return game.assistBall().getComponent<platform::Renderer>()->material(); }
    glm::vec4 haloColour() { return game.assistBall().getComponent<platform::ParticleSystem>()->startColor; }
    glm::vec3 marker() { return game.assistBall().transform().position(); }
    void setClock(double seconds)
    {
        platform::Device& device = game.engine().device();
        device.advanceFrame(static_cast<float>(seconds - device.time()));
    }
    // Each case from the parked table: the halo's first colour and the marker's picture.
    void expectHalos(std::span<const ColourCase> cases);

    GameFixture game;

private:
    std::array<pool::BallList, 3> m_lists;
};

class AimLineNineBall : public AimLine {
protected:
    AimLineNineBall() : AimLine(9) {}
};

// Which of two balls, A (first in the list after the cue ball) and B (the next), is the target:
// the one the cue ball touches first.
TEST_F(AimLine, TargetIsTheBallTheCueBallTouchesFirst)
{
    struct Place {
        float x, z;
    };
    struct Case {
        const char* what;
        float heading;
        std::optional<Place> a, b;
        int expected;        // 0 none, 1 A, 2 B
        float cueZ = -8.0f;  // across the table, the cue ball stands clear of the parked balls
    };
    const Case cases[] = {
        {"centre exactly 1 from the line", 0.0f, Place{1.0f, 0.0f}, std::nullopt, 1},
        {"centre exactly 1 on the other side", 0.0f, Place{-1.0f, 0.0f}, std::nullopt, 1},
        {"a little farther than 1", 0.0f, Place{1.001f, 0.0f}, std::nullopt, 0},
        {"straight behind, however near", 0.0f, Place{0.0f, -9.05f}, std::nullopt, 0},
        {"level with the cue ball: 90 degrees off", 0.0f, Place{0.9f, -8.0f}, std::nullopt, 0},
        // A's centre is nearer (7.57 against 8), but the cue ball's centre reaches B after 7
        // and A only after 7.36.
        {"first touched though the other centre is nearer", 0.0f, Place{0.99f, -0.5f}, Place{0.0f, 0.0f}, 2},
        {"first touched, list order reversed", 0.0f, Place{0.0f, 0.0f}, Place{-0.99f, -0.5f}, 1},
        {"same run: the earlier in the list", 0.0f, Place{0.5f, 0.0f}, Place{-0.5f, 0.0f}, 1},
        {"same run, sides swapped", 0.0f, Place{-0.5f, 0.0f}, Place{0.5f, 0.0f}, 1},
        {"the sooner touched wins though later in the list", 0.0f, Place{0.0f, 5.0f}, Place{0.3f, 0.0f}, 2},
        {"heading 90 exactly: dead ahead along +x", 90.0f, Place{3.0f, 4.0f}, std::nullopt, 1, 4.0f},
        {"heading -90 exactly: dead ahead along -x", -90.0f, Place{-3.0f, 4.0f}, std::nullopt, 1, 4.0f},
        {"heading 90 exactly: exactly 1 off the line", 90.0f, Place{3.0f, 5.0f}, std::nullopt, 1, 4.0f},
        {"heading -90 exactly: a little farther than 1", -90.0f, Place{-3.0f, 2.999f}, std::nullopt, 0, 4.0f},
        {"heading 90 exactly: behind", 90.0f, Place{-3.0f, 4.0f}, std::nullopt, 0, 4.0f},
        {"heading 90 exactly: the first touched of two", 90.0f, Place{2.5f, 4.99f}, Place{3.0f, 4.0f}, 2, 4.0f},
        {"heading 270 aims along -x like any other", 270.0f, Place{-3.0f, 4.0f}, std::nullopt, 1, 4.0f},
        {"heading 30 finds the ball on its ray", 30.0f, Place{4.0f, -8.0f + 4.0f * std::sqrt(3.0f)}, std::nullopt, 1},
        {"heading 30, the ball of heading 0 is off the line", 30.0f, Place{0.0f, 0.0f}, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetCase();
        game.match().totalRotation = c.heading;
        game.cueBall().transform().setPosition(onTable(0.0f, c.cueZ));
        if (c.a) listed(1).transform().setPosition(onTable(c.a->x, c.a->z));
        if (c.b) listed(2).transform().setPosition(onTable(c.b->x, c.b->z));
        const platform::GameObject* expected = c.expected == 1 ? &listed(1) : c.expected == 2 ? &listed(2) : nullptr;
        const platform::GameObject* got = aim().calculateBall();
        EXPECT_EQ(got, expected) << "expected " << (expected ? expected->name : "none") << ", got "
                                 << (got ? got->name : "none");
    }
}

// With nothing ahead and the ray through a pocket's mouth (no cushion to meet), the marker
// stands where the cue ball's centre leaves the bed: never by the origin, never off the cloth.
TEST_F(AimLine, ThroughAPocketMouthTheMarkerStopsAtTheBedsEdge)
{
    struct Case {
        const char* what;
        glm::vec3 from;
        float heading;
        glm::vec3 expected;
    };
    const Case cases[] = {
        {"into the +x side pocket", onTable(0.0f, 0.0f), 90.0f, onTable(6.1f, 0.0f)},
        {"into the -x side pocket", onTable(0.0f, 0.0f), -90.0f, onTable(-6.1f, 0.0f)},
        {"into a corner pocket", onTable(3.7f, 9.9f), 45.0f, onTable(6.1f, 12.3f)},
        {"into the far corner from the other side", onTable(-3.7f, -9.9f), -135.0f, onTable(-6.1f, -12.3f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetCase();
        game.cueBall().transform().setPosition(c.from);
        game.match().totalRotation = c.heading;
        game.stepFrames(1);
        ASSERT_EQ(aim().calculateBall(), nullptr);
        EXPECT_TRUE(near(marker(), c.expected, 2e-3f));
        EXPECT_GT(glm::dot(marker() - c.from, heading(c.heading)), 0.0f) << "the marker is behind the cue ball";
    }
}

// A cue ball at rest in a pocket's mouth, just off the bed: every heading back over the table
// runs the marker across the bed to where the centre leaves it, never onto the cue ball; a
// heading into the pocket has no bed to run over.
TEST_F(AimLine, FromAPocketMouthTheMarkerRunsAcrossTheBed)
{
    struct Case {
        const char* what;
        glm::vec3 from;
        float heading;
        glm::vec3 expected;
    };
    const Case cases[] = {
        {"side pocket, straight across", onTable(6.3f, 0.0f), -90.0f, onTable(-6.1f, 0.0f)},
        {"side pocket, along the table", onTable(6.25f, 0.0f), 0.0f, onTable(6.25f, 0.0f)},
        {"corner pocket, down the diagonal", onTable(6.2f, 12.4f), -135.0f, onTable(-6.1f, 0.0f)},
        {"corner pocket, into the pocket", onTable(6.2f, 12.4f), 45.0f, onTable(6.2f, 12.4f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetCase();
        game.cueBall().transform().setPosition(c.from);
        game.match().totalRotation = c.heading;
        game.stepFrames(1);
        ASSERT_EQ(aim().calculateBall(), nullptr);
        const glm::vec3 got = marker();
        if (c.expected == c.from) {
            const glm::vec3 ball = game.cueBall().transform().position();
            EXPECT_TRUE(near(got, {ball.x, got.y, ball.z}, 2e-3f)) << "heading away from the bed, the marker stays";
            continue;
        }
        // Stopped by the far cushion or the bed's edge, whichever comes first: well across.
        EXPECT_GT(glm::dot(got - c.from, heading(c.heading)), 5.0f) << "the marker sits on the cue ball";
        EXPECT_TRUE(pool::TableLayout::onBed(got.x, got.z));
    }
}

// The marker stands where the cue ball's centre is when the two balls touch; the line runs from
// the cue ball's surface to the marker's.
TEST_F(AimLine, MarkerTouchesTheTargetAndTheLineSpansUpToIt)
{
    struct Case {
        const char* what;
        float heading;
        glm::vec3 target;
        float run;  // expected distance from the cue ball's centre to the marker's
    };
    const float side = 0.6f;
    const Case cases[] = {
        {"straight, off by 0.6", 0.0f, onTable(side, 0.0f), 8.0f - std::sqrt(1.0f - side * side)},
        {"straight, dead centre", 0.0f, onTable(0.0f, 0.0f), 7.0f},
        {"heading 30, dead centre", 30.0f, kCueSpot + 6.0f * heading(30.0f), 5.0f},
        {"heading -120, dead centre", -120.0f, kCueSpot + 3.0f * heading(-120.0f), 2.0f},
        {"touching the cue ball", 0.0f, kCueSpot + heading(0.0f), 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetCase();
        game.match().totalRotation = c.heading;
        listed(1).transform().setPosition(c.target);
        platform::GameObject* target = aim().calculateBall();
        ASSERT_EQ(target, &listed(1));
        aim().calculateUtil(target);

        const glm::vec3 expectedMarker = kCueSpot + c.run * heading(c.heading);
        EXPECT_TRUE(near(marker(), expectedMarker, 1e-3f));
        EXPECT_NEAR(glm::length(marker() - c.target), 1.0f, 1e-3f) << "the marker must touch the target";
        EXPECT_TRUE(near(game.line().transform().position(), kCueSpot + 0.5f * c.run * heading(c.heading), 1e-3f));
        EXPECT_TRUE(near(game.line().transform().localScale, glm::vec3(0.005f, 1.0f, (c.run - 1.0f) / 10.0f), 1e-4f));
        EXPECT_TRUE(near(lineLook().mainTextureScale, glm::vec2(1.0f, (c.run - 1.0f) / 12.0f), 1e-4f));
    }
}

TEST_F(AimLine, MarkedBallTurnsToTheCurrentCamera)
{
    listed(1).transform().setPosition(onTable(0.0f, 0.0f));
    for (int view : {pool::CamControl::TopView, pool::CamControl::BehindCue, pool::CamControl::FreeView}) {
        SCOPED_TRACE(view);
        game.match().curCam = view;
        aim().calculateUtil(aim().calculateBall());
        const glm::vec3 camera =
            aim().camControl.get()->cameras[static_cast<std::size_t>(view)].get()->transform().position();
        const glm::vec3 towards = glm::normalize(camera - marker());
        EXPECT_NEAR(glm::dot(game.assistBall().transform().forward(), towards), 1.0f, 1e-4f)
            << "forward " << platform::testing::show(game.assistBall().transform().forward()) << ", camera direction "
            << platform::testing::show(towards);
    }
}

// With no ball ahead the ray of the real table finds the cushion; the marker's centre stops
// half a ball short of it.
TEST_F(AimLine, WithoutATargetTheMarkerStopsBeforeTheCushionAsTheCueBallInGreen)
{
    using L = pool::TableLayout;
    const float stop = L::kCushionZ - L::kBallRadius;
    const float sideStop = L::kCushionX - L::kBallRadius;
    struct Case {
        float heading;
        glm::vec3 expected;
    };
    const Case cases[] = {
        {0.0f, onTable(0.0f, stop)},
        {180.0f, onTable(0.0f, -stop)},
        {5.0f, onTable((stop + 8.0f) * std::tan(glm::radians(5.0f)), stop)},
        {20.0f, onTable(sideStop, -8.0f + sideStop / std::tan(glm::radians(20.0f)))},
        {-20.0f, onTable(-sideStop, -8.0f + sideStop / std::tan(glm::radians(20.0f)))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        resetCase();
        game.match().totalRotation = c.heading;
        // One frame: the line turns to the heading, then the marker follows its ray.
        game.stepFrames(1);
        ASSERT_EQ(aim().calculateBall(), nullptr);
        EXPECT_TRUE(near(marker(), c.expected, 2e-3f));
        const float run = glm::length(marker() - game.cueBall().transform().position());
        EXPECT_TRUE(near(game.line().transform().localScale, glm::vec3(0.005f, 1.0f, (run - 1.0f) / 10.0f), 1e-3f));
        EXPECT_EQ(markerLook().mainTexture.name(), "ball0");
        const glm::vec4 colour = haloColour();
        EXPECT_TRUE(colour.r == 0.0f && colour.b == 0.0f && colour.g >= 0.5f && colour.a >= 0.5f)
            << "expected a green halo, got " << platform::testing::show(colour);
        EXPECT_TRUE(near(colour, aim().c));
    }
}

TEST_F(AimLine, LineTurnsFromItsBaseByTheHeadingEveryFrame)
{
    for (float degrees : {0.0f, 30.0f, -75.0f, 180.0f}) {
        SCOPED_TRACE(degrees);
        game.match().totalRotation = degrees;
        // Several frames: a turn added to last frame's rotation would keep growing.
        game.stepFrames(3);
        EXPECT_TRUE(near(game.line().transform().forward(), heading(degrees), 1e-4f));
        EXPECT_TRUE(near(game.line().transform().up(), glm::vec3(0.0f, 1.0f, 0.0f), 1e-4f));
    }
}

TEST_F(AimLine, DashesCreepAlongTheLineWithTheClock)
{
    game.stepFrames(1);
    const float before = lineLook().mainTextureOffset.y;
    const double startTime = game.engine().device().time();
    game.stepFrames(60);
    const float after = lineLook().mainTextureOffset.y;
    const double seconds = game.engine().device().time() - startTime;
    EXPECT_NEAR(after - before, 0.03 * seconds, 1e-5) << "dash offset per second of game clock";
    EXPECT_NEAR(after, 0.03 * game.engine().device().time(), 1e-5);
    EXPECT_EQ(lineLook().mainTextureOffset.x, 0.0f);
}

TEST_F(AimLine, OutsideTheAimingPhaseNothingMoves)
{
    // The referee would reopen aiming at once on a table at rest.
    game.referee().setEnabled(false);
    game.strikeDone();
    const glm::vec3 away{100.0f, kBallY, 100.0f};
    game.assistBall().transform().setPosition(away);
    game.stepFrames(5);
    EXPECT_TRUE(near(marker(), away));
    game.match().phase = pool::TurnPhase::Aiming;
    game.stepFrames(1);
    EXPECT_LT(glm::length(marker() - kCueSpot), 25.0f)
        << "back on the table, got " << platform::testing::show(marker());
}

// The blink: a ping-pong of the game clock over one second from the first colour to the second.
TEST_F(AimLine, ColoursBlinkByThePingPongOfTheClock)
{
    const glm::vec4 green{0, 1, 0, 1}, greenFaded{0, 0.5f, 0, 0.5f};
    const glm::vec4 red{1, 0, 0, 1}, redFaded{0.5f, 0, 0, 0.5f};
    const glm::vec4 yellow{1, 0.9215686f, 0.01568627f, 1}, blue{0, 0, 1, 1};
    struct Case {
        double seconds;
        float p;
    };
    const Case cases[] = {{2.0, 0.0f}, {2.25, 0.25f}, {3.0, 1.0f}, {3.5, 0.5f}, {3.75, 0.25f}, {4.0, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        setClock(c.seconds);
        aim().GreenColor();
        EXPECT_TRUE(near(aim().c, glm::mix(green, greenFaded, c.p), 1e-5f));
        aim().RedColor();
        EXPECT_TRUE(near(aim().c, glm::mix(red, redFaded, c.p), 1e-5f));
        aim().FullColor();
        EXPECT_TRUE(near(aim().c, glm::mix(yellow, blue, c.p), 1e-5f));
    }
}

enum class Halo { Green, Red, Full };

glm::vec4 firstColour(Halo halo)
{
    switch (halo) {
    case Halo::Green: return {0, 1, 0, 1};
    case Halo::Red: return {1, 0, 0, 1};
    case Halo::Full: return {1, 0.9215686f, 0.01568627f, 1};
    }
    return {};
}

struct ColourCase {
    const char* what;
    int group;   // kitBallNum
    int target;  // ball number
    pool::BallList* emptied;
    Halo halo;
};

void AimLine::expectHalos(std::span<const ColourCase> cases)
{
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.what);
        resetCase();
        game.match().kitBallNum = c.group;
        // At a whole even second each blink shows its first colour.
        setClock(2.0);
        platform::GameObject& target = game.ball(c.target);
        if (c.emptied) c.emptied->Clear();
        aim().ParticalBlint(&target);
        EXPECT_TRUE(near(aim().c, firstColour(c.halo)));
        EXPECT_TRUE(near(haloColour(), aim().c));
        EXPECT_EQ(markerLook().mainTexture.name(), "ball" + std::to_string(c.target));
    }
}

TEST_F(AimLine, EightBallHaloTellsWhatPocketingTheTargetMeans)
{
    pool::BallList* none = nullptr;
    const ColourCase cases[] = {
        {"no group: the 8 loses", 0, 8, none, Halo::Red},
        {"no group: a solid", 0, 3, none, Halo::Green},
        {"no group: a stripe", 0, 12, none, Halo::Green},
        {"solids: a solid", 1, 3, none, Halo::Green},
        {"solids: a stripe loses", 1, 12, none, Halo::Red},
        {"solids: the 8 too early", 1, 8, none, Halo::Red},
        {"solids: the 8 once the solids are gone", 1, 8, &game.match().BallGroup_ONE_EIGHT, Halo::Full},
        {"solids: the 8 once either list is empty", 1, 8, &game.match().BallGroup_TWO_EIGHT, Halo::Full},
        {"stripes: a stripe", 2, 12, none, Halo::Green},
        {"stripes: a solid loses", 2, 3, none, Halo::Red},
        {"stripes: the 8 too early", 2, 8, none, Halo::Red},
        {"stripes: the 8 once the stripes are gone", 2, 8, &game.match().BallGroup_TWO_EIGHT, Halo::Full},
    };
    expectHalos(cases);
}

TEST_F(AimLineNineBall, NineBallHaloIsGreenButForTheEightUntilItIsLast)
{
    const ColourCase cases[] = {
        {"a low ball", 0, 1, nullptr, Halo::Green},
        {"the 9", 0, 9, nullptr, Halo::Green},
        {"the 8 with balls left", 0, 8, nullptr, Halo::Red},
        {"the 8 with stripes taken: the group is no rule here", 2, 8, nullptr, Halo::Red},
        {"the 8 once the others are gone", 0, 8, &game.match().BallGroup_ONE_NINE, Halo::Full},
    };
    expectHalos(cases);
}

}  // namespace
