// The match's ball lists refer to balls the scene owns.
#include "support/HeadlessScene.h"

#include "foundation/BallList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::testing::HeadlessScene;

// A dead entry becomes "(gone)" instead of being dereferenced, so a list holding one can still be
// compared as plain strings in list order.
std::vector<std::string> names(const pool::BallList& list)
{
    std::vector<std::string> out;
    for (const auto& entry : list) out.push_back(entry.get() ? entry.get()->name : "(gone)");
    return out;
}

TEST(BallList, RemovingABallItDoesNotHoldChangesNothing)
{
    HeadlessScene scene;
    platform::GameObject& a = scene.spawn("a");
    platform::GameObject& b = scene.spawn("b");
    platform::GameObject& c = scene.spawn("c");
    platform::GameObject& stranger = scene.spawn("stranger");
    pool::BallList list;
    list.Add(a);
    list.Add(b);
    list.Add(c);

    list.Remove(&stranger);
    EXPECT_EQ(names(list), (std::vector<std::string>{"a", "b", "c"}));
    list.Remove(&b);
    EXPECT_EQ(names(list), (std::vector<std::string>{"a", "c"}));
    // By now b has already left the list, so this repeated removal must behave like the one for
    // the stranger.
    list.Remove(&b);
    EXPECT_EQ(names(list), (std::vector<std::string>{"a", "c"}));
    EXPECT_FALSE(list.Contains(&b));
    EXPECT_TRUE(list.Contains(&c));
}

TEST(BallList, ADestroyedBallReadsAsAbsent)
{
    HeadlessScene scene;
    platform::GameObject& a = scene.spawn("a");
    platform::GameObject& b = scene.spawn("b");
    pool::BallList list;
    list.Add(a);
    list.Add(b);
    scene.destroy(&a);
    scene.stepFrames(1);
    // The extra object is spawned before the checks so that an entry which merely remembered a
    // place in storage would show this newcomer instead of null.
    scene.spawn("takes the freed slot");
    EXPECT_EQ(list[0], nullptr);
    EXPECT_EQ(list[1], &b);
    // The dead entry keeps its place: b stays at index 1 and the count still includes both.
    EXPECT_EQ(list.Count(), 2);
}

}  // namespace
