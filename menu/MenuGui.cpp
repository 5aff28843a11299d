/*
 * Gives a menu layer's pass its GUI transform, or tells the layer to draw nothing.
 */
#include "menu/MenuGui.h"
#include "foundation/ConstOfMenu.h"

#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/gui/Gui.h"

namespace pool::menugui {

bool hasArea(const platform::Device& device) { return device.screenWidth > 0 && device.screenHeight > 0; }

bool begin(platform::Engine& engine, glm::mat4& guiMatrix)
{
    if (!hasArea(engine.device())) return false;
    // Written back through the reference, so the layer keeps the new matrix for later passes; an
    // all-zero one counts as unset too.
    if (pixelsPerUnit(guiMatrix) <= 0.0f) guiMatrix = ConstOfMenu::getMatrix(engine.device());
    engine.gui().setMatrix(guiMatrix);
    return true;
}

}  // namespace pool::menugui
