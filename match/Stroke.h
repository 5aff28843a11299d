#pragma once
#include "foundation/ConstOfGame.h"
#include "match/TableFeel.h"

#include <glm/glm.hpp>

#include <cmath>

namespace pool {

/// One stroke as the player set it: the power bar's level (1 to POWER_STEPS) and where the cue's
/// tip meets the cue ball, in ball radii from its centre as the player sees it (x right, y up).
struct Stroke {
    int bars = ConstOfGame::POWER_STEPS;
    glm::vec2 tip{0.0f};
};

/// How far from the centre the tip may be placed, in radii: beyond about half a radius a real
/// tip slips off the ball (a miscue).
inline constexpr float kTipReach = 0.5f;

/// The tip's offset held within kTipReach of the centre.
inline glm::vec2 clampTip(glm::vec2 tip)
{
    const float r = glm::length(tip);
    return r > kTipReach ? tip * (kTipReach / r) : tip;
}

/// The Classic table's cue ball speed for a power bar level `restBars`: (restBars − 1) ÷ 22 ×
/// MAX_SPEED world units per second, so 1 is no stroke and 22 about 47.73 (2.73 m/s). Floating
/// point throughout: an integer (restBars − 1) / 22 would make every stroke 0.
constexpr float strokeSpeed(int restBars)
{
    return static_cast<float>(restBars - 1) / static_cast<float>(ConstOfGame::POWER_STEPS) * ConstOfGame::MAX_SPEED;
}

/// The Real table's speed in m/s for a level: from a soft touch of 0.1 m/s at level 1 to a break
/// of 9.5 m/s at the top. The low steps are 0.1 m/s apart (0.1 + 0.1 (b − 1)); a cubic term
/// takes the upper ones to the break, where a step is about 1 m/s.
constexpr float realStrokeMetresPerSecond(int restBars)
{
    constexpr float kSoftest = 0.1f, kLowStep = 0.1f, kBreak = 9.5f;
    constexpr float top = static_cast<float>(ConstOfGame::POWER_STEPS - 1);
    constexpr float cubic = (kBreak - kSoftest - kLowStep * top) / (top * top * top);
    const float n = static_cast<float>(restBars - 1);
    return kSoftest + kLowStep * n + cubic * n * n * n;
}

/// The cue ball's speed for a level on a table, in world units per second.
float strokeSpeed(int restBars, TableFeel feel);

/// The strongest stroke the Classic power bar gives.
inline constexpr float kFullStrokeSpeed = strokeSpeed(ConstOfGame::POWER_STEPS);

/// Where a heading (degrees about the vertical axis) sends the cue ball: (sin θ, 0, cos θ).
inline glm::vec3 headingDirection(float degrees)
{
    const float theta = glm::radians(degrees);
    return {std::sin(theta), 0.0f, std::cos(theta)};
}

/// What a stroke gives the cue ball: the linear and angular velocity of one impulse along the
/// heading through the tip's point on the ball's back (a level cue). A centre hit spins nothing.
struct CueBallMotion {
    glm::vec3 velocity{0.0f};
    glm::vec3 angularVelocity{0.0f};  // radians per second
};
CueBallMotion strokeMotion(const Stroke& stroke, float headingDegrees, TableFeel feel);

}  // namespace pool
