// The headless audio backend keeps what tests ask about, but not every click of a long session:
// the latest requests in storage taken once, written over from then on.
#include "support/GameFixture.h"
#include "support/HeadlessScene.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr std::size_t kKept = platform::HeadlessAudio::kKept;

TEST(HeadlessAudio, KeepsTheLatestRequestsInOrderInStorageThatNeverGrows)
{
    struct Case {
        int requests;
        int clearAfter;  // clear after this many requests (-1: never)
    };
    const Case cases[] = {
        {1, -1},
        {static_cast<int>(kKept) - 1, -1},
        {static_cast<int>(kKept), -1},
        {static_cast<int>(kKept) + 1, -1},
        {static_cast<int>(5 * kKept) + 7, -1},                               // many times round
        {static_cast<int>(3 * kKept) + 5, 2 * static_cast<int>(kKept) + 3},  // cleared when full and partway round
        {40, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.requests << " requests, cleared after " << c.clearAfter);
        platform::testing::HeadlessScene scene;
        auto& recorder = dynamic_cast<platform::HeadlessAudio&>(scene.engine().audio());
        ASSERT_EQ(recorder.storageCapacity(), kKept) << "the storage is taken when the recorder is made";
        platform::AudioSource& source = scene.spawn("Ball").addComponent<platform::AudioSource>();
        int firstAfterClear = 0;
        for (int i = 0; i < c.requests; ++i) {
            if (i == c.clearAfter) {
                recorder.clear();
                EXPECT_TRUE(recorder.played().empty());
                firstAfterClear = i;
            }
            source.playOneShot(pool::testing::namedClip("click" + std::to_string(i)));
            ASSERT_EQ(recorder.storageCapacity(), kKept) << "the storage grew or moved at request " << i;
        }
        // The newest request last, and the ones before it in the order they came, back to the
        // older of the kKept-th newest and the first since the clear.
        const std::size_t expected = std::min(kKept, static_cast<std::size_t>(c.requests - firstAfterClear));
        const auto played = recorder.played();
        ASSERT_EQ(played.size(), expected);
        const auto clicks = recorder.oneShots("click" + std::to_string(c.requests - 1));
        ASSERT_EQ(clicks.size(), 1u);
        EXPECT_EQ(clicks[0].object, "Ball");
        for (std::size_t k = 0; k < expected; ++k) {
            EXPECT_EQ(played[played.size() - 1 - k].clip,
                      "click" + std::to_string(c.requests - 1 - static_cast<int>(k)));
        }
        if (c.requests > static_cast<int>(kKept)) {
            EXPECT_TRUE(recorder.oneShots("click" + std::to_string(c.requests - 1 - static_cast<int>(kKept))).empty())
                << "a request older than the kept ones is still there";
        }
    }
}

TEST(HeadlessAudio, TheKeptRequestsFitALongSessionsMemoryBudget)
{
    // A headless session of thousands of strokes may grow by 1 MB at most after its first
    // hundred strokes; the recorder fills its storage over the first matches, so it must take
    // a small part of that.
    EXPECT_LE(kKept * sizeof(platform::HeadlessAudio::Played), 128u * 1024u);
}

}  // namespace
