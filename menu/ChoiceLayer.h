#pragma once
#include "platform/core/Component.h"
#include "platform/gui/Gui.h"
#include "platform/resources/Texture.h"

#include <glm/glm.hpp>

#include <array>

namespace pool {

/// The game type layer: the eight-ball ("Hard") and nine-ball ("Easy") buttons grow from nothing
/// and take clicks once they are full size.
class ChoiceLayer : public platform::Component {
public:
    platform::Texture backgroundOfChoiceMenu;
    std::array<platform::GuiStyle, 2> buttonStyleOfChoice;  // by the button's index
    bool scaleFlag = true;
    float scaleFactor = 0.0f;
    float buttonSize = 120.0f;
    float buttonStartX = 200.0f;
    float buttonStartY = 220.0f;
    glm::mat4 guiMatrix{0.0f};

    void start() override;
    void onGUI() override;
    /// The buttons grow again from nothing.
    void restData();

private:
    void choose(int gameType);
};

}  // namespace pool
