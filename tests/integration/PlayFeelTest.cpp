// How the balls play on the game's own table, Classic and Real, held at the level the tuning
// reached, so that a change to the physics that spoils the feel is seen (the harness
// bench/FeelHarness.cpp prints them all).
#include "support/FeelProbe.h"
#include "support/TableFixture.h"

#include "match/Stroke.h"
#include "match/TableLayout.h"

#include "platform/physics/Physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace feel = pool::testing::feel;

TEST(PlayFeel, BallsMeetWithTheRestitutionOfRealBalls)
{
    for (const float speed : {10.0f, 25.0f, pool::kFullStrokeSpeed}) {
        SCOPED_TRACE(speed);
        const float e = feel::ballBallRestitution(speed);
        EXPECT_GE(e, 0.93f);
        EXPECT_LE(e, 0.98f);
    }
}

TEST(PlayFeel, CushionsGiveBackLessOfAHarderHit)
{
    const float soft = feel::cushionRestitution(10.0f);
    const float hard = feel::cushionRestitution(pool::kFullStrokeSpeed);
    EXPECT_GE(soft, 0.75f);
    EXPECT_LE(soft, 0.9f);
    EXPECT_GE(hard, 0.6f);
    EXPECT_LT(hard, soft - 0.1f);
}

TEST(PlayFeel, AStruckBallRollsWithinAFewBallWidths)
{
    const feel::SlideToRoll s = feel::slideToRoll(1.0f / feel::kMetresPerUnit);  // 1 m/s
    ASSERT_TRUE(s.rolled);
    EXPECT_LT(s.seconds, 0.25f);
    EXPECT_LT(s.distance, 3.0f);
}

TEST(PlayFeel, AStraightFullHitStopsASlidingCueBallAndARollingOneFollows)
{
    const feel::FullHit stun = feel::straightFullHit(20.0f, false);
    EXPECT_LE(stun.settled, 0.05f);
    EXPECT_LT(stun.travel, 1.0f) << "a stun shot's cue ball goes on more than a ball width";
    const feel::FullHit follow = feel::straightFullHit(10.0f, true);
    EXPECT_GT(follow.settled, 0.18f);  // 2/7 of the approach, less the frames' damping
    EXPECT_LT(follow.settled, 0.35f);
}

TEST(PlayFeel, ACutThrowsTheObjectBallLittle)
{
    const struct {
        const char* name;
        float speed;
        bool rolling;
    } shots[] = {{"firm", 30.0f, false}, {"slow", 5.0f, false}, {"slow and rolling", 5.0f, true}};
    for (const auto& shot : shots) {
        for (const float cut : {30.0f, -30.0f}) {
            SCOPED_TRACE(testing::Message() << shot.name << " " << cut);
            const float throwDegrees = feel::cutThrowDegrees(cut, shot.speed, shot.rolling) * (cut > 0 ? 1.0f : -1.0f);
            EXPECT_LE(throwDegrees, 3.0f);
            EXPECT_GE(throwDegrees, 0.0f) << "thrown against the cue ball's travel";
        }
    }
}

TEST(PlayFeel, AFullPowerBreakScattersTheRack)
{
    for (const int billiard : {8, 9}) {
        SCOPED_TRACE(billiard);
        // Forty nine-ball breaks, so that a pocketing rate of one in five shows through the chaos.
        const feel::Breaks b = feel::breaks(billiard, billiard == 9 ? 40 : 20);
        EXPECT_EQ(b.lost, 0);
        EXPECT_EQ(b.unrested, 0);
        // The level the tuning reaches with the fixed stroke (2.7 m/s at most) and damping.
        EXPECT_GE(b.medianMoved, billiard == 8 ? 0.7f : 1.6f);
        EXPECT_LE(b.medianNearSpot, billiard == 8 ? 6.0f : 1.0f);
        // Nine-ball breaks pocket a ball about one time in five (21 % of 200; 6 of these 40);
        // eight-ball breaks, with six more balls to push apart, none yet.
        if (billiard == 9) EXPECT_GE(b.pocketedAny, 5);
        EXPECT_LT(b.maxBedVerticalSpeed, 3.0f);
        // No physics step adds energy (up to 6.7 % did, before contacts on spheres were mended).
        EXPECT_LE(b.maxEnergyGain, pool::testing::kMostEnergyGainedInAStep);
    }
}

// A physics step may only lose energy. The cases are the ones that gained: a ball rolling on the open bed, whose
// contact kept points its roll had carried behind its foot (1.7 % in one step); a ball rolling across the seam of the
// bed's box and a pocket mouth's strip, where the box's rounded edge pushed it on; and a fast ball meeting an end
// cushion where the seam of the face's two triangles lies near its equator (6.7 %).
TEST(PlayFeel, NoPhysicsStepAddsEnergyToARollingBall)
{
    struct Shot {
        const char* name;
        float x, z, heading, speed;
    };
    std::vector<Shot> shots = {
        {"along the open bed", 0.0f, -8.0f, 0.0f, 3.0f},
        {"fast along the open bed", 0.0f, -8.0f, 10.0f, 20.0f},
        {"over the seam of bed and mouth", -4.5f, 12.27f, -85.0f, 1.3f},
    };
    for (float x = 0.25f; x <= 5.0f; x += 0.25f) shots.push_back({"into an end cushion", x - 2.8f, 8.0f, 33.7f, 8.7f});
    for (const Shot& shot : shots) {
        SCOPED_TRACE(testing::Message() << shot.name << " from " << shot.x << ", " << shot.z);
        EXPECT_LE(feel::mostEnergyGainedInAStep(shot.x, shot.z, shot.heading, shot.speed, 2.0f),
                  pool::testing::kMostEnergyGainedInAStep);
    }
}

TEST(PlayFeel, TheContactRestitutionRule)
{
    platform::PhysicMaterial ball;
    ball.bounciness = 1.0f;
    ball.bounceCombine = platform::PhysicCombine::Multiply;
    ball.restitutionScale = 0.95f;
    platform::PhysicMaterial offBed = ball;
    offBed.bounciness = 0.2f;
    platform::PhysicMaterial cushion;
    cushion.bounciness = 0.9f;
    cushion.bounceCombine = platform::PhysicCombine::Multiply;
    cushion.bounceFade = 0.005f;
    platform::PhysicMaterial cloth;  // no bounce, minimum wins over average
    cloth.bounceCombine = platform::PhysicCombine::Minimum;
    struct Case {
        const char* name;
        const platform::PhysicMaterial& a;
        const platform::PhysicMaterial& b;
        float speed;
        float expected;
    };
    const Case cases[] = {
        {"ball on ball", ball, ball, 20.0f, 0.95f},
        {"ball off the bed on ball", offBed, ball, 20.0f, 0.2f * 0.95f},
        {"ball on cushion, gently", ball, cushion, 0.0f, 0.9f * 0.95f},
        {"ball on cushion, hard", cushion, ball, 40.0f, 0.9f * 0.95f * 0.8f},
        {"ball on cushion, harder than the fade's floor", ball, cushion, 500.0f, 0.9f * 0.95f * 0.5f},
        {"ball on cloth", ball, cloth, 20.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(platform::PhysicMaterial::restitution(c.a, c.b, c.speed), c.expected, 1e-5f);
    }
}

// The Real table, measured as the harness measures it, held at the real figures it was built to.
namespace {
using pool::TableFeel;
float units(float metresPerSecond) { return metresPerSecond / feel::kMetresPerUnit; }
float metres(float worldUnits) { return worldUnits * feel::kMetresPerUnit; }
}  // namespace

TEST(RealFeel, TheClothSlowsARollingBallByAConstantHundredthOfGravity)
{
    for (const auto& [from, to] : {std::pair{0.8f, 0.6f}, std::pair{0.2f, 0.1f}}) {
        SCOPED_TRACE(testing::Message() << from << " to " << to << " m/s");
        const float a = metres(feel::rollingDeceleration(units(from), units(to), TableFeel::Real));
        EXPECT_GE(a, 0.085f);
        EXPECT_LE(a, 0.13f);
    }
    const float rolled = metres(feel::rollDistance(units(1.0f), TableFeel::Real));
    EXPECT_GE(rolled, 3.4f);
    EXPECT_LE(rolled, 10.0f);
    // Classic keeps the design's damping: a third as far.
    EXPECT_LT(metres(feel::rollDistance(units(1.0f), TableFeel::Classic)), 1.5f);
    const feel::SlideToRoll s = feel::slideToRoll(units(1.0f), TableFeel::Real);
    ASSERT_TRUE(s.rolled);
    EXPECT_LT(s.seconds, 0.25f);
    EXPECT_LT(s.distance, 3.0f);
}

TEST(RealFeel, BallsAndCushionsBounceAsRealOnesAtABreaksSpeedToo)
{
    for (const float v : {0.5f, 2.7f, 6.0f}) {
        SCOPED_TRACE(v);
        const float e = feel::ballBallRestitution(units(v), TableFeel::Real);
        EXPECT_GE(e, 0.93f);
        EXPECT_LE(e, 0.98f);
    }
    const float soft = feel::cushionRestitution(units(0.5f), TableFeel::Real);
    const float hard = feel::cushionRestitution(units(6.0f), TableFeel::Real);
    EXPECT_GE(soft, 0.75f);
    EXPECT_LE(soft, 0.9f);
    EXPECT_GE(hard, 0.6f);
    EXPECT_LT(hard, soft);
}

TEST(RealFeel, ACutThrowsTheObjectBallAsTheSlidingFrictionGives)
{
    const struct {
        const char* name;
        float speed;
        bool rolling;
        float least, most;
    } shots[] = {{"firm, sliding", 1.7f, false, 1.5f, 4.0f},
                 {"slow, sliding", 0.29f, false, 2.0f, 6.0f},
                 {"slow, rolling", 0.29f, true, 1.5f, 5.0f}};
    for (const auto& shot : shots) {
        SCOPED_TRACE(shot.name);
        const float real = feel::cutThrowDegrees(30.0f, units(shot.speed), shot.rolling, TableFeel::Real);
        EXPECT_GE(real, shot.least);
        EXPECT_LE(real, shot.most);
        EXPECT_GT(real, feel::cutThrowDegrees(30.0f, units(shot.speed), shot.rolling, TableFeel::Classic))
            << "the slow balls' grip throws more than Classic's constant 0.022";
    }
}

TEST(Spin, DrawComesBackFollowGoesOnAndSideTurnsACushionsRebound)
{
    for (const TableFeel table : {TableFeel::Classic, TableFeel::Real}) {
        SCOPED_TRACE(table == TableFeel::Real ? "Real" : "Classic");
        // 1.5 m/s, the cue ball a ball width short of a full hit.
        const float draw = metres(feel::cueBallAfterFullHit(1.5f, {0.0f, -0.4f}, 1.0f, table));
        const float plain = metres(feel::cueBallAfterFullHit(1.5f, {0.0f, 0.0f}, 1.0f, table));
        const float follow = metres(feel::cueBallAfterFullHit(1.5f, {0.0f, 0.4f}, 1.0f, table));
        EXPECT_LE(draw, -0.3f) << "draw brings the cue ball back";
        EXPECT_LT(std::abs(plain), 0.15f) << "a centre hit stuns";
        EXPECT_GE(follow, plain + 0.3f) << "follow carries it on";
        // 45° into a side cushion at 1 m/s, with side either way.
        const float right = feel::cushionReboundDegrees(1.0f, {0.4f, 0.0f}, table);
        const float none = feel::cushionReboundDegrees(1.0f, {0.0f, 0.0f}, table);
        const float left = feel::cushionReboundDegrees(1.0f, {-0.4f, 0.0f}, table);
        EXPECT_GE(right - left, 5.0f) << "side spin moves the rebound by several degrees";
        EXPECT_GE(right, none);
        EXPECT_LE(left, none + 0.5f);
    }
}

TEST(RealFeel, TwoHundredBreaksOpenTheRackAsARealBreakDoes)
{
    const feel::Breaks b = feel::breaks(8, 200, TableFeel::Real);
    // Professionals pocket a ball on about two thirds of eight-ball breaks.
    EXPECT_GE(b.pocketedAny, 100);
    EXPECT_LE(b.pocketedAny, 170);
    EXPECT_LE(b.pocketedKey, 10) << "the 8 on the break";
    EXPECT_GE(b.medianCushionBalls, 4.0f);
    EXPECT_EQ(b.fourAtCushions, b.count) << "every break sends four balls to a cushion or down";
    EXPECT_LE(b.maxSeconds, 15.0f);
    EXPECT_EQ(b.lost, 0);
    EXPECT_EQ(b.unrested, 0);
    EXPECT_LE(b.maxEnergyGainWithMouths, 0.015f) << "bed and mouths";
}

TEST(RealFeel, ABallThatStopsInAPocketsMouthStaysThere)
{
    // Slow balls sent into a corner's mouth along the cushion and at it; each either drops or
    // stops, and once still it does not set off again.
    struct Shot {
        float x, z, heading, speed;
    };
    std::vector<Shot> shots;
    for (const float speed : {2.0f, 3.0f, 4.0f}) {
        for (const float heading : {20.0f, 35.0f, 45.0f}) shots.push_back({4.6f, 10.6f, heading, speed});
    }
    for (const Shot& shot : shots) {
        SCOPED_TRACE(testing::Message() << "heading " << shot.heading << " at " << shot.speed);
        pool::testing::TableFixture t(1, TableFeel::Real);
        t.clearBalls();
        platform::GameObject& ball = t.cueBall();
        pool::testing::TableFixture::place(ball, {shot.x, pool::TableLayout::kBallY, shot.z});
        t.engine.runFrame();
        pool::testing::TableFixture::strike(ball, shot.heading, shot.speed);
        std::optional<glm::vec3> stoppedAt;
        for (int frame = 0; frame < 600 && !pool::testing::TableFixture::isMarked(ball); ++frame) {
            t.engine.runFrame();
            const glm::vec3 p = ball.transform().position();
            if (!stoppedAt && pool::testing::TableFixture::speed(ball) == 0.0f) stoppedAt = p;
            if (stoppedAt) ASSERT_LT(glm::distance(p, *stoppedAt), 1e-3f) << "crept on at frame " << frame;
        }
        EXPECT_TRUE(stoppedAt || pool::testing::TableFixture::isMarked(ball));
    }
}
