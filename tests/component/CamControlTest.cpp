// The camera rig in the real game scene: the views' placement on the screen, drags behind the
// cue, the free view, top-view taps, zoom and the return to the home framing.
#include "support/GameFixture.h"
#include "support/GlmPrint.h"

#include "foundation/ConstOfGame.h"
#include "foundation/Settings.h"
#include "shot/CamControl.h"
#include "shot/GameLayer.h"
#include "table/Logic.h"

#include "platform/core/Engine.h"
#include "platform/math/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using platform::testing::near;
using pool::CamControl;
using pool::GameLayer;
using pool::testing::GameFixture;

// The vertical axis: headings turn about it, and its negative is the downward ray that finds the
// cloth.
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

// The rig is looked up again on each call, so no test holds a reference to it across a game's
// construction. A missing rig throws with a message, which the test framework reports as a failure
// instead of a null dereference.
CamControl& rigOf(GameFixture& game)
{
    CamControl* rig = game.allScript().getComponent<CamControl>();
    if (!rig) throw std::runtime_error("AllScript carries no camera rig");
    return *rig;
}

// Indices 0, 1 and 2 are the top view, the view behind the cue and the free view; CamControl::Home
// and CamControl::AimReference address further entries that serve as reference poses. at() throws
// on an index outside the list, and an empty entry throws here.
platform::GameObject& element(GameFixture& game, int index)
{
    platform::GameObject* object = rigOf(game).cameras.at(static_cast<std::size_t>(index)).get();
    if (!object) throw std::runtime_error("the rig lacks a camera element");
    return *object;
}

// The component is dereferenced unchecked, so this is only for elements that carry a Camera. The
// tests call it with 0 to 2.
platform::Camera& cameraOf(GameFixture& game, int index)
{
    return *element(game, index).getComponent<platform::Camera>();
}

// A game on a 1920 x 1080 screen, started, in the view behind the cue.
struct WideGame {
    // The screen size goes in before start(), the order kept by the other tests that choose their
    // own size. The tests that state drags in pixels use this fixture because their figures, 9.6
    // pixels a degree sideways and 9 upwards, belong to a 1920 x 1080 screen.
    WideGame() : game(8)
    {
        game.scene().device().screenWidth = 1920;
        game.scene().device().screenHeight = 1080;
        game.start();
    }
    GameFixture game;
};

// Heading of a direction about the vertical, degrees: 0 along +z, 90 along +x.
float headingOf(glm::vec3 direction) { return glm::degrees(std::atan2(direction.x, direction.z)); }
// How far a direction points below the horizon, degrees.
float pitchOf(glm::vec3 direction) { return glm::degrees(std::asin(-glm::normalize(direction).y)); }

::testing::AssertionResult sameTurn(glm::quat actual, glm::quat expected)
{
    // A quaternion and its negative are the same rotation, hence the absolute value. For unit
    // quaternions the dot product is the cosine of half the angle between them, so 0.99999 lets
    // through about 0.5 degrees. Turns smaller than that count as equal here; finer checks compare
    // headings or pitches in degrees instead.
    if (std::abs(glm::dot(actual, expected)) > 0.99999f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected " << platform::testing::show(expected) << ", got "
                                         << platform::testing::show(actual);
}

::testing::AssertionResult samePose(platform::GameObject& actual, platform::GameObject& expected)
{
    // Position is checked first and the first mismatch is returned, so a failure names one cause
    // and the object it was found on.
    auto position = near(actual.transform().position(), expected.transform().position(), 1e-3f);
    if (!position) return position << " (position of " << actual.name << ")";
    auto rotation = sameTurn(actual.transform().rotation(), expected.transform().rotation());
    if (!rotation) return rotation << " (rotation of " << actual.name << ")";
    return ::testing::AssertionSuccess();
}

// Press at the screen's centre, well away from the bar and the buttons.
glm::vec2 centre(GameFixture& game)
{
    return {game.scene().device().screenWidth * 0.5f, game.scene().device().screenHeight * 0.5f};
}

// Presses at `from` and moves by each step in a frame of its own; the press stays held.
void drag(GameFixture& game, glm::vec2 from, const std::vector<glm::vec2>& steps)
{
    // The press gets a frame to itself, so the rig has seen where it began before the pointer
    // moves. A step of {0, 0} therefore means one more frame with the press held still.
    game.scene().pointerDown(from);
    game.stepFrames(1);
    // Steps are relative to the previous point and not to `from`: from 960, 540 the steps {48, 0}
    // and {0, 18} visit 1008, 540 and then 1008, 558.
    glm::vec2 p = from;
    for (glm::vec2 step : steps) {
        p += step;
        game.scene().pointerMove(p);
        game.stepFrames(1);
    }
}

void release(GameFixture& game)
{
    // Lifting where the pointer already is adds no movement of its own, and the extra frame lets
    // the game see the press end before a test starts another one.
    game.scene().pointerUp(game.engine().input().mousePosition());
    game.stepFrames(1);
}

TEST(CamControl, ViewsFillTheCentredFiveByThreeBand)
{
    struct Case {
        int w, h;
        glm::vec4 rect;
    };
    // The band takes the full height and 5/3 of it as width, centred. At 1920 x 1080 that is 1800
    // wide with (1920 - 1800) / 2 = 60 left over on each side; at 1440 the same sum gives -180.
    const Case cases[] = {
        {1920, 1080, {60.0f, 0.0f, 1800.0f, 1080.0f}},
        // Narrower than 5:3: the band overhangs both sides and is left so.
        {1440, 1080, {-180.0f, 0.0f, 1800.0f, 1080.0f}},
        {800, 480, {0.0f, 0.0f, 800.0f, 480.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        GameFixture game(8);
        game.scene().device().screenWidth = c.w;
        game.scene().device().screenHeight = c.h;
        game.start();
        // Only element 1 is active after the start, so this also checks that the two inactive
        // views have their rectangles already.
        for (int i = 0; i <= 2; ++i) {
            SCOPED_TRACE(testing::Message() << "element " << i);
            const platform::PixelRect r = cameraOf(game, i).pixelRect();
            EXPECT_TRUE(near(glm::vec4(r.x, r.y, r.width, r.height), c.rect, 1e-3f));
            EXPECT_FLOAT_EQ(cameraOf(game, i).aspect(), 1.6666666f);
        }
    }
}

// On screens wider than 5:3 each view still decides taps in its 5:3 rectangle but draws across
// the whole width, from the same eye with the same vertical field of view: every point lands
// where the rectangle's own projection puts it, and the sides show what lies beyond.
TEST(CamControl, WideScreensShowTheSceneContinuedToTheirEdges)
{
    struct Case {
        int w, h;
    };
    // At 2400 the view's own rectangle is 1800 wide from x 300, and the drawn one is 2400 wide
    // from 0. At 1440 the own rectangle starts at -180 and is wider than the screen, so the drawn
    // one must stay identical to it.
    for (const Case& c : {Case{2400, 1080}, Case{2340, 1080}, Case{1920, 1080}, Case{1440, 1080}}) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        GameFixture game(8);
        game.scene().device().screenWidth = c.w;
        game.scene().device().screenHeight = c.h;
        game.start();
        for (int i = 0; i <= 2; ++i) {
            SCOPED_TRACE(testing::Message() << "element " << i);
            rigOf(game).ChangeCam(i);
            const platform::Camera& camera = cameraOf(game, i);
            const platform::PixelRect own = camera.pixelRect();
            const platform::PixelRect drawn = camera.drawnRect(static_cast<float>(c.w));
            EXPECT_FLOAT_EQ(drawn.x, std::min(own.x, 0.0f));
            EXPECT_FLOAT_EQ(drawn.width, std::max(own.width, static_cast<float>(c.w)));
            EXPECT_FLOAT_EQ(drawn.height, own.height);
            const glm::mat4 viewProjection = camera.drawnProjection(static_cast<float>(c.w)) * camera.viewMatrix();
            // The last point is outside the table's corners, at x -9, so the comparison is not
            // confined to the bed.
            for (glm::vec3 world : {glm::vec3(0.0f, 0.98f, 0.0f), glm::vec3(6.1f, 0.98f, 12.3f),
                                    glm::vec3(-6.1f, 0.98f, -2.0f), glm::vec3(-9.0f, 3.0f, 10.0f)}) {
                const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
                // A point at or behind the eye has no place on the screen: dividing by a w that is
                // zero or negative would give infinities or a mirrored position.
                if (clip.w <= 0.0f) continue;
                const glm::vec2 ndc = glm::vec2(clip) / clip.w;
                // Normalised coordinates run from -1 to 1 over the drawn rectangle, so 0 is its
                // middle. Scaling by the drawn width, and not the view's own, is what makes the
                // comparison with worldToScreenPoint meaningful.
                const glm::vec2 pixel{drawn.x + (ndc.x + 1.0f) * 0.5f * drawn.width,
                                      drawn.y + (ndc.y + 1.0f) * 0.5f * drawn.height};
                const glm::vec3 expected = camera.worldToScreenPoint(world);
                EXPECT_NEAR(pixel.x, expected.x, 0.05f);
                EXPECT_NEAR(pixel.y, expected.y, 0.05f);
            }
        }
    }
}

TEST(CamControl, MatchStartsBehindTheCueAtTheHomeFraming)
{
    GameFixture game(8);
    game.start();
    CamControl& rig = rigOf(game);
    EXPECT_EQ(game.match().curCam, 1);
    EXPECT_FALSE(element(game, 0).activeSelf());
    EXPECT_TRUE(element(game, 1).activeSelf());
    EXPECT_FALSE(element(game, 2).activeSelf());
    EXPECT_EQ(game.engine().mainCamera(), &cameraOf(game, 1));
    EXPECT_FLOAT_EQ(rig.total_RotationX, 13.0f);

    // The home framing is the cue's own rotation at heading 0, and the rig keeps it.
    platform::GameObject& home = element(game, CamControl::Home);
    // The 13 here is the w part of a quaternion with x 1, not an angle. It describes a turn about
    // x of 2 * atan(1/13), about 8.8 degrees, so the view's real pitch differs from the 13 in
    // total_RotationX.
    EXPECT_TRUE(sameTurn(home.transform().rotation(), platform::quatXYZW(1, 0, 0, 13)));
    EXPECT_TRUE(sameTurn(rig.qua, home.transform().rotation()));
    EXPECT_TRUE(near(rig.vec, home.transform().position()));
    EXPECT_TRUE(samePose(element(game, 1), home));
    EXPECT_TRUE(samePose(element(game, 2), home));

    // The cue ball sits ahead, and the zoom can move both ways from here.
    const glm::vec3 ball = game.cueBall().transform().position();
    // In the view's own space z is the distance straight ahead. The bounds 9 and 30 lie inside the
    // zoom's limits of 7 and 35, which leaves at least 2 units to go nearer and 5 to go farther.
    const float depth = element(game, 1).transform().inverseTransformPoint(ball).z;
    EXPECT_GT(depth, 9.0f);
    EXPECT_LT(depth, 30.0f);
    const glm::vec3 onScreen = cameraOf(game, 1).worldToScreenPoint(ball);
    // A point straight ahead falls on the middle of the centred band, which is x 400 on the
    // fixture's default screen.
    EXPECT_NEAR(onScreen.x, 400.0f, 1.0f) << "the cue ball is not straight ahead";
}

TEST(CamControl, TopViewShowsTheWholeTableWithTheRackOnTheRight)
{
    GameFixture game(8);
    game.scene().device().screenWidth = 1920;
    game.scene().device().screenHeight = 1080;
    game.start();
    rigOf(game).ChangeCam(0);
    platform::GameObject& top = element(game, 0);
    EXPECT_TRUE(near(top.transform().forward(), glm::vec3(0.0f, -1.0f, 0.0f), 1e-4f)) << "not straight down";
    const platform::Camera& camera = cameraOf(game, 0);
    // The table's long axis is z. The rack at z 5.8 must appear to the right of the cue ball and
    // at the same height, which fixes the view's roll as well as its downward direction.
    const glm::vec3 rack = camera.worldToScreenPoint({0.0f, 0.98f, 5.8f});
    const glm::vec3 cueBall = camera.worldToScreenPoint(game.cueBall().transform().position());
    EXPECT_GT(rack.x, cueBall.x + 500.0f);
    EXPECT_NEAR(rack.y, cueBall.y, 1.0f) << "the long axis is not across the screen";
    // Every corner of the bed clear of the power bar (left 100 design units, 225 pixels here
    // after the band's 60) and of the button row (bottom 60 units, 135 pixels).
    for (float x : {-6.1f, 6.1f}) {
        // The scale is 2.25 pixels a design unit, so 100 units are 225 pixels and 60 are 135.
        // Screen y counts up from the bottom, and 1860 is the band's right edge, 60 + 1800.
        for (float z : {-12.3f, 12.3f}) {
            SCOPED_TRACE(testing::Message() << "corner " << x << ", " << z);
            const glm::vec3 p = camera.worldToScreenPoint({x, 0.98f, z});
            EXPECT_GT(p.x, 60.0f + 225.0f);
            EXPECT_LT(p.x, 1860.0f);
            EXPECT_GT(p.y, 135.0f);
            EXPECT_LT(p.y, 1080.0f);
        }
    }
}

TEST(CamControl, DragBehindTheCueTurnsTheAimOrTiltsPastOneDegreeAFrame)
{
    // 9.6 pixels a degree sideways and 9 upwards.
    struct Case {
        const char* what;
        glm::vec2 step;
        float turn;  // degrees of heading
        float tilt;  // degrees of tilt
    };
    // The one-degree threshold is strict, and once passed the whole move counts, not just the
    // excess: 9.6 pixels do nothing while 9.7 turn 9.7 / 9.6 = 1.01 degrees. On a diagonal only
    // the larger part is applied: {20, 15} is 2.08 degrees sideways against 1.67 upwards, so the
    // tilt stays at 0.
    const Case cases[] = {
        {"one degree sideways", {9.6f, 0.0f}, 0.0f, 0.0f},
        {"just past a degree right", {9.7f, 0.0f}, 9.7f / 9.6f, 0.0f},
        {"just past a degree left", {-9.7f, 0.0f}, -9.7f / 9.6f, 0.0f},
        {"one degree up", {0.0f, 9.0f}, 0.0f, 0.0f},
        {"just past a degree up", {0.0f, 9.1f}, 0.0f, 9.1f / 9.0f},
        {"down", {0.0f, -18.0f}, 0.0f, -2.0f},
        {"diagonal, mostly sideways", {20.0f, 15.0f}, 20.0f / 9.6f, 0.0f},
        {"diagonal, mostly upwards", {15.0f, 20.0f}, 0.0f, 20.0f / 9.0f},
        {"diagonal, upwards by a degree", {9.0f, 9.0f}, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WideGame wide;
        GameFixture& game = wide.game;
        CamControl& rig = rigOf(game);
        platform::GameObject& view = element(game, 1);
        const glm::vec3 ball = game.cueBall().transform().position();
        // The starting pitch is measured from the view because it is not equal to total_RotationX.
        // Only the change in both is expected to match.
        const float pitch = pitchOf(view.transform().forward());
        const float distance = glm::distance(view.transform().position(), ball);

        ASSERT_NE(pool::Settings::control.get(), nullptr);
        // Cleared first, so that finding it true afterwards can only be the drag's doing.
        pool::Settings::control->is3D = false;
        // From x 0.4 a step of 9.6 pixels lands on 10 and is 9.6 in floats, exactly one degree.
        drag(game, {0.4f, 540.0f}, {c.step});
        EXPECT_TRUE(pool::Settings::control->is3D) << "a drag behind the cue leaves the view switch on 2D";
        EXPECT_NEAR(game.match().totalRotation, c.turn, 1e-4f);
        EXPECT_NEAR(rig.total_RotationX, 13.0f + c.tilt, 1e-4f);
        // The cue and the view behind it turn with the heading, about the cue ball.
        EXPECT_NEAR(headingOf(game.cueObject().transform().forward()), c.turn, 1e-3f);
        EXPECT_NEAR(headingOf(view.transform().forward()), c.turn, 1e-3f);
        EXPECT_TRUE(near(game.cueObject().transform().position(), ball, 1e-4f));
        EXPECT_NEAR(pitchOf(view.transform().forward()), pitch + c.tilt, 1e-3f);
        // An unchanged distance shows that the view swung around the ball and did not merely turn
        // on the spot.
        EXPECT_NEAR(glm::distance(view.transform().position(), ball), distance, 1e-3f);
        release(game);
    }
}

// Moves too small to turn anything add up with the next ones: a drag at any speed above the
// fine aim's turns as far as a fast one, while a finger resting on the screen (jittering a
// pixel) turns nothing. Slower than 15 mm a second (a pixel a frame at 160 dpi) it is fine aim.
TEST(CamControl, DragsAboveTheFineAimTurnAsFarAsFastOnes)
{
    struct Case {
        const char* what;
        int steps;
        glm::vec2 step;
        float turn;  // degrees, 9.6 pixels a degree
    };
    const Case cases[] = {
        {"300 pixels in one frame", 1, {300.0f, 0.0f}, 300.0f / 9.6f},
        {"300 pixels a pixel a frame: fine aim", 300, {1.0f, 0.0f}, 300.0f * CamControl::fineDegreesPerPixel(160.0f)},
        {"300 pixels leftwards, two a frame", 150, {-2.0f, 0.0f}, -300.0f / 9.6f},
        {"48 pixels, 6 a frame", 8, {6.0f, 0.0f}, 48.0f / 9.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WideGame wide;
        GameFixture& game = wide.game;
        drag(game, centre(game) - glm::vec2(150.0f, 0.0f),
             std::vector<glm::vec2>(static_cast<std::size_t>(c.steps), c.step));
        EXPECT_NEAR(game.match().totalRotation, c.turn, 1e-3f);
        release(game);
    }

    WideGame wide;
    GameFixture& game = wide.game;
    std::vector<glm::vec2> jitter;
    for (int i = 0; i < 120; ++i) jitter.push_back(i % 2 ? glm::vec2(-1.0f, 1.0f) : glm::vec2(1.0f, -1.0f));
    drag(game, centre(game), jitter);
    EXPECT_FLOAT_EQ(game.match().totalRotation, 0.0f) << "a resting finger turned the aim";
    EXPECT_FLOAT_EQ(rigOf(game).total_RotationX, 13.0f) << "a resting finger tilted the view";
    release(game);
    // A new press starts from where it is, not from where the last drag ended.
    drag(game, centre(game) - glm::vec2(300.0f, 0.0f), {{0.0f, 0.0f}});
    EXPECT_FLOAT_EQ(game.match().totalRotation, 0.0f);
}

TEST(CamControl, TiltStepsPastTheBoundsAreDroppedWhole)
{
    struct Case {
        float from;
        float degrees;
        float to;
    };
    // The permitted tilt lies strictly between 10 and 90. A step that would land on or beyond a
    // bound is ignored entirely: 13 - 40 leaves 13, not 10.
    const Case cases[] = {
        {13.0f, -3.0f, 13.0f},                          // would reach 10
        {13.0f, -2.9f, 10.1f}, {88.0f, 2.0f, 88.0f},    // would reach 90
        {88.0f, 1.9f, 89.9f},  {13.0f, -40.0f, 13.0f},  // far past: not clamped to the bound either
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << " by " << c.degrees);
        WideGame wide;
        GameFixture& game = wide.game;
        CamControl& rig = rigOf(game);
        // Writing the counter directly does not move the view, so from here on the view's pitch no
        // longer corresponds to it. That is why only the rotations before and after the drag are
        // compared.
        rig.total_RotationX = c.from;
        const glm::quat before = element(game, 1).transform().rotation();
        drag(game, centre(game), {{0.0f, c.degrees * 9.0f}});
        EXPECT_NEAR(rig.total_RotationX, c.to, 1e-4f);
        // The smallest accepted step is 1.9 degrees, well above the half degree that sameTurn
        // tolerates, so a real tilt cannot pass for standing still.
        EXPECT_EQ(static_cast<bool>(sameTurn(element(game, 1).transform().rotation(), before)), c.to == c.from)
            << "the view moved though the tilt did not, or the other way round";
        release(game);
    }
}

TEST(CamControl, FreeViewOrbitsWithoutTouchingTheAim)
{
    WideGame wide;
    GameFixture& game = wide.game;
    CamControl& rig = rigOf(game);
    rig.ChangeCam(2);
    ASSERT_EQ(game.match().curCam, 2);
    EXPECT_TRUE(element(game, 2).activeSelf());
    EXPECT_FALSE(element(game, 1).activeSelf());
    // The cue's pose and the aiming line are recorded before the orbit, because together with
    // totalRotation they make up the aim that this view must leave alone.
    const glm::quat cue = game.cue().transform().rotation();
    const glm::vec3 cuePosition = game.cue().transform().position();
    const glm::vec3 line = game.line().transform().position();
    platform::GameObject& view = element(game, 2);
    const glm::vec3 ball = game.cueBall().transform().position();
    const float distance = glm::distance(view.transform().position(), ball);

    // Sideways past half a degree orbits about the vertical through the cue ball.
    drag(game, centre(game), {{9.6f, 0.0f}});
    // 9.6 pixels are exactly one degree, which turns nothing in the view behind the cue but is
    // enough here because the sideways threshold is lower.
    EXPECT_NEAR(headingOf(view.transform().forward()), 1.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(view.transform().position(), ball), distance, 1e-3f);
    // Small upward steps tilt it; there is no minimum step here.
    const float pitch = pitchOf(view.transform().forward());
    // The press from drag() is still held, so this continues the same gesture. Three pixels at 9 a
    // degree are a third of a degree.
    game.scene().pointerMove(game.engine().input().mousePosition() + glm::vec3(0.0f, 3.0f, 0.0f));
    game.stepFrames(1);
    EXPECT_NEAR(rig.total_RotationX, 13.0f + 1.0f / 3.0f, 1e-4f);
    EXPECT_NEAR(pitchOf(view.transform().forward()), pitch + 1.0f / 3.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(view.transform().position(), ball), distance, 1e-3f);
    release(game);

    EXPECT_FLOAT_EQ(game.match().totalRotation, 0.0f);
    EXPECT_TRUE(sameTurn(game.cue().transform().rotation(), cue));
    EXPECT_TRUE(near(game.cue().transform().position(), cuePosition));
    EXPECT_TRUE(near(game.line().transform().position(), line));
}

TEST(CamControl, TopViewTapAimsFromTheCueBallAtTheTappedPoint)
{
    struct Case {
        glm::vec2 target;  // x, z on the cloth
    };
    // The targets have x on both sides of the table's centre line and z towards both ends, so the
    // headings fall in different quadrants and a sign or quadrant error in the angle would show.
    const Case cases[] = {{{2.0f, 3.0f}}, {{-4.0f, -8.0f}}, {{4.0f, -8.0f}}, {{-1.0f, -11.0f}}, {{-3.0f, 8.0f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.target.x << ", " << c.target.y);
        WideGame wide;
        GameFixture& game = wide.game;
        rigOf(game).ChangeCam(0);
        ASSERT_EQ(game.engine().mainCamera(), &cameraOf(game, 0));
        // Where the cloth is under the target, found from above, and where that lands on screen.
        const auto cloth = game.engine().physics().raycast({c.target.x, 50.0f, c.target.y}, -kUp, 100.0f);
        ASSERT_TRUE(cloth);
        const glm::vec3 screen = cameraOf(game, 0).worldToScreenPoint(cloth->point);

        drag(game, {screen.x, screen.y}, {{0.0f, 0.0f}});
        release(game);
        const float heading = game.match().totalRotation;
        // A tap sets a heading above -360 and up to 0, so an aim 30 degrees to the right is stored
        // as -330. Drags behind the cue differ: they count from 0 in both directions and can give
        // a positive heading.
        EXPECT_GT(heading, -360.0f);
        EXPECT_LE(heading, 0.0f);
        const glm::vec3 ball = game.cueBall().transform().position();
        // The height is dropped before normalising because the ball's centre is above the cloth;
        // leaving it in would shorten the horizontal part and spoil the comparison.
        const glm::vec3 way = glm::normalize(glm::vec3(cloth->point.x - ball.x, 0.0f, cloth->point.z - ball.z));
        const float theta = glm::radians(heading);
        // Comparing directions instead of angles makes -330 and 30 equal, so the check does not
        // depend on which full turn the heading is counted in.
        EXPECT_TRUE(near(glm::vec3(std::sin(theta), 0.0f, std::cos(theta)), way, 1e-3f));
        // The cue turns to the same heading from its own rotation at heading 0.
        EXPECT_TRUE(sameTurn(game.cueObject().transform().rotation(),
                             platform::angleAxis(heading, kUp) * platform::quatXYZW(1, 0, 0, 13)));
        ASSERT_NE(pool::Settings::control.get(), nullptr);
        EXPECT_FALSE(pool::Settings::control->is3D) << "a top-view drag leaves the view switch on 3D";
    }
}

// A tap in the top view aims however quick it is, from the first frame of the aiming phase:
// pressed and released in one frame, or in the next one, right after the balls came to rest.
TEST(CamControl, QuickTopViewTapsAimFromTheFirstFrameOfAiming)
{
    struct Case {
        const char* what;
        bool oneFrame;
        bool afterAStroke;
    };
    const Case cases[] = {
        {"down and up in one frame", true, false},
        {"down, and up in the next frame", false, false},
        {"in the first frame of aiming after a stroke", false, true},
        {"in one frame, first of aiming after a stroke", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WideGame wide;
        GameFixture& game = wide.game;
        rigOf(game).ChangeCam(0);
        if (c.afterAStroke) {
            game.match().restBars = 2;
            game.click(GameLayer::Go);
            for (int i = 0; i < 1500 && !(game.match().TOTAL_FLAG() && game.match().phase == pool::TurnPhase::Aiming);
                 ++i) {
                game.stepFrames(1);
            }
            ASSERT_TRUE(game.match().TOTAL_FLAG()) << "aiming never began again";
        }
        // A point of the cloth off to the cue ball's right and ahead: heading 45 from the ball.
        const glm::vec3 ball = game.cueBall().transform().position();
        const auto cloth = game.engine().physics().raycast({ball.x + 3.0f, 50.0f, ball.z + 3.0f}, -kUp, 100.0f);
        ASSERT_TRUE(cloth);
        const glm::vec3 screen = cameraOf(game, 0).worldToScreenPoint(cloth->point);
        game.scene().pointerDown({screen.x, screen.y});
        if (!c.oneFrame) game.stepFrames(1);
        game.scene().pointerUp({screen.x, screen.y});
        game.stepFrames(1);
        float heading = std::fmod(game.match().totalRotation + 720.0f, 360.0f);
        EXPECT_NEAR(heading, 45.0f, 0.5f);
    }
}

// Fine aim: a slow sideways drag behind the cue turns the aim in steps of 0.05 degrees or less on
// every screen, a phone's thumb as a desktop's mouse; a quick one keeps the design's rate.
TEST(CamControl, SlowDragsAimInStepsOfAtMostFiveHundredthsOfADegree)
{
    struct Screen {
        int w, h;
        float dpi;
    };
    const Screen screens[] = {{800, 480, 240.0f}, {2400, 1080, 400.0f}, {2048, 1536, 264.0f}, {1920, 1080, 160.0f}};
    for (const Screen& s : screens) {
        SCOPED_TRACE(testing::Message() << s.w << " x " << s.h << " at " << s.dpi);
        GameFixture game(8);
        game.scene().device().screenWidth = s.w;
        game.scene().device().screenHeight = s.h;
        game.scene().device().dpi = s.dpi;
        game.start();
        const glm::vec2 from = centre(game);
        game.scene().pointerDown(from);
        game.stepFrames(1);
        float last = game.match().totalRotation;
        float largest = 0.0f;
        for (int i = 1; i <= 60; ++i) {
            game.scene().pointerMove(from + glm::vec2(static_cast<float>(i), 0.0f));
            game.stepFrames(1);
            largest = std::max(largest, std::abs(game.match().totalRotation - last));
            last = game.match().totalRotation;
        }
        EXPECT_GT(last, 0.5f) << "a slow drag of 60 pixels barely turned";
        EXPECT_LE(largest, 0.05f);
        release(game);
        // Thirty pixels in one frame: the design's 200 degrees a screen width.
        const float before = game.match().totalRotation;
        drag(game, from, {{30.0f, 0.0f}});
        EXPECT_NEAR(game.match().totalRotation - before, 30.0f * 200.0f / static_cast<float>(s.w), 1e-3f);
        release(game);
    }
}

TEST(CamControl, TopViewTapWhileTheSettingsMenuIsOpenDoesNothing)
{
    WideGame wide;
    GameFixture& game = wide.game;
    ASSERT_NE(pool::Settings::control.get(), nullptr);
    pool::Settings::control->isPause = true;
    rigOf(game).ChangeCam(0);
    // The point is off to one side of the cue ball, so a tap that got through would change the
    // heading. The 20-pixel step then tries a moving press as well as a still one.
    const glm::vec3 screen = cameraOf(game, 0).worldToScreenPoint({3.0f, 0.98f, -2.0f});
    drag(game, {screen.x, screen.y}, {{0.0f, 0.0f}, {20.0f, 0.0f}});
    release(game);
    EXPECT_FLOAT_EQ(game.match().totalRotation, 0.0f);
    EXPECT_TRUE(sameTurn(game.cueObject().transform().rotation(), platform::quatXYZW(1, 0, 0, 13)));
}

TEST(CamControl, NoDragIsFollowedWhileTheBallsRoll)
{
    WideGame wide;
    GameFixture& game = wide.game;
    const glm::quat view = element(game, 1).transform().rotation();
    // The strike comes before the press, so the whole gesture happens while the balls roll. Its
    // two steps are about 4.2 degrees sideways and 4.4 upwards, each enough to act if the cue
    // could be aimed.
    game.strikeDone();
    drag(game, centre(game), {{40.0f, 0.0f}, {0.0f, 40.0f}});
    EXPECT_FLOAT_EQ(game.match().totalRotation, 0.0f);
    EXPECT_FLOAT_EQ(rigOf(game).total_RotationX, 13.0f);
    EXPECT_TRUE(sameTurn(element(game, 1).transform().rotation(), view));
}

TEST(CamControl, ZoomKeepsTheCueBallSevenToThirtyFiveAhead)
{
    struct Case {
        int view;
        GameLayer::ButtonS button;
        float limit;
    };
    const Case cases[] = {
        {1, GameLayer::Near, 7.0f}, {1, GameLayer::Far, 35.0f}, {0, GameLayer::Near, 7.0f},
        {0, GameLayer::Far, 35.0f}, {2, GameLayer::Near, 7.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "view " << c.view
                                        << (c.button == GameLayer::Near ? ", nearer" : ", farther"));
        GameFixture game(8);
        game.start();
        CamControl& rig = rigOf(game);
        rig.ChangeCam(c.view);
        platform::GameObject& view = element(game, c.view);
        const glm::vec3 ball = game.cueBall().transform().position();
        // Depth is the ball's z in the view's own space, measured anew at each call. For the top
        // view, which looks straight down, it is the height above the ball.
        auto depth = [&] { return view.transform().inverseTransformPoint(ball).z; };
        const float start = depth();
        const glm::vec3 forward = view.transform().forward();
        const glm::quat rotation = view.transform().rotation();

        // Five units a second, one step a GUI pass: one pass moves 5/60 along the view axis.
        const glm::vec3 before = view.transform().position();
        game.hold(c.button, 1);
        // Nearer moves the view forwards along its axis and farther moves it back, which gives the
        // sign.
        const float step = c.button == GameLayer::Near ? 5.0f / 60.0f : -5.0f / 60.0f;
        EXPECT_TRUE(near(view.transform().position(), before + forward * step, 1e-4f));

        // 800 passes at 5/60 would cover about 66 units, more than the 28 between the limits, so
        // the zoom reaches its limit from wherever it starts.
        game.hold(c.button, 800);
        // A step that would cross the limit is not shortened to fit, so the view may stop up to
        // one step, 5/60 or about 0.083, short of it.
        EXPECT_NEAR(depth(), c.limit, 5.0f / 60.0f + 1e-3f) << "from a depth of " << start;
        EXPECT_GE(depth(), 7.0f - 1e-4f);
        EXPECT_LE(depth(), 35.0f + 1e-4f);
        const glm::vec3 atLimit = view.transform().position();
        game.hold(c.button, 10);
        EXPECT_TRUE(near(view.transform().position(), atLimit)) << "the zoom went past its limit";
        EXPECT_TRUE(sameTurn(view.transform().rotation(), rotation)) << "the zoom turned the view";
    }
}

TEST(CamControl, ZoomFromOutsideTheDepthLimitsIsUndone)
{
    // Outside the limits even a step in the right direction is refused if it does not reach the
    // permitted range: from 40, one pass nearer gives 39.92, still beyond 35. Both buttons are
    // therefore tried from each side, and neither may move the view.
    for (float away : {40.0f, 5.0f}) {
        SCOPED_TRACE(testing::Message() << "cue ball " << away << " ahead");
        GameFixture game(8);
        game.start();
        platform::GameObject& view = element(game, 1);
        const glm::vec3 ball = game.cueBall().transform().position();
        // Backing off along the view's own axis puts the ball exactly `away` units ahead without
        // turning the view.
        view.transform().setPosition(ball - view.transform().forward() * away);
        const glm::vec3 placed = view.transform().position();
        game.hold(GameLayer::Near, 5);
        game.hold(GameLayer::Far, 5);
        EXPECT_TRUE(near(view.transform().position(), placed));
    }
}

TEST(CamControl, ChangingViewsRestoresTheHomeFramingAndTilt)
{
    WideGame wide;
    GameFixture& game = wide.game;
    CamControl& rig = rigOf(game);
    platform::GameObject& home = element(game, CamControl::Home);
    // Aim 5 degrees right and tilt 2 degrees, then zoom in.
    drag(game, centre(game), {{48.0f, 0.0f}, {0.0f, 18.0f}});
    release(game);
    ASSERT_NEAR(game.match().totalRotation, 5.0f, 1e-3f);
    ASSERT_NEAR(rig.total_RotationX, 15.0f, 1e-3f);
    game.hold(GameLayer::Near, 30);
    // The view must first be away from home, or the comparisons after the change of view would
    // prove nothing. The zoom alone moved it about 30 * 5/60 = 2.5 units.
    ASSERT_FALSE(samePose(element(game, 1), home));

    rig.ChangeCam(0);
    EXPECT_EQ(game.match().curCam, 0);
    EXPECT_TRUE(element(game, 0).activeSelf());
    EXPECT_FALSE(element(game, 1).activeSelf());
    EXPECT_FALSE(element(game, 2).activeSelf());
    EXPECT_FLOAT_EQ(rig.total_RotationX, 13.0f);
    // The views being left or not shown are reset as well, not just the one being switched to, and
    // the aim reference goes back with them.
    EXPECT_TRUE(samePose(element(game, 1), home));
    EXPECT_TRUE(samePose(element(game, 2), home));
    EXPECT_TRUE(samePose(element(game, CamControl::AimReference), home));

    rig.ChangeCam(1);
    EXPECT_EQ(game.match().curCam, 1);
    EXPECT_FALSE(element(game, 0).activeSelf());
    EXPECT_TRUE(element(game, 1).activeSelf());
    EXPECT_EQ(game.engine().mainCamera(), &cameraOf(game, 1));
    EXPECT_TRUE(samePose(element(game, 1), home));
    // The home framing follows the cue: the view is behind the cue at the aim's heading.
    EXPECT_NEAR(headingOf(element(game, 1).transform().forward()), game.match().totalRotation, 1e-3f);
    EXPECT_TRUE(sameTurn(element(game, 1).transform().rotation(), game.cueObject().transform().rotation()));
}

TEST(CamControl, ViewBehindTheCueGlidesWithTheCue)
{
    GameFixture game(8);
    game.start();
    platform::GameObject& view = element(game, 1);
    // The aim stays at heading 0 in this test, so the offset from ball to view can be compared in
    // world space without turning it.
    const glm::vec3 offset = view.transform().position() - game.cueBall().transform().position();
    const glm::vec3 restedAt(1.5f, 0.98f, -3.0f);
    game.cueBall().transform().setPosition(restedAt);
    game.strikeDone();
    // The frames let the shot come to rest and the view finish its glide. The assertion on
    // TOTAL_FLAG makes sure of the first before the view's position is judged.
    game.stepFrames(121);
    ASSERT_TRUE(game.match().TOTAL_FLAG());
    EXPECT_TRUE(near(view.transform().position(), restedAt + offset, 1e-3f));
}

TEST(CamControl, RespotBehindTheCueReturnsTheViewsHome)
{
    WideGame wide;
    GameFixture& game = wide.game;
    CamControl& rig = rigOf(game);
    // Taken before the aim is touched, so these are the home pose at heading 0.
    const glm::vec3 homePosition = rig.vec;
    const glm::quat homeRotation = rig.qua;
    drag(game, centre(game), {{48.0f, 0.0f}, {0.0f, 27.0f}});
    release(game);
    ASSERT_NEAR(rig.total_RotationX, 16.0f, 1e-3f);
    ASSERT_NEAR(game.match().totalRotation, 5.0f, 1e-3f);

    game.strikeDone();
    // Pocketing ball 0 after the strike is what brings the cue ball back to its starting spot.
    game.pocket(0);
    game.stepFrames(2);
    ASSERT_TRUE(game.match().TOTAL_FLAG());
    ASSERT_TRUE(near(game.cueBall().transform().position(), pool::ConstOfGame::CUEBALL_POSITION, 1e-3f));
    EXPECT_FLOAT_EQ(rig.total_RotationX, 13.0f);
    // The 5 degrees of aim must be gone from both views as well as the 3 of tilt, since the
    // expected pose was recorded at heading 0. A plain change of view differs: it keeps the
    // heading and only restores the framing around it.
    for (int i : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "element " << i);
        EXPECT_TRUE(near(element(game, i).transform().position(), homePosition, 1e-3f));
        EXPECT_TRUE(sameTurn(element(game, i).transform().rotation(), homeRotation));
    }
}

}  // namespace
