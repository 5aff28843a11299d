// The referee in the real game scene: judging what the pockets mark, the player's group, the
// tips, the turn end with its glide and the re-spot of a pocketed cue ball.
#include "support/GameFixture.h"
#include "support/GlmPrint.h"

#include "foundation/ConstOfGame.h"
#include "hud/UI.h"
#include "match/TableLayout.h"
#include "shot/CamControl.h"
#include "shot/GameLayer.h"
#include "shot/PowerBar.h"
#include "table/BallScript.h"
#include "table/Logic.h"

#include "platform/core/Engine.h"
#include "platform/math/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Stops a ball dead. Its spin goes too: a ball that slid has taken up spin from the cloth's
// grip, and would set off again on it.
void still(platform::GameObject& ball)
{
    pool::testing::GameFixture::body(ball).setVelocity(glm::vec3(0.0f));
    pool::testing::GameFixture::body(ball).setAngularVelocity(glm::vec3(0.0f));
}

using platform::testing::near;
using pool::ConstOfGame;
using pool::GameLayer;
using pool::PowerBar;
using pool::UI;
using pool::testing::GameFixture;
using pool::testing::groupOf;
using pool::testing::idsIn;

// Reads the renderer's enabled flag, so it says whether the object itself is drawn, not its
// children. The object must carry a Renderer, since the pointer is used unchecked.
bool shown(platform::GameObject& object) { return object.getComponent<platform::Renderer>()->enabled(); }

// Two rotations turn alike when they are equal up to sign.
::testing::AssertionResult sameTurn(glm::quat actual, glm::quat expected)
{
    // For unit quaternions the dot product is the cosine of half the angle between the turns, and
    // q and -q are the same turn, hence the absolute value. The limit 0.99999 allows about half a
    // degree of difference.
    if (std::abs(glm::dot(actual, expected)) > 0.99999f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected " << platform::testing::show(expected) << ", got "
                                         << platform::testing::show(actual);
}

// The first `count` numbers of a list, taken before any of them is pocketed.
std::vector<int> firstOf(const pool::BallList& list, int count)
{
    std::vector<int> ids = idsIn(list);
    // The count must not exceed the list's length: resize would pad with zeros, and 0 is the cue
    // ball's number.
    ids.resize(static_cast<std::size_t>(count));
    return ids;
}

// One stroke that pockets `ids` while every ball rests: judged, then the turn ends in this frame
// unless the view behind the cue makes the cue glide.
void pocketInOneStroke(GameFixture& game, const std::vector<int>& ids)
{
    game.strikeDone();
    // Marking all the balls before the single frame below lets the referee judge them as one
    // stroke. With a frame after each ball, the first one alone could already settle the group.
    for (int id : ids) game.pocket(id);
    game.stepFrames(1);
}

// Most cases are about judging, not the glide: the top view ends a turn at once.
void startInTopView(GameFixture& game)
{
    game.start();
    // View 1 needs 120 frames to end a turn, so the checks that follow a one-frame stroke would
    // find aiming still closed. View 0 ends it within that frame.
    game.match().curCam = 0;
}

TEST(Referee, EightBallGivesTheGroupWithMorePocketedAndThenTheOtherGroupLoses)
{
    struct Case {
        int solids, stripes;
        int group, tip;
    };
    // Group 1 is the solids and 2 the stripes, and the tip takes the group's number. With {2, 1}
    // the solids lead two to one, giving group 1 and tip 1; {0, 3} covers a group with nothing
    // pocketed. Equal counts have their own test below.
    const Case cases[] = {{2, 1, 1, 1}, {1, 2, 2, 2}, {0, 3, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.solids << " solids and " << c.stripes << " stripes");
        GameFixture game(8);
        startInTopView(game);
        std::vector<int> ids = firstOf(game.match().BallGroup_ONE_EIGHT, c.solids);
        for (int id : firstOf(game.match().BallGroup_TWO_EIGHT, c.stripes)) ids.push_back(id);

        pocketInOneStroke(game, ids);
        EXPECT_EQ(game.match().kitBallNum, c.group);
        EXPECT_EQ(game.match().tipIndex, c.tip);
        EXPECT_TRUE(game.referee().isJudgeOver);
        EXPECT_TRUE(game.match().TOTAL_FLAG()) << "the next stroke is not prepared";
        EXPECT_EQ(game.match().ballInNum, c.solids + c.stripes);
        EXPECT_EQ(game.hud().openWindow(), UI::Window::None);

        // A ball of the player's own group is fine; one of the other group loses at once.
        const pool::BallList& own = c.group == 1 ? game.match().BallGroup_ONE_EIGHT : game.match().BallGroup_TWO_EIGHT;
        // Both are references to the live lists, so the strokes below pick from the balls still on
        // the table. After {2, 1} that leaves five solids and six stripes.
        const pool::BallList& other =
            c.group == 1 ? game.match().BallGroup_TWO_EIGHT : game.match().BallGroup_ONE_EIGHT;
        pocketInOneStroke(game, firstOf(own, 1));
        EXPECT_EQ(game.hud().openWindow(), UI::Window::None);
        pocketInOneStroke(game, firstOf(other, 1));
        EXPECT_EQ(game.hud().openWindow(), UI::Window::Lose);
        EXPECT_EQ(game.match().kitBallNum, c.group) << "the group changed within the match";
    }
}

TEST(Referee, EightBallTieKeepsTheTableOpenUntilTheNextTurnEnd)
{
    GameFixture game(8);
    startInTopView(game);
    // An eight-ball match starts with tip 0, so without this change the check for 0 after the tie
    // would pass even if the referee never wrote the tip.
    game.match().tipIndex = 3;  // anything but the open table's tip
    std::vector<int> tie = firstOf(game.match().BallGroup_ONE_EIGHT, 2);
    for (int id : firstOf(game.match().BallGroup_TWO_EIGHT, 2)) tie.push_back(id);

    pocketInOneStroke(game, tie);
    EXPECT_EQ(game.match().kitBallNum, 0);
    EXPECT_EQ(game.match().tipIndex, 0);
    EXPECT_FALSE(game.referee().isJudgeOver);
    // An undecided group does not hold up the turn: the next stroke is prepared all the same.
    EXPECT_TRUE(game.match().TOTAL_FLAG());

    // Still open: a stripe is no loss, and now the stripes lead.
    pocketInOneStroke(game, firstOf(game.match().BallGroup_TWO_EIGHT, 1));
    EXPECT_EQ(game.hud().openWindow(), UI::Window::None);
    // The match now stands at two solids and three stripes, so the tie is broken and the group is
    // settled at this turn end.
    EXPECT_EQ(game.match().kitBallNum, 2);
    EXPECT_EQ(game.match().tipIndex, 2);
    EXPECT_TRUE(game.referee().isJudgeOver);
}

TEST(Referee, EightBallOnTheBreakLoses)
{
    GameFixture game(8);
    startInTopView(game);
    // This is the first stroke of the match, so no group has been given and both lists are still
    // full when the 8 is judged.
    pocketInOneStroke(game, {8});
    EXPECT_EQ(game.hud().openWindow(), UI::Window::Lose);
    EXPECT_EQ(game.findBall(8), nullptr) << "the 8 stays on the table";
    // The match starts with 16 balls including the cue ball, so removing just the 8 leaves 15.
    EXPECT_EQ(game.match().BallGroup_TOTAL.Count(), 15);
    EXPECT_EQ(game.match().ballInNum, 0) << "the 8 ball was counted";
}

TEST(Referee, EightBallClearedGroupThenTheEightWithTheCueBallWins)
{
    GameFixture game(8);
    startInTopView(game);
    // Seven solids against no stripes gives the player group 1 and empties that group in the same
    // stroke.
    pocketInOneStroke(game, idsIn(game.match().BallGroup_ONE_EIGHT));
    EXPECT_EQ(game.match().kitBallNum, 1);
    EXPECT_EQ(game.match().ballInNum, 7);
    // The tip that names the 8 appears one frame after the group is cleared, so the check needs
    // this extra frame.
    game.stepFrames(1);
    EXPECT_EQ(game.match().tipIndex, 4) << "the 8 is not named next once the group is cleared";

    // The cue ball falls together with the 8. The win must stand, and neither ball may add to the
    // count of seven.
    pocketInOneStroke(game, {8, 0});
    EXPECT_EQ(game.hud().openWindow(), UI::Window::Win);
    EXPECT_EQ(game.hud().windowsOpened(), 1);
    EXPECT_EQ(game.match().ballInNum, 7) << "the 8 or the cue ball was counted";
    ASSERT_GE(game.match().BallGroup_TOTAL.Count(), 1);
    // Compares addresses: the pocketed cue ball has to remain the very object at index 0, because
    // loops over the object balls start at index 1.
    EXPECT_EQ(game.match().BallGroup_TOTAL[0], &game.cueBall()) << "the cue ball left index 0";
    EXPECT_FALSE(shown(game.cueBall())) << "the cue ball was re-spotted after the match was won";
    EXPECT_FALSE(game.match().TOTAL_FLAG()) << "aiming reopened after the match was won";
    // A second frame catches a referee that reopens aiming late, after the winning frame itself
    // has passed.
    game.stepFrames(1);
    EXPECT_FALSE(game.match().TOTAL_FLAG());
}

TEST(Referee, NineBallEightWinsOnlyAsTheLastBall)
{
    struct Case {
        int objectBallsFirst;
        UI::Window window;
    };
    // The nine-ball list holds eight balls, since the 8 is kept out of it. Pocketing 0 or 7 of
    // them leaves at least one on the table, so the 8 loses; after all eight it wins.
    const Case cases[] = {{0, UI::Window::Lose}, {7, UI::Window::Lose}, {8, UI::Window::Win}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.objectBallsFirst << " object balls pocketed before the 8");
        GameFixture game(9);
        startInTopView(game);
        // In the first case the list of numbers is empty, so this is a stroke that pockets nothing
        // and must open no window.
        pocketInOneStroke(game, firstOf(game.match().BallGroup_ONE_NINE, c.objectBallsFirst));
        EXPECT_EQ(game.hud().openWindow(), UI::Window::None);
        const int left = game.match().BallGroup_ONE_NINE.Count();

        pocketInOneStroke(game, {8});
        EXPECT_EQ(game.hud().openWindow(), c.window);
        EXPECT_EQ(game.match().ballInNum, c.objectBallsFirst) << "the 8 ball was counted";
        EXPECT_EQ(game.match().BallGroup_ONE_NINE.Count(), left) << "removing the 8, which it never held, changed it";
        EXPECT_EQ(game.findBall(8), nullptr);
    }
}

TEST(Referee, NineBallLastObjectBallShowsTipThreeInItsFrameAndTipFourAfter)
{
    GameFixture game(9);
    startInTopView(game);
    // Seven of the eight listed balls go down here, leaving one besides the 8.
    pocketInOneStroke(game, firstOf(game.match().BallGroup_ONE_NINE, 7));
    EXPECT_EQ(game.match().tipIndex, 3);
    // This extra frame shows that tip 3 is stable while a ball is left, so the later change to 4
    // must come from the last ball.
    game.stepFrames(1);
    EXPECT_EQ(game.match().tipIndex, 3) << "the 8 was named while an object ball is on the table";

    pocketInOneStroke(game, idsIn(game.match().BallGroup_ONE_NINE));
    EXPECT_EQ(game.match().tipIndex, 3) << "the frame that pockets the last object ball";
    game.stepFrames(1);
    EXPECT_EQ(game.match().tipIndex, 4) << "the frame after";
}

TEST(Referee, CueBallPocketedIsRespottedWhenEveryBallRests)
{
    struct Case {
        int view;
        bool aimReset;  // only the view behind the cue turns the aim back to +z
    };
    const Case cases[] = {{1, true}, {0, false}, {2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "view " << c.view);
        GameFixture game(8);
        game.start();
        game.match().curCam = c.view;
        platform::GameObject& cueBall = game.cueBall();
        // The ball and the cue object move together, away from the re-spot place, so the return of
        // both can be seen.
        cueBall.transform().setPosition({2.0f, 0.98f, 3.0f});
        game.cueObject().transform().setPosition({2.0f, 0.98f, 3.0f});
        game.match().totalRotation = 30.0f;
        // The heading number and the cue object's rotation are stored separately, so both are set
        // to 30 degrees. The pivot is the object's own position, so it turns without moving.
        game.cueObject().transform().rotateAround({2.0f, 0.98f, 3.0f}, {0.0f, 1.0f, 0.0f}, 30.0f);
        const glm::quat aimed = game.cueObject().transform().rotation();

        // Pocketed while another ball still rolls: hidden and stilled, but not yet back.
        platform::GameObject& rolling = *game.match().BallGroup_TOTAL[3];
        // One moving object ball holds the turn open, which separates the pocketing from the
        // re-spot.
        GameFixture::body(rolling).setVelocity({3.0f, 0.0f, 0.0f});
        // The cue ball is given speed so that the check for zero velocity proves the referee
        // stopped it.
        GameFixture::body(cueBall).setVelocity({0.0f, 0.0f, 4.0f});
        pocketInOneStroke(game, {0});
        EXPECT_FALSE(shown(cueBall));
        EXPECT_TRUE(game.referee().resetPositionFlag);
        EXPECT_FALSE(cueBall.getComponent<pool::BallScript>()->isAlowRemove);
        EXPECT_TRUE(near(GameFixture::body(cueBall).velocity(), glm::vec3(0.0f)));
        // It waits on the catch clear of every hole, where no ball that follows it into a
        // pocket can come to rest on it.
        const glm::vec3 waits = cueBall.transform().position();
        EXPECT_NEAR(waits.y, pool::TableLayout::kCatchTop + pool::TableLayout::kBallRadius, 0.01f)
            << "not on the catch";
        for (const auto& hole : pool::TableLayout::pockets()) {
            // Measured in the x-z plane. A ball whose centre lies within the hole is at most the
            // hole's radius from its centre, so this margin leaves more than a full ball diameter
            // between it and the waiting cue ball.
            EXPECT_GT(glm::distance(glm::vec2(waits.x, waits.z), hole.centre),
                      hole.radius + 2.0f * pool::TableLayout::kBallRadius);
        }
        EXPECT_FALSE(game.match().TOTAL_FLAG()) << "the turn ended while a ball rolls";
        EXPECT_EQ(game.match().BallGroup_TOTAL[0], &cueBall);
        platform::GameObject& shadow = *cueBall.children().at(0);
        game.stepFrames(1);
        EXPECT_FALSE(shown(shadow)) << "the pocketed cue ball's shadow stays on the cloth";
        ASSERT_FALSE(game.match().TOTAL_FLAG());

        still(rolling);
        // In this one frame the referee sees all balls at rest, puts the cue ball back, brings the
        // cue to it and opens aiming. The shadow is checked a frame later.
        game.stepFrames(1);
        EXPECT_TRUE(game.match().TOTAL_FLAG()) << "aiming did not begin in the frame the balls rest";
        EXPECT_TRUE(near(cueBall.transform().position(), ConstOfGame::CUEBALL_POSITION, 1e-3f));
        EXPECT_TRUE(shown(cueBall));
        EXPECT_FALSE(game.referee().resetPositionFlag);
        EXPECT_TRUE(near(game.cueObject().transform().position(), cueBall.transform().position(), 1e-3f));
        EXPECT_TRUE(shown(game.cue()));
        EXPECT_TRUE(shown(game.line()));
        game.stepFrames(1);
        EXPECT_TRUE(shown(shadow));
        if (c.aimReset) {
            EXPECT_FLOAT_EQ(game.match().totalRotation, 0.0f);
            // This is a turn about the x axis alone, by 2 * atan(1 / 13) or about 8.8 degrees: the
            // cue keeps its tilt and has no sideways heading left.
            EXPECT_TRUE(sameTurn(game.cueObject().transform().rotation(), platform::quatXYZW(1, 0, 0, 13)));
        } else {
            EXPECT_FLOAT_EQ(game.match().totalRotation, 30.0f);
            EXPECT_TRUE(sameTurn(game.cueObject().transform().rotation(), aimed));
        }
    }
}

TEST(Referee, CueBallRespottedOntoABallGoesToTheNearestFreePlaceAlongTheTable)
{
    struct Case {
        std::vector<glm::vec3> blockers;
        float z;
    };
    // The cue ball moves along z alone and keeps 1.01 from a blocker's centre. In the first case x
    // differs by 0.2, so z must differ by 0.99, as 0.2² + 0.99² is about 1.01². That gives -8.79,
    // only 0.79 from the spot, against 1.19 the other way. In the second case -9.01 would overlap
    // the ball at -9.2, so it goes to -6.99.
    const Case cases[] = {
        // Touching from the rack's side: the nearer free place is towards the cushion.
        {{{0.2f, 0.98f, -7.8f}}, -7.8f - 0.99f},
        // On the spot, with a second ball closing the cushion side.
        {{{0.0f, 0.98f, -8.0f}, {0.0f, 0.98f, -9.2f}}, -8.0f + 1.01f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.blockers.size() << " balls near the spot");
        GameFixture game(8);
        startInTopView(game);
        platform::GameObject& cueBall = game.cueBall();
        // Takes the cue ball off the spot first, so that it does not overlap the blockers placed
        // there.
        cueBall.transform().setPosition({4.0f, 0.98f, -2.0f});
        for (std::size_t i = 0; i < c.blockers.size(); ++i) {
            // Index 0 is the cue ball, so blocker i uses list entry i + 1.
            game.match().BallGroup_TOTAL[static_cast<int>(i) + 1]->transform().setPosition(c.blockers[i]);
        }

        pocketInOneStroke(game, {0});
        ASSERT_TRUE(game.match().TOTAL_FLAG());
        const glm::vec3 spot = cueBall.transform().position();
        EXPECT_TRUE(near(spot, glm::vec3(0.0f, 0.98f, c.z), 2e-3f));
        for (int i = 1; i < game.match().BallGroup_TOTAL.Count(); ++i) {
            const glm::vec3 other = game.match().BallGroup_TOTAL[i]->transform().position();
            EXPECT_GE(glm::distance(spot, other), 1.0f) << "the cue ball lands inside ball " << i;
        }
    }
}

TEST(Referee, TurnEndGlidesTheCueForTwoSecondsOnlyInTheViewBehindTheCue)
{
    struct Case {
        int view;
        int frames;  // at 1/60 s until aiming resumes
    };
    // 120 frames of 1/60 s make the two seconds of the glide; the other views resume in the first
    // frame.
    const Case cases[] = {{1, 120}, {0, 1}, {2, 1}};
    const glm::vec3 strokeStart(0.0f, 0.98f, -8.0f);
    const glm::vec3 restedAt(1.5f, 0.98f, -3.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "view " << c.view);
        GameFixture game(8);
        game.start();
        game.match().curCam = c.view;
        // No real stroke is played here, so the point from which the glide starts is set by hand.
        game.referee().cuePosition = strokeStart;
        game.cueObject().transform().setPosition(strokeStart);
        game.cueBall().transform().setPosition(restedAt);
        // The cue and the line are hidden beforehand, so finding them shown at the end proves that
        // the turn end brought them back.
        game.cue().getComponent<platform::Renderer>()->setEnabled(false);
        game.line().getComponent<platform::Renderer>()->setEnabled(false);
        game.strikeDone();

        // Runs one frame fewer than the case names: 119 frames for view 1 and none for the others.
        // The last frame is stepped after the loop.
        for (int frame = 1; frame < c.frames; ++frame) {
            game.stepFrames(1);
            ASSERT_FALSE(game.match().TOTAL_FLAG()) << "aiming resumed after " << frame << " frames";
            // At frame 60 of 120 the cue should be midway between the two points, at (0.75, 0.98,
            // -5.5).
            if (frame == c.frames / 2) {
                EXPECT_TRUE(near(game.cueObject().transform().position(), glm::mix(strokeStart, restedAt, 0.5f), 1e-3f))
                    << "half way through the glide";
            }
        }
        game.stepFrames(1);
        EXPECT_TRUE(game.match().TOTAL_FLAG()) << "aiming has not resumed after " << c.frames << " frames";
        EXPECT_TRUE(near(game.cueObject().transform().position(), restedAt, 1e-3f));
        EXPECT_TRUE(shown(game.cue()));
        EXPECT_TRUE(shown(game.line()));
        EXPECT_FLOAT_EQ(game.referee().t, 0.0f) << "the glide does not start afresh next turn";
        EXPECT_EQ(game.match().ballInNum, 0);
        EXPECT_EQ(game.hud().openWindow(), UI::Window::None);
    }
}

TEST(Referee, RestCheckWaitsForEveryObjectBallButNotForTheCueBallOnItsWay)
{
    GameFixture game(8);
    startInTopView(game);
    game.strikeDone();
    // The last entry is chosen so that a rest check that stops short of the list's end would be
    // caught.
    platform::GameObject& rolling = *game.match().BallGroup_TOTAL[game.match().BallGroup_TOTAL.Count() - 1];
    GameFixture::body(rolling).setVelocity({0.0f, 0.0f, 2.0f});
    game.stepFrames(1);
    EXPECT_FALSE(game.match().TOTAL_FLAG()) << "the turn ended while the last racked ball rolls";

    // With the object ball stopped, the moving cue ball is the sole reason left for the turn to
    // stay open.
    still(rolling);
    GameFixture::body(game.cueBall()).setVelocity({0.0f, 0.0f, 2.0f});
    game.stepFrames(1);
    EXPECT_FALSE(game.match().TOTAL_FLAG()) << "the turn ended while the cue ball rolls";

    still(game.cueBall());
    game.stepFrames(1);
    EXPECT_TRUE(game.match().TOTAL_FLAG());
}

TEST(Referee, TheEightAndTheGroupsLastBallInOneStrokeAreJudgedInReverseRackOrder)
{
    struct Case {
        bool lastBallBehindTheEight;  // later in BallGroup_TOTAL than the 8
        UI::Window window;
    };
    // The referee goes through the list from the back. A ball behind the 8 is judged first and
    // clears the group, so the 8 then wins; a ball before it is still in its group when the 8 is
    // judged, which loses.
    const Case cases[] = {{true, UI::Window::Win}, {false, UI::Window::Lose}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastBallBehindTheEight ? "behind the 8" : "before the 8");
        GameFixture game(8);
        startInTopView(game);
        const pool::BallList& total = game.match().BallGroup_TOTAL;
        // The rack puts the 8 at index 5 of the full list, so index 15 lies behind it and index 1
        // before it. The shuffle decides which numbers lie there, so the group is looked up from
        // the ball.
        const int last = GameFixture::ballIdOf(*total[c.lastBallBehindTheEight ? total.Count() - 1 : 1]);
        const int group = groupOf(last);
        ASSERT_NE(group, 0);
        const bool eightBefore = game.totalIndex(8) < game.totalIndex(last);
        ASSERT_EQ(eightBefore, c.lastBallBehindTheEight);

        std::vector<int> rest = idsIn(group == 1 ? game.match().BallGroup_ONE_EIGHT : game.match().BallGroup_TWO_EIGHT);
        std::erase(rest, last);
        // Six balls of one group and none of the other give the player that group and leave just
        // the chosen ball in it.
        pocketInOneStroke(game, rest);
        ASSERT_EQ(game.match().kitBallNum, group);

        // The numbers are passed in the same order in both cases, so the differing results come
        // from the list order, not from the order of marking.
        pocketInOneStroke(game, {last, 8});
        EXPECT_EQ(game.hud().openWindow(), c.window);
        EXPECT_EQ(game.hud().windowsOpened(), 1);
        EXPECT_EQ(game.findBall(last), nullptr);
        EXPECT_EQ(game.findBall(8), nullptr);
        // Six balls plus the last one make seven even in the losing case: judging the 8 first does
        // not stop the other ball from being removed and counted.
        EXPECT_EQ(game.match().ballInNum, 7);
    }
}

}  // namespace
