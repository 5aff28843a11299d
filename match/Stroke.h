#pragma once
#include "foundation/ConstOfGame.h"

#include <glm/glm.hpp>

#include <cmath>

namespace pool {

/// The cue ball's speed for a power bar level `restBars` (1 to 22): (restBars − 1) ÷ 22 ×
/// MAX_SPEED world units per second, so 1 is no stroke and 22 about 47.73. Floating point
/// throughout: an integer (restBars − 1) / 22 would make every stroke 0.
constexpr float strokeSpeed(int restBars) { return static_cast<float>(restBars - 1) / 22.0f * ConstOfGame::MAX_SPEED; }

/// The strongest stroke the power bar gives.
inline constexpr float kFullStrokeSpeed = strokeSpeed(22);

/// Where a heading (degrees about the vertical axis) sends the cue ball: (sin θ, 0, cos θ).
inline glm::vec3 headingDirection(float degrees)
{
    const float theta = glm::radians(degrees);
    return {std::sin(theta), 0.0f, std::cos(theta)};
}

}  // namespace pool
