#include "menu/AboutLayer.h"
#include "foundation/ConstOfMenu.h"
#include "menu/MenuGui.h"

#include "platform/core/Engine.h"
#include "platform/gui/Gui.h"

namespace pool {

void AboutLayer::start() { guiMatrix = ConstOfMenu::getMatrix(engine().device()); }

void AboutLayer::onGUI()
{
    if (!menugui::begin(engine(), guiMatrix)) return;
    platform::Gui& gui = engine().gui();
    menugui::drawBackdrop(engine(), backgroundOfAboutLayer);
    // Higher than the design has it, clear of the advert banner along the screen's bottom.
    gui.drawTexture({148.0f, 134.0f, 504.0f, 299.0f}, aboutOfAboutLayer);
}

}  // namespace pool
