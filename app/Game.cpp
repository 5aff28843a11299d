#include "app/Game.h"
#include "app/AutoPlay.h"
#include "app/WindowedRun.h"

#include "foundation/ConstOfMenu.h"
#include "foundation/ProductSettings.h"
#include "hud/UI.h"
#include "match/Match.h"
#include "scenes/Scenes.h"

#include "platform/ads/AdIdentifiers.h"
#include "platform/ads/SimulatedAds.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/device/FrameLoop.h"
#include "platform/device/Log.h"
#include "platform/device/Trace.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptInput.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/RenderBackend.h"
#include "platform/resources/Resources.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pool {

// An option that was not given leaves the device's own value in place. runGame calls this before
// the window is attached and before the first scene loads.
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
        // The result of the scan is not looked at: parseOptions lets through only a real day
        // written as YYYY-MM-DD, so 2024-02-29 fills in 2024, 2 and 29.
        platform::LocalDate date;
        std::sscanf(o.date->c_str(), "%d-%d-%d", &date.year, &date.month, &date.day);
        // The date is captured by value, because the source is asked for it after this function
        // has returned. The run stays on that one day, even past midnight.
        device.setDateSource([date] { return date; });
    }
}

namespace {

// Where the store lives: none for an in-memory one.
std::optional<std::filesystem::path> storePath(const Options& o)
{
    // --prefs is looked at before --headless, so a headless run that names a file does use that
    // file.
    if (o.prefs) return *o.prefs == ":memory:" ? std::nullopt : std::optional<std::filesystem::path>(*o.prefs);
    // Headless runs are tests and automation: they never touch the player's own store.
    if (o.headless) return std::nullopt;
    return platform::defaultPrefsPath();
}

std::unique_ptr<platform::Prefs> makePrefs(const Options& o, const std::optional<std::filesystem::path>& store)
{
    if (store) return platform::openPrefs(*store);
    // With neither flag given, an empty store path can only mean that no default place was found.
    // With ':memory:' or --headless a store in memory was asked for, so nothing is reported.
    if (!o.prefs && !o.headless) {
        platform::log::warn(
            "prefs: no home folder for the store (HOME and XDG_DATA_HOME unset, no user entry); "
            "settings and scores of this run are kept in memory only");
    }
    return std::make_unique<platform::MemoryPrefs>();
}

// The same file, or the same name for one that is not there yet (an output must not become a
// store that this run is about to make).
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code ec;
    if (std::filesystem::equivalent(a, b, ec) && !ec) return true;
    const std::filesystem::path ca = std::filesystem::weakly_canonical(a, ec);
    if (ec) return false;
    const std::filesystem::path cb = std::filesystem::weakly_canonical(b, ec);
    return !ec && ca == cb;
}

bool insideFolder(const std::filesystem::path& file, const std::filesystem::path& folder)
{
    std::error_code ec;
    // The output may not exist yet, so only the part of its path that does exist is resolved; the
    // folder has to exist in full, or the answer is no.
    const std::filesystem::path f = std::filesystem::weakly_canonical(file, ec);
    if (ec) return false;
    const std::filesystem::path d = std::filesystem::canonical(folder, ec);
    if (ec) return false;
    // The paths are compared part by part, and the file is inside when every part of the folder
    // has been matched. For the folder /a/assets, /a/assets/x.png is inside but /a/assets2/x.png
    // is not, though a plain text prefix would take it.
    auto [end, _] = std::mismatch(d.begin(), d.end(), f.begin(), f.end());
    return end == d.end();
}

// What an output would overwrite of the store: the store itself, or a file SQLite keeps beside
// it (and deletes when it is done with it). Null when it is none of them.
const char* partOfStore(const std::filesystem::path& file, const std::filesystem::path& store)
{
    if (sameFile(file, store)) return "the preferences store";
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        std::filesystem::path companion = store;
        companion += suffix;
        if (sameFile(file, companion)) return "a file of the preferences store";
    }
    return nullptr;
}

// No output may overwrite what the run reads: the store, the script or an asset.
std::optional<int> checkOutputs(const Options& o, const std::optional<std::filesystem::path>& store,
                                const std::vector<std::filesystem::path>& assets)
{
    std::vector<std::pair<const char*, std::filesystem::path>> outputs;
    if (o.trace) outputs.emplace_back("--trace", *o.trace);
    if (const auto colon = o.screenshot.find(':'); colon != std::string::npos) {
        outputs.emplace_back("--screenshot", o.screenshot.substr(colon + 1));
    }
    for (const auto& [flag, file] : outputs) {
        const char* what = nullptr;
        if (store) what = partOfStore(file, *store);
        if (o.script && sameFile(file, *o.script)) what = "the input script";
        for (const auto& folder : assets) {
            if (insideFolder(file, folder)) what = "in the game's asset folder";
        }
        if (what) {
            std::fprintf(stderr, "%s: '%s' is %s; it would be overwritten (name another file)\n", flag,
                         platform::log::printable(file.string(), 4096).c_str(), what);
            return 2;
        }
    }
    return std::nullopt;
}

// An open HUD window is what marks the end of a match for the script. While there is no HUD, the
// answer is no.
bool matchOver()
{
    const UI* hud = UI::control.get();
    return hud && hud->openWindow() != UI::Window::None;
}

// The hooks hold the engine by reference, so they are good only while it lives; the source that
// carries them is handed to that same engine's input.
void attachScript(std::vector<platform::ScriptInput::Command> commands, platform::Engine& engine)
{
    platform::ScriptInput::Hooks hooks;
    hooks.designToPixels = [&engine](glm::vec2 design) {
        // The matrix is asked for at each call, so the result follows the device as it is then. On
        // a screen 720 pixels high, a GUI y of 100 becomes a pointer y of 620.
        const glm::vec4 gui = ConstOfMenu::getMatrix(engine.device()) * glm::vec4(design, 0.0f, 1.0f);
        // The GUI counts y from the top, pointer pixels from the bottom.
        return glm::vec2(gui.x, static_cast<float>(engine.device().screenHeight) - gui.y);
    };
    hooks.aiming = [&engine] { return Match::of(engine).TOTAL_FLAG(); };
    hooks.over = matchOver;
    hooks.quit = [&engine] { engine.device().quit(); };
    engine.input().setSource(std::make_unique<platform::ScriptInput>(std::move(commands), std::move(hooks)));
}

// The advert identifiers: the first ads.ini of the data folders, then the flags over it.
void useAdIdentifiers(const Options& o, const std::vector<std::filesystem::path>& folders)
{
    ProductSettings product = ProductSettings::current();
    bool found = false;
    for (const std::filesystem::path& folder : folders) {
        const std::filesystem::path file = folder / "ads.ini";
        // Whatever is there under the name is the first ads.ini, even one that cannot be read
        // (a loop of links, a FIFO, a folder); a folder that cannot be looked into is passed by.
        std::error_code ec;
        const std::filesystem::file_status there = std::filesystem::symlink_status(file, ec);
        if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory) {
            platform::log::warn("ads: cannot look for ads.ini in '" + platform::log::printable(folder.string(), 4096) +
                                "' (" + ec.message() + ")");
            continue;
        }
        if (!std::filesystem::exists(there)) continue;
        found = true;
        std::string error;
        if (auto ids = platform::ads::readAdIdentifiers(file, error)) {
            product.adAppId = ids->appId;
            product.adBannerUnitId = ids->bannerUnitId;
            product.adInterstitialUnitId = ids->interstitialUnitId;
        } else {
            platform::log::warn("ads: '" + platform::log::printable(file.string(), 4096) + "' cannot be used (" +
                                error + "); adverts get only the identifiers the flags give");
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
    // Any text but "off" and "fail" means on; parseOptions has already limited the choice to the
    // three words.
    settings.mode = o.ads == "off" ? Mode::Off : o.ads == "fail" ? Mode::Fail : Mode::On;
    settings.latency = o.adsLatency;
    return std::make_unique<platform::ads::SimulatedAds>(std::move(settings));
}

}  // namespace

int runGame(const Options& o)
{
    // Everything the command line names is checked before anything is touched: a bad script
    // or output must not cost a damaged store its move aside, nor a trace overwrite a file.
    if (o.autoplay && o.script) {
        std::fprintf(stderr, "--autoplay and --script both drive the input: give one of them\n");
        return 2;
    }
    std::optional<std::vector<platform::ScriptInput::Command>> script;
    if (o.script) {
        std::string text, error;
        if (platform::ScriptInput::readScript(*o.script, text, error))
            script = platform::ScriptInput::parse(text, *o.script, error);
        if (!script) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
    }
    std::vector<std::filesystem::path> assets = platform::assetFolders(platform::runningExecutable());
    const std::optional<std::filesystem::path> store = storePath(o);
    if (auto code = checkOutputs(o, store, assets)) return *code;
    if (o.trace && !platform::trace::open(*o.trace)) return 2;

    platform::Backends backends;
    backends.prefs = makePrefs(o, store);
    useAdIdentifiers(o, assets);
    backends.ads = makeAds(o);
    backends.resources = std::make_unique<platform::Resources>(std::move(assets));
    // What the frames use lives on the heap, held by the frame loop: in a browser this call
    // returns to the page before the first frame, and its stack with it. The engine goes before
    // the window it draws in.
    struct Run {
        Options options;
        std::unique_ptr<WindowedRun> window;
        std::unique_ptr<platform::Engine> engine;
        std::string tracedScene;  // scene loads are traced as they happen, at the end of a frame
    };
    auto run = std::make_shared<Run>();
    run->options = o;
    if (!o.headless) {
        int code = 0;
        if (!(run->window = WindowedRun::open(o, code))) return code;
        run->window->addBackends(backends);
    }
    run->engine = std::make_unique<platform::Engine>(std::move(backends));
    platform::Engine& engine = *run->engine;
    WindowedRun* window = run->window.get();
    applyDeviceOptions(o, engine);
    if (window) window->attach(engine, o);
    registerScenes(engine, o.menu == "layers" ? MenuFrontEnd::Layers : MenuFrontEnd::Start);
    // --table holds for the run, until the player picks a table in a menu; it stores nothing.
    if (o.table) Match::of(engine).tableFeelForRun = tableFeelNamed(*o.table);
    if (script) attachScript(std::move(*script), engine);
    if (o.autoplay) {
        engine.input().setSource(std::make_unique<AutoPlay>(engine, o.seed.value_or(1u), o.headless));
    }
    if (o.headless && !o.screenshot.empty()) {
        platform::log::warn("--screenshot: a headless run draws nothing; no picture is written (run it in a window)");
    }
    auto traceScene = [](Run& r) {
        if (r.engine->activeSceneName() == r.tracedScene) return;
        r.tracedScene = r.engine->activeSceneName();
        platform::trace::event("scene", {{"name", r.tracedScene}});
    };
    engine.loadScene(o.scene);
    if (window) window->sceneBuilt();
    traceScene(*run);
    // Counted in frames the game ran: a window in the background runs none.
    auto frame = [run, traceScene] {
        platform::Engine& e = *run->engine;
        if (run->options.frames >= 0 && e.frameCount() >= run->options.frames) return false;
        platform::trace::setFrame(e.frameCount() + 1);
        if (!run->window) {
            e.runFrame();
        } else if (!run->window->runFrame(e)) {
            return false;
        }
        traceScene(*run);
        return !e.device().quitRequested();
    };
    auto finish = [run] {
        // An output that could not be written is a failed run, not a quiet success.
        const bool traced = platform::trace::close();
        const bool pictured = !run->window || !run->window->screenshotFailed();
        return traced && pictured ? 0 : 1;
    };
    return platform::runFrameLoop(frame, finish, window != nullptr);
}

}  // namespace pool
