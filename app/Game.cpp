#include "app/Game.h"

#include "scenes/Scenes.h"

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/device/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/RenderBackend.h"
#include "platform/resources/Resources.h"

#include <cstdio>

namespace pool {

void applyDeviceOptions(const Options& o, platform::Engine& engine)
{
    platform::Device& device = engine.device();
    if (o.screenWidth) device.screenWidth = *o.screenWidth;
    if (o.screenHeight) device.screenHeight = *o.screenHeight;
    if (o.dpi) device.dpi = *o.dpi;
    if (o.platform) device.platform = *o.platform;
    if (o.lang) device.language = platform::languageFromCode(*o.lang);
    if (o.seed) device.seedRandom(*o.seed);
    if (o.date) {
        platform::LocalDate date;
        std::sscanf(o.date->c_str(), "%d-%d-%d", &date.year, &date.month, &date.day);
        device.setDateSource([date] { return date; });
    }
}

namespace {

std::unique_ptr<platform::Prefs> makePrefs(const Options& o)
{
    if (o.prefs && *o.prefs == ":memory:") return std::make_unique<platform::MemoryPrefs>();
    if (o.prefs) return platform::openPrefs(*o.prefs);
    // Headless runs are tests and automation: they never touch the player's own store.
    if (o.headless) return std::make_unique<platform::MemoryPrefs>();
    return platform::openPrefs(platform::defaultPrefsPath());
}

}  // namespace

int runGame(const Options& o)
{
    platform::Backends backends;
    backends.prefs = makePrefs(o);
    backends.resources = std::make_unique<platform::Resources>(
        std::vector<std::filesystem::path>{SOLOPOOL_SOURCE_ASSETS, SOLOPOOL_BUILD_ASSETS});
    platform::Engine engine(std::move(backends));
    applyDeviceOptions(o, engine);
    registerScenes(engine);
    if (!engine.hasScene(o.scene)) {
        std::fprintf(stderr, "--scene: no scene is called '%s' (MenuScene, GameScene)\n", o.scene.c_str());
        return 2;
    }
    engine.loadScene(o.scene);
    for (int frame = 0; o.frames < 0 || frame < o.frames; ++frame) {
        engine.runFrame();
        if (engine.device().quitRequested()) break;
    }
    return 0;
}

}  // namespace pool
