// The end of a match: what is recorded, which window opens, and that the table stops.
#include "support/GameFixture.h"
#include "support/GlmPrint.h"

#include "foundation/ConstOfGame.h"
#include "foundation/PrefKeys.h"
#include "hud/UI.h"
#include "shot/CamControl.h"
#include "shot/GameLayer.h"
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

using platform::testing::near;
using pool::GameLayer;
using pool::PowerBar;
using pool::UI;
using pool::testing::GameFixture;
using pool::testing::groupOf;
using pool::testing::idsIn;

// Pins the device's date, so a record can be compared as exact text: {2024, 3, 7} must come out as
// "3/7/2024", month first and without leading zeros. The lambda captures the date by value,
// because it is called after this function has returned.
void fixDate(GameFixture& game, platform::LocalDate date)
{
    game.engine().device().setDateSource([date] { return date; });
}

std::string stored(GameFixture& game, const char* key) { return game.prefs().getString(key); }

// A record needs both a win and a mode of at least 1, and the game type picks the key: types 8 and
// 0 write gameData, 9 and 10 write gameDataBasic. A win in type 9 with 431 seconds left gives
// "3/7/2024,431" under gameDataBasic and leaves the other key alone. Each case builds its own
// fixture, so no record carries over to the next.
TEST(Result, RecordsOnlyAWonTimeTrialUnderItsGameTypesKey)
{
    struct Case {
        int billiard;
        int isTime;
        int showTime;
        bool won;
        const char* gameData;
        const char* gameDataBasic;
    };
    const Case cases[] = {
        {8, 0, 720, true, "", ""},  // practice
        {8, 1, 431, true, "3/7/2024,431", ""},
        {9, 1, 431, true, "", "3/7/2024,431"},
        {9, 0, 720, true, "", ""},
        {8, 1, 431, false, "", ""},
        {9, 1, 12, false, "", ""},
        {0, 1, 431, true, "3/7/2024,431", ""},   // nothing stored: eight-ball's board
        {10, 2, 431, true, "", "3/7/2024,431"},  // any mode of 1 or more is the time trial
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "game type " << c.billiard << ", mode " << c.isTime << ", " << c.showTime
                                        << " s left, " << (c.won ? "won" : "lost"));
        GameFixture game(c.billiard);
        // The mode and the date are both in place before start(), so the result does not depend on
        // whether they are read when the scene starts or when the match ends.
        game.prefs().setInt(pool::prefkeys::isTime, c.isTime);
        fixDate(game, {2024, 3, 7});
        game.start();
        // Set after start() and with no frame stepped before the outcome, so the countdown has no
        // chance to replace the value that the record must contain.
        game.match().showTime = c.showTime;
        if (c.won) {
            game.result().goVectorScene();
        } else {
            game.result().goLoseScene();
        }
        EXPECT_EQ(stored(game, pool::prefkeys::gameData), c.gameData);
        EXPECT_EQ(stored(game, pool::prefkeys::gameDataBasic), c.gameDataBasic);
        // The window depends on the outcome alone: a practice win opens the win window as well,
        // although it stores no record.
        EXPECT_EQ(game.hud().openWindow(), c.won ? UI::Window::Win : UI::Window::Lose);
        EXPECT_EQ(game.hud().windowsOpened(), 1);
        EXPECT_EQ(game.match().showTime, c.showTime) << "the score changed";
    }
}

// Covers the side effects that a win and a loss share. The velocities are read back without
// stepping a frame after the outcome, so the balls must be stopped by the outcome call itself and
// not by friction in the simulation.
TEST(Result, EitherOutcomeStillsEveryBallAndStopsTheRefereeAndTheCountdown)
{
    for (bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        GameFixture game(8);
        game.start();
        // Switched on by hand because this fixture sets no time trial mode; otherwise the later
        // check for false could pass without the outcome having cleared anything.
        game.powerBar().isStartTime = true;
        for (const auto& entry : game.match().BallGroup_TOTAL) {
            // Travel and spin are separate states of a body, so both start non-zero and both are
            // checked afterwards.
            GameFixture::body(*entry.get()).setVelocity({1.0f, 0.0f, 2.0f});
            GameFixture::body(*entry.get()).setAngularVelocity({0.0f, 3.0f, 0.0f});
        }
        if (won) {
            game.result().goVectorScene();
        } else {
            game.result().goLoseScene();
        }
        for (int i = 0; i < game.match().BallGroup_TOTAL.Count(); ++i) {
            SCOPED_TRACE(testing::Message() << "ball at " << i);
            platform::RigidBody& body = GameFixture::body(*game.match().BallGroup_TOTAL[i]);
            EXPECT_TRUE(near(body.velocity(), glm::vec3(0.0f)));
            EXPECT_TRUE(near(body.angularVelocity(), glm::vec3(0.0f)));
        }
        EXPECT_FALSE(game.referee().enabled());
        EXPECT_FALSE(game.powerBar().isStartTime);

        // A stopped referee judges nothing more.
        game.strikeDone();
        // With a running referee, a finished stroke and a pocketed 8 would be judged on the next
        // frame and the ball taken off the table. Here the ball must still be found, and the
        // window count must stay at 1.
        game.pocket(8);
        game.stepFrames(1);
        EXPECT_NE(game.findBall(8), nullptr);
        EXPECT_EQ(game.hud().windowsOpened(), 1);
    }
}

// The second call must be ignored completely. After a win, a loss neither replaces the window nor
// removes the record; after a loss, a win writes no record, although the mode and the 431 seconds
// would qualify for one.
TEST(Result, OneMatchHasOneOutcomeWhicheverCallComesFirst)
{
    struct Case {
        bool winFirst;
        UI::Window window;
        const char* record;
    };
    const Case cases[] = {{true, UI::Window::Win, "3/7/2024,431"}, {false, UI::Window::Lose, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.winFirst ? "win, then loss" : "loss, then win");
        GameFixture game(8);
        game.prefs().setInt(pool::prefkeys::isTime, 1);
        fixDate(game, {2024, 3, 7});
        game.start();
        game.match().showTime = 431;
        pool::Result& result = game.result();
        if (c.winFirst) {
            result.goVectorScene();
            result.goLoseScene();
        } else {
            result.goLoseScene();
            result.goVectorScene();
        }
        EXPECT_EQ(game.hud().openWindow(), c.window);
        EXPECT_EQ(game.hud().windowsOpened(), 1);
        EXPECT_EQ(stored(game, pool::prefkeys::gameData), c.record);
        EXPECT_TRUE(result.outcomeDeclared());
    }
}

// The 8 and a ball of the other group in the stroke after the player's group is cleared: the
// one later in BallGroup_TOTAL is judged first.
TEST(Result, WinAndLossInOneJudgingPassKeepTheFirstOutcome)
{
    struct Case {
        // Refers to the position in BallGroup_TOTAL, which is the reverse of the judging order.
        bool foulBallBeforeTheEight;  // judged after the 8: a win, then a loss
        UI::Window window;
        const char* record;
    };
    const Case cases[] = {{true, UI::Window::Win, "3/7/2024,431"}, {false, UI::Window::Lose, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.foulBallBeforeTheEight ? "win, then loss" : "loss, then win");
        GameFixture game(8);
        game.prefs().setInt(pool::prefkeys::isTime, 1);
        fixDate(game, {2024, 3, 7});
        game.start();
        game.match().curCam = 0;
        // The countdown runs through the frames below: 431 s left for all of them.
        game.powerBar().totalTime = 431;
        const pool::BallList& total = game.match().BallGroup_TOTAL;
        // Judging runs from the end of the list towards its start. Index 1 therefore puts the foul
        // ball after the 8 in judging order, so the win is declared first; the last index puts it
        // ahead of the 8, so the loss is.
        const int foul = GameFixture::ballIdOf(*total[c.foulBallBeforeTheEight ? 1 : total.Count() - 1]);
        // The player must own the group that the foul ball is not in. A foul ball of group 2 means
        // that group one gets cleared and kitBallNum becomes 1; otherwise group two is cleared and
        // it becomes 2.
        const bool groupOne = groupOf(foul) == 2;

        game.strikeDone();
        for (int id : idsIn(groupOne ? game.match().BallGroup_ONE_EIGHT : game.match().BallGroup_TWO_EIGHT))
            game.pocket(id);
        game.stepFrames(1);
        // These are preconditions for the second stroke, hence ASSERT: the player's group must be
        // settled and the match still undecided, or the 8 would not count as a winning ball.
        ASSERT_EQ(game.match().kitBallNum, groupOne ? 1 : 2);
        ASSERT_EQ(game.hud().windowsOpened(), 0);

        game.strikeDone();
        game.pocket(8);
        game.pocket(foul);
        game.stepFrames(1);
        EXPECT_EQ(game.hud().openWindow(), c.window);
        EXPECT_EQ(game.hud().windowsOpened(), 1);
        // In the first case the loss arrives later in the same pass, and the record written by the
        // win must survive it.
        EXPECT_EQ(stored(game, pool::prefkeys::gameData), c.record);
        // Judging went on after the outcome: both balls are off the table and counted.
        EXPECT_EQ(game.findBall(8), nullptr);
        EXPECT_EQ(game.findBall(foul), nullptr);
        EXPECT_EQ(game.match().ballInNum, 8);
    }
}

}  // namespace
