#include "scenes/Scenes.h"

#include "ads/AdControl.h"
#include "foundation/Settings.h"

#include "platform/core/Engine.h"

namespace pool {

void buildMenuScene(platform::Engine& engine)
{
    // A fresh settings object comes with every load of the menu; only the first one stays.
    platform::GameObject& settings = engine.createObject("Settings");
    settings.addComponent<Settings>();
    // The advert controller likewise: the first stays for the run, later copies remove themselves.
    engine.createObject("AdControl").addComponent<AdControl>();
}

void registerScenes(platform::Engine& engine)
{
    engine.registerScene("MenuScene", buildMenuScene);
    engine.registerScene("GameScene", buildGameScene);
}

}  // namespace pool
