// The rack at the start of a match, and the shuffle behind it.
#include "support/GameFixture.h"
#include "support/GlmPrint.h"
#include "support/HeadlessScene.h"

#include "shot/GameLayer.h"
#include "table/InitAllBalls.h"

#include "platform/core/Engine.h"
#include "platform/math/Transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace {

using platform::testing::near;
using pool::GameLayer;
using pool::InitAllBalls;
using pool::testing::GameFixture;
using pool::testing::idsIn;

std::vector<int> sorted(std::vector<int> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

std::vector<int> range(int from, int to)
{
    std::vector<int> v;
    for (int i = from; i <= to; ++i) v.push_back(i);
    return v;
}

TEST(Rack, PutsEveryNumberOnceWithTheEightInTheMiddleOfTheThirdRow)
{
    struct Case {
        int billiard;
        bool nineBall;
        int solids, stripes, nineList, total;
    };
    const Case cases[] = {
        {8, false, 7, 7, 0, 16},
        {0, false, 7, 7, 0, 16},  // no game type stored yet
        {9, true, 0, 0, 8, 10},
    };
    for (const Case& c : cases) {
        for (unsigned seed : {1u, 2u, 3u, 40u, 977u}) {
            SCOPED_TRACE(testing::Message() << "game type " << c.billiard << ", seed " << seed);
            GameFixture game(c.billiard);
            game.engine().device().seedRandom(seed);
            game.start();
            ASSERT_EQ(game.match().BallGroup_TOTAL.Count(), c.total);
            EXPECT_EQ(game.match().BallGroup_ONE_EIGHT.Count(), c.solids);
            EXPECT_EQ(game.match().BallGroup_TWO_EIGHT.Count(), c.stripes);
            EXPECT_EQ(game.match().BallGroup_ONE_NINE.Count(), c.nineList);
            EXPECT_EQ(game.rack().textures.size(), c.nineBall ? 10u : 16u);

            std::vector<int> racked = idsIn(game.match().BallGroup_TOTAL);
            racked.erase(racked.begin());  // the cue ball
            EXPECT_EQ(sorted(racked), range(1, c.total - 1));
            EXPECT_EQ(racked[4], 8) << "position 4 does not hold the 8";
            for (int p = 0; p < c.total - 1; ++p) {
                const glm::vec3 at = game.match().BallGroup_TOTAL[p + 1]->transform().position();
                EXPECT_TRUE(near(at, InitAllBalls::rackPosition(p, c.nineBall), 1e-2f)) << "position " << p;
            }
            if (c.nineBall) {
                EXPECT_EQ(sorted(idsIn(game.match().BallGroup_ONE_NINE)), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 9}));
            } else {
                EXPECT_EQ(sorted(idsIn(game.match().BallGroup_ONE_EIGHT)), range(1, 7));
                EXPECT_EQ(sorted(idsIn(game.match().BallGroup_TWO_EIGHT)), range(9, 15));
            }
        }
    }
}

// The order a seed racks, the same under every standard library: worked out by hand from the
// generator's fixed output and the shuffle's rule, not by running it.
TEST(Rack, ASeedGivesTheSameRackEverywhere)
{
    struct Case {
        int billiard;
        unsigned seed;
        std::vector<int> balls;  // by rack position
    };
    const Case cases[] = {
        {8, 1, {6, 15, 11, 14, 8, 1, 3, 5, 13, 2, 7, 4, 10, 9, 12}},
        {9, 1, {4, 9, 6, 7, 8, 1, 2, 3, 5}},
        {8, 42, {6, 13, 15, 2, 8, 11, 10, 7, 9, 1, 5, 3, 4, 12, 14}},
        {9, 42, {3, 7, 9, 1, 8, 5, 6, 4, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "game type " << c.billiard << ", seed " << c.seed);
        GameFixture game(c.billiard);
        game.engine().device().seedRandom(c.seed);
        game.start();
        std::vector<int> racked = idsIn(game.match().BallGroup_TOTAL);
        ASSERT_FALSE(racked.empty());
        racked.erase(racked.begin());  // the cue ball
        EXPECT_EQ(racked, c.balls);
    }
}

// Each draw takes pool entry k = trunc(r) for r uniform in [0, c - 0.1]: the first c - 1 entries
// with probability 1 / (c - 0.1) each and the last with 0.9 / (c - 0.1). A uniform draw (1 / c)
// lies more than ten standard errors away at this many racks; the bounds allow five.
TEST(Rack, ShuffleDrawsThePoolsLastEntryLessOften)
{
    struct Case {
        int length;
        int balls;
    };
    constexpr int kRacks = 200000;
    for (const Case c : {Case{8, 15}, Case{9, 9}}) {
        SCOPED_TRACE(testing::Message() << c.balls << " balls");
        platform::testing::HeadlessScene scene;
        scene.device().seedRandom(20240307);
        InitAllBalls& rack = scene.spawnWith<InitAllBalls>("AllScript");
        scene.flush();

        std::vector<int> first(static_cast<std::size_t>(c.balls), 0);
        int lastTwoInOrder = 0;  // the second-to-last draw took the smaller of two values
        for (int i = 0; i < kRacks; ++i) {
            const std::vector<int> values = rack.RandomArray(c.length, 7);
            ASSERT_EQ(static_cast<int>(values.size()), c.balls);
            ++first[static_cast<std::size_t>(values[0])];
            if (values[static_cast<std::size_t>(c.balls - 2)] < values[static_cast<std::size_t>(c.balls - 1)]) {
                ++lastTwoInOrder;
            }
        }

        auto expectShare = [](int count, double p, const char* what) {
            const double share = static_cast<double>(count) / kRacks;
            const double error = std::sqrt(p * (1.0 - p) / kRacks);
            EXPECT_NEAR(share, p, 5.0 * error) << what;
        };
        // Position 0 draws from the c = balls - 1 values other than 7; the last of them is the
        // largest value.
        const double c0 = c.balls - 1;
        expectShare(first[static_cast<std::size_t>(c.balls - 1)], 0.9 / (c0 - 0.1), "the last pool entry first");
        for (int v = 0; v < c.balls - 1; ++v) {
            if (v == 7) {
                EXPECT_EQ(first[7], 0) << "the 8 ball drawn for position 0";
                continue;
            }
            SCOPED_TRACE(v);
            expectShare(first[static_cast<std::size_t>(v)], 1.0 / (c0 - 0.1), "an earlier pool entry first");
        }
        // With two values left the smaller is entry 0 (weight 1), the larger entry 1 (0.9).
        expectShare(lastTwoInOrder, 1.0 / 1.9, "the smaller of the last two drawn first");
    }
}

// Racked balls settle and then lie still to the last bit: no ball's place or turn changes from
// frame to frame, so the picture of a player taking aim can be kept rather than drawn again. A
// fading spin, damped every frame but never quite zero, once kept every ball awake and creeping.
TEST(Rack, SettlesAndThenLiesStillToTheLastBit)
{
    for (int billiard : {8, 9}) {
        SCOPED_TRACE(testing::Message() << "game type " << billiard);
        GameFixture game(billiard);
        game.start();
        game.stepFrames(5 * 60);
        struct Pose {
            glm::vec3 position;
            glm::quat rotation;
        };
        auto poses = [&game] {
            std::vector<Pose> all;
            const pool::BallList& balls = game.match().BallGroup_TOTAL;
            for (int i = 0; i < balls.Count(); ++i) {
                all.push_back({balls[i]->transform().position(), balls[i]->transform().rotation()});
            }
            return all;
        };
        const std::vector<Pose> settled = poses();
        ASSERT_EQ(static_cast<int>(settled.size()), game.match().BallGroup_TOTAL.Count());
        for (int second = 1; second <= 3; ++second) {
            game.stepFrames(60);
            const std::vector<Pose> now = poses();
            ASSERT_EQ(now.size(), settled.size());
            for (std::size_t i = 0; i < now.size(); ++i) {
                EXPECT_EQ(now[i].position, settled[i].position) << "ball " << i << ", " << second << " s later";
                EXPECT_TRUE(now[i].rotation == settled[i].rotation)
                    << "ball " << i << " turned, " << second << " s later";
            }
        }
    }
}

}  // namespace
