#include "foundation/ConstOfGame.h"

namespace pool {

const glm::vec3 ConstOfGame::CUEBALL_POSITION{0.0f, BALL_Y, -8.0f};

glm::vec2 ConstOfGame::dragFactors(int w, int h)
{
    // The products in integers, the divisions in floating point.
    return {static_cast<float>(w * 4) / 800.0f, static_cast<float>(h * 4) / 480.0f};
}

}  // namespace pool
