// The headless audio backend keeps what tests ask about, but not every click of a long session.
#include "support/GameFixture.h"
#include "support/HeadlessScene.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(HeadlessAudio, KeepsTheLatestRequestsInOrderAndStaysBounded)
{
    platform::testing::HeadlessScene scene;
    auto& recorder = dynamic_cast<platform::HeadlessAudio&>(scene.engine().audio());
    platform::AudioSource& source = scene.spawn("Ball").addComponent<platform::AudioSource>();
    constexpr std::size_t kKept = platform::HeadlessAudio::kKept;
    const int requests = static_cast<int>(5 * kKept) + 7;
    std::size_t most = 0;
    for (int i = 0; i < requests; ++i) {
        source.playOneShot(pool::testing::namedClip("click" + std::to_string(i)));
        most = std::max(most, recorder.played().size());
    }
    EXPECT_LE(most, 2 * kKept) << "a long session keeps growing";
    const auto& played = recorder.played();
    ASSERT_GE(played.size(), kKept);
    // The newest request last, and the ones before it in the order they came.
    for (std::size_t k = 0; k < kKept; ++k) {
        const std::size_t at = played.size() - 1 - k;
        EXPECT_EQ(played[at].clip, "click" + std::to_string(requests - 1 - static_cast<int>(k)));
    }
}

}  // namespace
