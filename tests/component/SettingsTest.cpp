/*
 * Checks the life of the single settings object: loading the menu scene creates it,
 * Settings::control keeps pointing to it across scene loads, and the handle reads null once the
 * object or its engine is gone. Each test builds its own headless engine, registers the scenes and
 * then loads MenuScene, since no settings object exists before that. The stored sound switch is
 * read only when the object is created, so a test that depends on it passes a filled store to the
 * scene's constructor. Wording and the tablet query follow the device at call time, so those tests
 * change the device under a living object.
 */
#include "support/HeadlessScene.h"

#include "foundation/PrefKeys.h"
#include "foundation/Settings.h"
#include "scenes/Scenes.h"

#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using platform::testing::HeadlessScene;
using pool::Settings;

// Returns a store that already holds the switch before any scene exists; ownership passes to the
// HeadlessScene that receives it.
std::unique_ptr<platform::Prefs> storeWith(int isSoundOn)
{
    auto prefs = std::make_unique<platform::MemoryPrefs>();
    prefs->setInt(pool::prefkeys::IsSoundOn, isSoundOn);
    return prefs;
}

// Counts the objects in the engine itself, because Settings::control names one object at most and
// would not reveal a duplicate. Each comparison adds 1 or 0 to the sum.
int settingsObjects(platform::Engine& engine)
{
    int n = 0;
    for (platform::GameObject* o : engine.objects()) n += o->getComponent<Settings>() != nullptr;
    return n;
}

TEST(Settings, SoundFollowsTheReversedStoredSwitch)
{
    struct Case {
        const char* what;
        // A factory instead of a ready store: a unique_ptr is given away to the scene, and the
        // case is asked once more below whether it had a store.
        std::unique_ptr<platform::Prefs> (*store)();
        bool soundOn;
    };
    const Case cases[] = {
        {"first launch, empty store", [] { return std::unique_ptr<platform::Prefs>(); }, true},
        {"IsSoundOn 0", [] { return storeWith(0); }, true},
        {"IsSoundOn 1 means off", [] { return storeWith(1); }, false},
        {"any other non-zero value is off too", [] { return storeWith(7); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessScene scene(c.store());
        pool::registerScenes(scene.engine());
        scene.engine().loadScene("MenuScene");
        // Read without stepping a frame, so the object must be registered by the time loadScene
        // returns.
        Settings* settings = Settings::control.get();
        ASSERT_NE(settings, nullptr) << "the menu scene registers its settings object";
        EXPECT_EQ(settings->IsSoundEnable, c.soundOn);
        // The other flags start as a new run has them.
        EXPECT_FALSE(settings->isFromGame);
        EXPECT_TRUE(settings->is3D);
        EXPECT_FALSE(settings->isPause);
        // Reading the switch writes nothing.
        EXPECT_EQ(scene.prefs().hasKey(pool::prefkeys::IsSoundOn), c.store() != nullptr);
    }
}

// Loading the menu again brings another settings object, which must give way to the first. The
// flags are set to the opposite of their starting values, so a fresh copy taking over would show.
TEST(Settings, ReloadingTheMenuKeepsOneSettingsObjectWithItsFlags)
{
    HeadlessScene scene;
    pool::registerScenes(scene.engine());
    // Stands in for the game scene: a scene without a settings object.
    scene.engine().registerScene("Elsewhere", [](platform::Engine& e) { e.createObject("AllScript"); });
    scene.engine().loadScene("MenuScene");
    scene.stepFrames(2);
    Settings* first = Settings::control.get();
    ASSERT_NE(first, nullptr);
    // Set only after the first menu has run its frames, because a start menu clears this flag.
    first->isFromGame = true;
    first->is3D = false;
    first->isPause = true;
    first->IsSoundEnable = false;
    // A stored 0 means sound on, the opposite of the value in memory, so a second read would turn
    // IsSoundEnable back to true.
    scene.prefs().setInt(pool::prefkeys::IsSoundOn, 0);  // the stored switch is only read at creation

    for (const char* next : {"Elsewhere", "MenuScene", "MenuScene"}) {
        SCOPED_TRACE(next);
        scene.engine().loadScene(next);
        scene.stepFrames(2);
        EXPECT_EQ(Settings::control.get(), first) << "the first settings object stays registered";
        EXPECT_EQ(settingsObjects(scene.engine()), 1);
        // The start menu takes the "back from the game" flag and clears it; nothing else does.
        EXPECT_EQ(first->isFromGame, std::string(next) == "Elsewhere");
        EXPECT_FALSE(first->is3D);
        EXPECT_TRUE(first->isPause);
        EXPECT_FALSE(first->IsSoundEnable) << "not reloaded from the store by a later copy";
    }
}

TEST(Settings, RegisteredObjectThatWasDestroyedCountsAsAbsent)
{
    HeadlessScene scene;
    pool::registerScenes(scene.engine());
    scene.engine().loadScene("MenuScene");
    Settings* first = Settings::control.get();
    ASSERT_NE(first, nullptr);
    scene.engine().destroy(first->gameObject());
    // The handle must read null straight after destroy(), before another frame runs.
    EXPECT_EQ(Settings::control.get(), nullptr);
    scene.stepFrames(1);
    scene.engine().loadScene("MenuScene");
    Settings* second = Settings::control.get();
    ASSERT_NE(second, nullptr) << "the next menu scene's copy takes over";
    EXPECT_EQ(settingsObjects(scene.engine()), 1);
    // Shows that the replacement persists across loads just as the first object did.
    scene.engine().registerScene("Elsewhere", [](platform::Engine& e) { e.createObject("AllScript"); });
    scene.engine().loadScene("Elsewhere");
    EXPECT_EQ(Settings::control.get(), second) << "and survives the next load";
}

// Settings::control is static and outlives the engine, so it must read null here and not dangle.
TEST(Settings, ControlReadsAbsentAfterTheEngineIsGone)
{
    {
        HeadlessScene scene;
        pool::registerScenes(scene.engine());
        scene.engine().loadScene("MenuScene");
        ASSERT_NE(Settings::control.get(), nullptr);
    }
    EXPECT_EQ(Settings::control.get(), nullptr);
    // A new run registers its own.
    HeadlessScene scene(storeWith(1));
    pool::registerScenes(scene.engine());
    scene.engine().loadScene("MenuScene");
    ASSERT_NE(Settings::control.get(), nullptr);
    // Sound off proves that the new object read the new store; with an empty store it would be on.
    EXPECT_FALSE(Settings::control->IsSoundEnable);
}

// One Settings object serves all cases, and neighbouring cases expect different texts, so a cached
// language would fail. Plain "zh" gets the simplified text, and "ja" falls back to English.
TEST(Settings, WordingFollowsTheDeviceLanguageAtEveryCall)
{
    HeadlessScene scene;
    pool::registerScenes(scene.engine());
    scene.engine().loadScene("MenuScene");
    Settings& settings = *Settings::control;
    struct Case {
        const char* code;
        const char* text;
    };
    const Case cases[] = {
        {"zh_CN", "开始游戏"}, {"zh_TW", "開始遊戲"}, {"ja", "Start"}, {"zh", "开始游戏"}, {"en", "Start"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        scene.device().language = platform::languageFromCode(c.code);
        EXPECT_EQ(settings.getWording(14), c.text);
    }
}

TEST(Settings, TabletQueryReadsTheDevice)
{
    HeadlessScene scene;
    pool::registerScenes(scene.engine());
    scene.engine().loadScene("MenuScene");
    Settings& settings = *Settings::control;
    platform::Device& d = scene.device();
    d.platform = "Android";
    d.screenWidth = 1280;
    d.screenHeight = 720;
    // 1280 x 720 at 320 dpi is 4 x 2.25 inches, a phone.
    d.dpi = 320;
    EXPECT_FALSE(settings.IsTablet());
    d.screenHeight = 800;
    // 1280 x 800 at 160 dpi is 8 x 5 inches, a tablet.
    d.dpi = 160;
    EXPECT_TRUE(settings.IsTablet());
    // The same screen no longer counts once the platform is not Android.
    d.platform = "Linux";
    EXPECT_FALSE(settings.IsTablet());
}

}  // namespace
