#include "support/HeadlessScene.h"

#include "foundation/BallList.h"
#include "foundation/ConstOfGame.h"
#include "shot/CamControl.h"
#include "shot/GameLayer.h"
#include "shot/MiniMap.h"
#include "shot/PowerBar.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::GameObject;
using platform::testing::HeadlessScene;
using pool::BallList;
using pool::CamControl;
using pool::ConstOfGame;
using pool::GameLayer;
using pool::MiniMap;
using pool::PowerBar;

// Class-level values outlive the test that changed them: put them back for the next test.
class MatchState : public ::testing::Test {
protected:
    void TearDown() override
    {
        GameLayer::resetAllStaticData();
        PowerBar::tipIndex = 0;
        MiniMap::isMiniMap = true;
    }
};

TEST_F(MatchState, ResetReturnsEveryValueToItsStartAndKeepsTipAndMap)
{
    HeadlessScene scene;
    std::vector<GameObject*> balls;
    for (int i = 0; i < 4; ++i) balls.push_back(&scene.spawn("Ball"));
    BallList* lists[] = {&GameLayer::BallGroup_ONE_EIGHT, &GameLayer::BallGroup_TWO_EIGHT,
                         &GameLayer::BallGroup_ONE_NINE, &GameLayer::BallGroup_TOTAL};
    for (BallList* list : lists) {
        for (GameObject* b : balls) list->Add(*b);
    }
    // A match in progress: player on the stripes, a stroke under way in the top view.
    GameLayer::ballInNum = 6;
    GameLayer::totalRotation = -37.5f;
    GameLayer::TOTAL_FLAG = false;
    GameLayer::isStartAction = true;
    CamControl::curCam = 0;
    CamControl::prePosition = {120, 45, 0};
    CamControl::touchFlag = false;
    PowerBar::showTime = 311;
    PowerBar::restBars = 3;
    ConstOfGame::kitBallNum = 2;
    PowerBar::tipIndex = 2;
    MiniMap::isMiniMap = false;

    BallList* const totalBefore = &GameLayer::BallGroup_TOTAL;
    GameLayer::resetAllStaticData();

    for (BallList* list : lists) EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(&GameLayer::BallGroup_TOTAL, totalBefore);
    EXPECT_EQ(GameLayer::ballInNum, 0);
    EXPECT_EQ(GameLayer::totalRotation, 0.0f);
    EXPECT_TRUE(GameLayer::TOTAL_FLAG);
    EXPECT_FALSE(GameLayer::isStartAction);
    EXPECT_EQ(CamControl::curCam, 1);
    EXPECT_EQ(CamControl::prePosition, glm::vec3(0.0f));
    EXPECT_TRUE(CamControl::touchFlag);
    EXPECT_EQ(PowerBar::showTime, 720);
    EXPECT_EQ(PowerBar::restBars, 22);
    EXPECT_EQ(ConstOfGame::kitBallNum, 0) << "a new match starts with no group";
    // The power bar sets the tip at each match start; the map switch is the player's for the run.
    EXPECT_EQ(PowerBar::tipIndex, 2);
    EXPECT_FALSE(MiniMap::isMiniMap);

    // The lists still work after the reset.
    GameLayer::BallGroup_TOTAL.Add(*balls[0]);
    EXPECT_EQ(GameLayer::BallGroup_TOTAL[0], balls[0]);
}

TEST_F(MatchState, StartValuesBeforeAnyMatch)
{
    // Runs on a fresh reset, as at program start (the fixture restores them after each test).
    EXPECT_TRUE(GameLayer::BallGroup_TOTAL.empty());
    EXPECT_EQ(GameLayer::ballInNum, 0);
    EXPECT_TRUE(GameLayer::TOTAL_FLAG);
    EXPECT_EQ(CamControl::curCam, 1);
    EXPECT_EQ(PowerBar::restBars, 22);
    EXPECT_EQ(PowerBar::showTime, 720);
    EXPECT_TRUE(MiniMap::isMiniMap);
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
    list.Remove(&three);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list[0], &cue);
    EXPECT_FALSE(list.Contains(nullptr)) << "no ball is not held, even when an entry reads absent";
}

}  // namespace
