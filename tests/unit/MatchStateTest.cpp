/*
 * Pins down how the state of a match lives and when it goes back to its start. Each MatchState
 * test takes the Match of a HeadlessScene's engine by reference, so the match is tied to that
 * engine: it stays the same object over a scene load, and a new engine has one with start values.
 * Mode and table feel are taken from the prefs on the first read and then held until
 * resetAllStaticData, so the order of store writes, reads and resets in the tests matters. The
 * remaining tests cover the decoding of stored modes and BallList, which refers to balls without
 * owning them.
 */
#include "support/HeadlessScene.h"

#include "foundation/BallList.h"
#include "match/Match.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::GameObject;
using platform::testing::HeadlessScene;
using pool::BallList;
using pool::Match;
using pool::TurnPhase;

// The fields set before the reset differ from the start values expected after it, so a field that
// the reset forgot would show. The phase is checked through TOTAL_FLAG() and isStartAction()
// rather than by comparing the field.
TEST(MatchState, ResetReturnsEveryValueToItsStartAndKeepsTipAndMap)
{
    HeadlessScene scene;
    Match& match = Match::of(scene.engine());
    std::vector<GameObject*> balls;
    for (int i = 0; i < 4; ++i) balls.push_back(&scene.spawn("Ball"));
    BallList* lists[] = {&match.BallGroup_ONE_EIGHT, &match.BallGroup_TWO_EIGHT, &match.BallGroup_ONE_NINE,
                         &match.BallGroup_TOTAL};
    // The same four balls go into four lists, since a ball may be in several groups at once. Each
    // list must be emptied on its own.
    for (BallList* list : lists) {
        for (GameObject* b : balls) list->Add(*b);
    }
    // A match in progress: player on the stripes, a stroke under way in the top view.
    match.ballInNum = 6;
    match.totalRotation = -37.5f;
    match.phase = TurnPhase::Striking;
    match.curCam = 0;
    match.prePosition = {120, 45, 0};
    match.touchFlag = false;
    match.showTime = 311;
    match.restBars = 3;
    match.kitBallNum = 2;
    match.tipIndex = 2;
    match.isMiniMap = false;

    match.resetAllStaticData();

    for (BallList* list : lists) EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(match.ballInNum, 0);
    EXPECT_EQ(match.totalRotation, 0.0f);
    EXPECT_TRUE(match.TOTAL_FLAG());
    EXPECT_FALSE(match.isStartAction());
    EXPECT_EQ(match.curCam, 1);
    EXPECT_EQ(match.prePosition, glm::vec3(0.0f));
    EXPECT_TRUE(match.touchFlag);
    EXPECT_EQ(match.showTime, 720);
    EXPECT_EQ(match.restBars, 22);
    EXPECT_EQ(match.kitBallNum, 0) << "a new match starts with no group";
    // The power bar sets the tip at each match start; the map switch is the player's for the run.
    EXPECT_EQ(match.tipIndex, 2);
    EXPECT_FALSE(match.isMiniMap);

    // The lists still work after the reset.
    match.BallGroup_TOTAL.Add(*balls[0]);
    // Index 0 shows that the ball went to the front, so no old entry is left ahead of it.
    EXPECT_EQ(match.BallGroup_TOTAL[0], balls[0]);
}

// The inner block ends the first scene and its engine before the second is made. Without it the
// values set here would belong to an engine that is still running.
TEST(MatchState, OutlivesSceneLoadsAndEveryEngineStartsAfresh)
{
    {
        HeadlessScene scene;
        scene.engine().registerScene("Other", [](platform::Engine&) {});
        Match& match = Match::of(scene.engine());
        match.isMiniMap = false;
        match.ballInNum = 4;
        match.phase = TurnPhase::Over;
        scene.device().screenWidth = 1920;
        scene.device().screenHeight = 1080;
        match.setUpScreenFactors(scene.device());
        scene.engine().loadScene("Other");
        // A frame is stepped after the request, so the checks see the match after the load and not
        // before it.
        scene.stepFrames(1);
        // The addresses are compared, not the values: a reference taken before the load has to
        // stay usable after it.
        EXPECT_EQ(&Match::of(scene.engine()), &match) << "a scene load keeps the match";
        EXPECT_FALSE(match.isMiniMap);
        EXPECT_EQ(match.ballInNum, 4) << "only the reset returns the values";
        EXPECT_FLOAT_EQ(match.SCALEX, 9.6f);
        EXPECT_FLOAT_EQ(match.SCALEY, 9.0f);
    }
    HeadlessScene scene;
    const Match& match = Match::of(scene.engine());
    // A program start, whatever an earlier engine in this process did.
    EXPECT_TRUE(match.BallGroup_TOTAL.empty());
    EXPECT_EQ(match.ballInNum, 0);
    EXPECT_TRUE(match.TOTAL_FLAG());
    EXPECT_EQ(match.curCam, 1);
    EXPECT_EQ(match.restBars, 22);
    EXPECT_EQ(match.showTime, 720);
    EXPECT_TRUE(match.isMiniMap);
    // Nothing has called setUpScreenFactors for this match, so these are its start factors. They
    // equal what an 800x480 screen gives.
    EXPECT_FLOAT_EQ(match.SCALEX, 4.0f);
    EXPECT_FLOAT_EQ(match.SCALEY, 4.0f);
}

TEST(MatchState, DragFactorsFollowTheScreen)
{
    HeadlessScene scene;
    Match& match = Match::of(scene.engine());
    struct Case {
        int w, h;
        float x, y;
    };
    // The factors are width / 200 and height / 120: 1920 / 200 = 9.6, 1080 / 120 = 9. The size
    // given twice shows that a second call does not scale the first result again, and the smaller
    // one after it that the factors can also shrink.
    const Case cases[] = {
        {800, 480, 4.0f, 4.0f}, {1920, 1080, 9.6f, 9.0f}, {1920, 1080, 9.6f, 9.0f}, {1280, 720, 6.4f, 6.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        scene.device().screenWidth = c.w;
        scene.device().screenHeight = c.h;
        match.setUpScreenFactors(scene.device());
        EXPECT_FLOAT_EQ(match.SCALEX, c.x);
        EXPECT_FLOAT_EQ(match.SCALEY, c.y);
    }
}

TEST(MatchState, ModeIsReadOncePerMatch)
{
    HeadlessScene scene;
    Match& match = Match::of(scene.engine());
    scene.prefs().setInt("billiard", 9);
    scene.prefs().setInt("isTime", 1);
    // These first reads fix mode and time trial for the match. Without them the later store change
    // would be picked up, since nothing would be held yet.
    EXPECT_EQ(match.gameType(scene.prefs()), 9);
    EXPECT_TRUE(match.isTimeTrial(scene.prefs()));
    // A change to the store during the match is for the next one.
    scene.prefs().setInt("billiard", 8);
    scene.prefs().setInt("isTime", 0);
    EXPECT_EQ(match.gameType(scene.prefs()), 9);
    EXPECT_TRUE(match.isTimeTrial(scene.prefs()));
    // The reset drops the held answers, so the next reads go to the store and find 8 and 0.
    match.resetAllStaticData();
    EXPECT_EQ(match.gameType(scene.prefs()), 8);
    EXPECT_FALSE(match.isTimeTrial(scene.prefs()));
}

// The feel comes from tableFeelForRun if that is set, else from the store, and is Classic when
// nothing is stored. Whichever it is, the first tableFeel call fixes it until the reset.
TEST(MatchState, TableFeelIsTheStoredOneUnlessTheRunAsksAndHoldsForTheMatch)
{
    using pool::TableFeel;
    HeadlessScene scene;
    Match& match = Match::of(scene.engine());
    platform::Prefs& prefs = scene.prefs();
    EXPECT_EQ(match.tableFeel(prefs), TableFeel::Classic) << "nothing stored";
    // The read above has already fixed Classic for this match, so the stored 1 needs a reset
    // before it counts.
    match.resetAllStaticData();
    prefs.setInt("tableFeel", 1);
    EXPECT_EQ(match.tableFeel(prefs), TableFeel::Real);

    // The player's choice is stored and waits for the next rack.
    match.chooseTableFeel(prefs, TableFeel::Classic);
    EXPECT_EQ(prefs.getInt("tableFeel"), 0);
    // chosenTableFeel gives the choice at once, while tableFeel keeps giving the feel in play:
    // Classic and Real at the same moment.
    EXPECT_EQ(match.chosenTableFeel(prefs), TableFeel::Classic);
    EXPECT_EQ(match.tableFeel(prefs), TableFeel::Real);
    match.resetAllStaticData();
    EXPECT_EQ(match.tableFeel(prefs), TableFeel::Classic);

    // The command line's feel holds for the run and stores nothing, until the player chooses.
    match.tableFeelForRun = TableFeel::Real;
    match.resetAllStaticData();
    EXPECT_EQ(match.tableFeel(prefs), TableFeel::Real);
    EXPECT_EQ(prefs.getInt("tableFeel"), 0);
    match.chooseTableFeel(prefs, TableFeel::Classic);
    // The choice clears the run's feel. If it stayed set, the next reset would bring back Real
    // over the stored Classic.
    EXPECT_FALSE(match.tableFeelForRun);
    match.resetAllStaticData();
    EXPECT_EQ(match.tableFeel(prefs), TableFeel::Classic);
}

// The two decoders are independent readings of a number. Here 9 and 10 give nine-ball and the
// others eight-ball, out-of-range ones included; a time trial is any of the positive values, so 0
// and -1 are not.
TEST(GameMode, DecodesEveryStoredValue)
{
    struct Case {
        int stored;
        int gameType;
        bool timeTrial;
    };
    // Nothing stored reads 0: a first start plays eight-ball practice.
    const Case cases[] = {{0, 8, false}, {7, 8, true},   {8, 8, true}, {9, 9, true},
                          {10, 9, true}, {-1, 8, false}, {1, 8, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(pool::decodeGameType(c.stored), c.gameType);
        EXPECT_EQ(pool::decodeTimeTrial(c.stored), c.timeTrial);
    }
}

TEST(BallList, KeepsOrderAndRemovesOnlyWhatItHolds)
{
    HeadlessScene scene;
    GameObject& cue = scene.spawn("CueBall");
    GameObject& one = scene.spawn("Ball1");
    GameObject& nine = scene.spawn("Ball9");
    GameObject& stranger = scene.spawn("Stranger");

    BallList list;
    list.Add(cue);
    list.Add(one);
    list.Add(nine);
    ASSERT_EQ(list.Count(), 3);

    struct Case {
        const char* what;
        const GameObject* removed;
        std::vector<const GameObject*> left;
    };
    // The cases run in order on one list, each starting from what the last one left: 3, 3, 2, 2
    // and then 1 ball. Moving a case changes what the later ones should expect.
    const Case cases[] = {
        {"a ball it does not hold", &stranger, {&cue, &one, &nine}},
        {"nothing", nullptr, {&cue, &one, &nine}},
        {"the middle one", &one, {&cue, &nine}},
        {"the same one again", &one, {&cue, &nine}},
        {"the last one", &nine, {&cue}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list.Remove(c.removed);
        std::vector<const GameObject*> left;
        for (int i = 0; i < list.Count(); ++i) left.push_back(list[i]);
        EXPECT_EQ(left, c.left);
    }
    EXPECT_TRUE(list.Contains(&cue));
    EXPECT_FALSE(list.Contains(&one));
}

TEST(BallList, DestroyedBallReadsAbsentAndANullRemoveKeepsIt)
{
    HeadlessScene scene;
    GameObject& cue = scene.spawn("CueBall");
    GameObject& eight = scene.spawn("Ball8");
    GameObject& three = scene.spawn("Ball3");
    BallList list;
    list.Add(cue);
    list.Add(eight);
    list.Add(three);

    scene.engine().destroy(eight);
    scene.stepFrames(1);
    ASSERT_EQ(list.Count(), 3) << "the list only refers to balls; destroying one does not shorten it";
    EXPECT_EQ(list[0], &cue);
    EXPECT_EQ(list[1], nullptr) << "a destroyed ball reads as absent, never dangling";
    EXPECT_EQ(list[2], &three);

    // Removing "no ball" must not take out the stale entry in its place.
    list.Remove(nullptr);
    EXPECT_EQ(list.Count(), 3);
    // The ball behind the stale entry is found by its own address, so the count goes from 3 to 2
    // and the stale entry stays at index 1.
    list.Remove(&three);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list[0], &cue);
    EXPECT_FALSE(list.Contains(nullptr)) << "no ball is not held, even when an entry reads absent";
}

}  // namespace
