/*
 * Turns a device's pixel size and dpi into measures of the design area, with the screen height
 * alone setting the scale.
 */
#include "foundation/ScreenFit.h"
#include "foundation/ConstOfMenu.h"

#include "platform/device/Device.h"
#include "platform/gui/TouchArea.h"

namespace pool {

float ScreenFit::unitPixels(const platform::Device& device)
{
    return static_cast<float>(device.screenHeight) / ConstOfMenu::desiginHeight;
}

float ScreenFit::unitMm(const platform::Device& device)
{
    // At 960 pixels high and 320 dpi, 2 / 320 × 25.4 gives about 0.16 mm; without a positive dpi
    // the result is 0.
    return device.dpi > 0.0f ? unitPixels(device) / device.dpi * 25.4f : 0.0f;
}

float ScreenFit::touchUnits(const platform::Device& device)
{
    return platform::TouchArea::unitsOfMm(kMinTouchMm, device.dpi, unitPixels(device));
}

glm::vec2 ScreenFit::visibleX(const platform::Device& device)
{
    const float s = unitPixels(device);
    if (!(s > 0.0f)) return {0.0f, ConstOfMenu::desiginWidth};
    const float visible = static_cast<float>(device.screenWidth) / s;
    // On 1920 × 960, 960 units are visible, so side is 80 and the edges are -80 and 880.
    const float side = (visible - ConstOfMenu::desiginWidth) * 0.5f;
    return {-side, ConstOfMenu::desiginWidth + side};
}

}  // namespace pool
