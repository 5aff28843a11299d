// The advert controller in the real scenes with the simulated SDK: the banner from the start, the
// interstitial before reload and back-to-menu, its events and log lines, one controller across
// menu loads, a banner kept off the game screen, and the game clock under an open advert.
#include "support/GameFixture.h"

#include "ads/AdControl.h"
#include "foundation/PrefKeys.h"
#include "foundation/ProductSettings.h"
#include "foundation/Settings.h"
#include "hud/UI.h"
#include "scenes/Scenes.h"
#include "shot/PowerBar.h"

#include "platform/ads/SimulatedAds.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/device/Log.h"
#include "platform/math/Transform.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElement.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::ads::SimulatedAds;
using platform::ads::SimulatedAdsSettings;
using pool::AdControl;
using pool::UI;
using pool::testing::GameFixture;

constexpr const char* kLoaded = "HandleAdLoaded event received";
constexpr const char* kOpened = "HandleAdOpened event received";
constexpr const char* kClosed = "HandleAdClosed event received";
constexpr const char* kFailed = "HandleFailedToReceiveAd event received with message: ";
// Frames until a load of the default latency (one second) has finished.
constexpr int kLoadFrames = 61;

// The product's advert identifiers for one test; the run's come back after it.
class AdIds {
public:
    explicit AdIds(std::string banner = "banner-unit", std::string interstitial = "interstitial-unit")
        : m_saved(pool::ProductSettings::current())
    {
        pool::ProductSettings ids = m_saved;
        ids.adAppId = "app-id";
        ids.adBannerUnitId = std::move(banner);
        ids.adInterstitialUnitId = std::move(interstitial);
        pool::ProductSettings::use(ids);
    }
    ~AdIds() { pool::ProductSettings::use(m_saved); }

private:
    pool::ProductSettings m_saved;
};

SimulatedAds& sim(platform::Engine& engine)
{
    auto* ads = dynamic_cast<SimulatedAds*>(&engine.ads());
    if (!ads) throw std::runtime_error("the test engine's advertising SDK is not the simulated one");
    return *ads;
}

int count(const std::string& text, const std::string& line)
{
    int n = 0;
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
    return n;
}

glm::vec2 screenOf(platform::Engine& engine)
{
    return {static_cast<float>(engine.device().screenWidth), static_cast<float>(engine.device().screenHeight)};
}

// Pointer pixels (origin bottom left) of the centre of an advert's rectangle.
glm::vec2 pixelOf(platform::Engine& engine, const platform::ads::AdRect& r)
{
    return {r.x + r.width * 0.5f, screenOf(engine).y - (r.y + r.height * 0.5f)};
}

void clickAt(platform::testing::HeadlessScene& scene, glm::vec2 pixel)
{
    scene.pointerDown(pixel);
    scene.stepFrames(1);
    scene.pointerUp(pixel);
    scene.stepFrames(1);
}

// The menu scene as the run starts it.
class MenuRun {
public:
    explicit MenuRun(std::unique_ptr<platform::ads::AdSdk> ads = nullptr) : scene(nullptr, nullptr, std::move(ads))
    {
        pool::registerScenes(scene.engine());
        scene.engine().loadScene("MenuScene");
    }

    platform::Engine& engine() { return scene.engine(); }
    SimulatedAds& ads() { return sim(engine()); }

    platform::testing::HeadlessScene scene;
};

// The game scene of a time trial or practice, with the menu scene registered for back-to-menu.
class GameRun : public GameFixture {
public:
    explicit GameRun(bool timeTrial = false)
    {
        pool::registerScenes(engine());
        prefs().setInt(pool::prefkeys::isTime, timeTrial ? 1 : 0);
    }
    SimulatedAds& ads() { return sim(engine()); }
    AdControl& control()
    {
        AdControl* live = AdControl::control.get();
        if (!live) throw std::runtime_error("no live advert controller");
        return *live;
    }
};

TEST(AdFlow, ReloadWithNothingLoadedGoesOnAtOnceAndTheNextReloadShowsIt)
{
    AdIds ids;
    platform::log::Capture log;
    GameRun game;
    game.start();
    const platform::ads::Interstitial* firstLoad = game.control().interstitial.get();
    ASSERT_NE(firstLoad, nullptr) << "the first interstitial loads on the controller's first frame";
    ASSERT_FALSE(firstLoad->isLoaded());

    // A reference, not an address: the new HUD may well be built where the old one stood.
    const platform::Ref<UI> firstHud = UI::control;
    game.hud().reloadGame();
    EXPECT_FALSE(game.ads().interstitialOpen()) << "nothing loaded, nothing shown";
    EXPECT_NE(game.control().interstitial.get(), firstLoad) << "a new load was started instead";
    EXPECT_FALSE(game.control().interstitial->isLoaded());
    // The player was not kept waiting: the new match is there and plays.
    game.stepFrames(1);
    ASSERT_NE(UI::control.get(), nullptr);
    EXPECT_NE(UI::control.get(), nullptr);
    EXPECT_EQ(firstHud.get(), nullptr) << "the old HUD is still there";
    EXPECT_EQ(game.match().BallGroup_TOTAL.Count(), 16);

    game.stepFrames(kLoadFrames);
    ASSERT_TRUE(game.control().interstitial->isLoaded());
    UI::control->reloadGame();
    EXPECT_TRUE(game.ads().interstitialOpen());
    EXPECT_FALSE(game.control().interstitial->isLoaded()) << "shown, it reports not loaded";
    EXPECT_EQ(game.engine().activeSceneName(), "GameScene") << "the reload went ahead under the advert";
}

TEST(AdFlow, ClosingTheInterstitialLogsAndLoadsTheNext)
{
    AdIds ids;
    platform::log::Capture log;
    GameRun game;
    game.start();
    game.stepFrames(kLoadFrames);
    const platform::ads::Interstitial* shown = game.control().interstitial.get();
    ASSERT_TRUE(shown->isLoaded());
    game.hud().menu();
    ASSERT_TRUE(game.ads().interstitialOpen());
    EXPECT_EQ(game.engine().activeSceneName(), "MenuScene");
    EXPECT_TRUE(pool::Settings::control->isFromGame);

    clickAt(game.scene(), pixelOf(game.engine(), SimulatedAds::closeButton(screenOf(game.engine()))));
    EXPECT_FALSE(game.ads().interstitialOpen());
    game.stepFrames(1);  // the controller's step handles what the advert raised
    EXPECT_EQ(count(log.text(), kOpened), 1);
    EXPECT_EQ(count(log.text(), kClosed), 1);
    EXPECT_LT(log.text().find(kOpened), log.text().find(kClosed));
    ASSERT_NE(game.control().interstitial.get(), nullptr);
    EXPECT_NE(game.control().interstitial.get(), shown) << "the closed one made way for a new one";
    EXPECT_FALSE(game.control().interstitial->isLoaded());
    game.stepFrames(kLoadFrames);
    EXPECT_TRUE(game.control().interstitial->isLoaded()) << "ready for the next reload";
}

TEST(AdFlow, BannersCloseKeepsTheLoadedInterstitial)
{
    AdIds ids;
    platform::log::Capture log;
    MenuRun run;
    run.scene.stepFrames(kLoadFrames);
    ASSERT_TRUE(run.ads().bannerVisible());
    AdControl& control = *AdControl::control.get();
    const platform::ads::Interstitial* loaded = control.interstitial.get();
    ASSERT_TRUE(loaded->isLoaded());

    // The player taps the banner: its page opens and the player comes back, which closes it.
    const glm::vec2 strip =
        pixelOf(run.engine(), SimulatedAds::bannerRect(screenOf(run.engine()), platform::ads::AdSize::FullWidth,
                                                       platform::ads::AdPosition::Bottom));
    clickAt(run.scene, strip);
    run.scene.stepFrames(1);
    EXPECT_EQ(count(log.text(), kClosed), 1);
    EXPECT_EQ(count(log.text(), "HandleAdLeavingApplication event received"), 1);
    EXPECT_EQ(control.interstitial.get(), loaded);
    EXPECT_TRUE(control.interstitial->isLoaded());
}

TEST(AdFlow, LoadingTheMenuAgainLeavesOneControllerAndOneBanner)
{
    AdIds ids;
    MenuRun run;
    run.scene.stepFrames(3);
    const AdControl* first = AdControl::control.get();
    ASSERT_NE(first, nullptr);
    for (int load = 0; load < 3; ++load) {
        SCOPED_TRACE(load);
        run.engine().loadScene("MenuScene");
        run.scene.stepFrames(kLoadFrames);
        EXPECT_EQ(run.engine().componentsOfType<AdControl>().size(), 1u);
        EXPECT_EQ(AdControl::control.get(), first);
        EXPECT_EQ(run.ads().liveBanners(), 1);
        EXPECT_TRUE(run.ads().bannerVisible());
    }
}

TEST(AdFlow, FailedBannerLoadLogsTheFailureWithItsMessage)
{
    struct Case {
        const char* what;
        SimulatedAds::Mode mode;
        const char* bannerUnit;
        const char* message;
    };
    const Case cases[] = {
        {"no fill", SimulatedAds::Mode::Fail, "banner-unit", "no fill today"},
        {"adverts off", SimulatedAds::Mode::Off, "banner-unit", "adverts are switched off"},
        {"no banner unit configured", SimulatedAds::Mode::On, "", "no ad unit id for the banner"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AdIds ids(c.bannerUnit);
        auto ads = std::make_unique<SimulatedAds>();
        ads->setMode(c.mode, "no fill today");
        platform::log::Capture log;
        MenuRun run(std::move(ads));
        run.scene.stepFrames(kLoadFrames);
        EXPECT_GE(count(log.text(), std::string(kFailed) + c.message + "\n"), 1) << log.text();
        EXPECT_FALSE(run.ads().bannerVisible());
        // Failed, the banner is not loaded again by the game.
        run.scene.stepFrames(kLoadFrames * 2);
        EXPECT_EQ(count(log.text(), kFailed), c.mode == SimulatedAds::Mode::On ? 1 : 2) << log.text();
    }
}

TEST(AdFlow, TheBannerNeverStandsOverTheGameScreen)
{
    AdIds ids;
    {
        MenuRun run;
        run.scene.stepFrames(kLoadFrames);
        ASSERT_TRUE(run.ads().bannerVisible());
        // Loaded with the banner still up (nobody hid it), the game scene hides it before its
        // first frame takes any input.
        run.engine().loadScene("GameScene");
        EXPECT_FALSE(run.ads().bannerVisible());
        for (int frame = 0; frame < 30; ++frame) {
            run.scene.stepFrames(1);
            ASSERT_FALSE(run.ads().bannerVisible()) << "frame " << frame;
        }
        run.engine().loadScene("MenuScene");
        run.scene.stepFrames(1);
        EXPECT_TRUE(run.ads().bannerVisible()) << "back in the menu, the banner it had is back";
    }
    // A game scene opened first: its own controller's banner loads but never shows there.

    platform::testing::HeadlessScene scene;
    pool::registerScenes(scene.engine());
    scene.engine().loadScene("GameScene");
    for (int frame = 0; frame < kLoadFrames + 10; ++frame) {
        scene.stepFrames(1);
        ASSERT_FALSE(sim(scene.engine()).bannerVisible()) << "frame " << frame;
    }
    EXPECT_EQ(sim(scene.engine()).liveBanners(), 1);
}

TEST(AdFlow, MissingControllerOrRemovedBannerNeverStopsThePlayer)
{
    AdIds ids;
    {
        GameRun game;
        game.start();
        game.control().RemoveBannerAD();
        EXPECT_EQ(game.control().bannerView, nullptr) << "removing the banner clears the reference";
        EXPECT_EQ(game.ads().liveBanners(), 0);
        game.control().RemoveBannerAD();
        game.control().hideBanner();
        game.control().showBanner();
        game.hud().menu();
        game.stepFrames(kLoadFrames);
        EXPECT_EQ(game.engine().activeSceneName(), "MenuScene");
        EXPECT_FALSE(game.ads().bannerVisible());
    }
    for (const char* leave : {"reload", "menu"}) {
        SCOPED_TRACE(leave);
        GameRun game;
        game.start();
        game.engine().destroy(game.control().gameObject());
        game.stepFrames(1);
        ASSERT_EQ(AdControl::control.get(), nullptr);
        if (std::string(leave) == "reload")
            game.hud().reloadGame();
        else
            game.hud().menu();
        game.stepFrames(1);
        EXPECT_EQ(game.engine().activeSceneName(), std::string(leave) == "reload" ? "GameScene" : "MenuScene");
        EXPECT_FALSE(game.ads().interstitialOpen());
    }
}

TEST(AdFlow, GameClockStandsStillUnderAnOpenInterstitialAndTheGameGetsNoInput)
{
    AdIds ids;
    GameRun game(true);
    game.engine().device().screenWidth = 1280;
    game.engine().device().screenHeight = 720;
    game.start();
    game.stepFrames(kLoadFrames);
    game.control().showInterstitial();
    ASSERT_TRUE(game.ads().interstitialOpen());

    const double clock = game.engine().device().time();
    const int secondsLeft = game.match().showTime;
    // A press on a HUD switch lands on the advert, not on the game. (The settings button stands
    // at the screen's top right, under the advert's close button.)
    platform::GameObject* messageSwitch = game.engine().find("MessageSwitch");
    ASSERT_NE(messageSwitch, nullptr);
    const platform::UiRect r = messageSwitch->getComponent<platform::UiElement>()->rect();
    const float scale = game.hud().gameObject().getComponent<platform::UiCanvas>()->scale();
    const glm::vec2 onButton((r.x + r.width * 0.5f) * scale,
                             screenOf(game.engine()).y - (r.y + r.height * 0.5f) * scale);
    clickAt(game.scene(), onButton);
    clickAt(game.scene(), game.buttonPixel(pool::GameLayer::Go));
    EXPECT_TRUE(game.ads().interstitialOpen());
    game.stepFrames(600);  // ten seconds with the advert open
    EXPECT_DOUBLE_EQ(game.engine().device().time(), clock);
    EXPECT_EQ(game.match().showTime, secondsLeft);
    EXPECT_TRUE(game.engine().find("MessageWindow")->activeSelf()) << "the switch took a press under the advert";
    EXPECT_FALSE(game.match().isStartAction()) << "a stroke started under the advert";
    EXPECT_TRUE(game.match().TOTAL_FLAG());

    game.scene().backKey();
    game.stepFrames(1);
    ASSERT_FALSE(game.ads().interstitialOpen());
    game.stepFrames(120);
    EXPECT_NEAR(game.engine().device().time() - clock, 2.0, 0.05);
    EXPECT_LT(game.match().showTime, secondsLeft) << "the clock runs again once the advert is closed";
    EXPECT_FALSE(pool::Settings::control->isPause);
}

// Log lines with the thread each was written on; the lock keeps a line written on a wrong thread
// a failed expectation rather than a crash.
struct ThreadedLog {
    std::mutex mutex;
    std::vector<std::pair<std::string, std::thread::id>> lines;

    ThreadedLog()
    {
        platform::log::setSink([this](std::string_view, std::string_view line) {
            const std::lock_guard<std::mutex> lock(mutex);
            lines.emplace_back(std::string(line), std::this_thread::get_id());
        });
    }
    ~ThreadedLog() { platform::log::setSink({}); }

    int count(const std::string& text)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        int n = 0;
        for (const auto& [line, id] : lines) n += line == text;
        return n;
    }
};

TEST(AdControlThread, LoadsFinishedOnAnotherThreadAreHandledOnTheMainThread)
{
    AdIds ids;
    ThreadedLog log;
    SimulatedAdsSettings settings;
    settings.eventThread = true;
    settings.latency = 0.5f;
    auto ads = std::make_unique<SimulatedAds>(settings);
    SimulatedAds& sdk = *ads;
    MenuRun run(std::move(ads));
    // Whether the SDK's thread raises before or after a frame's controller step, the handlers
    // run in such a step, on this thread.
    for (int frame = 0; frame < 120 && log.count(kLoaded) < 2; ++frame) {
        run.scene.stepFrames(1);
        sdk.waitForEventThread();
    }
    EXPECT_EQ(log.count(kLoaded), 2) << "the banner and the interstitial";
    const std::lock_guard<std::mutex> lock(log.mutex);
    for (const auto& [line, id] : log.lines) EXPECT_EQ(id, std::this_thread::get_id()) << line;
    EXPECT_TRUE(AdControl::control->interstitial->isLoaded());
}

}  // namespace
