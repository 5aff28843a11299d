#include "app/Game.h"
#include "app/AutoPlay.h"
#include "app/WindowedRun.h"

#include "foundation/ConstOfMenu.h"
#include "hud/UI.h"
#include "scenes/Scenes.h"
#include "match/Match.h"

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/device/Log.h"
#include "platform/device/Trace.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptInput.h"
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

bool matchOver()
{
    const UI* hud = UI::control.get();
    return hud && hud->openWindow() != UI::Window::None;
}

std::optional<int> attachScript(const Options& o, platform::Engine& engine)
{
    if (!o.script) return std::nullopt;
    platform::ScriptInput::Hooks hooks;
    hooks.designToPixels = [&engine](glm::vec2 design) {
        const glm::vec4 gui = ConstOfMenu::getMatrix(engine.device()) * glm::vec4(design, 0.0f, 1.0f);
        // The GUI counts y from the top, pointer pixels from the bottom.
        return glm::vec2(gui.x, static_cast<float>(engine.device().screenHeight) - gui.y);
    };
    hooks.aiming = [&engine] { return Match::of(engine).TOTAL_FLAG(); };
    hooks.over = matchOver;
    hooks.quit = [&engine] { engine.device().quit(); };
    std::string error;
    auto script = platform::ScriptInput::load(*o.script, std::move(hooks), error);
    if (!script) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    engine.input().setSource(std::make_unique<platform::ScriptInput>(std::move(*script)));
    return std::nullopt;
}

}  // namespace

int runGame(const Options& o)
{
    platform::Backends backends;
    backends.prefs = makePrefs(o);
    backends.resources = std::make_unique<platform::Resources>(
        std::vector<std::filesystem::path>{SOLOPOOL_SOURCE_ASSETS, SOLOPOOL_BUILD_ASSETS});
    std::unique_ptr<WindowedRun> window;
    if (!o.headless) {
        int code = 0;
        if (!(window = WindowedRun::open(o, code))) return code;
        window->addBackends(backends);
    }
    platform::Engine engine(std::move(backends));
    applyDeviceOptions(o, engine);
    if (window) window->attach(engine, o);
    registerScenes(engine);
    if (!engine.hasScene(o.scene)) {
        std::fprintf(stderr, "--scene: no scene is called '%s' (MenuScene, GameScene)\n", o.scene.c_str());
        return 2;
    }
    if (o.autoplay && o.script) {
        std::fprintf(stderr, "--autoplay and --script both drive the input: give one of them\n");
        return 2;
    }
    if (auto code = attachScript(o, engine)) return *code;
    if (o.autoplay) {
        engine.input().setSource(std::make_unique<AutoPlay>(engine, o.seed.value_or(1u), o.headless));
    }
    if (o.headless && !o.screenshot.empty()) {
        platform::log::warn("--screenshot: a headless run draws nothing; no picture is written (run it in a window)");
    }
    if (o.trace && !platform::trace::open(*o.trace)) return 2;
    // Scene loads are traced as they happen, which is at the end of a frame.
    std::string tracedScene;
    auto traceScene = [&] {
        if (engine.activeSceneName() == tracedScene) return;
        tracedScene = engine.activeSceneName();
        platform::trace::event("scene", {{"name", tracedScene}});
    };
    engine.loadScene(o.scene);
    traceScene();
    for (int frame = 0; o.frames < 0 || frame < o.frames; ++frame) {
        platform::trace::setFrame(engine.frameCount() + 1);
        if (!window) {
            engine.runFrame();
        } else if (!window->runFrame(engine)) {
            break;
        }
        traceScene();
        if (engine.device().quitRequested()) break;
    }
    platform::trace::close();
    return 0;
}

}  // namespace pool
