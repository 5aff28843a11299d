#pragma once
#include <glm/glm.hpp>

#include <array>

namespace platform {
class Device;
}

namespace pool {

/// The design area of every immediate-mode screen and the menu layers' numbers.
struct ConstOfMenu {
    static constexpr float desiginWidth = 800.0f;
    static constexpr float desiginHeight = 480.0f;

    static constexpr int START_BUTTON = 0;
    static constexpr int MUSSIC_BUTTON = 1;
    static constexpr int HELP_BUTTON = 2;
    static constexpr int ABOUT_BUTTON = 3;
    static constexpr int EIGHT_BUTTON = 0;
    static constexpr int NINE_BUTTON = 1;
    static constexpr int COUNTDOW_BUTTON = 0;
    static constexpr int PRACTICE_BUTTON = 1;
    static constexpr int RANK_BUTTON = 2;

    static constexpr float movingSpeed = 80.0f;
    static constexpr std::array<float, 4> ButtonPositionOfX{128.0f, 416.0f, 128.0f, 416.0f};
    static constexpr std::array<float, 4> ButtonMovingStep{1.0f, -1.0f, 1.0f, -1.0f};
    static constexpr std::array<float, 3> BPositionXOfMode{128.0f, 416.0f, 128.0f};
    static constexpr std::array<float, 3> BMovingXStepOfMode{-1.0f, 1.0f, -1.0f};
    static constexpr float movingSpeedOFMode = 80.0f;

    static constexpr int MainID = 1;
    static constexpr int ChoiceID = 2;
    static constexpr int SoundID = 3;
    static constexpr int HelpID = 4;
    static constexpr int AboutID = 5;
    static constexpr int ModeChoiceID = 6;
    static constexpr int RankID = 7;

    /// The GUI scaling matrix for the screen as it is now: the design area scaled by the screen
    /// height and centred across the width.
    static glm::mat4 getMatrix(const platform::Device& device);
    static glm::mat4 getMatrix(int screenWidth, int screenHeight);
    /// Its inverse: GUI pixels back to design units.
    static glm::mat4 getInvertMatrix(const platform::Device& device);
};

}  // namespace pool
