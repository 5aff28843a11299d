#pragma once
#include "platform/core/Component.h"
#include "platform/gui/Gui.h"
#include "platform/resources/Texture.h"

#include <glm/glm.hpp>

#include <array>

namespace pool {

/// The mode layer: time trial, practice and the leaderboard, sliding in to the middle. Time trial
/// and practice start the game scene.
class ModeChoiceLayer : public platform::Component {
public:
    platform::Texture backgroundOfModeChoicerMenu;
    std::array<platform::GuiStyle, 3> buttonStyleOfModeChoice;  // by the button's index
    std::array<float, 3> ButtonPositionOfX{};
    float buttonOfCurrentMovingDistance = 0.0f;
    float buttonOfMaxDistance = 144.0f;
    float startYOfModeChoice = 180.0f;
    float buttonOfficerOfHeight = 90.0f;
    bool moveFlag = true;
    glm::mat4 guiMatrix{0.0f};

    void start() override;
    void onGUI() override;
    /// Buttons back to their start positions; the slide starts over.
    void restData();

private:
    void startGame(int timeFlag);
};

}  // namespace pool
