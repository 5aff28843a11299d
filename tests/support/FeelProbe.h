#pragma once
#include <vector>

namespace pool::testing::feel {

/// How the game's balls play on the game's own table (TableFixture), measured the way one
/// would film real balls: strike, watch, read speeds and angles. World units and seconds; one
/// unit is one ball width, 57.15 mm on a real ball.
inline constexpr float kMetresPerUnit = 0.05715f;

/// Ball against ball, head on, the struck ball sliding: (separation speed) / (approach speed)
/// over the physics step of the contact, with the cloth's pull during that step added back.
float ballBallRestitution(float speed);
/// The same against a side cushion, square on.
float cushionRestitution(float speed);

struct SlideToRoll {
    bool rolled = false;
    float seconds = 0.0f;
    float distance = 0.0f;  // units (ball widths)
};
/// A ball struck without spin at `speed` until its contact point with the cloth stops slipping.
SlideToRoll slideToRoll(float speed);

/// The slowing of a rolling ball, units/s², while its speed falls from `from` to `to`.
float rollingDeceleration(float from, float to);

/// The object ball's departure from the line of centres on a cut of `cutDegrees` (degrees,
/// positive = thrown the way the cue ball travels). `rolling`: the cue ball arrives rolling
/// (from far away); otherwise it arrives sliding (from close by).
float cutThrowDegrees(float cutDegrees, float speed, bool rolling);

struct FullHit {
    float afterContact = 0.0f;  // cue ball speed just after the hit / approach speed
    float settled = 0.0f;       // cue ball speed once it rolls again (or rests) / approach speed
    float travel = 0.0f;        // how far the cue ball goes on after the hit, units
};
/// A straight full hit on a still ball; the cue ball arrives sliding or rolling.
FullHit straightFullHit(float speed, bool rolling);

/// A lone ball sent rolling from (x, z) on the heading (degrees) at `speed`, played for at most
/// `seconds`: the largest share of its kinetic energy it gained over one physics step, as the
/// table fixture's watch measures it (TableFixture::Outcome::maxEnergyGain).
float mostEnergyGainedInAStep(float x, float z, float headingDegrees, float speed, float seconds);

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
    float maxEnergyGain = 0.0f;  // largest share of kinetic energy gained over one physics step
};
/// `count` full-power breaks of the rack `billiard` (8 or 9) from the cue ball's spot, the
/// aim varied uniformly by up to ±`aimSpread` degrees, each with its own seed.
Breaks breaks(int billiard, int count, float aimSpread = 1.0f, unsigned seed = 1);

}  // namespace pool::testing::feel
