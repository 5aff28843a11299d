#include "menu/MenuGui.h"
#include "foundation/ConstOfMenu.h"
#include "foundation/ScreenFit.h"

#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/gui/Gui.h"

#include <algorithm>

namespace pool::menugui {
namespace {

// The cloth at a backdrop's left and right edges, between its corner balls (texture x, y from
// the bottom, width, height).
constexpr platform::GuiRect kLeftCloth{0.0f, 0.35f, 0.02f, 0.3f};
constexpr platform::GuiRect kRightCloth{0.98f, 0.35f, 0.02f, 0.3f};

}  // namespace

bool hasArea(const platform::Device& device) { return device.screenWidth > 0 && device.screenHeight > 0; }

bool begin(platform::Engine& engine, glm::mat4& guiMatrix)
{
    if (!hasArea(engine.device())) return false;
    // Taken anew every pass: a phone that turns, or a resized window, lays the layer out again.
    guiMatrix = ConstOfMenu::getMatrix(engine.device());
    engine.gui().setMatrix(guiMatrix);
    return true;
}

void drawBackdrop(platform::Engine& engine, const platform::Texture& picture)
{
    // The picture keeps the design area and its aspect: its titles and corner balls stay whole on
    // every screen. On a screen wider than 5:3 the bands beside it take the cloth of the picture's
    // own edges, between the corner balls, so the screen is covered without bars.
    platform::Gui& gui = engine.gui();
    const glm::vec2 visible = ScreenFit::visibleX(engine.device());
    const float band = std::max(0.0f, -visible.x);
    if (band > 0.0f) {
        gui.drawTextureWithTexCoords({-band, 0.0f, band, ConstOfMenu::desiginHeight}, picture, kLeftCloth);
        gui.drawTextureWithTexCoords({ConstOfMenu::desiginWidth, 0.0f, band, ConstOfMenu::desiginHeight}, picture,
                                     kRightCloth);
    }
    gui.drawTexture({0.0f, 0.0f, ConstOfMenu::desiginWidth, ConstOfMenu::desiginHeight}, picture);
}

void drawCloth(platform::Engine& engine, const platform::Texture& picture)
{
    const glm::vec2 visible = ScreenFit::visibleX(engine.device());
    engine.gui().drawTextureWithTexCoords({visible.x, 0.0f, visible.y - visible.x, ConstOfMenu::desiginHeight}, picture,
                                          kLeftCloth);
}

}  // namespace pool::menugui
