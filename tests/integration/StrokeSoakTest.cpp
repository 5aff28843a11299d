// Whole strokes on the real table: the break, a thousand random strokes, and a determinism hash.
#include "support/GlmPrint.h"
#include "support/TableFixture.h"

#include "match/Stroke.h"

#include "match/Match.h"
#include "scenes/Table.h"
#include "table/BallScript.h"

#include "platform/device/Random.h"
#include "platform/physics/Physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

using pool::TableLayout;
using pool::testing::TableFixture;

namespace {

// Under the address sanitizer the soak runs half the strokes; SOLOPOOL_SOAK_STROKES
// sets the number outright.
int soakStrokes()
{
    if (const char* env = std::getenv("SOLOPOOL_SOAK_STROKES")) return std::max(1, std::atoi(env));
#if defined(__SANITIZE_ADDRESS__)
    return 500;
#else
    return 1000;
#endif
}

std::uint64_t mix(std::uint64_t hash, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;  // FNV-1a
    return hash;
}

std::uint64_t hashBreak(unsigned seed)
{
    TableFixture t(seed);
    t.rack(8);
    TableFixture::strike(t.cueBall(), 0.0f, pool::kFullStrokeSpeed);
    const TableFixture::Outcome out = t.runUntilRest();
    std::uint64_t hash = 14695981039346656037ull;
    hash = mix(hash, &out.frames, sizeof out.frames);
    for (platform::GameObject* ball : t.balls()) {
        const int id = TableFixture::ballId(*ball);
        const glm::vec3 p = ball->transform().position();
        const glm::quat q = ball->transform().rotation();
        hash = mix(hash, &id, sizeof id);
        hash = mix(hash, &p, sizeof p);
        hash = mix(hash, &q, sizeof q);
    }
    for (int id : out.pocketed) hash = mix(hash, &id, sizeof id);
    return hash;
}

}  // namespace

TEST(Break, AFullPowerBreakComesToRestWithEveryBallOnTheBedOrPocketed)
{
    for (const int billiard : {8, 9}) {
        SCOPED_TRACE(billiard);
        TableFixture t(3);
        t.rack(billiard);
        TableFixture::strike(t.cueBall(), 0.0f, pool::kFullStrokeSpeed);
        const TableFixture::Outcome out = t.runUntilRest();
        EXPECT_TRUE(out.rested) << "still moving after " << out.frames << " frames";
        EXPECT_TRUE(out.lost.empty()) << out.lost.size() << " balls lost";
        EXPECT_TRUE(out.inMouth.empty()) << out.inMouth.size() << " balls resting in a pocket's mouth";
        EXPECT_LE(out.maxOverlap, 0.05f);
        EXPECT_LT(out.maxBedVerticalSpeed, 3.0f);
        EXPECT_LT(out.cushionOvershoot, 0.0f);
        // Every ball that is not pocketed stands on the cloth.
        for (platform::GameObject* ball : t.balls()) {
            if (TableFixture::isMarked(*ball)) continue;
            const glm::vec3 p = ball->transform().position();
            EXPECT_TRUE(TableLayout::onBed(p) && std::abs(p.y - 0.98f) < 0.01f)
                << "ball " << TableFixture::ballId(*ball) << " at " << platform::testing::show(p);
        }
        std::printf("[ break %d ] rest after %d frames, %zu pocketed, max overlap %.4f\n", billiard, out.frames,
                    out.pocketed.size(), out.maxOverlap);
    }
}

TEST(Strokes, RandomStrokesNeverLoseABallNorPressBallsIntoEachOther)
{
    const int strokes = soakStrokes();
    constexpr int kStrokesPerRack = 10;
    platform::Random random(20240611u);
    auto unit = [&random] { return random.realIn(0.0f, 1.0f); };

    int pocketed = 0, inMouth = 0, lost = 0, unrested = 0, longest = 0;
    float overlap = 0.0f, overshoot = -1.0f, jump = 0.0f, gain = 0.0f;
    long frames = 0;
    std::unique_ptr<TableFixture> t;
    for (int s = 0; s < strokes; ++s) {
        SCOPED_TRACE(testing::Message() << "stroke " << s);
        if (s % kStrokesPerRack == 0) {
            t.reset();  // the fixture owns the match's class-level lists: one at a time
            t = std::make_unique<TableFixture>(1000u + static_cast<unsigned>(s));
            t->rack(8);
        }
        // The cue ball on a random free place of the bed, as a re-spot puts it.
        glm::vec3 place(0.0f);
        for (int attempt = 0; attempt < 200; ++attempt) {
            place = {unit() * 11.8f - 5.9f, 0.98f, unit() * 24.2f - 12.1f};
            const auto balls = t->balls();
            if (std::none_of(balls.begin(), balls.end(), [&](platform::GameObject* b) {
                    return b != &t->cueBall() && glm::distance(b->transform().position(), place) < 1.05f;
                })) {
                break;
            }
        }
        t->cueBall().getComponent<pool::BallScript>()->isAlowRemove = false;
        TableFixture::place(t->cueBall(), place);
        const float heading = unit() * 360.0f;
        const int bars = std::min(22, 2 + static_cast<int>(unit() * 21.0f));
        TableFixture::strike(t->cueBall(), heading, pool::strokeSpeed(bars));

        const TableFixture::Outcome out = t->runUntilRest(60.0f);
        frames += out.frames;
        longest = std::max(longest, out.frames);
        unrested += out.rested ? 0 : 1;
        pocketed += static_cast<int>(out.pocketed.size());
        inMouth += static_cast<int>(out.inMouth.size());
        lost += static_cast<int>(out.lost.size());
        overlap = std::max(overlap, out.maxOverlap);
        overshoot = std::max(overshoot, out.cushionOvershoot);
        jump = std::max(jump, out.maxBedVerticalSpeed);
        gain = std::max(gain, out.maxEnergyGain);
        EXPECT_TRUE(out.lost.empty()) << "heading " << heading << ", power " << bars << " from "
                                      << platform::testing::show(place);
        // A lost ball would hold up every later stroke; take it off.
        for (platform::GameObject* ball : t->balls()) {
            const int id = TableFixture::ballId(*ball);
            if (ball != &t->cueBall() && std::find(out.lost.begin(), out.lost.end(), id) != out.lost.end()) {
                pool::Match::of(t->engine).BallGroup_TOTAL.Remove(ball);
                t->engine.destroy(*ball);
            }
        }
    }
    std::printf(
        "[ strokes ] %d strokes: %d balls pocketed, %d resting in a pocket's mouth, %d lost, "
        "%d not at rest after 60 s; max overlap %.4f, cushion overshoot %.4f, max vertical speed on "
        "the bed %.3f, most energy gained in a step %.3f %%; frames to rest: mean %ld, max %d\n",
        strokes, pocketed, inMouth, lost, unrested, overlap, overshoot, jump, 100.0f * gain, frames / strokes, longest);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(unrested, 0);
    EXPECT_LE(overlap, 0.05f);
    EXPECT_LT(overshoot, 0.0f);
    // The balls never hop: the ball script's stop at a vertical speed of 3 fired in no stroke.
    EXPECT_LT(jump, 3.0f);
    EXPECT_LE(gain, pool::testing::kMostEnergyGainedInAStep) << "a physics step added energy";
    EXPECT_GT(pocketed, strokes / 20) << "the pockets hardly take a ball";
}

// The hash of the seeded break below as the solver and the table now play it. A change to the
// physics (materials, solver settings, the table's shape) changes it: when that was meant, run
// the test and store the value it prints. (Last stored when the bed, the cushions and the catch
// box met the balls by the sphere-box test, and the cushions became boxes with triangle jaws.)
constexpr std::uint64_t kStoredBreakHash = 0xfe86795fdc2e9ef7ull;

TEST(Determinism, ASeededBreakHashesTheSameAtRestEveryRun)
{
    const std::uint64_t first = hashBreak(42);
    const std::uint64_t second = hashBreak(42);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, kStoredBreakHash) << "the seeded break now hashes to 0x" << std::hex << first
                                       << ": the physics plays differently";
    // A different rack order changes the hash, so the hash does see the balls.
    EXPECT_NE(first, hashBreak(43));
}
