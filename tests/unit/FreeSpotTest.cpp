// Where a pocketed cue ball goes back when a ball lies on its spot.
#include "support/GlmPrint.h"

#include "table/Logic.h"

#include "platform/device/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using platform::testing::near;
using pool::Logic;

// Shares its height, 0.98, with the balls in both tests, so distances are measured flat on the
// table.
const glm::vec3 kSpot(0.0f, 0.98f, -8.0f);

// Centre distance from p to the closest ball, or infinity for an empty list, so the first ball of
// a random layout passes the overlap check.
float nearestBall(glm::vec3 p, const std::vector<glm::vec3>& others)
{
    float nearest = std::numeric_limits<float>::infinity();
    for (const glm::vec3& o : others) nearest = std::min(nearest, glm::distance(p, o));
    return nearest;
}

TEST(FreeSpot, MovesAlongTheLongAxisToTheNearestPlaceWhereNoBallIsTouched)
{
    struct Case {
        const char* what;
        glm::vec3 spot;
        std::vector<glm::vec3> others;
        float z;
    };
    // Balls touch at a centre distance of 1, and the expected places keep 1.01. A ball 0.2 to the
    // side therefore needs sqrt(1.01² - 0.2²) = 0.99 along z. In the row, -7 + 1.01 = -5.99 lies
    // 2.01 from the spot, while the other end, -11.01, lies 3.01 away. In the last case -12 - 1.01
    // = -13.01 is past the bed's limit of 12.3, so the other side is taken.
    const Case cases[] = {
        {"no ball near", kSpot, {{3.0f, 0.98f, -8.0f}, {0.0f, 0.98f, 5.8f}}, -8.0f},
        {"a ball just clear of it", kSpot, {{0.0f, 0.98f, -6.9f}}, -8.0f},
        {"a ball towards the rack", kSpot, {{0.2f, 0.98f, -7.8f}}, -7.8f - 0.99f},
        {"a ball towards the cushion", kSpot, {{-0.2f, 0.98f, -8.2f}}, -8.2f + 0.99f},
        {"a ball on it and one behind", kSpot, {{0.0f, 0.98f, -8.0f}, {0.0f, 0.98f, -9.2f}}, -8.0f + 1.01f},
        {"a row along the table",
         kSpot,
         {{0.0f, 0.98f, -8.0f}, {0.0f, 0.98f, -9.0f}, {0.0f, 0.98f, -7.0f}, {0.0f, 0.98f, -10.0f}},
         -7.0f + 1.01f},
        {"the free side would be off the bed", {0.0f, 0.98f, -12.0f}, {{0.0f, 0.98f, -12.0f}}, -12.0f + 1.01f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const glm::vec3 spot = Logic::freeSpot(c.spot, c.others);
        EXPECT_TRUE(near(spot, glm::vec3(c.spot.x, c.spot.y, c.z), 1e-3f));
        EXPECT_GE(nearestBall(spot, c.others), 1.0f);
    }
}

// Against a scan along z: the place found touches no ball, lies on the bed, and no clearly free
// place is nearer to the spot.
TEST(FreeSpot, AgreesWithAScanAlongTheTableForScatteredBalls)
{
    platform::Random random(7);
    for (int trial = 0; trial < 300; ++trial) {
        std::vector<glm::vec3> others;
        const int n = random.intIn(1, 6);
        // Overlapping candidates are dropped and drawn again, so the loop ends with exactly n
        // balls, not after n draws.
        while (static_cast<int>(others.size()) < n) {
            const glm::vec3 p{random.realIn(-1.5f, 1.5f), 0.98f, random.realIn(-11.0f, -5.0f)};
            if (nearestBall(p, others) >= 1.0f) others.push_back(p);  // balls never overlap
        }
        SCOPED_TRACE(testing::Message() << "trial " << trial << " with " << n << " balls");
        const glm::vec3 spot = Logic::freeSpot(kSpot, others);
        ASSERT_FLOAT_EQ(spot.x, kSpot.x);
        ASSERT_FLOAT_EQ(spot.y, kSpot.y);
        ASSERT_LE(std::abs(spot.z), 12.3f);
        ASSERT_GE(nearestBall(spot, others), 1.0f - 1e-4f) << "lands inside a ball at z " << spot.z;
        const float found = std::abs(spot.z - kSpot.z);
        // Steps of 0.001 cover the bed, and places no nearer than the answer are skipped. The
        // bound is 1.02, not 1, because the answer keeps about 1.01: a gap with a clearance of
        // 1.005 may be passed over.
        for (float z = -12.3f; z <= 12.3f; z += 0.001f) {
            if (std::abs(z - kSpot.z) >= found) continue;
            ASSERT_LT(nearestBall({kSpot.x, kSpot.y, z}, others), 1.02f)
                << "z " << z << " is free and nearer than the place found, " << spot.z;
        }
    }
}

}  // namespace
