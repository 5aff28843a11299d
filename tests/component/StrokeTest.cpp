// The game screen driven through its real buttons: match start, aiming, the cue animation and
// the strike.
#include "support/GameFixture.h"
#include "support/GlmPrint.h"

#include "foundation/ConstOfGame.h"
#include "foundation/ConstOfMenu.h"
#include "foundation/PrefKeys.h"
#include "match/Stroke.h"
#include "shot/CamControl.h"
#include "shot/CueTip.h"
#include "shot/GameLayer.h"
#include "shot/PowerBar.h"
#include "table/Logic.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/math/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using platform::testing::near;
using pool::GameLayer;
using pool::PowerBar;
using pool::testing::GameFixture;

// Reads the renderer's own switch, which hides an object without moving it, so position and
// visibility are checked apart. The object must have a renderer.
bool shown(platform::GameObject& object) { return object.getComponent<platform::Renderer>()->enabled(); }

// Heading of a direction about the vertical, degrees: 0 along +z, 90 along +x.
float headingOf(glm::vec3 direction) { return glm::degrees(std::atan2(direction.x, direction.z)); }

// Frame time spent pulling back and pushing, and the strike's frame, read off the cue's local z.
struct StrokeTimes {
    float pullSeconds = 0.0f;
    float pushSeconds = 0.0f;
    // Smallest local z seen, where the cue is furthest back; z falls while pulling and rises while
    // pushing.
    float deepestZ = 0.0f;
    int frames = 0;  // from the click's release to the strike, that frame included
};

// Clicks Go and runs frames until the cue ball has been struck (at most five seconds).
StrokeTimes strike(GameFixture& game)
{
    StrokeTimes times;
    const float dt = game.engine().fixedFrameTime;
    const glm::vec2 go = game.buttonPixel(GameLayer::Go);
    game.scene().pointerDown(go);
    // Go acts on release, so the press needs a frame of its own. The release is left for the first
    // frame of the loop, which makes that frame number 1.
    game.stepFrames(1);
    game.scene().pointerUp(go);
    float z = game.cue().transform().localPosition.z;
    times.deepestZ = z;
    // 300 frames are five seconds at 60 a second. A stroke that does not finish in that time
    // leaves isStartAction true, and the callers assert that it is false.
    while (times.frames < 300) {
        game.stepFrames(1);
        ++times.frames;
        // The strike's frame puts the cue back to rest; that is no movement of the stroke.
        if (!game.match().isStartAction()) break;
        const float now = game.cue().transform().localPosition.z;
        if (now < z) times.pullSeconds += dt;
        if (now > z) times.pushSeconds += dt;
        times.deepestZ = std::min(times.deepestZ, now);
        z = now;
    }
    return times;
}

// b - a in degrees, folded into (-180, 180].
float turnBetween(float a, float b)
{
    // fmod keeps the sign of its first argument, so d lies between -360 and 360 and one correction
    // is enough. From 179 to -179 the difference is -358, which becomes a turn of 2.
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

TEST(Stroke, FirstFramePutsTheCueBallFirstAndRacksAfterIt)
{
    struct Case {
        int billiard;
        int total;
    };
    for (const Case c : {Case{8, 16}, Case{9, 10}}) {
        SCOPED_TRACE(c.billiard);
        GameFixture game(c.billiard);
        // Building the fixture racks nothing; the balls join the list when start() runs the first
        // frame.
        EXPECT_EQ(game.match().BallGroup_TOTAL.Count(), 0);
        game.start();
        ASSERT_EQ(game.match().BallGroup_TOTAL.Count(), c.total);
        EXPECT_EQ(game.match().BallGroup_TOTAL[0], &game.cueBall());
        for (int i = 1; i < c.total; ++i) EXPECT_NE(GameFixture::ballIdOf(*game.match().BallGroup_TOTAL[i]), 0) << i;
    }
}

TEST(Stroke, PullsBackForAboutASecondAndPushesForAboutPointSevenEight)
{
    GameFixture game(8);
    game.start();
    const float dt = game.engine().fixedFrameTime;
    ASSERT_FLOAT_EQ(game.cue().transform().localPosition.z, -1.0f);

    const StrokeTimes times = strike(game);
    ASSERT_FALSE(game.match().isStartAction()) << "no strike within five seconds";
    // From -1 back to -2 at one unit per second, then forward to -0.45 at two.
    EXPECT_NEAR(times.pullSeconds, 1.0f, dt + 1e-4f);
    // The way from -2 to -0.45 is 1.55 units, which takes 0.775 s at two units a second. The times
    // are sums of whole frames, so one frame of tolerance is needed, with a little extra for
    // rounding.
    EXPECT_NEAR(times.pushSeconds, 0.775f, dt + 1e-4f);
    EXPECT_NEAR(times.deepestZ, -2.0f, dt + 1e-4f);
    EXPECT_TRUE(near(game.cue().transform().localPosition, glm::vec3(0.0f, 0.0f, -1.0f)));
    EXPECT_FALSE(shown(game.cue()));
    EXPECT_FALSE(shown(game.line()));
    // The aiming aids go away in two ways: cue and line are switched off, while the assist ball is
    // moved far to the side.
    EXPECT_TRUE(near(game.assistBall().transform().position(), glm::vec3(100.0f, 0.98f, 100.0f)));
}

TEST(Stroke, PullingBackMovesTheCueAwayFromTheCueBall)
{
    GameFixture game(8);
    game.start();
    const glm::vec3 ball = game.cueBall().transform().position();
    const float before = glm::distance(game.cue().transform().position(), ball);
    game.click(GameLayer::Go);
    // 20 frames at one unit a second move the cue a third of a unit, just over the 0.3 required
    // below. The world distance is measured here because a smaller local z alone does not say
    // which way the cue points.
    game.stepFrames(20);
    ASSERT_TRUE(game.match().isStartAction());
    EXPECT_GT(glm::distance(game.cue().transform().position(), ball), before + 0.3f);
}

TEST(Stroke, GivesTheCueBallThePowerAlongTheHeading)
{
    struct Case {
        float heading;
        int restBars;
        glm::vec3 velocity;
    };
    // The speed is 50 * (restBars - 1) / 22, so a full bar of 22 gives about 47.7 and not 50. 12
    // bars give 25, 2 bars about 2.27 and 1 bar no speed at all. Heading 0 is +z and 90 is +x.
    const float full = 50.0f * 21.0f / 22.0f;
    const Case cases[] = {
        {0.0f, 22, {0.0f, 0.0f, full}},     {90.0f, 22, {full, 0.0f, 0.0f}},
        {-90.0f, 12, {-25.0f, 0.0f, 0.0f}}, {180.0f, 2, {0.0f, 0.0f, -50.0f / 22.0f}},
        {0.0f, 1, {0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "heading " << c.heading << ", " << c.restBars << " bars");
        GameFixture game(8);
        game.start();
        game.match().totalRotation = c.heading;
        game.match().restBars = c.restBars;
        strike(game);
        ASSERT_FALSE(game.match().isStartAction());
        EXPECT_TRUE(near(GameFixture::body(game.cueBall()).velocity(), c.velocity, 1e-3f));
    }
}

// The pointer pixel of a design point (y down).
glm::vec2 designPixel(GameFixture& game, glm::vec2 design)
{
    // The matrix gives GUI pixels with y down, while the pointer counts y up from the bottom edge,
    // hence the flip by the screen height.
    const platform::Device& device = game.engine().device();
    const glm::vec3 gui = platform::transformPoint(pool::ConstOfMenu::getMatrix(device), {design.x, design.y, 0.0f});
    return {gui.x, static_cast<float>(device.screenHeight) - gui.y};
}

// The design point of a tip offset on the cue-tip control.
glm::vec2 onTipControl(glm::vec2 tip)
{
    // Half the width of kArea serves as one radius in both directions. The tip's y points up and
    // the design's y down, hence the minus: tip (0, -0.4) lands 0.4 radii below the centre.
    const platform::GuiRect a = pool::CueTip::kArea;
    const float r = 0.5f * a.width;
    return {a.x + r + tip.x * r, a.y + r - tip.y * r};
}

TEST(Stroke, TheTipPlacedOnTheControlSpinsTheCueBallAndGoesBackToTheCentre)
{
    const struct {
        const char* name;
        pool::TableFeel feel;
        glm::vec2 pressed;  // where on the control, in radii
        glm::vec2 tip;      // what the stroke takes
    } cases[] = {
        {"draw, Classic", pool::TableFeel::Classic, {0.0f, -0.4f}, {0.0f, -0.4f}},
        {"right side, Real", pool::TableFeel::Real, {0.3f, 0.0f}, {0.3f, 0.0f}},
        {"beyond reach, held at half a radius", pool::TableFeel::Classic, {0.0f, 0.9f}, {0.0f, 0.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameFixture game(8, c.feel);
        game.start();
        game.match().restBars = 15;
        const float heading = game.match().totalRotation;
        // Press at the centre, slide to the place and let go: the tip follows the finger.
        game.scene().pointerDown(designPixel(game, onTipControl({0.0f, 0.0f})));
        game.stepFrames(1);
        game.scene().pointerMove(designPixel(game, onTipControl(c.pressed)));
        game.stepFrames(1);
        game.scene().pointerUp(designPixel(game, onTipControl(c.pressed)));
        game.stepFrames(1);
        pool::CueTip* control = game.allScript().getComponent<pool::CueTip>();
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(near(control->tip, c.tip, 0.02f)) << platform::testing::show(control->tip);
        EXPECT_FLOAT_EQ(game.match().totalRotation, heading) << "placing the tip turned the aim";

        strike(game);
        ASSERT_FALSE(game.match().isStartAction());
        // The strike comes in the GUI pass, after the frame's physics: the ball has what it got.
        const pool::CueBallMotion expected = pool::strokeMotion(pool::Stroke{15, c.tip}, heading, c.feel);
        const platform::RigidBody& body = GameFixture::body(game.cueBall());
        // The expectation comes from strokeMotion itself, so this shows that bars, tip, heading
        // and feel reach the ball; it does not test the formula.
        EXPECT_TRUE(near(body.velocity(), expected.velocity, 1e-3f)) << platform::testing::show(body.velocity());
        EXPECT_TRUE(near(body.angularVelocity(), expected.angularVelocity, 1e-2f))
            << platform::testing::show(body.angularVelocity());
        EXPECT_EQ(control->tip, glm::vec2(0.0f)) << "the tip goes back to the centre after the stroke";
    }
}

TEST(Stroke, LowestPowerStillEndsTheTurnAndBringsTheCueBack)
{
    GameFixture game(8);
    game.start();
    // One bar is no speed, so the cue ball stays where it is. The end of the turn must therefore
    // not depend on the ball having moved first.
    game.match().restBars = 1;
    const glm::vec3 ball = game.cueBall().transform().position();
    strike(game);
    ASSERT_FALSE(game.match().isStartAction());
    EXPECT_FALSE(game.match().TOTAL_FLAG());
    EXPECT_FALSE(shown(game.cue()));

    // The view behind the cue glides for two seconds; allow one frame more.
    for (int frame = 0; frame < 121 && !game.match().TOTAL_FLAG(); ++frame) game.stepFrames(1);
    EXPECT_TRUE(game.match().TOTAL_FLAG()) << "the turn did not end after a stroke at the lowest power";
    EXPECT_TRUE(shown(game.cue()));
    EXPECT_TRUE(shown(game.line()));
    EXPECT_TRUE(near(game.cueBall().transform().position(), ball, 1e-3f)) << "the cue ball moved";
    EXPECT_TRUE(near(game.cueObject().transform().position(), ball, 1e-3f));
}

TEST(Stroke, HoldingLeftOrRightTurnsHeadingAndCueTogetherAboutTheCueBall)
{
    struct Case {
        GameLayer::ButtonS button;
        float turn;
    };
    for (const Case c : {Case{GameLayer::Left, -1.0f}, Case{GameLayer::Right, 1.0f}}) {
        SCOPED_TRACE(c.button == GameLayer::Left ? "Left" : "Right");
        GameFixture game(8);
        game.start();
        const glm::vec3 ball = game.cueBall().transform().position();
        // Taken relative to the ball, so that a turn about the ball leaves length and height alone
        // and changes just the heading.
        const glm::vec3 cueBefore = game.cue().transform().position() - ball;
        const float headingBefore = headingOf(game.cueObject().transform().forward());

        game.hold(c.button, 10);
        EXPECT_NEAR(game.match().totalRotation, c.turn, 1e-4f);
        EXPECT_NEAR(turnBetween(headingBefore, headingOf(game.cueObject().transform().forward())), c.turn, 1e-3f);
        EXPECT_TRUE(near(game.cueObject().transform().position(), ball, 2e-3f)) << "the pivot is not the cue ball";
        // The cue itself swings round the ball's vertical at its old distance and height.
        const glm::vec3 cueAfter = game.cue().transform().position() - ball;
        EXPECT_NEAR(cueAfter.y, cueBefore.y, 1e-4f);
        EXPECT_NEAR(glm::length(glm::vec2(cueAfter.x, cueAfter.z)), glm::length(glm::vec2(cueBefore.x, cueBefore.z)),
                    1e-4f);
        EXPECT_NEAR(turnBetween(headingOf(cueBefore), headingOf(cueAfter)), c.turn, 1e-2f);
        // The other checks compare turns with each other; this one ties the sign to the world. The
        // heading starts at 0, along +z, so a left turn must give a negative x.
        if (c.turn < 0.0f) {
            EXPECT_LT(game.cueObject().transform().forward().x, 0.0f) << "a left turn swings towards -x";
        }
    }
}

TEST(Stroke, GoActsOnceOnReleaseNotWhileHeld)
{
    GameFixture game(8);
    game.start();
    const glm::vec2 go = game.buttonPixel(GameLayer::Go);
    game.scene().pointerDown(go);
    game.stepFrames(10);
    // TOTAL_FLAG is true while the player may aim and strike, and drops when the stroke begins;
    // isStartAction covers the cue animation up to the strike.
    EXPECT_TRUE(game.match().TOTAL_FLAG()) << "Go acted while still held";
    EXPECT_FALSE(game.match().isStartAction());
    game.scene().pointerUp(go);
    game.stepFrames(1);
    EXPECT_FALSE(game.match().TOTAL_FLAG());
    EXPECT_TRUE(game.match().isStartAction());
}

TEST(Stroke, AimButtonsActInEveryPassWhileHeld)
{
    GameFixture game(8);
    game.start();
    for (int passes : {1, 3, 25}) {
        // The same game runs on through all three holds, so the heading adds up and the start
        // value is read anew: the differences are 0.1, 0.3 and 2.5 degrees.
        const float before = game.match().totalRotation;
        game.hold(GameLayer::Right, passes);
        EXPECT_NEAR(game.match().totalRotation - before, 0.1f * static_cast<float>(passes), 1e-4f)
            << passes << " passes";
    }
}

TEST(Stroke, ButtonsDoNothingWhileTheBallsRoll)
{
    for (GameLayer::ButtonS button : {GameLayer::Go, GameLayer::Left, GameLayer::Right}) {
        SCOPED_TRACE(static_cast<int>(button));
        GameFixture game(8);
        game.start();
        game.match().phase = pool::TurnPhase::Rolling;
        const glm::quat aim = game.cueObject().transform().rotation();
        // A marker value: a press that recorded a new stroke start would replace it.
        const glm::vec3 strokeStart(3.0f, 0.98f, 4.0f);
        game.referee().cuePosition = strokeStart;

        // Go acts on release and the aim buttons while held, so each gets the kind of press that
        // would work in an ordinary turn.
        if (button == GameLayer::Go) {
            game.click(button);
        } else {
            game.hold(button, 10);
        }
        EXPECT_FALSE(game.match().isStartAction());
        EXPECT_FLOAT_EQ(game.match().totalRotation, 0.0f);
        EXPECT_TRUE(near(game.referee().cuePosition, strokeStart));
        // A quaternion and its negative are the same rotation, so the absolute value of the dot
        // product is compared with 1.
        EXPECT_NEAR(std::abs(glm::dot(game.cueObject().transform().rotation(), aim)), 1.0f, 1e-6f);
    }
}

TEST(Stroke, ButtonsAreFoundThroughTheScreenScaling)
{
    // A wide screen puts the design area in the middle, scaled by the height.
    GameFixture game(8);
    game.engine().device().screenWidth = 1600;
    game.engine().device().screenHeight = 600;
    game.start();
    const glm::vec2 p = game.buttonPixel(GameLayer::Right);
    // The design area is 800 by 480: 600 / 480 gives the scale 1.25, and (1600 - 800 * 1.25) / 2 =
    // 300 is the margin on the left. The design point (470, 450) thus lies at pixel (887.5, 37.5)
    // with y up.
    EXPECT_TRUE(near(p, glm::vec2(300.0f + 470.0f * 1.25f, 600.0f - 450.0f * 1.25f), 1e-3f));
    game.hold(GameLayer::Right, 5);
    EXPECT_NEAR(game.match().totalRotation, 0.5f, 1e-4f);
    // Where the button would be without the scaling nothing turns the aim.
    game.scene().pointerDown({470.0f, 30.0f});
    // Three passes on the button would add 0.3 degrees, far more than the tolerance below.
    game.stepFrames(3);
    game.scene().pointerUp({470.0f, 30.0f});
    game.stepFrames(1);
    EXPECT_NEAR(game.match().totalRotation, 0.5f, 1e-4f);
}

TEST(Stroke, StrikeSoundFollowsTheEffectsSwitch)
{
    for (int offEffect : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "offEffect " << offEffect);
        GameFixture game(8);
        game.prefs().setInt(pool::prefkeys::offEffect, offEffect);
        game.start();
        strike(game);
        ASSERT_FALSE(game.match().isStartAction());
        const auto plays = game.audio().oneShots("cueStrike");
        // The stored value is an off switch: 0 lets the strike sound play once, 1 leaves it out.
        ASSERT_EQ(plays.size(), offEffect == 0 ? 1u : 0u);
        if (!plays.empty()) {
            EXPECT_EQ(plays[0].object, "AllScript");
        }
    }
}

TEST(Stroke, MusicSwitchedOffIsPausedFromTheFirstFrame)
{
    for (int offMusic : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "offMusic " << offMusic);
        GameFixture game(8);
        game.prefs().setInt(pool::prefkeys::offMusic, offMusic);
        game.start();
        auto* music = game.allScript().getComponent<platform::AudioSource>();
        ASSERT_NE(music, nullptr);
        // The source is there in both cases, checked just above, so a false here means silent
        // music and not a missing component.
        EXPECT_EQ(music->isPlaying(), offMusic == 0);
    }
}

}  // namespace
