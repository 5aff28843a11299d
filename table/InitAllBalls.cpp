/*
 * Turns a game type into a shuffled set of racked balls and enters them in the match. The work
 * runs in three steps: RandomArray decides which number stands at each rack position, rackPosition
 * turns the position into a place on the cloth, and initAllBalls clones the template there with
 * its picture and id. The match's group lists filled here are what the referee later empties to
 * judge a win. Nothing clears those lists first, so a second call would add to them.
 */
#include "table/InitAllBalls.h"
#include "match/Match.h"
#include "match/TableLayout.h"
#include "table/BallScript.h"

#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/math/Transform.h"
#include "platform/render/Renderer.h"
#include "platform/resources/Resources.h"

#include <cassert>
#include <cmath>
#include <string>

namespace pool {

int InitAllBalls::rowCount(int row, bool nineBall)
{
    if (!nineBall) return row;
    const int n = row % 4;
    return n == 0 ? 2 : n;  // 1, 2, 3, 2, 1
}

// Walks down the rows, taking each row's balls off the position until the rest falls inside one.
// Position 4 becomes 3, then 1 in the third row, so on the Classic table x = 1.1 - 1.1 = 0 and z =
// 5.8 + 2.2 = 8.0.
glm::vec3 InitAllBalls::rackPosition(int position, bool nineBall, TableFeel feel)
{
    // Classic: spots 1.1 apart in rows 1.1 apart. Real: touching balls, rows √3/2 apart, each
    // spot a little more than a ball apart so that the rack's small random gaps stay open.
    const bool real = feel == TableFeel::Real;
    const float pitch = real ? kRealPitch : 1.1f;
    const float rowStep = real ? kRealPitch * std::sqrt(3.0f) / 2.0f : 1.1f;
    int p = position;
    for (int row = 1; row <= 5; ++row) {
        const int n = rowCount(row, nineBall);
        if (p < n) {
            const float x = pitch * static_cast<float>(p) - 0.5f * pitch * static_cast<float>(n - 1);
            return {x, TableLayout::kBallY, kFootSpotZ + rowStep * static_cast<float>(row - 1)};
        }
        p -= n;
    }
    assert(false && "rack position beyond the last row");
    return {};
}

std::vector<int> InitAllBalls::RandomArray(int length, int index)
{
    // Length 8 gives 15 entries and 9 gives 9.
    const int n = length > 8 ? 9 : 15;
    std::vector<int> pool;
    for (int v = 0; v < n; ++v) {
        // The fixed value stays out of the draw, otherwise it could appear twice.
        if (v != index) pool.push_back(v);
    }
    std::vector<int> result(static_cast<std::size_t>(n));
    platform::Device& device = engine().device();
    for (int i = 0; i < n; ++i) {
        if (i == 4) {
            result[4] = index;
            continue;
        }
        // The draw's upper end c - 0.1 keeps k below c; the last entry is drawn with weight 0.9.
        const float c = static_cast<float>(pool.size());
        const int k = static_cast<int>(device.randomRange(0.0f, c - 0.1f));
        result[static_cast<std::size_t>(i)] = pool[static_cast<std::size_t>(k)];
        pool.erase(pool.begin() + k);
    }
    return result;
}

void InitAllBalls::initAllBalls(int gameType)
{
    const bool nineBall = gameType == kNineBall;
    // Values are one below the ball numbers, so 7 fixes the 8 ball.
    const std::vector<int> values = RandomArray(gameType, 7);
    Match& match = Match::of(*this);

    textures.assign(nineBall ? 10 : 16, platform::Texture());
    for (std::size_t i = 0; i < textures.size(); ++i) {
        textures[i] = engine().resources().texture("snooker" + std::to_string(i));
    }

    platform::GameObject* original = ball.get();
    assert(original && "the rack has no ball template; the scene must set InitAllBalls::ball");
    if (!original) return;
    // Only decides how the pictures face at the start (about 65 degrees about x).
    const glm::quat facing = platform::quatXYZW(1.0f, 0.0f, 0.0f, 1.5707964f);
    const int count = static_cast<int>(values.size());
    const TableFeel feel = match.tableFeel(engine().prefs());
    for (int p = 0; p < count; ++p) {
        glm::vec3 spot = rackPosition(p, nineBall, feel);
        // Jitter cannot make balls overlap: diagonal neighbours close by at most 0.004 · (0.5 +
        // 0.866), about 0.0055, within the spare 0.006.
        if (feel == TableFeel::Real) {
            // No rack is perfect: each ball sits up to kRackJitter off its spot.
            spot.x += engine().device().randomRange(-kRackJitter, kRackJitter);
            spot.z += engine().device().randomRange(-kRackJitter, kRackJitter);
        }
        platform::GameObject& copy = engine().instantiate(*original, spot, facing);
        const int id = values[static_cast<std::size_t>(p)] + 1;
        if (platform::Renderer* look = copy.getComponent<platform::Renderer>()) {
            look->material().mainTexture = textures[static_cast<std::size_t>(id)];
        }
        if (BallScript* script = copy.getComponent<BallScript>()) script->ballId = id;
        if (nineBall) {
            // The 8 joins no group in either game, so an empty group means that only the 8 is left
            // to pot.
            if (id != 8) match.BallGroup_ONE_NINE.Add(copy);
        } else if (id >= 1 && id <= 7) {
            match.BallGroup_ONE_EIGHT.Add(copy);
        } else if (id >= 9) {
            match.BallGroup_TWO_EIGHT.Add(copy);
        }
        // Logic reads entry 0 of this list as the cue ball, so a racked ball must not come first.
        match.BallGroup_TOTAL.Add(copy);
    }
}

}  // namespace pool
