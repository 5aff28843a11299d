// What the player is told: why a match ended (the outcome windows and the trace's reason), the
// notices after strokes that matter, the tray of balls still to pocket, and the camera behind
// the cue that keeps the shot in view.
#include "support/GameFixture.h"
#include "support/MenuFixture.h"

#include "foundation/PrefKeys.h"
#include "hud/UI.h"
#include "match/Outcome.h"
#include "shot/CamControl.h"
#include "shot/GameLayer.h"
#include "table/BallScript.h"
#include "table/Logic.h"
#include "table/Result.h"

#include "platform/core/Engine.h"
#include "platform/math/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using pool::EndReason;
using pool::UI;
using pool::testing::GameFixture;
using pool::testing::idsIn;
using pool::testing::TraceCapture;

// All the balls drop between strikeDone() and a single frame, so the referee judges them together
// as one stroke. An empty list is a stroke that pockets nothing. The frame may change the groups
// or end the match, so ids for a later stroke are best read after this returns.
void pocketInOneStroke(GameFixture& game, const std::vector<int>& ids)
{
    game.strikeDone();
    for (int id : ids) game.pocket(id);
    game.stepFrames(1);
}

// The ids are a copy, so pocketing them does not disturb the list being walked. The list must hold
// at least count balls: resize() would fill a shortfall with 0, which is the cue ball's id.
std::vector<int> firstOf(const pool::BallList& list, int count)
{
    std::vector<int> ids = idsIn(list);
    ids.resize(static_cast<std::size_t>(count));
    return ids;
}

// The top view ends a turn at once, with no glide.
void startInTopView(GameFixture& game)
{
    game.start();
    game.match().curCam = 0;
}

// A label that is not there reads as "(none)", so a comparison fails with a readable message
// instead of following a null pointer.
std::string textOf(const platform::Ref<platform::UiText>& label) { return label.get() ? label.get()->text : "(none)"; }

// Changes the first match and leaves the text alone when there is none, which lets cases without a
// placeholder go through the same call.
void replace(std::string& text, const std::string& what, const std::string& with)
{
    const std::size_t at = text.find(what);
    if (at != std::string::npos) text.replace(at, what.size(), with);
}

// The cue ball's first touch in this stroke, as the physics reports it to the cue ball.
void cueBallTouches(GameFixture& game, int id)
{
    // Just the object that was hit is filled in; the rest of the collision keeps its defaults. The
    // call must come after strikeDone() and before the frame that judges the stroke.
    platform::Collision hit;
    hit.gameObject = &game.ball(id);
    game.cueBall().getComponent<pool::BallScript>()->onCollisionEnter(hit);
}

// Each case is played from a fresh match, and its end is then checked in four places that must
// agree: the window that opened, the result's reason, the words the player reads and the single
// outcome event in the trace.
TEST(EndWindow, NamesTheBallAndTheRuleThatEndedTheMatch)
{
    struct Case {
        const char* what;
        int billiard;
        // Plays the match to its end; returns the ball that decided it.
        std::function<int(GameFixture&)> play;
        bool won;
        EndReason reason;
        const char* word;
        const char* text;  // {n}: the deciding ball
    };
    // Two solids and no stripe give the player the solids, which makes a stripe in the next stroke
    // the losing ball. The first case holds this lambda by reference, so it has to stay declared
    // beside the table.
    auto solidsThen = [](GameFixture& game) { pocketInOneStroke(game, firstOf(game.match().BallGroup_ONE_EIGHT, 2)); };
    const Case cases[] = {
        {"a stripe after the solids were given", 8,
         [&](GameFixture& game) {
             solidsThen(game);
             // Chosen after the group was given, from the balls then left in the list, so it is a
             // stripe still on the table.
             const int stripe = firstOf(game.match().BallGroup_TWO_EIGHT, 1)[0];
             pocketInOneStroke(game, {stripe});
             return stripe;
         },
         false, EndReason::OtherGroup, "other-group", "The {n} dropped: it is not your group."},
        {"a solid after the stripes were given", 8,
         [](GameFixture& game) {
             // One stripe alone is enough to give the group, since no solid dropped with it.
             pocketInOneStroke(game, firstOf(game.match().BallGroup_TWO_EIGHT, 1));
             const int solid = firstOf(game.match().BallGroup_ONE_EIGHT, 1)[0];
             pocketInOneStroke(game, {solid});
             return solid;
         },
         false, EndReason::OtherGroup, "other-group", "The {n} dropped: it is not your group."},
        {"the 8 on the break", 8,
         [](GameFixture& game) {
             pocketInOneStroke(game, {8});
             return 8;
         },
         false, EndReason::EarlyEight, "early-eight", "The 8 went down before your group was cleared."},
        {"the 8 with one solid left", 8,
         [](GameFixture& game) {
             // Six of the seven solids go down, so the 8 is one ball too early; this is the
             // nearest miss to the winning case further down.
             pocketInOneStroke(game, firstOf(game.match().BallGroup_ONE_EIGHT, 6));
             pocketInOneStroke(game, {8});
             return 8;
         },
         false, EndReason::EarlyEight, "early-eight", "The 8 went down before your group was cleared."},
        {"nine-ball, the 8 with balls left", 9,
         [](GameFixture& game) {
             // In this nine-ball the 8 is the deciding ball and must drop last, so pocketing it
             // after three others loses.
             pocketInOneStroke(game, firstOf(game.match().BallGroup_ONE_NINE, 3));
             pocketInOneStroke(game, {8});
             return 8;
         },
         false, EndReason::EightNotLast, "eight-not-last",
         "The 8 went down while other balls were still on the table."},
        {"eight-ball, the 8 after the solids", 8,
         [](GameFixture& game) {
             // The whole group goes in one stroke and the 8 in the next. The ids are collected
             // before the first ball drops, so the shrinking list does not matter.
             pocketInOneStroke(game, idsIn(game.match().BallGroup_ONE_EIGHT));
             pocketInOneStroke(game, {8});
             return 8;
         },
         true, EndReason::Cleared, "cleared", "Table cleared: the 8 went down last."},
        {"nine-ball, the 8 last", 9,
         [](GameFixture& game) {
             pocketInOneStroke(game, idsIn(game.match().BallGroup_ONE_NINE));
             pocketInOneStroke(game, {8});
             return 8;
         },
         true, EndReason::Cleared, "cleared", "Table cleared: the 8 went down last."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The capture is made before the game so that it hears the match from its first event, and
        // it is destroyed after the game.
        TraceCapture trace;
        GameFixture game(c.billiard);
        startInTopView(game);
        const int ball = c.play(game);

        // An assertion rather than an expectation: with the wrong window open, the labels read
        // below would say nothing useful.
        ASSERT_EQ(game.hud().openWindow(), c.won ? UI::Window::Win : UI::Window::Lose);
        EXPECT_EQ(game.result().reason(), c.reason);
        // The deciding ball is checked for lost matches; a win is told apart by its reason alone.
        if (!c.won) EXPECT_EQ(game.result().reasonBall(), ball);
        std::string expected = c.text;
        replace(expected, "{n}", std::to_string(ball));
        EXPECT_EQ(textOf(c.won ? game.hud().WinReason : game.hud().LoseReason), expected);
        EXPECT_EQ(textOf(c.won ? game.hud().WinTitle : game.hud().LoseTitle), c.won ? "Game Complete" : "Game Fail");

        const std::vector<std::string> outcome = trace.events("outcome");
        // Exactly one event is required, so an end that is reported again in a later frame would
        // fail here too.
        ASSERT_EQ(outcome.size(), 1u);
        EXPECT_NE(outcome[0].find(std::string("\"reason\":\"") + c.word + "\""), std::string::npos) << outcome[0];
    }
}

TEST(EndWindow, TimeUpSaysSoAndTheWinWindowShowsStrokesAndTimeLeft)
{
    {
        TraceCapture trace;
        GameFixture game(8);
        // The clock is switched on in the preferences before the first frame runs, so the match
        // starts with it.
        game.prefs().setInt(pool::prefkeys::isTime, 1);
        game.engine().runFrame(0.5f);
        // One huge frame takes the place of twelve minutes of play. The same 720 seconds are the
        // start of the sum in the win cases below.
        game.engine().runFrame(720.0f);
        ASSERT_EQ(game.hud().openWindow(), UI::Window::Lose);
        EXPECT_EQ(game.result().reason(), EndReason::TimeUp);
        EXPECT_EQ(textOf(game.hud().LoseReason), "Time is up.");
        const std::vector<std::string> outcome = trace.events("outcome");
        ASSERT_EQ(outcome.size(), 1u);
        EXPECT_NE(outcome[0].find("\"reason\":\"time-up\""), std::string::npos) << outcome[0];
    }
    struct Case {
        int isTime;
        const char* stats;  // {t}: the clock as it stands at the win
    };
    // Practice shows no clock.
    const Case cases[] = {{1, "Strokes: 1    Time left: {t}"}, {0, "Strokes: 1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.isTime);
        GameFixture game(9);
        game.prefs().setInt(pool::prefkeys::isTime, c.isTime);
        game.start();
        game.match().curCam = 0;
        game.engine().runFrame(0.5f);
        // About 100 of the 720 seconds pass at once, which leaves roughly 619.5 before the stroke
        // is played.
        game.engine().runFrame(100.0f);
        // One real stroke through Go, counted when the cue ball is struck.
        game.click(pool::GameLayer::Go);
        // The first loop waits for the stroke to begin and the second for it to end. Each gives up
        // after 120 frames, so a stroke that never starts fails the count below instead of hanging
        // the test.
        for (int i = 0; i < 120 && !game.match().isStartAction() && game.match().TOTAL_FLAG(); ++i) game.stepFrames(1);
        for (int i = 0; i < 120 && game.match().isStartAction(); ++i) game.stepFrames(1);
        ASSERT_EQ(game.match().strokesPlayed, 1);
        // These balls are dropped without pressing Go, so they add nothing to the count and the
        // window still says one stroke.
        pocketInOneStroke(game, idsIn(game.match().BallGroup_ONE_NINE));
        pocketInOneStroke(game, {8});
        ASSERT_EQ(game.hud().openWindow(), UI::Window::Win);
        std::string expected = c.stats;
        if (c.isTime) {
            // The bounds allow 610 to 619 seconds: 620 less the half second already run, and up to
            // about ten seconds for the stroke. They also keep the seconds at two digits, so 615
            // becomes "10:15" with no padding needed.
            const int left = game.match().showTime;
            ASSERT_GT(left, 609);
            ASSERT_LT(left, 620) << "the clock did not run 100 s and the stroke";
            replace(expected, "{t}", "10:" + std::to_string(left - 600));
        }
        EXPECT_EQ(textOf(game.hud().WinStats), expected);
    }
}

// Every notice the trace tells, as "word ball", after the one before the first stroke.
std::vector<std::string> noticesOf(const TraceCapture& trace)
{
    // A line holding "notice":"group-set" and "ball":1 becomes "group-set 1". The word runs to its
    // closing quote; the number starts 7 characters after the start of "ball": and runs to the
    // next comma or brace. Both keys must be in the line.
    std::vector<std::string> found;
    for (const std::string& line : trace.events("notice")) {
        const std::string key = "\"notice\":\"";
        const std::size_t at = line.find(key) + key.size();
        const std::string word = line.substr(at, line.find('"', at) - at);
        const std::size_t ballAt = line.find("\"ball\":") + 7;
        found.push_back(word + " " + line.substr(ballAt, line.find_first_of(",}", ballAt) - ballAt));
    }
    return found;
}

// The whole list of notices is compared, so a case fails on a notice too many as well as on one
// missing or out of order. An empty list from a case means that the opening rules are all the
// player is told.
TEST(Notices, TellTheStrokesThatMatter)
{
    struct Case {
        const char* what;
        int billiard;
        // Plays some strokes; returns what the notices should say, after the rules.
        std::function<std::vector<std::string>(GameFixture&)> play;
    };
    const Case cases[] = {
        {"nothing dropped", 8,
         [](GameFixture& game) {
             pocketInOneStroke(game, {});
             return std::vector<std::string>{};
         }},
        {"the cue ball went in", 8,
         [](GameFixture& game) {
             // Id 0 is the cue ball. It comes back to the table, so the match goes on.
             pocketInOneStroke(game, {0});
             return std::vector<std::string>{"cue-ball-respotted 0"};
         }},
        {"two solids give the solids", 8,
         [](GameFixture& game) {
             // The number after group-set is the group, 1 for solids and 2 for stripes, not a
             // ball.
             pocketInOneStroke(game, firstOf(game.match().BallGroup_ONE_EIGHT, 2));
             return std::vector<std::string>{"group-set 1"};
         }},
        {"a tie keeps the table open", 8,
         [](GameFixture& game) {
             // One ball of each kind gives neither group a majority, so no group is set and
             // neither ball counts as wrong.
             std::vector<int> ids = firstOf(game.match().BallGroup_ONE_EIGHT, 1);
             ids.push_back(firstOf(game.match().BallGroup_TWO_EIGHT, 1)[0]);
             pocketInOneStroke(game, ids);
             return std::vector<std::string>{};
         }},
        {"two stripes and a solid: the solid was free", 8,
         [](GameFixture& game) {
             // Two stripes outweigh one solid, so the stripes are given. The solid fell in the
             // very stroke that decided this, so it earns a notice where a later one would lose
             // the match.
             const int solid = firstOf(game.match().BallGroup_ONE_EIGHT, 1)[0];
             std::vector<int> ids = firstOf(game.match().BallGroup_TWO_EIGHT, 2);
             ids.push_back(solid);
             pocketInOneStroke(game, ids);
             return std::vector<std::string>{"group-set 2", "other-group-dropped " + std::to_string(solid)};
         }},
        {"a stripe first while holding the solids", 8,
         [](GameFixture& game) {
             pocketInOneStroke(game, firstOf(game.match().BallGroup_ONE_EIGHT, 2));
             const int stripe = firstOf(game.match().BallGroup_TWO_EIGHT, 1)[0];
             // The stroke is played out step by step here because the touches must fall between
             // its start and the frame that judges it, where pocketInOneStroke() leaves no room
             // for them.
             game.strikeDone();
             cueBallTouches(game, stripe);
             cueBallTouches(game, firstOf(game.match().BallGroup_ONE_EIGHT, 1)[0]);  // only the first counts
             game.stepFrames(1);
             return std::vector<std::string>{"group-set 1", "wrong-first-contact " + std::to_string(stripe)};
         }},
        {"the 8 first while holding the solids", 8,
         [](GameFixture& game) {
             pocketInOneStroke(game, firstOf(game.match().BallGroup_ONE_EIGHT, 2));
             game.strikeDone();
             // The 8 counts as a wrong first ball as long as solids are left to pocket.
             cueBallTouches(game, 8);
             game.stepFrames(1);
             return std::vector<std::string>{"group-set 1", "wrong-first-contact 8"};
         }},
        {"an own ball first", 8,
         [](GameFixture& game) {
             pocketInOneStroke(game, firstOf(game.match().BallGroup_ONE_EIGHT, 2));
             game.strikeDone();
             cueBallTouches(game, firstOf(game.match().BallGroup_ONE_EIGHT, 1)[0]);
             game.stepFrames(1);
             return std::vector<std::string>{"group-set 1"};
         }},
        {"nine-ball has no wrong first ball", 9,
         [](GameFixture& game) {
             game.strikeDone();
             // The same touch that is reported in eight-ball above passes without a word here,
             // since nine-ball gives no groups.
             cueBallTouches(game, 8);
             game.stepFrames(1);
             return std::vector<std::string>{};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TraceCapture trace;
        GameFixture game(c.billiard);
        startInTopView(game);
        // Each match opens with its rules notice, so that one is put in front of whatever the case
        // returns.
        std::vector<std::string> expected{std::string("rules ") + (c.billiard == 8 ? "8" : "9")};
        for (const std::string& more : c.play(game)) expected.push_back(more);
        EXPECT_EQ(noticesOf(trace), expected);
    }
}

TEST(Notices, ShowInTurnForAboutTwoSecondsAwayFromTheTablesMiddle)
{
    GameFixture game(8);
    startInTopView(game);
    EXPECT_EQ(game.hud().currentNotice(),
              "8-ball: a ball of the other group, or the 8 too early, ends the match, in practice too.");
    EXPECT_TRUE(game.hud().NoticePanel.get()->activeSelf());
    // A stroke before the rules have gone: its news waits behind them.
    const int solid = firstOf(game.match().BallGroup_ONE_EIGHT, 1)[0];
    // This stroke makes two notices at once, so with the rules still showing there are three in
    // line: the rules, the group, then the solid that was free.
    std::vector<int> ids = firstOf(game.match().BallGroup_TWO_EIGHT, 2);
    ids.push_back(solid);
    pocketInOneStroke(game, ids);

    // The shown times are turned into frames at 60 a second, so the test follows the constants if
    // they are changed.
    const int rulesFrames = static_cast<int>(UI::kRulesNoticeSeconds * 60.0f);
    const int noticeFrames = static_cast<int>(UI::kNoticeSeconds * 60.0f);
    // The check stops just short of the end because starting the match and playing the stroke have
    // already used some of the rules' time. The three frames after it carry the count past the
    // end, and the next notice takes over.
    game.stepFrames(rulesFrames - 3);
    EXPECT_NE(game.hud().currentNotice().find("in practice too"), std::string::npos);
    game.stepFrames(3);
    EXPECT_EQ(game.hud().currentNotice(), "Your group: stripes, 9 to 15.");
    game.stepFrames(noticeFrames);
    EXPECT_EQ(game.hud().currentNotice(),
              "The " + std::to_string(solid) + " dropped too: free this time, forbidden from now on.");
    EXPECT_EQ(textOf(game.hud().NoticeText), game.hud().currentNotice());
    // The extra frame makes sure that the last notice's time has run out; after that both the text
    // and the panel must be gone.
    game.stepFrames(noticeFrames + 1);
    EXPECT_EQ(game.hud().currentNotice(), "");
    EXPECT_FALSE(game.hud().NoticePanel.get()->activeSelf());

    // On the screen: clear of the middle, where the table's middle is in every view, and it never
    // takes a press.
    const glm::vec2 at = game.hudPixel(*game.hud().NoticePanel.get());
    // The distance is taken without its sign, so the panel may sit above or below the middle, as
    // long as it is more than a quarter of the screen's height away.
    EXPECT_GT(std::abs(at.y - static_cast<float>(game.engine().device().screenHeight) * 0.5f),
              game.engine().device().screenHeight * 0.25f);
    EXPECT_FALSE(game.hud().NoticePanel.get()->getComponent<platform::UiImage>()->raycastTarget);
}

TEST(Notices, SpeakThePlayersLanguage)
{
    struct Case {
        platform::SystemLanguage language;
        const char* rules;
    };
    const Case cases[] = {
        {platform::SystemLanguage::ChineseSimplified, "9球：8号球不是最后进袋即结束本局，练习模式也一样。"},
        {platform::SystemLanguage::ChineseTraditional, "9球：8號球不是最後進袋即結束本局，練習模式也一樣。"},
    };
    for (const Case& c : cases) {
        GameFixture game(9);
        // The language is set before the start because the rules notice is worded as the match
        // begins.
        game.engine().device().language = c.language;
        startInTopView(game);
        EXPECT_EQ(game.hud().currentNotice(), c.rules);
        // One other ball drops first and the 8 follows while more are left, so the match is lost
        // and the losing window's sentence can be read in the same language.
        pocketInOneStroke(game, {firstOf(game.match().BallGroup_ONE_NINE, 1)[0]});
        pocketInOneStroke(game, {8});
        EXPECT_EQ(textOf(game.hud().LoseReason), c.language == platform::SystemLanguage::ChineseSimplified
                                                     ? "台面上还有其他球，8号球就进袋了。"
                                                     : "檯面上還有其他球，8號球就進袋了。");
    }
}

// The numbers the tray shows now; an 8 shown dimmed is "8?".
std::string trayShows(GameFixture& game)
{
    std::string shown;
    // The array is indexed by the ball's number, and slot 0 is skipped. A missing icon and a
    // hidden one are treated alike, which is how 10 to 15 drop out in nine-ball. With the 3 left
    // and the 8 not yet due, the result is "3 8?".
    for (int n = 1; n <= 15; ++n) {
        const platform::GameObject* icon = game.hud().trayBalls[static_cast<std::size_t>(n)].get();
        if (!icon || !icon->activeSelf()) continue;
        const bool dim = icon->getComponent<platform::UiImage>()->color.a < 1.0f;
        shown += (shown.empty() ? "" : " ") + std::to_string(n) + (dim ? "?" : "");
    }
    return shown;
}

TEST(BallTray, ShowsTheBallsStillToPocketAndTheEightsState)
{
    {
        GameFixture game(8);
        startInTopView(game);
        EXPECT_EQ(trayShows(game), "1 2 3 4 5 6 7 8? 9 10 11 12 13 14 15") << "the open table";
        pocketInOneStroke(game, {1, 2});
        // The HUD runs before the referee in a frame, so a group given in the stroke's own frame
        // reaches the tray one frame later.
        game.stepFrames(1);
        EXPECT_EQ(trayShows(game), "3 4 5 6 7 8?") << "the solids given";
        pocketInOneStroke(game, {3, 4, 5, 6, 7});
        // The referee names the 8 in the frame after the last solid; the HUD, earlier in the
        // frame, shows it in the one after that.
        game.stepFrames(2);
        // Checked first, so that a tray that still dims the 8 can be told apart from a referee
        // that has not named it yet.
        ASSERT_EQ(game.match().tipIndex, 4);
        EXPECT_EQ(trayShows(game), "8") << "the solids cleared: the 8 is the ball to pocket";
    }
    {
        GameFixture game(9);
        startInTopView(game);
        EXPECT_EQ(trayShows(game), "1 2 3 4 5 6 7 8? 9");
        // The 9 drops early together with the 2 and the match simply goes on: here it is an
        // ordinary ball, and the 8 stays dimmed until the rest are gone.
        pocketInOneStroke(game, {9, 2});
        game.stepFrames(1);
        EXPECT_EQ(trayShows(game), "1 3 4 5 6 7 8?");
    }
}

TEST(BallTray, TakesNoPressAndAPressOverItAims)
{
    GameFixture game(8);
    // The size is set before the start and before hudPixel() is asked, so the press lands where
    // this screen shows the icon.
    game.engine().device().screenWidth = 1280;
    game.engine().device().screenHeight = 720;
    game.start();
    platform::GameObject& tray = *game.hud().BallTray.get();
    const glm::vec2 at = game.hudPixel(*game.hud().trayBalls[3].get());
    // Tested on the spot of an icon that is showing, so it covers the icon as well as the tray
    // behind it.
    EXPECT_FALSE(platform::UiCanvas::pointerOverUi(game.engine(), {at.x, at.y, 0.0f}));
    EXPECT_FALSE(tray.getComponent<platform::UiImage>()->raycastTarget);

    // The top view: a press over the tray aims the cue at the table under it.
    game.press("ViewSwitch");
    ASSERT_EQ(game.match().curCam, pool::CamControl::TopView);
    // Read after the view has changed, so a heading altered by the switch itself would not pass
    // for aiming.
    const float before = game.match().totalRotation;
    game.scene().pointerDown(at);
    game.stepFrames(3);  // held: the power bar places the press in one frame, the rig aims in the next
    game.scene().pointerUp(at);
    game.stepFrames(1);
    EXPECT_NE(game.match().totalRotation, before) << "the press over the tray did not aim";
    EXPECT_EQ(game.hud().openWindow(), UI::Window::None);
}

pool::CamControl& rig(GameFixture& game) { return *game.allScript().getComponent<pool::CamControl>(); }

// A stroke that pockets nothing; aiming begins again once the cue has glided back to the cue
// ball, two seconds behind the cue.
void turnEnds(GameFixture& game)
{
    pocketInOneStroke(game, {});
    // Two seconds are 120 frames at 60 a second; the five more leave room for the frames around
    // the glide.
    game.stepFrames(125);
    // A failed assertion leaves this helper but not the test that called it, which carries on with
    // its own checks.
    ASSERT_TRUE(game.match().TOTAL_FLAG());
}

// The crowding is set up first and a turn is ended after it, because the view has to be found
// again when aiming begins. Each case must end with a view that rose, and the last part shows that
// nothing moves without a reason.
TEST(CameraBehindTheCue, RisesOverABallTooNearAndKeepsTheCueOffTheCueBall)
{
    struct Case {
        const char* what;
        std::function<void(GameFixture&)> crowd;
    };
    const Case cases[] = {
        {"zoomed in, a ball under the camera",
         [](GameFixture& game) {
             // From the middle of the table, so that the camera stands over the cloth.
             game.cueBall().transform().setPosition({0.0f, 0.98f, 0.0f});
             // This turn brings the camera behind the cue ball's new place. Only then is it zoomed
             // in and its position read, so that the ball put down at the same x and z really lies
             // under it.
             turnEnds(game);
             for (int i = 0; i < 400; ++i) rig(game).moveCame(5);
             const glm::vec3 eye = game.engine().find("MainCamera")->transform().position();
             game.ball(5).transform().setPosition({eye.x, 0.98f, eye.z});
         }},
        {"a ball between the camera and the cue ball",
         [](GameFixture& game) {
             // Set down on the line x = 0 at the height the other placed balls have, with no turn
             // ended here; the one in the loop below makes the rig deal with it.
             game.ball(5).transform().setPosition({0.0f, 0.98f, -9.6f});
         }},
        {"the camera zoomed right out, the cue over the ball",
         [](GameFixture& game) {
             // Zooming out uses the same number of steps with the opposite sign. No ball is moved,
             // so here the cue itself is what could hide the cue ball.
             for (int i = 0; i < 400; ++i) rig(game).moveCame(-5);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameFixture game(8);
        game.start();
        platform::GameObject& view = *game.engine().find("MainCamera");
        c.crowd(game);
        // Measured after the crowding, since zooming changes the height too; what is compared is
        // the rise made by ending the turn.
        const float heightBefore = view.transform().position().y;
        turnEnds(game);
        EXPECT_FALSE(rig(game).viewBlocked());
        // The rise is checked twice, as a steeper tilt and as a higher camera, so a view that only
        // zoomed out would not do.
        EXPECT_GT(rig(game).total_RotationX, 13.0f) << "the view did not rise";
        EXPECT_GT(view.transform().position().y, heightBefore);

        // Checked apart from the rig's own test: no ball near the eye, and the line of sight to
        // the cue ball's centre clears the cue (tip 1 behind the ball, at most 0.2 thick).
        const glm::vec3 eye = view.transform().position();
        const glm::vec3 ball = game.cueBall().transform().position();
        // Counting from 1 leaves the cue ball out, as it is the ball being looked at. The distance
        // runs from the ball's centre to the eye.
        for (int id = 1; id <= 15; ++id) {
            EXPECT_GT(glm::distance(game.ball(id).transform().position(), eye), 2.0f) << "ball " << id;
        }
        const platform::Transform& cue = game.cueObject().transform();
        // This puts the eye in the cue's own frame, where the cue lies along negative z and the
        // cue ball's centre is taken as the origin.
        const glm::vec3 local = glm::inverse(cue.rotation()) * (eye - cue.position());
        // The eye must be farther back than the tip for the next step to mean anything, and this
        // also keeps its divisor away from zero.
        ASSERT_LT(local.z, -1.0f);
        // Where the line from the eye to the cue ball's centre passes the tip, at z = -1. An eye
        // at (0, 0.5, -4) passes 0.125 above the cue's axis and clears it; one at (0, 0.3, -4)
        // passes at 0.075 and fails.
        const glm::vec2 atTip = glm::vec2(local.x, local.y) / -local.z;
        EXPECT_GT(glm::length(atTip), 0.09f) << "the cue's tip covers the cue ball's centre";
    }
    // Uncrowded, the home framing stands as it is.
    GameFixture game(8);
    game.start();
    // A copy of the position is kept, so the second of frames that follows is measured against
    // where home was at the start. The height is the part compared, since rising is how the rig
    // clears a blocked view.
    const glm::vec3 home = game.engine().find("CameraHome")->transform().position();
    for (int frame = 0; frame < 60; ++frame) {
        game.stepFrames(1);
        ASSERT_FLOAT_EQ(game.engine().find("MainCamera")->transform().position().y, home.y) << "frame " << frame;
    }
}

}  // namespace
