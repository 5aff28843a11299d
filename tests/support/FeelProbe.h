#pragma once
#include "match/TableFeel.h"

#include <glm/glm.hpp>

#include <vector>

namespace pool::testing::feel {

/// How the game's balls play on the game's own table (TableFixture), measured the way one
/// would film real balls: strike, watch, read speeds and angles. World units and seconds; one
/// unit is one ball width, 57.15 mm on a real ball.
inline constexpr float kMetresPerUnit = 0.05715f;

/// Ball against ball, head on, the struck ball sliding: (separation speed) / (approach speed)
/// over the physics step of the contact, with the cloth's pull during that step added back.
float ballBallRestitution(float speed, TableFeel feel = TableFeel::Classic);
/// The same against a side cushion, square on.
float cushionRestitution(float speed, TableFeel feel = TableFeel::Classic);

struct SlideToRoll {
    bool rolled = false;
    float seconds = 0.0f;
    float distance = 0.0f;  // units (ball widths)
};
/// A ball struck without spin at `speed` until its contact point with the cloth stops slipping.
SlideToRoll slideToRoll(float speed, TableFeel feel = TableFeel::Classic);

/// The slowing of a rolling ball, units/s², while its speed falls from `from` to `to`.
float rollingDeceleration(float from, float to, TableFeel feel = TableFeel::Classic);

/// The object ball's departure from the line of centres on a cut of `cutDegrees` (degrees,
/// positive = thrown the way the cue ball travels). `rolling`: the cue ball arrives rolling
/// (from far away); otherwise it arrives sliding (from close by).
float cutThrowDegrees(float cutDegrees, float speed, bool rolling, TableFeel feel = TableFeel::Classic);

struct FullHit {
    float afterContact = 0.0f;  // cue ball speed just after the hit / approach speed
    float settled = 0.0f;       // cue ball speed once it rolls again (or rests) / approach speed
    float travel = 0.0f;        // how far the cue ball goes on after the hit, units
};
/// A straight full hit on a still ball; the cue ball arrives sliding or rolling.
FullHit straightFullHit(float speed, bool rolling, TableFeel feel = TableFeel::Classic);

/// A lone ball sent rolling from (x, z) on the heading (degrees) at `speed`, played for at most
/// `seconds`: the largest share of its kinetic energy it gained over one physics step, as the
/// table fixture's watch measures it (TableFixture::Outcome::maxEnergyGain).
float mostEnergyGainedInAStep(float x, float z, float headingDegrees, float speed, float seconds,
                              TableFeel feel = TableFeel::Classic);

struct Breaks {
    int count = 0;
    int pocketedAny = 0;  // breaks that pocket a numbered ball
    int pocketedKey = 0;  // ... the 8 (eight-ball rack) or the 9 (nine-ball rack)
    int pocketedCue = 0;
    int lost = 0;      // balls lost, over all breaks
    int unrested = 0;  // breaks still moving after 60 s
    float medianSeconds = 0.0f;
    float maxSeconds = 0.0f;
    float medianMoved = 0.0f;     // median distance a racked ball moved (pocketed ones count)
    float medianNearSpot = 0.0f;  // median count of racked balls left within half a ball of their spot
    float maxOverlap = 0.0f;
    float maxBedVerticalSpeed = 0.0f;
    float maxEnergyGain = 0.0f;            // largest share of kinetic energy gained over one physics step
    float maxEnergyGainWithMouths = 0.0f;  // ... counting the balls in the pockets' mouths too
    float medianCushionBalls = 0.0f;       // numbered balls that touch a cushion, or drop, in a break
    float fewestCushionBalls = 0.0f;
    int fourAtCushions = 0;  // breaks in which at least four numbered balls touch a cushion or drop
};
/// `count` full-power breaks of the rack `billiard` (8 or 9) from the cue ball's spot, the
/// aim varied uniformly by up to ±`aimSpread` degrees, each with its own seed.
Breaks breaks(int billiard, int count, float aimSpread = 1.0f, unsigned seed = 1, TableFeel feel = TableFeel::Classic);
/// The same breaks at the table's own full stroke.
Breaks breaks(int billiard, int count, TableFeel feel);

/// How far a ball rolls from `speed` (units/s, already rolling, along the table's length) until
/// it rests: the length of its path, units, cushions met on the way included.
float rollDistance(float speed, TableFeel feel = TableFeel::Classic);

/// A stroke from the game's own cue (power level and tip) on a full hit: the cue ball `gap`
/// units short of contact with a still object ball straight ahead. Where the cue ball ends up
/// along the line, relative to where it met the ball (negative: drawn back), once both rest.
float cueBallAfterFullHit(float metresPerSecond, glm::vec2 tip, float gap, TableFeel feel);

/// A rolling ball sent into a side cushion at 45° with the tip at `tip`: the rebound's angle
/// from the cushion's normal, degrees, read once the ball has left the cushion and rolls.
float cushionReboundDegrees(float metresPerSecond, glm::vec2 tip, TableFeel feel);

}  // namespace pool::testing::feel
