#pragma once
#include "foundation/ConstOfGame.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Hook.h"
#include "platform/gui/Gui.h"
#include "platform/resources/Texture.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace pool {

class Result;

/// The power bar, the tip line and the time-trial countdown. It also decides for every press
/// whether it belongs to the bar, the button strip or the camera, for the camera rig to read.
class PowerBar : public platform::Component {
public:
    // Pictures, set in the scene.
    platform::Texture bg;   // the bar's frame
    platform::Texture bar;  // the fill, read from the bottom up

    // The bar, in design units (y down).
    int groupX = 0;
    int groupY = 120;
    int groupWidth = 100;
    int groupHeight = 230;
    int barX = 5;
    int barY = 5;
    int barW = 40;
    int barH = 220;
    // The fill's texture coordinates; y is the bottom of the picture.
    float texX = 0.0f;
    float texY = 0.0f;
    float texW = 1.0f;
    float texH = 1.0f;
    int totalBars = ConstOfGame::POWER_STEPS;
    int barWidth = 0;  // design units of one power step, vertically despite the name
    platform::GuiRect groupRect;
    glm::mat4 invertMatrix{1.0f};
    glm::vec3 movePosition{0.0f};  // the pointer now, design units, y up
    glm::vec3 startPositon{0.0f};  // where the press began, design units, y up

    /// Clock glyphs: the digits 0 to 9, then the separator last. Set in the scene.
    std::vector<platform::Texture> textures;
    /// The countdown runs.
    bool isStartTime = false;
    int totalTime = ConstOfGame::TIME_TRIAL_SECONDS;
    int countTime = 0;  // whole seconds since the countdown began
    int startTime = 0;  // the game clock at the first frame, whole seconds
    // The clock, in design units.
    int x = 300;
    int y = 40;
    int numWidth = 32;
    int numHeight = 32;
    int span = 6;
    platform::Ref<Result> result;
    float xOffset = 0.0f;  // the bar's shift to the right, to keep it at the screen's left edge
    /// The HUD's message window; the clock moves down while it is shown. Set in the scene.
    platform::Ref<platform::GameObject> MessageWindow;
    /// The tip line's text, each GUI pass: the HUD shows it in its tip label.
    platform::Hook<const std::string&> showTip;

    void start() override;
    void update() override;
    void onGUI() override;

    /// Draws `time` seconds as MM:SS with the clock glyphs.
    void DrawTime(int time);

    /// The bar's shift to the right for a screen of w × h pixels: 0 at 1.7; on narrower screens it
    /// moves in with the cut edge, on wider ones (negative) out to the screen's left edge.
    static float offsetFor(int w, int h);
    /// The power level for a GUI y (design units, y down) of the pointer over the bar's column.
    int barsAt(float guiY) const;

    /// The press in progress began where the game screen takes it: not on the HUD, and with no
    /// window (the settings menu, an outcome) over the game. The shot buttons act only for it.
    bool pressForGame() const;
    /// ... and it began in the aiming phase: only such a press strikes, turns the aim or sets power.
    bool pressForAiming() const;
    /// Where a press sets power, in design units: the bar's column, grown to a finger's width.
    platform::GuiRect barTouchArea() const;
    /// The same in screen pixels (y down).
    platform::GuiRect touchPixels() const;

private:
    const platform::Texture& glyph(int index) const;
    bool overlayOpen() const;
    bool pressBlocked(glm::vec3 pointer) const;
    /// Decides for the press of this frame: it sets power (begun on the bar), keeps the camera
    /// still (begun on the buttons), or turns it (`touchFlag`).
    void placePress();
    /// The bar's place and the pointer's mapping for the screen as it is now.
    void fitScreen();

    bool m_pressForGame = false;
    bool m_pressInAiming = false;  // ... and began in the aiming phase: it may set power or turn
    glm::ivec2 m_screen{0};
    bool m_released = false;  // its release came this frame; it ends before the next
};

}  // namespace pool
