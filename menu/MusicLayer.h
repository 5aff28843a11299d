#pragma once
#include "platform/core/Component.h"
#include "platform/gui/Gui.h"
#include "platform/resources/Texture.h"

#include <glm/glm.hpp>

#include <array>

namespace pool {

/// The sound layer: the music and sound-effect switches, stored as "offMusic" and "offEffect"
/// (0 on, 1 off), and below them the table switch, Classic or Real ("tableFeel"). Pictures are
/// indexed the same way: entry 0 on, entry 1 off.
class MusicLayer : public platform::Component {
public:
    platform::Texture backgroundOfMusicLayer;
    std::array<platform::Texture, 2> musicBtns;
    std::array<platform::Texture, 2> musicTex;
    std::array<platform::Texture, 2> effectBtns;
    std::array<platform::Texture, 2> effectTex;
    int effectIndex = 0;  // its remainder by 2 is the stored switch
    int musicIndex = 0;
    platform::GuiStyle btStyle;
    /// The buttons' pictures while pressed, indexed as their own; an empty one keeps btStyle's.
    std::array<platform::Texture, 2> musicBtnsDown;
    std::array<platform::Texture, 2> effectBtnsDown;
    glm::mat4 guiMatrix{0.0f};
    /// The table switch's button, lettered with the choice in the device's language. Set in the
    /// scene.
    platform::GuiStyle tableStyle;

    /// Where the table switch lies (design units).
    static constexpr platform::GuiRect kTableSwitch{290.0f, 416.0f, 220.0f, 60.0f};

    /// The switch a counter stands for, 0 or 1, also for a negative counter.
    static int remainder(int index) { return ((index % 2) + 2) % 2; }

    void start() override;
    void onGUI() override;

private:
    void drawTableSwitch();
    void drawSwitch(int& index, const char* key, const std::array<platform::Texture, 2>& label,
                    const std::array<platform::Texture, 2>& button, const std::array<platform::Texture, 2>& pressed,
                    float y);
};

}  // namespace pool
