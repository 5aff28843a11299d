#pragma once
#include <glm/glm.hpp>

namespace platform {
class Device;
}

namespace pool {

/// What a screen of the game must give a finger and an eye, and the screen's measures in the
/// design units (800 × 480, scaled by the screen height) that every screen is laid out in.
struct ScreenFit {
    /// Least short side of a control's touch area (Android asks for 48 dp, about 7.6 mm).
    static constexpr float kMinTouchMm = 7.0f;
    /// Least height of a capital letter of any text.
    static constexpr float kMinCapitalMm = 2.0f;

    /// Screen pixels of one design unit.
    static float unitPixels(const platform::Device& device);
    /// Millimetres of one design unit on the screen.
    static float unitMm(const platform::Device& device);
    /// The least touch side in design units.
    static float touchUnits(const platform::Device& device);
    /// The screen's left and right edges in design units: 0 and 800 on 5:3, beyond on wider
    /// screens, within on narrower ones.
    static glm::vec2 visibleX(const platform::Device& device);
};

}  // namespace pool
