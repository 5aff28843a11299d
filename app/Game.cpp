#include "app/Game.h"
#include "app/AutoPlay.h"
#include "app/WindowedRun.h"

#include "foundation/ConstOfMenu.h"
#include "foundation/ProductSettings.h"
#include "hud/UI.h"
#include "scenes/Scenes.h"
#include "match/Match.h"

#include "platform/ads/AdIdentifiers.h"
#include "platform/ads/SimulatedAds.h"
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

// The advert identifiers: the first ads.ini of the data folders, then the flags over it.
void useAdIdentifiers(const Options& o, const std::vector<std::filesystem::path>& folders)
{
    ProductSettings product = ProductSettings::current();
    bool found = false;
    for (const std::filesystem::path& folder : folders) {
        const std::filesystem::path file = folder / "ads.ini";
        if (!std::filesystem::exists(file)) continue;
        found = true;
        std::string error;
        if (auto ids = platform::ads::readAdIdentifiers(file, error)) {
            product.adAppId = ids->appId;
            product.adBannerUnitId = ids->bannerUnitId;
            product.adInterstitialUnitId = ids->interstitialUnitId;
        } else {
            platform::log::warn("ads: '" + file.string() + "' cannot be used (" + error +
                                "); adverts get only the identifiers the flags give");
        }
        break;
    }
    if (!found && !(o.adAppId && o.adBannerUnit && o.adInterstitialUnit)) {
        platform::log::warn("ads: no ads.ini in the data folders; adverts get only the identifiers the flags give");
    }
    if (o.adAppId) product.adAppId = *o.adAppId;
    if (o.adBannerUnit) product.adBannerUnitId = *o.adBannerUnit;
    if (o.adInterstitialUnit) product.adInterstitialUnitId = *o.adInterstitialUnit;
    ProductSettings::use(std::move(product));
}

std::unique_ptr<platform::ads::AdSdk> makeAds(const Options& o)
{
    platform::ads::SimulatedAdsSettings settings;
    using Mode = platform::ads::SimulatedAdsSettings::Mode;
    settings.mode = o.ads == "off" ? Mode::Off : o.ads == "fail" ? Mode::Fail : Mode::On;
    settings.latency = o.adsLatency;
    return std::make_unique<platform::ads::SimulatedAds>(std::move(settings));
}

}  // namespace

int runGame(const Options& o)
{
    platform::Backends backends;
    backends.prefs = makePrefs(o);
    const std::vector<std::filesystem::path> dataFolders{SOLOPOOL_SOURCE_ASSETS, SOLOPOOL_BUILD_ASSETS};
    backends.resources = std::make_unique<platform::Resources>(dataFolders);
    useAdIdentifiers(o, dataFolders);
    backends.ads = makeAds(o);
    std::unique_ptr<WindowedRun> window;
    if (!o.headless) {
        int code = 0;
        if (!(window = WindowedRun::open(o, code))) return code;
        window->addBackends(backends);
    }
    platform::Engine engine(std::move(backends));
    applyDeviceOptions(o, engine);
    if (window) window->attach(engine, o);
    registerScenes(engine, o.menu == "layers" ? MenuFrontEnd::Layers : MenuFrontEnd::Start);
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
