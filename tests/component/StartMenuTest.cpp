// The start menu in the real menu scene, pressed through the pointer on its canvases.
#include "support/MenuFixture.h"

#include "foundation/PrefKeys.h"
#include "foundation/Settings.h"
#include "menu/StartControl.h"

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include <memory>
#include <string>
#include <vector>

namespace {

using pool::MenuFrontEnd;
using pool::StartControl;
using pool::testing::MenuFixture;
using pool::testing::TraceCapture;
namespace keys = pool::prefkeys;

// Builds an in-memory store with one string under the given key and the chosen game, and hands
// ownership to the caller. Passed straight to the fixture, it puts the values in place before the
// menu's first frame.
std::unique_ptr<platform::Prefs> storeWith(const char* key, const std::string& value, int billiard = 8)
{
    auto prefs = std::make_unique<platform::MemoryPrefs>();
    prefs->setString(key, value);
    prefs->setInt(keys::billiard, billiard);
    return prefs;
}

// Looks the control up by object name and dereferences both results unchecked, so the menu scene
// must be loaded. The reference belongs to that scene; after a scene change call this again, as
// the test that returns from the game does.
StartControl& menuOf(MenuFixture& f) { return *f.engine().find("StartMenu")->getComponent<StartControl>(); }

// Which of the four canvases are shown, as "start", "select", "mode", "rank" joined by '+'.
std::string shownCanvases(MenuFixture& f)
{
    const StartControl& menu = menuOf(f);
    std::string shown;
    const std::pair<const char*, platform::GameObject*> canvases[] = {{"start", menu.CanvasStart.get()},
                                                                      {"select", menu.CanvasSelect.get()},
                                                                      {"mode", menu.CanvasMode.get()},
                                                                      {"rank", menu.CanvasRank.get()}};
    for (const auto& [name, canvas] : canvases) {
        // An unset canvas reference counts as hidden. Two canvases shown together give a joined
        // text such as "start+select", so comparing with a single name also proves that the other
        // three are hidden.
        if (canvas && canvas->activeSelf()) shown += (shown.empty() ? "" : "+") + std::string(name);
    }
    return shown;
}

// The placeholder keeps a label that the scene did not connect apart from one whose text is empty.
std::string textOf(const platform::Ref<platform::UiText>& label) { return label ? label->text : "<unwired>"; }

TEST(StartMenu, FirstStartLeadsFromTheTitleToATimeTrialWithTheBannerPutAway)
{
    TraceCapture trace;
    MenuFixture f(MenuFrontEnd::Start);
    f.stepFrames(1);
    StartControl& menu = menuOf(f);
    EXPECT_EQ(shownCanvases(f), "start");
    // Every label gets its wording on the first frame.
    EXPECT_EQ(textOf(menu.startTitle), "Solo Pool");
    EXPECT_EQ(textOf(menu.selectTitle), "Select Level");
    EXPECT_EQ(textOf(menu.modeTitle), "Select Mode");
    EXPECT_EQ(textOf(menu.rankTitle), "Leaderboard");
    EXPECT_EQ(textOf(menu.LeaderboardText), "Leaderboard");
    EXPECT_EQ(textOf(menu.StartText), "Start");
    EXPECT_EQ(textOf(menu.HardText), "Hard · 8-ball");
    EXPECT_EQ(textOf(menu.EasyText), "Easy · 9-ball");
    EXPECT_EQ(textOf(menu.PracticeText), "Practice");
    EXPECT_EQ(textOf(menu.TimeTrialText), "Time Trial");
    EXPECT_EQ(textOf(menu.rankFieldText), "Rank");
    EXPECT_EQ(textOf(menu.scoreFieldText), "Score");
    EXPECT_EQ(textOf(menu.dateFieldText), "Date");
    EXPECT_TRUE(trace.events("banner").empty()) << "a fresh start leaves the banner alone";

    ASSERT_TRUE(f.clickUi("Start"));
    EXPECT_EQ(shownCanvases(f), "select");
    ASSERT_TRUE(f.clickUi("Hard"));
    EXPECT_EQ(f.prefs().getInt(keys::billiard), 8);
    EXPECT_EQ(shownCanvases(f), "mode");
    EXPECT_EQ(textOf(menu.LevelText1), "Hard");
    EXPECT_EQ(textOf(menu.LevelText2), "Hard");

    ASSERT_TRUE(f.clickUi("TimeTrial"));
    EXPECT_EQ(f.gameLoads(), 1);
    EXPECT_EQ(f.prefs().getInt(keys::isTime), 1);
    const auto banner = trace.events("banner");
    ASSERT_EQ(banner.size(), 1u);
    EXPECT_NE(banner[0].find("\"shown\":false"), std::string::npos) << banner[0];
}

TEST(StartMenu, BackFromTheGameOpensTheModeCanvasOnceAndShowsTheBanner)
{
    TraceCapture trace;
    MenuFixture f(MenuFrontEnd::Start);
    f.stepFrames(1);
    ASSERT_TRUE(f.clickUi("Start"));
    ASSERT_TRUE(f.clickUi("Easy"));
    ASSERT_TRUE(f.clickUi("Practice"));
    ASSERT_EQ(f.gameLoads(), 1);
    EXPECT_EQ(f.prefs().getInt(keys::isTime), 0);

    f.returnFromGame();
    f.stepFrames(1);
    EXPECT_EQ(shownCanvases(f), "mode");
    EXPECT_EQ(textOf(menuOf(f).LevelText1), "Easy") << "the level of the last game";
    // One frame of the menu clears the flag, and that makes the return count once: the plain scene
    // load further down finds it cleared and opens the title.
    EXPECT_FALSE(pool::Settings::control->isFromGame);
    const auto banner = trace.events("banner");
    ASSERT_EQ(banner.size(), 2u);
    EXPECT_NE(banner[1].find("\"shown\":true"), std::string::npos) << banner[1];

    // A second visit without a game opens the title again.
    f.engine().loadScene("MenuScene");
    f.stepFrames(1);
    EXPECT_EQ(shownCanvases(f), "start");
    EXPECT_EQ(trace.events("banner").size(), 2u);
}

TEST(StartMenu, BackButtonsLeadOneCanvasBack)
{
    MenuFixture f(MenuFrontEnd::Start);
    f.stepFrames(1);
    ASSERT_TRUE(f.clickUi("Start"));
    ASSERT_TRUE(f.clickUi("Hard"));
    ASSERT_TRUE(f.clickUi("Leaderboard"));
    EXPECT_EQ(shownCanvases(f), "rank");
    const char* expected[] = {"mode", "select", "start"};
    for (const char* canvas : expected) {
        ASSERT_TRUE(f.clickUi("Back"));
        EXPECT_EQ(shownCanvases(f), canvas);
    }
    EXPECT_EQ(f.gameLoads(), 0);
}

// The back key goes back one canvas as the back buttons do, and on the start canvas leaves the
// game, as the layered menu's main layer does.
TEST(StartMenu, BackKeyGoesBackOneCanvasAndLeavesFromTheStart)
{
    MenuFixture f(MenuFrontEnd::Start);
    f.stepFrames(1);
    ASSERT_TRUE(f.clickUi("Start"));
    ASSERT_TRUE(f.clickUi("Hard"));
    ASSERT_TRUE(f.clickUi("Leaderboard"));
    const char* expected[] = {"mode", "select", "start"};
    for (const char* canvas : expected) {
        f.back();
        EXPECT_EQ(shownCanvases(f), canvas);
        // Checked after each step, including the one that arrives at the start canvas: arriving
        // there must not leave the game, it takes a further back key.
        EXPECT_FALSE(f.engine().device().quitRequested()) << "left the game from " << canvas;
    }
    f.back();
    EXPECT_TRUE(f.engine().device().quitRequested());
    EXPECT_EQ(f.gameLoads(), 0);
}

// A tap is one action. The canvas a tap shows takes no part of that tap (pressed and released in
// one frame) and not the second tap of a double tap either: "Hard" and "Easy" lie over the mode
// buttons, and neither starts a match by itself.
TEST(StartMenu, ATapOnTheLevelNeverAlsoPressesTheModeButtonUnderIt)
{
    struct Case {
        const char* what;
        const char* level;
        bool oneFrame;    // press and release in one frame
        int secondTapAt;  // frames after the first tap's release; 0 none
    };
    // The frame counts go by 60 frames a second, so 6 frames are the 100 ms of the third case. The
    // first two cases try a single tap, the last two a second tap that follows it shortly.
    const Case cases[] = {
        {"Hard, pressed and released in one frame", "Hard", true, 0},
        {"Easy, pressed and released in one frame", "Easy", true, 0},
        {"Hard, a double tap 100 ms apart", "Hard", false, 6},
        {"Easy, a double tap in one frame each", "Easy", true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuFixture f(MenuFrontEnd::Start);
        f.stepFrames(1);
        ASSERT_TRUE(f.clickUi("Start"));
        // Lets the select canvas settle first; otherwise the tap under test could be ignored as a
        // part of the tap on Start that opened this canvas.
        f.stepFrames(MenuFixture::kSettleFrames);
        const platform::UiElement* level = f.engine().find(c.level)->getComponent<platform::UiElement>();
        const platform::UiRect r = level->rect();
        // The centre of the level button is turned into a pixel once, and every tap below uses
        // that pixel. After the canvas changes, the same spot lies over a mode button.
        const glm::vec2 at = f.designToPixels({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
        // With oneFrame set, press and release both arrive before the next frame runs; otherwise
        // one frame lies between them. Either way a frame follows the release, so the result can
        // be checked at once.
        auto tap = [&](bool oneFrame) {
            f.scene().pointerDown(at);
            if (!oneFrame) f.stepFrames(1);
            f.scene().pointerUp(at);
            f.stepFrames(1);
        };
        tap(c.oneFrame);
        ASSERT_EQ(f.gameLoads(), 0) << "the tap on the level also started a match";
        EXPECT_EQ(shownCanvases(f), "mode");
        if (c.secondTapAt > 0) {
            // The first tap has already run one frame after its release, hence the minus one: for
            // 6, that frame plus 5 more put the second press 6 frames after the first release.
            f.stepFrames(c.secondTapAt - 1);
            tap(c.oneFrame);
        }
        f.stepFrames(30);
        ASSERT_EQ(f.gameLoads(), 0) << "the second tap started a match";
        EXPECT_EQ(shownCanvases(f), "mode");
        // A tap begun once the canvas has settled is its own.
        tap(c.oneFrame);
        // Counter-check: the same pixel does start a match once the canvas has settled, so the
        // zeros above did not come from tapping beside the mode button.
        EXPECT_EQ(f.gameLoads(), 1);
    }
}

TEST(StartMenu, UnknownButtonArgumentsChangeNothing)
{
    MenuFixture f(MenuFrontEnd::Start);
    f.stepFrames(1);
    StartControl& menu = menuOf(f);
    // Called directly instead of through the buttons, so that arguments can be passed which no
    // level or mode uses.
    menu.goSelect();
    menu.clickType("10ball");
    EXPECT_EQ(shownCanvases(f), "select");
    EXPECT_FALSE(f.prefs().hasKey(keys::billiard));
    menu.goMode();
    menu.clickMode("tournament");
    EXPECT_EQ(shownCanvases(f), "mode");
    EXPECT_FALSE(f.prefs().hasKey(keys::isTime));
    f.stepFrames(1);
    EXPECT_EQ(f.gameLoads(), 0);
}

TEST(StartMenu, SoundButtonTogglesTheStoredSwitchVolumeAndIcon)
{
    MenuFixture f(MenuFrontEnd::Start);
    f.stepFrames(1);
    StartControl& menu = menuOf(f);
    // Pictures that tell the two states apart; a test engine has no asset folders.
    menu.SoundOn = platform::Texture(std::make_shared<platform::TextureData>());
    menu.SoundOff = platform::Texture(std::make_shared<platform::TextureData>());
    ASSERT_TRUE(f.clickUi("Sound"));
    // The stored number runs against its name: 1 goes with volume 0 and the off picture, 0 with
    // full volume and the on picture. With nothing stored the sound counts as on, so the first
    // press silences it.
    EXPECT_EQ(f.prefs().getInt(keys::IsSoundOn), 1);
    EXPECT_EQ(f.engine().audio().masterVolume(), 0.0f);
    EXPECT_TRUE(menu.SoundIcon->sprite == menu.SoundOff);
    ASSERT_TRUE(f.clickUi("Sound"));
    EXPECT_EQ(f.prefs().getInt(keys::IsSoundOn), 0);
    EXPECT_EQ(f.engine().audio().masterVolume(), 1.0f);
    EXPECT_TRUE(menu.SoundIcon->sprite == menu.SoundOn);
}

TEST(StartMenu, TitlesFollowTheDeviceLanguage)
{
    struct Case {
        const char* code;
        const char* select;
        const char* start;
    };
    // Simplified and traditional Chinese have wordings of their own, and Japanese stands for a
    // language without one, which gets the English text.
    const Case cases[] = {
        {"zh_CN", "选 择 等 级", "开始游戏"}, {"zh_TW", "選擇等級", "開始遊戲"}, {"ja", "Select Level", "Start"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        MenuFixture f(MenuFrontEnd::Start);
        // Must be set before the first frame, because that is when the labels get their wording.
        f.scene().device().language = platform::languageFromCode(c.code);
        f.stepFrames(1);
        EXPECT_EQ(textOf(menuOf(f).selectTitle), c.select);
        EXPECT_EQ(textOf(menuOf(f).StartText), c.start);
    }
}

// The leaderboard canvas: rows of score and date texts, best first, at most eight.
TEST(StartMenu, LeaderboardListsTheEightBestOfTheChosenLevel)
{
    struct Case {
        const char* what;
        const char* key;
        int billiard;
        std::string stored;
        const char* scores;
        const char* dates;
    };
    // Key and game belong together: gameData holds the eight-ball records and gameDataBasic the
    // nine-ball ones. Records are separated by ';' and consist of a date, a ',' and a score. In
    // the ten-record case the scores 1 to 10 arrive in rising order, so 10 down to 3 are listed
    // and 2 and 1 drop out.
    const Case cases[] = {
        {"empty store", keys::gameData, 8, "", "", ""},
        {"equal scores end as the exchange leaves them", keys::gameData, 8, "1/1/2024,5;1/2/2024,5;1/3/2024,7",
         "7\n5\n5\n", "1/3/2024\n1/2/2024\n1/1/2024\n"},
        {"the other order of equal scores", keys::gameData, 8, "1/1/2024,5;1/2/2024,7;1/3/2024,5", "7\n5\n5\n",
         "1/2/2024\n1/1/2024\n1/3/2024\n"},
        {"scores compare as numbers", keys::gameData, 8, "2/1/2024,99;2/2/2024,100", "100\n99\n",
         "2/2/2024\n2/1/2024\n"},
        {"nine-ball records on the easy level", keys::gameDataBasic, 9, "3/1/2024,10", "10\n", "3/1/2024\n"},
        {"more than eight list eight", keys::gameData, 8,
         "1/1/2024,1;1/2/2024,2;1/3/2024,3;1/4/2024,4;1/5/2024,5;1/6/2024,6;1/7/2024,7;1/8/2024,8;1/9/2024,9;1/10/"
         "2024,10",
         "10\n9\n8\n7\n6\n5\n4\n3\n",
         "1/10/2024\n1/9/2024\n1/8/2024\n1/7/2024\n1/6/2024\n1/5/2024\n1/4/2024\n1/3/2024\n"},
        // Damaged pieces: no ',', a score that is no number, empty pieces. They list nothing,
        // sink below every real score, and the stored text stays as it was.
        {"damaged records", keys::gameData, 8, ";garbage;4/1/2024,abc;4/2/2024,12;;4/3/2024,;4/4/2024,300", "300\n12\n",
         "4/4/2024\n4/2/2024\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuFixture f(MenuFrontEnd::Start, storeWith(c.key, c.stored, c.billiard));
        f.stepFrames(1);
        StartControl& menu = menuOf(f);
        // Skips the level buttons, so the level comes from the stored game number and not from a
        // press on Hard or Easy.
        menu.goMode();
        ASSERT_TRUE(f.clickUi("Leaderboard"));
        EXPECT_EQ(textOf(menu.scoreText), c.scores);
        EXPECT_EQ(textOf(menu.dateText), c.dates);
        // Ranks stand beside the rows listed, and only an empty list says that it is empty.
        std::string ranks;
        // Each listed row ends in one line break, so counting the breaks gives the rows: the
        // scores 7, 5, 5 count as 3, and the ranks must read 1, 2, 3.
        const auto rows = std::count(c.scores, c.scores + std::strlen(c.scores), '\n');
        for (int r = 1; r <= rows; ++r) ranks += std::to_string(r) + "\n";
        EXPECT_EQ(textOf(menu.rankText), ranks);
        EXPECT_EQ(textOf(menu.emptyText), rows == 0 ? "No records yet" : "");
        EXPECT_EQ(f.prefs().getString(c.key), c.stored);
    }
}

TEST(StartMenu, RecordsSortIsTheExchangeProcedure)
{
    struct Case {
        std::vector<std::string> records;
        std::vector<std::string> sorted;
    };
    // The order of equal scores is part of what is checked. In the first case 7 changes places
    // with the first 5, which gives C, B, A, where a stable sort would give C, A, B. 99 and 100
    // would come out reversed if compared as text, and an empty record ends up last.
    const Case cases[] = {
        {{"A,5", "B,5", "C,7"}, {"C,7", "B,5", "A,5"}}, {{"A,5", "B,7", "C,5"}, {"B,7", "A,5", "C,5"}},
        {{"A,99", "B,100"}, {"B,100", "A,99"}},         {{""}, {""}},
        {{"A,3", "", "B,4"}, {"B,4", "A,3", ""}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> records = c.records;
        StartControl::RecordsSort(records);
        EXPECT_EQ(records, c.sorted);
    }
}

}  // namespace
