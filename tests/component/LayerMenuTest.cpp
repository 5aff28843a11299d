// The layered menu in the real menu scene: the switcher, the back key, the animations, the sound
// switches, the help pages and the leaderboard, pressed through the pointer and touches.
#include "support/MenuFixture.h"

#include "foundation/ConstOfMenu.h"
#include "foundation/PrefKeys.h"
#include "foundation/Texts.h"
#include "match/Match.h"
#include "menu/AboutLayer.h"
#include "menu/ChoiceLayer.h"
#include "menu/Constroler.h"
#include "menu/HelpLayer.h"
#include "menu/MainLayer.h"
#include "menu/ModeChoiceLayer.h"
#include "menu/MusicLayer.h"
#include "menu/RankLayer.h"

#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/gui/Gui.h"
#include "platform/prefs/Prefs.h"
#include "platform/resources/Resources.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <memory>
#include <string>
#include <vector>

namespace {

using pool::ConstOfMenu;
using pool::MenuFrontEnd;
using pool::testing::MenuFixture;
using pool::testing::TraceCapture;
namespace keys = pool::prefkeys;

// Frames for every animation to finish: the mode buttons slide 144 units at 80 a second.
constexpr int kSettle = 120;

// The result of find is dereferenced at once, so these helpers need a scene that already holds an
// object named Menu.
platform::GameObject& menuObject(MenuFixture& f) { return *f.engine().find("Menu"); }
// Fetches a layer whether or not it is switched on: the tests read the flags of disabled layers
// through it too. The component has to exist, since the pointer is dereferenced unchecked.
template <class T>
T& layer(MenuFixture& f)
{
    return *menuObject(f).getComponent<T>();
}
pool::Constroler& switcher(MenuFixture& f) { return layer<pool::Constroler>(f); }

// The identifier of every enabled layer.
std::vector<int> enabledLayers(MenuFixture& f)
{
    std::vector<int> on;
    const auto& script = switcher(f).script;
    // Entry 0 is the switcher itself, so the scan starts at 1. From there an index is the layer's
    // identifier, which lets the result be compared directly with the ConstOfMenu values.
    for (std::size_t i = 1; i < script.size(); ++i) {
        if (script[i]->enabled()) on.push_back(static_cast<int>(i));
    }
    return on;
}

// Builds the preferences a fixture starts from. The integers go in exactly as given, negative ones
// included, and an empty records argument leaves the leaderboard key unset.
std::unique_ptr<platform::Prefs> store(std::initializer_list<std::pair<const char*, int>> ints,
                                       const std::string& records = "")
{
    auto prefs = std::make_unique<platform::MemoryPrefs>();
    for (const auto& [key, value] : ints) prefs->setInt(key, value);
    if (!records.empty()) prefs->setString(keys::gameData, records);
    return prefs;
}

// Builds a leaderboard value with rising scores: a count of 2 gives "5/1/2024,100;5/2/2024,101".
// The separator goes before each record but the first, so there is no trailing one, and a count of
// 0 gives an empty string, for which store() writes no key.
std::string records(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i ? ";" : "") + std::string("5/") + std::to_string(i + 1) + "/2024," + std::to_string(100 + i);
    return text;
}

// Button centres in design units, once the animations rest.
constexpr glm::vec2 kStart{336, 182}, kSound{464, 257}, kHelp{336, 332}, kAbout{464, 407};
// Each of these lines belongs to one layer: the game type here, then the mode, the sound and the
// leaderboard. A position only means its button while that layer is the enabled one.
constexpr glm::vec2 kEight{260, 280}, kNine{500, 280};
constexpr glm::vec2 kTimeTrial{400, 212}, kPractice{400, 302}, kRank{400, 392};
constexpr glm::vec2 kMusicSwitch{528, 230}, kEffectSwitch{528, 370};
constexpr glm::vec2 kByDate{295, 200}, kByScore{535, 200};

// Walks from the layer now showing through the given buttons. Layers ignore clicks while they
// animate, so each click waits for the animation before it, and the last wait leaves the final
// layer at rest. The path {kStart, kEight} therefore takes three waits of 120 frames besides the
// clicks.
void openLayer(MenuFixture& f, const std::vector<glm::vec2>& path)
{
    for (const glm::vec2 button : path) {
        f.stepFrames(kSettle);
        f.clickDesign(button);
    }
    f.stepFrames(kSettle);
}

TEST(LayerMenu, OpensOnTheMainLayerWithTheLayersInIdentifierOrder)
{
    MenuFixture f(MenuFrontEnd::Layers);
    f.stepFrames(1);
    const auto& script = switcher(f).script;
    // The switcher plus seven layers. This is an ASSERT because the lines below index the list up
    // to RankID.
    ASSERT_EQ(script.size(), 8u);
    EXPECT_EQ(script[0].get(), &switcher(f));
    EXPECT_EQ(script[ConstOfMenu::MainID].get(), &layer<pool::MainLayer>(f));
    EXPECT_EQ(script[ConstOfMenu::ChoiceID].get(), &layer<pool::ChoiceLayer>(f));
    EXPECT_EQ(script[ConstOfMenu::SoundID].get(), &layer<pool::MusicLayer>(f));
    EXPECT_EQ(script[ConstOfMenu::HelpID].get(), &layer<pool::HelpLayer>(f));
    EXPECT_EQ(script[ConstOfMenu::AboutID].get(), &layer<pool::AboutLayer>(f));
    EXPECT_EQ(script[ConstOfMenu::ModeChoiceID].get(), &layer<pool::ModeChoiceLayer>(f));
    EXPECT_EQ(script[ConstOfMenu::RankID].get(), &layer<pool::RankLayer>(f));
    // Comparing the whole list, rather than looking for one member, also proves that no other
    // layer is enabled.
    EXPECT_EQ(enabledLayers(f), std::vector<int>{ConstOfMenu::MainID});
    EXPECT_EQ(switcher(f).currentID, ConstOfMenu::MainID);
}

TEST(LayerMenu, ButtonsLeadThroughTheLayersAndAChangeResetsTheAnimations)
{
    struct Case {
        const char* what;
        std::vector<glm::vec2> path;
        int layer;
    };
    const Case cases[] = {
        {"start", {kStart}, ConstOfMenu::ChoiceID},
        {"sound", {kSound}, ConstOfMenu::SoundID},
        {"help", {kHelp}, ConstOfMenu::HelpID},
        {"about", {kAbout}, ConstOfMenu::AboutID},
        {"hard", {kStart, kEight}, ConstOfMenu::ModeChoiceID},
        {"leaderboard", {kStart, kNine, kRank}, ConstOfMenu::RankID},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuFixture f(MenuFrontEnd::Layers);
        // Unlike openLayer, this loop does not wait after the last click: the change of layer must
        // be complete by the time the click's own frames have run.
        for (const glm::vec2 button : c.path) {
            f.stepFrames(kSettle);
            f.clickDesign(button);
        }
        EXPECT_EQ(enabledLayers(f), std::vector<int>{c.layer});
        EXPECT_EQ(switcher(f).currentID, c.layer);
        // Choosing a game type or opening the leaderboard stays inside the menu. The game is
        // loaded by the two mode buttons, which are not pressed here.
        EXPECT_EQ(f.gameLoads(), 0);
    }
}

TEST(LayerMenu, ALayerSwitchedOnInAGuiPassStartsBeforeItsFirstPass)
{
    MenuFixture f(MenuFrontEnd::Layers);
    f.stepFrames(kSettle);
    f.clickDesign(kStart);
    const pool::ChoiceLayer& choice = layer<pool::ChoiceLayer>(f);
    // Switched on by the main layer's pass of the release frame, it grew by one frame time in
    // that same pass; a first-frame step run after it would have put it back to 0.
    EXPECT_FLOAT_EQ(choice.scaleFactor, f.engine().fixedFrameTime);
    // A GUI pass before the layer's first-frame step would have run without this matrix, so the
    // equality is a second sign that the step came first.
    EXPECT_EQ(choice.guiMatrix, ConstOfMenu::getMatrix(f.scene().device()));
}

TEST(LayerMenu, ClicksDuringTheAnimationsDoNothing)
{
    MenuFixture f(MenuFrontEnd::Layers);
    // The main buttons slide from 128 and 416 towards 208 and 336: the start button's first place.
    f.stepFrames(1);
    // The button's centre is 336 when its left edge rests at 208, which makes it 256 wide. One
    // frame after starting at 128 it still covers x = 260, and it would at rest as well, so only
    // the running slide can explain why the click is ignored.
    f.clickDesign({260, 182});
    EXPECT_TRUE(layer<pool::MainLayer>(f).moveFlag);
    EXPECT_EQ(enabledLayers(f), std::vector<int>{ConstOfMenu::MainID});

    f.stepFrames(kSettle);
    f.clickDesign(kStart);
    ASSERT_EQ(enabledLayers(f), std::vector<int>{ConstOfMenu::ChoiceID});
    // Half grown, the eight-ball button spans 200 to 260.
    f.stepFrames(25);
    // The 60 units at half size make 120 at full size, 200 to 320, around the 260 of kEight. A
    // click at 230 is thus on the button at this moment and would count if growth did not block
    // it.
    f.clickDesign({230, 250});
    EXPECT_TRUE(layer<pool::ChoiceLayer>(f).scaleFlag);
    EXPECT_FALSE(f.prefs().hasKey(keys::billiard));
    EXPECT_EQ(enabledLayers(f), std::vector<int>{ConstOfMenu::ChoiceID});

    // Once at rest, the same layer accepts the same button. This shows that the animation caused
    // the refusal above, not a wrong position.
    f.stepFrames(kSettle);
    f.clickDesign(kEight);
    ASSERT_EQ(enabledLayers(f), std::vector<int>{ConstOfMenu::ModeChoiceID});
    // The slide covers 144 units at 80 a second, 1.8 seconds in all, so after five frames the
    // button has barely left its starting place.
    f.stepFrames(5);
    f.clickDesign({200, 212});  // the time trial button near its start
    EXPECT_TRUE(layer<pool::ModeChoiceLayer>(f).moveFlag);
    EXPECT_FALSE(f.prefs().hasKey(keys::isTime));
    EXPECT_EQ(f.gameLoads(), 0);
}

TEST(LayerMenu, BackKeyOnEveryLayer)
{
    struct Case {
        const char* what;
        std::vector<glm::vec2> path;
        int after;
    };
    const Case cases[] = {
        {"game type", {kStart}, ConstOfMenu::MainID},
        {"sound", {kSound}, ConstOfMenu::MainID},
        {"help", {kHelp}, ConstOfMenu::MainID},
        {"about", {kAbout}, ConstOfMenu::MainID},
        {"mode", {kStart, kEight}, ConstOfMenu::ChoiceID},
        {"leaderboard", {kStart, kEight, kRank}, ConstOfMenu::ModeChoiceID},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuFixture f(MenuFrontEnd::Layers);
        openLayer(f, c.path);
        f.back();
        EXPECT_EQ(enabledLayers(f), std::vector<int>{c.after});
        EXPECT_EQ(switcher(f).currentID, c.after);
        // Back on the main layer asks to quit. One press must not be handled twice, first by the
        // layer being left and then by the main layer it leads to.
        EXPECT_FALSE(f.scene().device().quitRequested());
        // Every switch starts the slides and the growth over and puts the help on its first page.
        const pool::MainLayer& main = layer<pool::MainLayer>(f);
        // The flag is demanded only where the key led back to the main layer; for the other two
        // targets the second half of the condition makes the check pass.
        EXPECT_TRUE(main.moveFlag || c.after != ConstOfMenu::MainID);
        if (c.after == ConstOfMenu::MainID) {
            // The start button slides from 128 to 208. A value near 128 means the slide began
            // again, and the tolerance of 2 allows for the little it moves in the frames of the
            // key press itself.
            EXPECT_NEAR(main.ButtonPositionOfX[0], 128.0f, 2.0f);
        }
        EXPECT_EQ(layer<pool::HelpLayer>(f).currentIndex, 0);
    }
}

TEST(LayerMenu, BackKeyOnTheMainLayerQuitsOnlyOnceItsButtonsRest)
{
    MenuFixture f(MenuFrontEnd::Layers);
    f.stepFrames(10);
    f.back();
    EXPECT_FALSE(f.scene().device().quitRequested()) << "the buttons still slide in";
    f.stepFrames(kSettle);
    // Without resting buttons the second press would repeat the first case, so the test stops here
    // if the slide has not ended.
    ASSERT_FALSE(layer<pool::MainLayer>(f).moveFlag);
    f.back();
    EXPECT_TRUE(f.scene().device().quitRequested());
}

TEST(LayerMenu, ModeButtonsStoreTheModeResetTheMatchAndPutTheBannerAway)
{
    struct Case {
        glm::vec2 button;
        int isTime;
    };
    for (const Case& c : {Case{kTimeTrial, 1}, Case{kPractice, 0}}) {
        SCOPED_TRACE(c.isTime);
        // Created before the fixture, so it captures trace events from the menu's start onwards,
        // and destroyed after it, since locals go in reverse order.
        TraceCapture trace;
        MenuFixture f(MenuFrontEnd::Layers);
        openLayer(f, {kStart, kNine});
        // A fresh match could already hold 0 here. Planting a 5 makes the 0 expected below proof
        // that the mode button reset the match.
        pool::Match::of(f.engine()).ballInNum = 5;  // left over from an earlier match
        f.clickDesign(c.button);
        EXPECT_EQ(f.prefs().getInt(keys::billiard), 9);
        EXPECT_EQ(f.prefs().getInt(keys::isTime), c.isTime);
        EXPECT_EQ(pool::Match::of(f.engine()).ballInNum, 0);
        EXPECT_EQ(f.gameLoads(), 1);
        const auto banner = trace.events("banner");
        // The count covers the whole run: opening the menu and walking through its layers must
        // leave no banner event, and the mode button exactly one. The ASSERT also guards the index
        // below.
        ASSERT_EQ(banner.size(), 1u);
        EXPECT_NE(banner[0].find("\"shown\":false"), std::string::npos);
    }
}

TEST(LayerMenu, BackFromTheGameShowsTheBannerAgain)
{
    TraceCapture trace;
    MenuFixture f(MenuFrontEnd::Layers);
    openLayer(f, {kStart, kEight});
    f.clickDesign(kTimeTrial);
    ASSERT_EQ(f.gameLoads(), 1);
    f.returnFromGame();
    f.stepFrames(1);
    const auto banner = trace.events("banner");
    // The first event is the banner being put away by the mode button; the second comes from the
    // menu returning, within the single frame stepped above.
    ASSERT_EQ(banner.size(), 2u);
    EXPECT_NE(banner[1].find("\"shown\":true"), std::string::npos);
    // The return opens the main layer, not the mode layer from which the game was started.
    EXPECT_EQ(enabledLayers(f), std::vector<int>{ConstOfMenu::MainID});
}

TEST(LayerMenu, SoundSwitchesStoreZeroOrOne)
{
    struct Case {
        const char* what;
        int storedMusic, storedEffect;
        int shownMusic, shownEffect;  // picture entries before any click
    };
    // The picture entry is the parity of the stored number and never negative: -1 gives 1, -4
    // gives 0, 7 and 2147483647 give 1. In C++ -1 % 2 is -1, which could not serve as an index, so
    // remainder() has to fold the sign away.
    const Case cases[] = {
        {"absent", 0, 0, 0, 0},
        {"both off", 1, 1, 1, 1},
        {"a negative stored switch", -1, -4, 1, 0},
        {"out of range", 7, 2147483647, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuFixture f(MenuFrontEnd::Layers,
                      store({{keys::offMusic, c.storedMusic}, {keys::offEffect, c.storedEffect}}));
        openLayer(f, {kSound});
        pool::MusicLayer& sound = layer<pool::MusicLayer>(f);
        EXPECT_EQ(pool::MusicLayer::remainder(sound.musicIndex), c.shownMusic);
        EXPECT_EQ(pool::MusicLayer::remainder(sound.effectIndex), c.shownEffect);
        // Normalising happens for display alone. A stored 7 stays 7 until the switch is clicked,
        // and from then on the store holds 0 or 1.
        EXPECT_EQ(f.prefs().getInt(keys::offMusic), c.storedMusic) << "opening the layer writes nothing";
        for (int click = 1; click <= 3; ++click) {
            f.clickDesign(kMusicSwitch);
            // Each click flips what was shown: a stored 7 shows 1, and three clicks store 0, 1 and
            // 0.
            EXPECT_EQ(f.prefs().getInt(keys::offMusic), (c.shownMusic + click) % 2);
        }
        f.clickDesign(kEffectSwitch);
        // For a stored 2147483647 the click must give 0. Adding one to the raw number would
        // overflow an int, so the step has to start from the parity.
        EXPECT_EQ(f.prefs().getInt(keys::offEffect), (c.shownEffect + 1) % 2);
    }
}

TEST(LayerMenu, TableSwitchStoresClassicOrRealAndShowsTheChoice)
{
    MenuFixture f(MenuFrontEnd::Layers, store({}));
    openLayer(f, {kSound});
    const platform::GuiRect r = pool::MusicLayer::kTableSwitch;
    // Taken from the layer's own rectangle, so the click follows the switch if it is moved or
    // resized.
    const glm::vec2 centre{r.x + 0.5f * r.width, r.y + 0.5f * r.height};
    const char* shown[] = {"Table: Real", "Table: Classic", "Table: Real"};
    for (int click = 1; click <= 3; ++click) {
        SCOPED_TRACE(click);
        f.clickDesign(centre);
        // Starting from an empty store the clicks write 1, 0 and 1, where 1 is the real table and
        // 0 the classic one, matching the order of the labels above.
        EXPECT_EQ(f.prefs().getInt(keys::tableFeel), click % 2);
        // One more frame, so that the pass examined below was drawn wholly after the click.
        f.stepFrames(1);
        const auto& drawn = f.engine().gui().lastPass();
        EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [&](const platform::GuiDrawCommand& c) {
            return c.text == shown[click - 1];
        })) << "the switch is lettered with the choice";
    }
    // The next match plays on the stored table.
    EXPECT_EQ(pool::Match::of(f.engine()).chosenTableFeel(f.prefs()), pool::TableFeel::Real);
}

// Help pages: a vertical swipe of more than 150 design units turns a page, on any screen.
TEST(LayerMenu, HelpSwipesTurnPagesByDesignUnitsOnEveryScreen)
{
    struct Case {
        const char* what;
        int startPage;
        float swipe;  // design units, positive upwards
        int page;
    };
    // The limit itself does not count: 150 keeps the page and 151 turns it, in both directions.
    // The last two rows swipe far enough to turn but sit at the ends of the range, pages 0 and 7,
    // where the index must stay put.
    const Case cases[] = {
        {"150 up keeps the page", 2, 150.0f, 2},
        {"151 up turns to the next", 2, 151.0f, 3},
        {"151 down turns back", 2, -151.0f, 1},
        {"150 down keeps the page", 2, -150.0f, 2},
        {"down from the first page stays", 0, -300.0f, 0},
        {"up from the last page stays", 7, 300.0f, 7},
    };
    // On the larger screen a design unit covers more than two pixels, so a swipe of 150 units is
    // well over 150 pixels. Code that measured the swipe in pixels would turn the page in the rows
    // that keep it.
    for (const glm::ivec2 screen : {glm::ivec2(800, 480), glm::ivec2(1920, 1080)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y) + ": " + c.what);
            MenuFixture f(MenuFrontEnd::Layers, nullptr, screen.x, screen.y);
            openLayer(f, {kHelp});
            pool::HelpLayer& help = layer<pool::HelpLayer>(f);
            for (int i = 0; i < c.startPage; ++i) help.indexChange(1);
            // The stack moves 480 units in 1.6 seconds, so reaching page 7, at -3360, takes 11.2
            // seconds. One kSettle is far too short for that, hence the factor of 8.
            f.stepFrames(kSettle * 8);
            // An exact comparison: the slide has to finish on the page's own position, not merely
            // close to it. Page 2 rests at -960.
            ASSERT_EQ(help.positionY, -480.0f * static_cast<float>(c.startPage));
            // Design y grows downwards: an upward swipe ends at a smaller y.
            const glm::vec2 from{400.0f, c.swipe > 0 ? 400.0f : 60.0f};
            f.dragDesign(from, from - glm::vec2(0.0f, c.swipe), 10);
            EXPECT_EQ(help.currentIndex, c.page);
            EXPECT_NEAR(help.currentDistance, c.swipe, 0.01f);
            f.stepFrames(kSettle * 2);
            EXPECT_FALSE(help.isMoving);
            // This matters for the kept pages too: the drag has shifted the stack, which must
            // slide back to where it was.
            EXPECT_EQ(help.positionY, -480.0f * static_cast<float>(c.page));
        }
    }
}

TEST(LayerMenu, HelpStackFollowsTheFingerInDesignUnitsAndStaysInItsRange)
{
    for (const glm::ivec2 screen : {glm::ivec2(800, 480), glm::ivec2(1920, 1080)}) {
        SCOPED_TRACE(screen.x);
        MenuFixture f(MenuFrontEnd::Layers, nullptr, screen.x, screen.y);
        openLayer(f, {kHelp});
        pool::HelpLayer& help = layer<pool::HelpLayer>(f);
        f.scene().pointerDown(f.designToPixels({400, 400}));
        // The press gets a frame of its own, so that the layer notes y = 400 as the start before
        // the first move arrives.
        f.stepFrames(1);
        f.scene().pointerMove(f.designToPixels({400, 300}));
        f.stepFrames(1);
        EXPECT_NEAR(help.positionY, -100.0f, 0.01f) << "100 units up moves the stack 100 units";
        // The finger is now 20 units below where it was pressed. Followed freely the stack would
        // stand at +20, so the 0 below shows the limit at work.
        f.scene().pointerMove(f.designToPixels({400, 420}));
        f.stepFrames(1);
        EXPECT_EQ(help.positionY, 0.0f) << "never dragged below the first page's top";
        f.scene().pointerUp(f.designToPixels({400, 420}));
        f.stepFrames(kSettle);
    }
}

TEST(LayerMenu, ATouchThatBeganWhileTheHelpSettledMovesAndFlipsNothing)
{
    MenuFixture f(MenuFrontEnd::Layers);
    openLayer(f, {kHelp});
    pool::HelpLayer& help = layer<pool::HelpLayer>(f);
    // Called directly instead of through a swipe, so that no earlier touch is involved when the
    // press below lands during the slide.
    help.indexChange(1);  // settling towards page 1 for 1.6 seconds
    f.scene().pointerDown(f.designToPixels({400, 450}));
    f.stepFrames(1);
    // The finger stays down while the slide runs to its end. The touch is therefore older than the
    // resting state, which is the situation under test.
    f.stepFrames(kSettle);
    ASSERT_FALSE(help.isMoving);
    ASSERT_EQ(help.positionY, -480.0f);
    // Eleven moves carry the finger from 450 to 40, a swipe of 410 units and far beyond the 150
    // that turn a page. Only the moment at which the touch began can make the layer ignore it.
    for (float y = 440.0f; y >= 40.0f; y -= 40.0f) {
        f.scene().pointerMove(f.designToPixels({400, y}));
        f.stepFrames(1);
    }
    f.scene().pointerUp(f.designToPixels({400, 40}));
    f.stepFrames(1);
    EXPECT_EQ(help.positionY, -480.0f);
    EXPECT_EQ(help.currentIndex, 1);
    EXPECT_FALSE(help.isMoving);
}

TEST(LayerMenu, LeaderboardScrollRange)
{
    struct Case {
        int records;
        float lowest;  // the furthest the list scrolls up, design units
    };
    for (const Case c : {Case{12, -36.0f}, Case{10, 0.0f}, Case{3, 0.0f}, Case{0, 0.0f}}) {
        for (const glm::ivec2 screen : {glm::ivec2(800, 480), glm::ivec2(1920, 1080)}) {
            SCOPED_TRACE(std::to_string(c.records) + " records on " + std::to_string(screen.x));
            MenuFixture f(MenuFrontEnd::Layers, store({}, records(c.records)), screen.x, screen.y);
            openLayer(f, {kStart, kEight, kRank});
            pool::RankLayer& rank = layer<pool::RankLayer>(f);
            // Each record takes 19 units and the visible list 192. Twelve records give 228 - 192 =
            // 36 units to scroll, ten give -2. A negative value means that the list fits, so its
            // position must stay at 0.
            EXPECT_EQ(rank.maxHeight, 19 * c.records - 192);
            // Up by 20 units: the list follows by 20 units, within its range.
            f.dragDesign({400, 400}, {400, 380}, 4);
            // With twelve records the list stops at -20, still inside its range; with ten or fewer
            // the maximum is 0 and the list does not move.
            EXPECT_NEAR(rank.groupY, std::max(c.lowest, -20.0f), 0.01f);
            // This drag of 300 units would carry the list far past its end, so it must stop at the
            // limit; the next one, 350 units down, must stop at 0.
            f.dragDesign({400, 400}, {400, 100}, 6);
            EXPECT_NEAR(rank.groupY, c.lowest, 0.01f);
            f.dragDesign({400, 100}, {400, 450}, 6);
            EXPECT_EQ(rank.groupY, 0.0f);
        }
    }
}

// The glyphs recorded in the leaderboard's last GUI pass, in order: their row and column.
struct Glyph {
    int row, column;
    std::string name;
};
std::vector<Glyph> glyphsDrawn(MenuFixture& f)
{
    std::vector<Glyph> glyphs;
    for (const platform::GuiDrawCommand& cmd : f.engine().gui().lastPass()) {
        // The cell size picks the glyphs out of the pass: labels, buttons and the background are
        // drawn in other sizes. A change to the 19 x 19 cell has to be made here as well.
        if (cmd.rect.width != 19.0f || cmd.rect.height != 19.0f) continue;
        // Positions count from the top left of the list, not of the screen: y = 38 is row 2 and x
        // = 323 is column 17.
        glyphs.push_back(
            {static_cast<int>(cmd.rect.y / 19.0f), static_cast<int>(cmd.rect.x / 19.0f), cmd.texture.name()});
    }
    return glyphs;
}

// Joins a row's glyphs in drawing order and ignores the gaps between columns, so the date and the
// score run together: "3-7-2024" and "431" read "3-7-2024431".
std::string rowText(const std::vector<Glyph>& glyphs, int row)
{
    std::string text;
    for (const Glyph& g : glyphs) {
        if (g.row == row) text += g.name == "dash" ? "-" : g.name;
    }
    return text;
}

platform::Texture namedTexture(const std::string& name)
{
    auto data = std::make_shared<platform::TextureData>();
    data->name = name;
    return platform::Texture(data);
}

TEST(LayerMenu, LeaderboardDrawsGlyphsInBothOrdersAndSkipsDamagedRecords)
{
    // Between the good records stand a piece without a comma, an empty piece and one whose score
    // is not a number. Two good records share the score 431, to show how ties are ordered.
    const std::string stored = "3/7/2024,431;garbage;;3/8/2024,xx;12/25/2023,1500;1/2/2024,431";
    MenuFixture f(MenuFrontEnd::Layers, store({}, stored));
    pool::RankLayer& rank = layer<pool::RankLayer>(f);
    // Replaces the glyph pictures with named ones before the layer opens. The order is binding:
    // index 0 to 9 is the digit and 10 the dash, as StringToNumber counts them.
    rank.textures.clear();
    for (int d = 0; d < 10; ++d) rank.textures.push_back(namedTexture(std::to_string(d)));
    rank.textures.push_back(namedTexture("dash"));
    openLayer(f, {kStart, kEight, kRank});

    // Stored order, the damaged pieces left out; '/' is drawn with the dash.
    ASSERT_EQ(rank.showRecords, (std::vector<std::string>{"3/7/2024,431", "12/25/2023,1500", "1/2/2024,431"}));
    auto glyphs = glyphsDrawn(f);
    EXPECT_EQ(rowText(glyphs, 0), "3-7-2024431");
    EXPECT_EQ(rowText(glyphs, 1), "12-25-20231500");
    for (const Glyph& g : glyphs) {
        // The date of this row also contains a 1, so columns before 17 are passed over. The first
        // 1 after that is the leading digit of 1500.
        if (g.row == 1 && g.name == "1" && g.column >= 17) {
            EXPECT_EQ(g.column, 17) << "the score starts at x = 323";
            break;
        }
    }

    f.clickDesign(kByScore);
    // Highest score first. The two records with 431 keep their stored order, 3/7 before 1/2, so
    // the sort must be stable.
    EXPECT_EQ(rank.showRecords, (std::vector<std::string>{"12/25/2023,1500", "3/7/2024,431", "1/2/2024,431"}));
    glyphs = glyphsDrawn(f);
    EXPECT_EQ(rowText(glyphs, 0), "12-25-20231500");
    f.clickDesign(kByDate);
    // The date button brings back the stored order and does not compare dates: 12/25/2023 is the
    // earliest day of the three, yet 3/7/2024 stands first again.
    EXPECT_EQ(rank.showRecords.front(), "3/7/2024,431");
    EXPECT_EQ(f.prefs().getString(keys::gameData), stored) << "the stored value is never touched";
}

// The pictures in the device language: NAME_zhHans for Chinese and simplified Chinese, NAME_zhHant
// for traditional Chinese, and the plain NAME for every other language and wherever the folder
// holds no picture for the language.
TEST(LayerMenu, PicturesFollowTheDeviceLanguageAndFallBackToThePlainOnes)
{
    namespace fs = std::filesystem;
    // A 2 x 1 picture; only the names matter here.
    const std::string png(
        "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x01\x08\x06"
        "\x00\x00\x00\xf4\x22\x7f\x8a\x00\x00\x00\x0e\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\x00\x42\x0d\x00\x0f"
        "\x7a\x03\x7e\x77\xe9\x7f\x97\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
        71);
    // The process number keeps test runs that share a temporary directory from writing into, or
    // deleting, each other's folder.
    const fs::path folder = fs::path(::testing::TempDir()) / ("solopool-layer-art-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // Every picture in all three scripts, a pressed look lettered only in simplified Chinese, a
    // help page only in traditional Chinese, the about picture only plain.
    const char* files[] = {"mainLayerBg",
                           "mainLayerBg_zhHans",
                           "mainLayerBg_zhHant",
                           "btnStart",
                           "btnStart_zhHans",
                           "btnStart_zhHant",
                           "btnStartDown",
                           "btnStartDown_zhHans",
                           "help0",
                           "help0_zhHant",
                           "about",
                           "labelMusicOn",
                           "labelMusicOn_zhHans",
                           "labelMusicOn_zhHant",
                           "btnByDate",
                           "btnByDate_zhHans",
                           "btnByDate_zhHant"};
    // Binary mode keeps the bytes unchanged on every platform. Each stream is a temporary that
    // closes at the end of its statement, so the files are complete before a fixture loads them.
    for (const char* name : files) std::ofstream(folder / (std::string(name) + ".png"), std::ios::binary) << png;

    struct Case {
        const char* code;
        const char* suffix;      // of the pictures every script has
        const char* downSuffix;  // btnStartDown: simplified or plain
        const char* helpSuffix;  // help0: traditional or plain
    };
    // The fallback goes straight to the plain picture and never to the other Chinese script: zh_TW
    // has no pressed look of its own and gets the plain one, although a simplified one exists.
    const Case cases[] = {
        {"en", "", "", ""},
        {"ja", "", "", ""},
        {"zh", "_zhHans", "_zhHans", ""},
        {"zh_CN", "_zhHans", "_zhHans", ""},
        {"zh-Hans", "_zhHans", "_zhHans", ""},
        {"zh_TW", "_zhHant", "", "_zhHant"},
        {"zh-Hant", "_zhHant", "", "_zhHant"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        MenuFixture f(MenuFrontEnd::Layers, nullptr, 800, 480, platform::languageFromCode(c.code),
                      std::make_unique<platform::Resources>(std::vector<fs::path>{folder}));
        const std::string suffix = c.suffix;
        const pool::MainLayer& main = layer<pool::MainLayer>(f);
        EXPECT_EQ(main.backgroundOfMainMenu.name(), "mainLayerBg" + suffix);
        EXPECT_EQ(main.buttonStyleOfMain[0].normal.name(), "btnStart" + suffix);
        EXPECT_EQ(main.buttonStyleOfMain[0].active.name(), std::string("btnStartDown") + c.downSuffix);
        EXPECT_TRUE(main.buttonStyleOfMain[1].normal.empty()) << "no picture of that name in any script";
        // Guards the index on the next line, which would be out of range if the layer had loaded
        // no help page.
        ASSERT_FALSE(layer<pool::HelpLayer>(f).helpTexture.empty());
        EXPECT_EQ(layer<pool::HelpLayer>(f).helpTexture[0].name(), std::string("help0") + c.helpSuffix);
        EXPECT_EQ(layer<pool::AboutLayer>(f).aboutOfAboutLayer.name(), "about");
        EXPECT_EQ(layer<pool::MusicLayer>(f).musicTex[0].name(), "labelMusicOn" + suffix);
        EXPECT_EQ(layer<pool::RankLayer>(f).date.name(), "btnByDate" + suffix);

        // And the main layer draws what it was given.
        f.stepFrames(kSettle);
        bool drewBackground = false;
        for (const platform::GuiDrawCommand& cmd : f.engine().gui().lastPass()) {
            if (cmd.texture.name() == "mainLayerBg" + suffix) drewBackground = true;
            EXPECT_NE(cmd.texture.name(), suffix.empty() ? "mainLayerBg_zhHans" : "mainLayerBg")
                << "the other script's picture";
        }
        EXPECT_TRUE(drewBackground);
    }
    std::error_code ec;
    // The overload with an error code does not throw, so a folder that cannot be removed does not
    // fail the test.
    fs::remove_all(folder, ec);
}

TEST(LayerMenu, GlyphIndicesStayInTheGlyphSet)
{
    EXPECT_EQ(pool::RankLayer::StringToNumber("09-"), (std::vector<int>{0, 9, 10}));
    // Whatever is not a digit becomes 10, the dash. The last character is negative where char is
    // signed, so using it unchecked to compute an index would leave the glyph set.
    EXPECT_EQ(pool::RankLayer::StringToNumber("1/2 x,\xff"), (std::vector<int>{1, 10, 2, 10, 10, 10, 10}));
}

TEST(LayerMenu, AScreenWithoutAreaDrawsNothingAndDividesByNothing)
{
    MenuFixture f(MenuFrontEnd::Layers, store({}, records(12)), 0, 0);
    f.stepFrames(5);
    EXPECT_TRUE(f.engine().gui().lastPass().empty());
    // Back to a real size: the layers take their matrix again and work.
    f.scene().device().screenWidth = 800;
    // The size changes while the menu is running, so a matrix taken once at the start would still
    // belong to the screen without area.
    f.scene().device().screenHeight = 480;
    openLayer(f, {kHelp});
    EXPECT_EQ(switcher(f).currentID, ConstOfMenu::HelpID);
    pool::HelpLayer& help = layer<pool::HelpLayer>(f);
    f.scene().device().screenWidth = 0;
    f.scene().device().screenHeight = 0;
    f.dragDesign({400, 400}, {400, 100}, 3);
    // Turning pixels into design units divides by the screen's scale, which is 0 here. The check
    // fails for infinity and for NaN alike, and either would stay in the position after the screen
    // came back.
    EXPECT_TRUE(std::isfinite(help.positionY));
    EXPECT_TRUE(f.engine().gui().lastPass().empty());
}

}  // namespace

namespace {

// The leaderboard layer says that it is empty, in the player's language, and says nothing of the
// kind once a record is stored.
TEST(LayerMenu, AnEmptyLeaderboardSaysSoInEveryLanguage)
{
    struct Case {
        platform::SystemLanguage language;
        const char* stored;
        bool empty;
    };
    // The last row holds text but no valid record, so the message must depend on the records that
    // survive reading, not on whether something is stored.
    const Case cases[] = {{platform::SystemLanguage::English, "", true},
                          {platform::SystemLanguage::ChineseSimplified, "", true},
                          {platform::SystemLanguage::ChineseTraditional, "", true},
                          {platform::SystemLanguage::English, "3/7/2024,431", false},
                          {platform::SystemLanguage::English, "garbage;;", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.language) << " '" << c.stored << "'");
        auto prefs = std::make_unique<platform::MemoryPrefs>();
        prefs->setString(keys::gameData, c.stored);
        MenuFixture f(MenuFrontEnd::Layers, std::move(prefs), 800, 480, c.language);
        f.stepFrames(1);
        // Switches directly to the leaderboard, with no button path and no waiting for animations.
        // The layer now showing is passed as the one to leave.
        switcher(f).ChangeScrip(switcher(f).currentID, ConstOfMenu::RankID);
        f.stepFrames(2);
        const std::string& says = pool::text(pool::Text::NoRecordsYet, c.language);
        int labels = 0;
        for (const platform::GuiDrawCommand& cmd : f.engine().gui().lastPass()) {
            if (cmd.kind == platform::GuiDrawCommand::Kind::Label && cmd.text == says) ++labels;
        }
        // Counting instead of searching also catches a message drawn twice in one pass.
        EXPECT_EQ(labels, c.empty ? 1 : 0);
    }
}

}  // namespace
