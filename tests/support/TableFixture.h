#pragma once
#include "match/TableFeel.h"

#include "platform/core/Engine.h"
#include "platform/core/Handle.h"

#include <glm/glm.hpp>

#include <vector>

namespace pool::testing {

/// The most kinetic energy of the balls on the bed that one physics step may add, as a share.
/// None in truth; what remains is at most 0.3 % (0.21 % in 200 nine-ball breaks, 0.26 % in the
/// 1,000-stroke soak), from slow balls (under 0.5 units/s) against a corner pocket's jaw: a
/// few thousandths of the energy of a ball at 1 unit/s. Before contacts on spheres were
/// mended, breaks gained up to 6.7 %.
inline constexpr float kMostEnergyGainedInAStep = 0.005f;

/// A headless engine with the real table, the cue ball on its spot and the ball template: the
/// game scene's physics without the referee, so tests and benchmarks see what the pockets mark.
class TableFixture {
public:
    explicit TableFixture(unsigned seed = 1, TableFeel feel = TableFeel::Classic);
    TableFixture(const TableFixture&) = delete;
    TableFixture& operator=(const TableFixture&) = delete;

    platform::Engine engine;

    platform::GameObject& cueBall() const { return *m_cueBall.get(); }
    /// Racks the numbered balls with the game's own rack (8: fifteen, 9: nine).
    void rack(int billiard = 8);
    /// A numbered ball copied from the template at `position`.
    platform::GameObject& placeBall(glm::vec3 position, int id);
    /// Every ball still on the table or in a pocket (the cue ball first).
    std::vector<platform::GameObject*> balls();
    /// Destroys every numbered ball.
    void clearBalls();

    /// Sends `ball` along the heading (degrees, (sin, 0, cos)) at `speed`, as the cue does.
    static void strike(platform::GameObject& ball, float headingDegrees, float speed);
    /// Puts a ball at `position` at rest, as the referee re-spots the cue ball.
    static void place(platform::GameObject& ball, glm::vec3 position);

    static bool isMarked(const platform::GameObject& ball);
    static int ballId(const platform::GameObject& ball);
    static float speed(const platform::GameObject& ball);

    /// What became of one shot.
    struct Outcome {
        int frames = 0;
        bool rested = false;
        float maxOverlap = 0.0f;    // deepest overlap of two unpocketed balls in any frame
        std::vector<int> pocketed;  // ids marked by the catch collider, in order
        std::vector<int> inMouth;   // ids at rest off the bed above the cloth, unmarked
        std::vector<int> lost;      // ids off the bed and nowhere else, unmarked
        // How far a ball's centre got past the bed's bound (6.1, 12.3) along a cushion, away
        // from the pockets' mouths; negative while none got there.
        float cushionOvershoot = -1.0f;
        // The fastest vertical speed of a ball on the bed after any physics step (the game stops
        // a ball dead from 3 on).
        float maxBedVerticalSpeed = 0.0f;
        // The largest share by which the kinetic energy of the balls on the bed grew over one
        // physics step (balls that enter or leave the bed in it aside): the solver adds none.
        float maxEnergyGain = 0.0f;
        // The same for the balls on the bed and those standing in the pockets' mouths, where a
        // ball against a jaw must not creep on either.
        float maxEnergyGainWithMouths = 0.0f;
        // Numbered balls that reached a cushion (on the bed, the centre within 0.05 of touching
        // its face), by id.
        std::vector<int> cushioned;
    };
    /// Runs frames until every unpocketed ball rests (squared speed <= 0.01, as the referee
    /// asks) or `maxSeconds` of game time pass. Marked numbered balls are destroyed the frame
    /// they are marked and a marked cue ball is stilled, as the referee does.
    Outcome runUntilRest(float maxSeconds = 60.0f);

private:
    platform::Ref<platform::GameObject> m_watch;
    platform::Ref<platform::GameObject> m_cueBall;
    platform::Ref<platform::GameObject> m_template;
    platform::Ref<platform::GameObject> m_rack;
};

}  // namespace pool::testing
