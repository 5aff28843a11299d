#include "foundation/ConstOfGame.h"

#include "platform/device/Device.h"

namespace pool {

const glm::vec3 ConstOfGame::CUEBALL_POSITION{0.0f, 0.98f, -8.0f};
int ConstOfGame::kitBallNum = 0;
float ConstOfGame::SCALEX = 4.0f;
float ConstOfGame::SCALEY = 4.0f;

glm::vec2 ConstOfGame::dragFactors(int w, int h)
{
    // The products in integers, the divisions in floating point.
    return {static_cast<float>(w * 4) / 800.0f, static_cast<float>(h * 4) / 480.0f};
}

void ConstOfGame::setUpScreenFactors(const platform::Device& device)
{
    static bool done = false;
    if (done) return;
    done = true;
    const glm::vec2 f = dragFactors(device.screenWidth, device.screenHeight);
    SCALEX = f.x;
    SCALEY = f.y;
}

}  // namespace pool
