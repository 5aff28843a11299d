#include "menu/MenuGui.h"
#include "foundation/ConstOfMenu.h"
#include "foundation/ScreenFit.h"

#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/gui/Gui.h"

#include <algorithm>

namespace pool::menugui {

bool hasArea(const platform::Device& device) { return device.screenWidth > 0 && device.screenHeight > 0; }

bool begin(platform::Engine& engine, glm::mat4& guiMatrix)
{
    if (!hasArea(engine.device())) return false;
    // Taken anew every pass: a phone that turns, or a resized window, lays the layer out again.
    guiMatrix = ConstOfMenu::getMatrix(engine.device());
    engine.gui().setMatrix(guiMatrix);
    return true;
}

platform::GuiRect backdropRect(const platform::Device& device)
{
    // Covers the whole screen at the picture's own 5:3: wider screens crop its top and bottom,
    // narrower ones its sides, and nothing is stretched.
    const glm::vec2 visible = ScreenFit::visibleX(device);
    const float width = std::max(visible.y - visible.x, ConstOfMenu::desiginWidth);
    const float height = width * ConstOfMenu::desiginHeight / ConstOfMenu::desiginWidth;
    return {(ConstOfMenu::desiginWidth - width) * 0.5f, (ConstOfMenu::desiginHeight - height) * 0.5f, width, height};
}

void drawBackdrop(platform::Engine& engine, const platform::Texture& picture)
{
    engine.gui().drawTexture(backdropRect(engine.device()), picture);
}

}  // namespace pool::menugui
