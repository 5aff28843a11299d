// Sound through SDL_mixer on SDL's dummy audio device (it mixes, nobody hears): music and
// one-shots, the master volume, pausing for the background, and sounds that are missing or bad.
#include "platform/audio/AudioSource.h"
#include "platform/audio/MixerAudio.h"
#include "platform/core/Engine.h"
#include "platform/device/Log.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace {

// A mono 16-bit WAV of a quiet tone, long enough to outlast any test.
// `known` gives the clip its length, as the resources do for a file they found.
platform::AudioClip toneClip(const std::string& name, float seconds, bool known = false)
{
    // CTest runs the tests of this file in parallel processes: each writes its own files.
    const std::filesystem::path file =
        std::filesystem::path(::testing::TempDir()) / (name + "-" + std::to_string(::getpid()) + ".wav");
    const std::uint32_t rate = 22050, samples = static_cast<std::uint32_t>(rate * seconds);
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&out](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&out](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i)
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>((i % 50) * 40 - 1000)));
    out.close();
    auto data = std::make_shared<platform::AudioClipData>();
    data->name = name;
    data->file = file;
    if (known) data->seconds = seconds;
    return platform::AudioClip(std::move(data));
}

class MixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        platform::Backends backends;
        backends.audio = platform::MixerAudio::open();
        mixer = dynamic_cast<platform::MixerAudio*>(backends.audio.get());
        ASSERT_NE(mixer, nullptr) << "SDL's dummy audio device did not open: " << log.text();
        engine = std::make_unique<platform::Engine>(std::move(backends));
        platform::GameObject& script = engine->createObject("AllScript");
        music = &script.addComponent<platform::AudioSource>();
        music->clip = toneClip("music", 30.0f);
        music->loop = true;
        effects = &engine->createObject("Ball").addComponent<platform::AudioSource>();
        engine->flushAwake();
    }

    platform::log::Capture log;
    std::unique_ptr<platform::Engine> engine;
    platform::MixerAudio* mixer = nullptr;
    platform::AudioSource* music = nullptr;
    platform::AudioSource* effects = nullptr;
};

TEST_F(MixerAudioTest, MusicPlaysPausesAndResumes)
{
    music->play();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(mixer->channelsPlaying(), 1);
    music->play();
    EXPECT_EQ(mixer->channelsPlaying(), 1) << "playing what plays does not start it twice";
    music->pause();
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(mixer->channelsPlaying(), 0);
    music->play();
    EXPECT_TRUE(music->isPlaying());
    music->stop();
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(mixer->channelsPlaying(), 0);
}

TEST_F(MixerAudioTest, MasterVolumeScalesEverySound)
{
    music->setVolume(0.5f);
    music->play();
    EXPECT_NEAR(mixer->mixedVolume(*music), 0.5f, 0.01f);
    engine->audio().setMasterVolume(0.0f);
    EXPECT_EQ(mixer->mixedVolume(*music), 0.0f) << "sound off silences the music";
    effects->playOneShot(toneClip("click", 10.0f), 1.0f);
    EXPECT_EQ(mixer->channelsPlaying(), 2) << "a one-shot still plays, unheard";
    engine->audio().setMasterVolume(1.0f);
    EXPECT_NEAR(mixer->mixedVolume(*music), 0.5f, 0.01f);
}

TEST_F(MixerAudioTest, BackgroundPausesWhatPlaysAndKeepsWhatTheGamePaused)
{
    music->play();
    effects->playOneShot(toneClip("stroke", 10.0f), 1.0f);
    ASSERT_EQ(mixer->channelsPlaying(), 2);
    engine->audio().setBackground(true);
    EXPECT_EQ(mixer->channelsPlaying(), 0);
    EXPECT_TRUE(music->isPlaying()) << "to the game the music still plays";
    engine->audio().setBackground(false);
    EXPECT_EQ(mixer->channelsPlaying(), 2);

    music->pause();
    engine->audio().setBackground(true);
    engine->audio().setBackground(false);
    EXPECT_FALSE(music->isPlaying()) << "music the game paused stays paused after the background";
    EXPECT_EQ(mixer->channelsPlaying(), 1);
}

TEST_F(MixerAudioTest, MissingAndBrokenSoundsPlayNothing)
{
    effects->playOneShot(platform::AudioClip(), 1.0f);
    EXPECT_EQ(mixer->channelsPlaying(), 0);

    const std::filesystem::path bad =
        std::filesystem::path(::testing::TempDir()) / ("bad-" + std::to_string(::getpid()) + ".wav");
    std::ofstream(bad) << "not a sound";
    auto data = std::make_shared<platform::AudioClipData>();
    data->name = "bad";
    data->file = bad;
    const platform::AudioClip broken(std::move(data));
    effects->playOneShot(broken, 1.0f);
    effects->playOneShot(broken, 1.0f);
    EXPECT_EQ(mixer->channelsPlaying(), 0);
    EXPECT_EQ(log.lines(), 1) << "one line for the bad file, not one per play: " << log.text();
}

// Frames until `done` holds, for at most ten seconds of wall time.
bool runUntil(platform::Engine& engine, const std::function<bool()>& done)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        engine.runFrame();
    }
    return true;
}

// Music long enough to be decoded on another thread: what the game asks for while it decodes is
// what sounds once it is decoded, and it is started once.
TEST_F(MixerAudioTest, LongMusicDecodedAsideSoundsAsTheGameLastAsked)
{
    struct Case {
        const char* name;
        std::function<void(platform::AudioSource&)> whileDecoding;  // after play()
        bool playingToTheGame;                                      // right after that
        bool soundsOnceDecoded;
    };
    const Case cases[] = {
        {"played", [](platform::AudioSource&) {}, true, true},
        {"played twice", [](platform::AudioSource& m) { m.play(); }, true, true},
        {"paused", [](platform::AudioSource& m) { m.pause(); }, false, false},
        {"paused and played again",
         [](platform::AudioSource& m) {
             m.pause();
             m.play();
         },
         true, true},
        {"stopped", [](platform::AudioSource& m) { m.stop(); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::AudioSource& source =
            engine->createObject(std::string("Music ") + c.name).addComponent<platform::AudioSource>();
        source.clip = toneClip(std::string("long-") + std::to_string(&c - cases), 40.0f, true);
        source.loop = true;
        engine->flushAwake();
        source.play();
        c.whileDecoding(source);
        EXPECT_EQ(source.isPlaying(), c.playingToTheGame);
        // Played once more afterwards, it must sound on one channel, never on two.
        if (c.soundsOnceDecoded) {
            ASSERT_TRUE(runUntil(*engine, [&] { return mixer->channelsPlaying() == 1; }));
        } else {
            // Nothing sounds of a request the game took back; played again, it sounds once.
            engine->runFrames(3);
            EXPECT_EQ(mixer->channelsPlaying(), 0);
            source.play();
            ASSERT_TRUE(runUntil(*engine, [&] { return mixer->channelsPlaying() == 1; }));
        }
        engine->runFrames(3);
        EXPECT_EQ(mixer->channelsPlaying(), 1);
        EXPECT_TRUE(source.isPlaying());
        EXPECT_GT(mixer->mixedVolume(source), 0.0f);
        engine->destroy(source.gameObject());
        engine->runFrame();
        EXPECT_EQ(mixer->channelsPlaying(), 0);
    }
    EXPECT_EQ(log.lines(), 0) << log.text();
}

TEST_F(MixerAudioTest, MusicDestroyedWhileDecodingNeverSounds)
{
    platform::AudioSource& source = engine->createObject("Music").addComponent<platform::AudioSource>();
    source.clip = toneClip("doomed", 40.0f, true);
    source.loop = true;
    engine->flushAwake();
    source.play();
    engine->destroy(source.gameObject());
    engine->runFrame();
    // Long enough for the decoding to end and for anything still waiting to have started.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (std::chrono::steady_clock::now() < until) engine->runFrame();
    EXPECT_EQ(mixer->channelsPlaying(), 0);
}

TEST_F(MixerAudioTest, DestroyedSourceStopsItsOwnSound)
{
    music->play();
    engine->destroy(music->gameObject());
    engine->runFrame();
    EXPECT_EQ(mixer->channelsPlaying(), 0);
}

}  // namespace
