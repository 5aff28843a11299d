#include "scenes/Scenes.h"

#include "ads/AdControl.h"
#include "foundation/ScreenFit.h"
#include "foundation/Settings.h"
#include "scenes/Menus.h"

#include "platform/core/Engine.h"
#include "platform/gui/Gui.h"

namespace pool {

void buildMenuScene(platform::Engine& engine, MenuFrontEnd menu)
{
    // Every button of the immediate-mode screens takes presses over a finger's width.
    engine.gui().minTouchMm = ScreenFit::kMinTouchMm;
    engine.gui().minCapitalMm = ScreenFit::kMinCapitalMm;
    // A fresh settings object comes with every load of the menu; only the first one stays.
    platform::GameObject& settings = engine.createObject("Settings");
    settings.addComponent<Settings>();
    // The advert controller likewise: the first stays for the run, later copies remove themselves.
    engine.createObject("AdControl").addComponent<AdControl>();
    if (menu == MenuFrontEnd::Layers) {
        buildLayerMenu(engine);
    } else {
        buildStartMenu(engine);
    }
}

void registerScenes(platform::Engine& engine, MenuFrontEnd menu)
{
    engine.registerScene("MenuScene", [menu](platform::Engine& e) { buildMenuScene(e, menu); });
    engine.registerScene("GameScene", buildGameScene);
}

}  // namespace pool
