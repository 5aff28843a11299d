#pragma once
#include "match/Stroke.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/gui/Gui.h"

#include <glm/glm.hpp>

#include <array>

namespace pool {

class InitAllBalls;
class Logic;
class MiniMap;

/// The game screen: starts the match on its first frame, draws the shot buttons and runs the
/// cue stroke.
class GameLayer : public platform::Component {
public:
    enum ButtonS { Go = 0, Far = 1, Near = 2, Left = 3, Right = 4, M = 5, firstV = 6, freeV = 7, thirdV = 8 };

    bool isFirstActionOver = false;
    bool isSecondActionOver = false;
    glm::mat4 guiMatrix{1.0f};
    std::array<platform::GuiStyle, 9> btnStyle;  // set in the scene
    platform::AudioClip startSound;              // set in the scene

    void start() override;
    void onGUI() override;

    /// Plays a stroke: the cue's pull-back and push run over the next GUI passes, then the cue
    /// ball leaves with what the stroke gives it. Only in the aiming phase.
    void strike(const Stroke& stroke);

    /// The design rectangle of a shot button.
    static platform::GuiRect buttonRect(ButtonS button);

private:
    void DrawButtons();
    void cueRunAction();
    void turnAim(float degrees);

    platform::Ref<Logic> logic;
    platform::Ref<MiniMap> miniMap;
    platform::Ref<InitAllBalls> initClass;
    Stroke m_stroke;  // the stroke under way
};

}  // namespace pool
