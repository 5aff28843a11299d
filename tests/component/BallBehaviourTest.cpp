// A ball's own behaviour (damping, stopping, leaving the bed, clicking), the pocket's catch
// collider and the shadow, on balls dressed as the game scene dresses them.
#include "support/GameFixture.h"
#include "support/GlmPrint.h"
#include "support/HeadlessScene.h"

#include "foundation/PrefKeys.h"
#include "scenes/Balls.h"
#include "table/BallScript.h"
#include "table/Cube.h"
#include "table/Shadow.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/math/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using platform::testing::HeadlessScene;
using platform::testing::near;
using pool::testing::namedClip;

// Balls float where they are put: no table lies under them in these scenes.
class Balls : public ::testing::Test {
protected:
    // Gives a ball ready to be measured. dressBall has to run before the lines after it, because
    // they dereference the RigidBody and BallScript without a null check. Gravity is switched off
    // since nothing would hold the ball up, and a fall would add vertical speed to the velocities
    // the tests compare. The clip gets a name so that the click test can find it in the audio log.
    platform::GameObject& makeBall(const std::string& name, glm::vec3 at)
    {
        platform::GameObject& ball = scene.spawn(name);
        ball.transform().setPosition(at);
        pool::dressBall(scene.engine(), ball);
        ball.getComponent<platform::RigidBody>()->useGravity = false;
        ball.getComponent<pool::BallScript>()->BallHit = namedClip("ballHit");
        return ball;
    }

    // Balls' first frames run before the test sets what it measures.
    void settle() { scene.stepFrames(1); }

    static platform::RigidBody& body(platform::GameObject& b) { return *b.getComponent<platform::RigidBody>(); }
    static float bounce(platform::GameObject& b) { return b.getComponent<platform::Collider>()->material().bounciness; }
    static pool::BallScript& script(platform::GameObject& b) { return *b.getComponent<pool::BallScript>(); }
    // The cast is to a reference, so an engine with another audio backend throws std::bad_cast
    // here instead of handing out a null.
    platform::HeadlessAudio& audio() { return dynamic_cast<platform::HeadlessAudio&>(scene.engine().audio()); }

    // GoogleTest builds a new fixture for each test, so balls and settings never pass from one
    // test to another. Within a test the cases of a table share this scene, which is why their
    // loops destroy what they spawned.
    HeadlessScene scene;
};

TEST_F(Balls, DampTheirSpeedAndSpinByTheSameFactorEveryFrame)
{
    platform::GameObject& ball = makeBall("Ball", {0.0f, 0.98f, -6.0f});
    settle();
    body(ball).setVelocity({0.0f, 0.0f, 10.0f});
    body(ball).setAngularVelocity({4.0f, 0.0f, 0.0f});
    int frames = 0;
    // These are steps added to a running total, so the checks fall after 1, 10 and 57 frames.
    for (int more : {1, 9, 47}) {
        scene.stepFrames(more);
        frames += more;
        SCOPED_TRACE(testing::Message() << "after " << frames << " frames");
        // The factor compounds per frame: after 57 frames 0.988^57 is about 0.5025, so the speed
        // of 10 should be near 5.02 and the spin of 4 near 2.01.
        const float kept = std::pow(0.988f, static_cast<float>(frames));
        EXPECT_TRUE(near(body(ball).velocity(), glm::vec3(0.0f, 0.0f, 10.0f * kept), 1e-3f));
        EXPECT_TRUE(near(body(ball).angularVelocity(), glm::vec3(4.0f * kept, 0.0f, 0.0f), 1e-3f));
    }
}

TEST_F(Balls, StopInTheFrameTheirSpeedFallsBelowATenthButKeepTheirSpin)
{
    struct Case {
        float speed;
        bool stops;
    };
    // The limit of 0.1 applies to the speed after the frame's damping. 0.1012 * 0.988 is 0.09999,
    // just below, so the ball stops; 0.1013 * 0.988 is 0.10008, so it rolls on.
    const Case cases[] = {{0.09f, true}, {0.1012f, true}, {0.1013f, false}, {0.2f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        platform::GameObject& ball = makeBall("Ball", {0.0f, 0.98f, 0.0f});
        settle();
        body(ball).setVelocity(glm::vec3(c.speed, 0.0f, 0.0f));
        body(ball).setAngularVelocity({0.0f, 3.0f, 0.0f});
        scene.stepFrames(1);
        EXPECT_TRUE(near(body(ball).velocity(), glm::vec3(c.stops ? 0.0f : c.speed * 0.988f, 0.0f, 0.0f), 1e-6f));
        // Stopping zeroes only the linear velocity: the spin is 3 * 0.988 = 2.964 in every case,
        // stopped or not.
        EXPECT_TRUE(near(body(ball).angularVelocity(), glm::vec3(0.0f, 3.0f * 0.988f, 0.0f), 1e-5f));
        // The next case puts its ball on this same spot, so the old one has to go or the two would
        // overlap.
        scene.destroy(&ball);
    }
}

TEST_F(Balls, LeavingTheBedCostsBounceAndThreeQuartersOfTheSpeedOnce)
{
    struct Case {
        glm::vec3 at;
        glm::vec3 velocity;  // along the edge, so the ball stays on its side of it
        bool offBed;
    };
    // The edges are at 6.1 in x and 12.3 in z, and a ball exactly on one still counts as on the
    // bed. The pairs 0.01 apart pin that down, and the negative positions show that the far sides
    // count too.
    const Case cases[] = {
        {{6.1f, 0.98f, 0.0f}, {0.0f, 0.0f, 4.0f}, false},  {{6.11f, 0.98f, 0.0f}, {0.0f, 0.0f, 4.0f}, true},
        {{-6.11f, 0.98f, 0.0f}, {0.0f, 0.0f, 4.0f}, true}, {{0.0f, 0.98f, 12.3f}, {4.0f, 0.0f, 0.0f}, false},
        {{0.0f, 0.98f, 12.31f}, {4.0f, 0.0f, 0.0f}, true}, {{0.0f, 0.98f, -12.31f}, {4.0f, 0.0f, 0.0f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::testing::show(c.at));
        // It rolls there from the middle of the bed.
        platform::GameObject& ball = makeBall("Ball", {0.0f, 0.98f, 0.0f});
        settle();
        ball.transform().setPosition(c.at);
        body(ball).setVelocity(c.velocity);
        scene.stepFrames(1);
        // Crossing the edge quarters the speed on top of the damping: 4 becomes 4 * 0.247 = 0.988.
        // In the next frame only the damping may act, giving 0.976; a second quartering would
        // leave 0.244.
        const float once = c.offBed ? 0.988f / 4.0f : 0.988f;
        EXPECT_TRUE(near(body(ball).velocity(), c.velocity * once, 1e-4f));
        EXPECT_FLOAT_EQ(bounce(ball), c.offBed ? 0.2f : 1.0f);
        EXPECT_EQ(script(ball).setData, !c.offBed);
        scene.stepFrames(1);
        EXPECT_TRUE(near(body(ball).velocity(), c.velocity * once * 0.988f, 1e-4f)) << "slowed again off the bed";
        scene.destroy(&ball);
    }
}

TEST_F(Balls, ReturningToTheBedRestoresTheBounceAndLeavingAgainSlowsAgain)
{
    platform::GameObject& ball = makeBall("Ball", {0.0f, 0.98f, 0.0f});
    settle();
    ball.transform().setPosition({6.5f, 0.98f, 0.0f});
    body(ball).setVelocity({0.0f, 0.0f, 4.0f});
    scene.stepFrames(1);
    ASSERT_FLOAT_EQ(bounce(ball), 0.2f);

    // Only the position is set back; setData turning true again is what arms the slowdown for the
    // next exit.
    ball.transform().setPosition({0.0f, 0.98f, 0.0f});
    scene.stepFrames(1);
    EXPECT_FLOAT_EQ(bounce(ball), 1.0f);
    EXPECT_TRUE(script(ball).setData);

    ball.transform().setPosition({6.5f, 0.98f, 0.0f});
    // The speed is set afresh so that the second exit can be compared with the first: 4 * 0.988 /
    // 4 = 0.988. If the slowdown were not armed again, 3.952 would remain.
    body(ball).setVelocity({0.0f, 0.0f, 4.0f});
    scene.stepFrames(1);
    EXPECT_FLOAT_EQ(bounce(ball), 0.2f);
    EXPECT_TRUE(near(body(ball).velocity(), glm::vec3(0.0f, 0.0f, 4.0f * 0.988f / 4.0f), 1e-4f));
}

TEST_F(Balls, AJumpOrAFastDropOnTheBedStopsTheBallDead)
{
    struct Case {
        glm::vec3 at;
        float vertical;  // before this frame's damping
        bool stops;
    };
    // The vertical limit of 3 is also tested after damping: 3.1 * 0.988 = 3.063 stops the ball,
    // 3.03 * 0.988 = 2.994 does not. Off the bed the limit does not apply, so a drop at 5 goes on,
    // merely slowed to 1.235.
    const Case cases[] = {
        {{0.0f, 0.98f, 0.0f}, 3.1f, true},    {{0.0f, 0.98f, 0.0f}, -3.1f, true},
        {{0.0f, 0.98f, 0.0f}, 3.03f, false},                                        // damped below 3 first
        {{0.0f, 0.98f, 0.0f}, -3.03f, false}, {{6.5f, 0.98f, 0.0f}, -5.0f, false},  // dropping into a pocket
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << platform::testing::show(c.at) << " vertical " << c.vertical);
        platform::GameObject& ball = makeBall("Ball", {0.0f, 0.98f, 0.0f});
        settle();
        ball.transform().setPosition(c.at);
        const glm::vec3 v(0.0f, c.vertical, 2.0f);
        body(ball).setVelocity(v);
        scene.stepFrames(1);
        // Looking at x alone is enough because no case here lies beyond an edge in z; adding one
        // means extending this test.
        const bool offBed = std::abs(c.at.x) > 6.1f;
        // A stop takes the whole velocity, including the 2 along z, and not just the vertical
        // part.
        const glm::vec3 expected = c.stops ? glm::vec3(0.0f) : v * 0.988f / (offBed ? 4.0f : 1.0f);
        EXPECT_TRUE(near(body(ball).velocity(), expected, 1e-4f));
        scene.destroy(&ball);
    }
}

TEST_F(Balls, OnlyTheFasterBallOfACollisionClicksAtItsSpeedOverFifty)
{
    struct Case {
        float speedA, speedB;
        bool otherIsBall;
        int offEffect;
        int clicksA, clicksB;
    };
    // Each ball judges the collision for itself and clicks only if it is strictly faster, so one
    // contact never sounds twice and equal speeds give silence.
    const Case cases[] = {
        {10.0f, 4.0f, true, 0, 1, 0}, {4.0f, 10.0f, true, 0, 0, 1},
        {5.0f, 5.0f, true, 0, 0, 0},  {10.0f, 4.0f, false, 0, 0, 0},  // a cushion or the table
        {10.0f, 4.0f, true, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speedA << " against " << c.speedB << (c.otherIsBall ? "" : ", not a ball")
                                        << ", offEffect " << c.offEffect);
        scene.prefs().setInt(pool::prefkeys::offEffect, c.offEffect);
        platform::GameObject& a = makeBall("A", {-3.0f, 0.98f, 0.0f});
        platform::GameObject& b = makeBall("B", {3.0f, 0.98f, 0.0f});
        // The tag alone makes B something other than a ball; it keeps its body, collider and
        // script.
        if (!c.otherIsBall) b.tag = "Table";
        settle();
        audio().clear();
        // The two velocities are at right angles, so comparing a single component would give wrong
        // answers; the lengths must be compared. No frame runs before the collisions are sent, so
        // the speeds are still undamped and the volumes come out exact.
        body(a).setVelocity({0.0f, 0.0f, c.speedA});
        body(b).setVelocity({c.speedB, 0.0f, 0.0f});
        scene.engine().sendCollision(a, platform::Collision{&b, &body(b), b.getComponent<platform::Collider>()});
        if (c.otherIsBall) {
            scene.engine().sendCollision(b, platform::Collision{&a, &body(a), a.getComponent<platform::Collider>()});
        }

        int clicksA = 0, clicksB = 0;
        for (const auto& click : audio().oneShots("ballHit")) {
            // The log names the object that played the clip, so this relies on the names "A" and
            // "B" given to makeBall.
            const float speed = click.object == "A" ? c.speedA : c.speedB;
            EXPECT_NEAR(click.volume, speed / 50.0f, 1e-5f) << click.object;
            (click.object == "A" ? clicksA : clicksB) += 1;
        }
        EXPECT_EQ(clicksA, c.clicksA);
        EXPECT_EQ(clicksB, c.clicksB);
        if (c.clicksA == 1) {
            // The fixed 0.2 is 10 / 50 and fits because the one case where A clicks has it moving
            // at 10. Another speed there would need its own value.
            EXPECT_NEAR(a.getComponent<platform::AudioSource>()->volume(), 0.2f, 1e-5f);
        }
        scene.destroy(&a);
        scene.destroy(&b);
        scene.stepFrames(1);
    }
}

TEST_F(Balls, TheCatchColliderMarksEveryBallAndSoundsUnlessEffectsAreOff)
{
    struct Case {
        int ballId;
        const char* tag;
        int offEffect;
        bool marked;
        int sounds;
    };
    // The tag decides whether the pocket reacts at all, while offEffect silences the sound but
    // must not keep the ball from being marked.
    const Case cases[] = {
        {0, "Balls", 0, true, 1},  // the cue ball too
        {11, "Balls", 0, true, 1},
        {11, "Balls", 1, true, 0},
        {11, "Untagged", 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ball " << c.ballId << " tagged " << c.tag << ", offEffect " << c.offEffect);
        scene.prefs().setInt(pool::prefkeys::offEffect, c.offEffect);
        platform::GameObject& pocket = scene.spawn("Catch");
        pocket.addComponent<platform::AudioSource>();
        pocket.addComponent<pool::Cube>().BallinEffect = namedClip("ballIn");
        platform::GameObject& ball = makeBall("Ball", {6.4f, 0.3f, 12.5f});
        ball.tag = c.tag;
        script(ball).ballId = c.ballId;
        settle();
        audio().clear();

        // The collision goes to the pocket with the ball as the other party, so the sound is
        // expected from the pocket's own AudioSource, under the name "Catch".
        scene.engine().sendCollision(pocket,
                                     platform::Collision{&ball, &body(ball), ball.getComponent<platform::Collider>()});
        EXPECT_EQ(script(ball).isAlowRemove, c.marked);
        const auto drops = audio().oneShots("ballIn");
        EXPECT_EQ(static_cast<int>(drops.size()), c.sounds);
        for (const auto& drop : drops) EXPECT_EQ(drop.object, "Catch");
        scene.destroy(&pocket);
        scene.destroy(&ball);
        scene.stepFrames(1);
    }
}

TEST_F(Balls, TheShadowLiesFlatBelowAndBehindTheBallAndHidesWithIt)
{
    platform::GameObject& ball = makeBall("CueBall", {1.0f, 0.98f, 2.0f});
    // As a child the shadow would tilt along with the ball; this skewed turn proves that its own
    // rotation is held flat in the world.
    ball.transform().setRotation(platform::angleAxis(70.0f, {1.0f, 1.0f, 0.0f}));
    settle();
    platform::GameObject& shadow = *ball.children().at(0);
    EXPECT_TRUE(near(shadow.transform().position(), glm::vec3(1.0f, 0.55f, 1.6f), 1e-4f));
    // A quaternion and its negative are the same rotation, hence the absolute value. The expected
    // one is a turn of about -89.7 degrees around x.
    EXPECT_NEAR(std::abs(glm::dot(shadow.transform().rotation(), platform::quatXYZW(1.0f, 0.0f, 0.0f, -1.0053097f))),
                1.0f, 1e-5f);

    ball.transform().setPosition({-2.0f, 0.98f, -5.0f});
    body(ball).setAngularVelocity({0.0f, 9.0f, 0.0f});
    scene.stepFrames(1);
    // The offset stays 0.43 down and 0.4 towards -z in world axes, so z goes from -5 to -5.4
    // however the ball spins.
    EXPECT_TRUE(near(shadow.transform().position(), glm::vec3(-2.0f, 0.55f, -5.4f), 1e-4f));

    auto* shadowLook = shadow.getComponent<platform::Renderer>();
    ball.getComponent<platform::Renderer>()->setEnabled(false);
    // The shadow picks up the ball's renderer state during a frame, so each switch needs a step
    // before it can be checked.
    scene.stepFrames(1);
    EXPECT_FALSE(shadowLook->enabled()) << "a hidden ball left its shadow on the cloth";
    ball.getComponent<platform::Renderer>()->setEnabled(true);
    scene.stepFrames(1);
    EXPECT_TRUE(shadowLook->enabled());
}

}  // namespace
