// The match as its components share it: one reading of the game type and mode for every
// reader, and the order in which a match's end reaches the components above the result.
#include "support/GameFixture.h"

#include "foundation/PrefKeys.h"
#include "hud/UI.h"
#include "shot/CalculateLine.h"
#include "shot/MiniMap.h"
#include "shot/PowerBar.h"
#include "table/Logic.h"
#include "table/Result.h"

#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using pool::testing::GameFixture;

// What each reader of the game type made of the store, as 8 or 9.
struct Readings {
    int rack, referee, result, firstTip, aimLine, miniMap;
};

Readings readersOf(GameFixture& game)
{
    Readings r{};
    r.rack = game.match().BallGroup_TOTAL.Count() == 16 ? 8 : game.match().BallGroup_TOTAL.Count() == 10 ? 9 : -1;
    r.referee = game.referee().isEightMode ? 8 : 9;
    r.firstTip = game.match().tipIndex == 0 ? 8 : game.match().tipIndex == 3 ? 9 : -1;
    const pool::CalculateLine* line = game.assistBall().getComponent<pool::CalculateLine>();
    r.aimLine = line ? line->mode : -1;
    const std::size_t icons = game.allScript().getComponent<pool::MiniMap>()->textures.size();
    r.miniMap = icons == 16 ? 8 : icons == 10 ? 9 : -1;
    // A won time trial goes on the board of the game type.
    game.result().goVectorScene();
    const bool eight = !game.prefs().getString(pool::prefkeys::gameData).empty();
    const bool nine = !game.prefs().getString(pool::prefkeys::gameDataBasic).empty();
    r.result = eight && !nine ? 8 : nine && !eight ? 9 : -1;
    return r;
}

TEST(MatchMode, EveryReaderAgreesOnTheStoredGameType)
{
    struct Case {
        int billiard;
        int gameType;
    };
    const Case cases[] = {{0, 8}, {7, 8}, {8, 8}, {9, 9}, {10, 9}, {-1, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "billiard " << c.billiard);
        GameFixture game(c.billiard);
        game.prefs().setInt(pool::prefkeys::isTime, 1);
        game.start();
        EXPECT_EQ(game.match().gameType(game.prefs()), c.gameType);
        const Readings r = readersOf(game);
        EXPECT_EQ(r.rack, c.gameType) << "the rack";
        EXPECT_EQ(r.referee, c.gameType) << "the referee";
        EXPECT_EQ(r.firstTip, c.gameType) << "the power bar's first tip";
        EXPECT_EQ(r.aimLine, c.gameType) << "the aim line's colours";
        EXPECT_EQ(r.miniMap, c.gameType) << "the mini map's icons";
        EXPECT_EQ(r.result, c.gameType) << "the leaderboard of the record";
    }
}

TEST(MatchMode, EveryReaderAgreesOnTheStoredMode)
{
    struct Case {
        int isTime;
        bool timeTrial;
    };
    const Case cases[] = {{0, false}, {1, true}, {2, true}, {7, true}, {-1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "isTime " << c.isTime);
        GameFixture game(8, GameFixture::WithAssets{});
        game.prefs().setInt(pool::prefkeys::isTime, c.isTime);
        game.start();
        EXPECT_EQ(game.powerBar().isStartTime, c.timeTrial) << "the countdown";
        game.match().showTime = 500;
        game.result().goVectorScene();
        EXPECT_EQ(!game.prefs().getString(pool::prefkeys::gameData).empty(), c.timeTrial) << "the record";
        pool::UI& hud = game.hud();
        const platform::GameObject* score = hud.TimeScore.get();
        ASSERT_NE(score, nullptr);
        EXPECT_EQ(score->activeSelf(), c.timeTrial) << "the win window's score line";
    }
}

// A first start: nothing stored but the mode the menu chose. The player clears the solids, then
// sinks the 8 with time to spare: the record goes on the eight-ball board.
TEST(MatchMode, AFirstStartTimeTrialWonIsFiledOnTheEightBallBoard)
{
    GameFixture game(GameFixture::NothingStored{});
    ASSERT_FALSE(game.prefs().hasKey(pool::prefkeys::billiard));
    game.prefs().setInt(pool::prefkeys::isTime, 1);
    game.engine().device().setDateSource([] { return platform::LocalDate{2025, 11, 2}; });
    game.start();
    game.match().curCam = 0;  // no glide of the cue between strokes
    ASSERT_EQ(game.match().BallGroup_TOTAL.Count(), 16) << "a first start racks eight-ball";

    game.stepFrames(3 * 60);
    game.strikeDone();
    for (int id = 1; id <= 7; ++id) game.pocket(id);
    game.stepFrames(2);
    ASSERT_TRUE(game.match().TOTAL_FLAG()) << "the next stroke is not prepared";
    ASSERT_EQ(game.match().kitBallNum, 1);

    game.strikeDone();
    game.pocket(8);
    game.stepFrames(1);
    EXPECT_EQ(game.hud().openWindow(), pool::UI::Window::Win);
    EXPECT_EQ(game.prefs().getString(pool::prefkeys::gameData), "11/2/2025,717");
    EXPECT_EQ(game.prefs().getString(pool::prefkeys::gameDataBasic), "");
    EXPECT_FALSE(game.prefs().hasKey(pool::prefkeys::billiard)) << "the store was not asked to change";
}

// Listens to the result's news from a component of its own, as the HUD and the power bar do,
// and notes what the match looked like at each moment.
class EndProbe : public platform::Component {
public:
    std::vector<std::string> seen;
};

TEST(MatchEnd, NewsReachesTheComponentsAboveInItsOrder)
{
    for (bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        GameFixture game(8, GameFixture::WithAssets{});
        game.prefs().setInt(pool::prefkeys::isTime, 1);
        game.engine().device().setDateSource([] { return platform::LocalDate{2025, 1, 9}; });
        // Registered before the HUD's first frame, so the probe hears each piece of news first.
        EndProbe& probe = game.engine().createObject("Probe").addComponent<EndProbe>();
        pool::Result& result = game.result();
        pool::Logic& referee = game.referee();
        pool::UI& hud = game.hud();
        platform::RigidBody& cue = GameFixture::body(game.cueBall());
        result.matchEnding.connect(probe, [&] {
            probe.seen.push_back("ending");
            EXPECT_TRUE(referee.enabled()) << "the countdown stops before the referee";
            EXPECT_NE(cue.velocity(), glm::vec3(0.0f)) << "the balls are stilled after the countdown";
        });
        result.outcomeReady.connect(probe, [&](bool outcome) {
            probe.seen.push_back(outcome ? "won" : "lost");
            EXPECT_FALSE(referee.enabled());
            EXPECT_FALSE(game.powerBar().isStartTime);
            EXPECT_EQ(cue.velocity(), glm::vec3(0.0f));
            EXPECT_TRUE(game.match().isOver()) << "nothing aims or strikes once the outcome is known";
            EXPECT_EQ(!game.prefs().getString(pool::prefkeys::gameData).empty(), outcome)
                << "a won trial is stored before anything shows it";
            EXPECT_EQ(hud.openWindow(), pool::UI::Window::None) << "the window opens last";
        });
        game.start();
        cue.setVelocity({0.0f, 0.0f, 3.0f});
        if (won) {
            result.goVectorScene();
        } else {
            result.goLoseScene();
        }
        EXPECT_EQ(probe.seen, (std::vector<std::string>{"ending", won ? "won" : "lost"}));
        EXPECT_EQ(hud.openWindow(), won ? pool::UI::Window::Win : pool::UI::Window::Lose);
    }
}

TEST(MatchEnd, NoHudMeansNoWindowAndNoCrash)
{
    GameFixture game(8);
    game.prefs().setInt(pool::prefkeys::isTime, 1);
    game.start();
    game.engine().destroy(*game.engine().find("UI"));
    game.stepFrames(1);
    game.result().goVectorScene();
    game.stepFrames(1);
    EXPECT_TRUE(game.match().isOver());
    EXPECT_FALSE(game.prefs().getString(pool::prefkeys::gameData).empty());
}

}  // namespace
