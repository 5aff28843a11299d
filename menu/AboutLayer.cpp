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
    gui.drawTexture({148.0f, 150.0f, 504.0f, 299.0f}, aboutOfAboutLayer);
}

}  // namespace pool
