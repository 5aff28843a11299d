#pragma once
#include "platform/core/Component.h"
#include "platform/gui/Gui.h"
#include "platform/resources/Texture.h"

#include <glm/glm.hpp>

#include <array>

namespace pool {

/// The main layer of the immediate-mode menu: start, sound, help and about, sliding in from the
/// sides. Clicks count only once the buttons rest.
class MainLayer : public platform::Component {
public:
    platform::Texture backgroundOfMainMenu;
    std::array<platform::GuiStyle, 4> buttonStyleOfMain;  // by the button's index
    std::array<float, 4> ButtonPositionOfX{};
    float buttonOfficerOfHeight = 75.0f;
    float startYOfMainMenu = 150.0f;
    bool moveFlag = true;
    float buttonOfCurrentMovingDistance = 0.0f;
    float buttonOfMaxDistance = 80.0f;
    glm::mat4 guiMatrix{0.0f};

    void start() override;
    void onGUI() override;
    /// Buttons back to their start positions; the slide starts over.
    void restData();
};

}  // namespace pool
