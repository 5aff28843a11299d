/*
 * Computes the matrix from design units to GUI pixels, and its inverse, afresh from the screen
 * size at each call.
 */
#include "foundation/ConstOfMenu.h"

#include "platform/device/Device.h"
#include "platform/math/Transform.h"

namespace pool {

glm::mat4 ConstOfMenu::getMatrix(int w, int h)
{
    const float width = static_cast<float>(w), height = static_cast<float>(h);
    const float s = height / desiginHeight;
    // At 1280 by 720, s is 1.5 and t is (1280 - 1200) / 2 = 40; on screens narrower than 5:3 t
    // turns negative.
    const float t = (width - desiginWidth * height / desiginHeight) * 0.5f;
    return platform::trs({t, 0.0f, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), {s, s, 1.0f});
}

glm::mat4 ConstOfMenu::getMatrix(const platform::Device& device)
{
    return getMatrix(device.screenWidth, device.screenHeight);
}

glm::mat4 ConstOfMenu::getInvertMatrix(const platform::Device& device) { return glm::inverse(getMatrix(device)); }

}  // namespace pool
