// The windowed frame loop (a virtual display in CI) in a time trial, with the test standing in
// for the system: while the window is minimised or the app is in the background no frame runs,
// so neither the game clock nor the countdown moves, and what sounds is paused and plays again
// after. Sound goes through SDL_mixer on SDL's dummy device.
#include "app/Game.h"
#include "app/Options.h"
#include "app/WindowedRun.h"
#include "foundation/PrefKeys.h"
#include "match/Match.h"
#include "scenes/Scenes.h"
#include "support/GameProcess.h"

#include "platform/audio/Audio.h"
#include "platform/audio/MixerAudio.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/device/SdlWindow.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInput.h"
#include "platform/prefs/Prefs.h"
#include "platform/resources/Resources.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using SystemEvent = platform::SdlWindow::SystemEvent;

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr auto kAway = std::chrono::milliseconds(1500);

using testsupport::haveDisplay;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The window's sound as the engine uses it, noting each time the run sends it to the background
// or brings it back, and how many channels sound just after.
class WatchedAudio : public platform::Audio {
public:
    explicit WatchedAudio(std::unique_ptr<platform::Audio> real) : m_real(std::move(real)) {}

    struct Switch {
        bool background;
        Clock::time_point at;
        int sounding;
    };
    const std::vector<Switch>& switches() const { return m_switches; }
    /// The mixer's channels that sound now; -1 without a mixer (no sound device).
    int sounding() const
    {
        const auto* mixer = dynamic_cast<const platform::MixerAudio*>(m_real.get());
        return mixer ? mixer->channelsPlaying() : -1;
    }

    void setMasterVolume(float volume) override { m_real->setMasterVolume(volume); }
    float masterVolume() const override { return m_real->masterVolume(); }
    void play(platform::AudioSource& source) override { m_real->play(source); }
    void pause(platform::AudioSource& source) override { m_real->pause(source); }
    void stop(platform::AudioSource& source) override { m_real->stop(source); }
    void playOneShot(platform::AudioSource& source, const platform::AudioClip& clip, float volume) override
    {
        m_real->playOneShot(source, clip, volume);
    }
    bool isPlaying(const platform::AudioSource& source) const override { return m_real->isPlaying(source); }
    void sourceVolumeChanged(platform::AudioSource& source) override { m_real->sourceVolumeChanged(source); }
    void sourceDestroyed(platform::AudioSource& source) override { m_real->sourceDestroyed(source); }
    void update() override { m_real->update(); }
    void setBackground(bool background) override
    {
        m_real->setBackground(background);
        m_switches.push_back({background, Clock::now(), sounding()});
    }

private:
    std::unique_ptr<platform::Audio> m_real;
    std::vector<Switch> m_switches;
};

// The system, on a thread of its own as its events come: it sends each event at its time. Should
// the game's loop not have come back a while after the last one, it sends `rescue` (the app
// coming back, or ending) so that a fault fails the test rather than hanging it.
class SystemThread {
public:
    struct Step {
        Clock::time_point at;
        SystemEvent event;
    };

    SystemThread(platform::SdlWindow& window, std::vector<Step> steps, SystemEvent rescue)
        : m_thread([this, &window, steps = std::move(steps), rescue] {
              for (std::size_t i = 0; i < steps.size(); ++i) {
                  std::this_thread::sleep_until(steps[i].at);
                  // Set before the last event is queued: the frame that sees that event is the
                  // last one a loop checking sentAll runs.
                  if (i + 1 == steps.size()) m_sentAll = true;
                  window.pushSystemEvent(steps[i].event);
              }
              std::unique_lock lock(m_mutex);
              if (!m_done.wait_for(lock, std::chrono::seconds(3), [this] { return m_returned; })) {
                  m_rescued = true;
                  window.pushSystemEvent(rescue);
              }
          })
    {}
    ~SystemThread() { join(); }

    /// Every event has been sent (the last one perhaps just now).
    bool sentAll() const { return m_sentAll; }
    /// The game's loop is back; waits for the thread's end. True when it had to be rescued.
    bool join()
    {
        {
            std::lock_guard lock(m_mutex);
            m_returned = true;
        }
        m_done.notify_all();
        if (m_thread.joinable()) m_thread.join();
        return m_rescued;
    }

private:
    std::atomic<bool> m_sentAll{false};
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_returned = false;
    bool m_rescued = false;
    std::thread m_thread;  // last: it starts once the rest is ready
};

// The game scene of an eight-ball time trial in a window, built as the game builds it.
class BackgroundRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!haveDisplay()) GTEST_SKIP() << "no DISPLAY: the window tests need a display (scripts/test.sh starts Xvfb)";
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        options.scene = "GameScene";
        options.prefs = ":memory:";
        options.screenWidth = 640;
        options.screenHeight = 384;
        int code = 0;
        run = pool::WindowedRun::open(options, code);
        ASSERT_TRUE(run) << "the window did not open (exit code " << code << ")";

        platform::Backends backends;
        backends.prefs = std::make_unique<platform::MemoryPrefs>();
        backends.prefs->setInt(pool::prefkeys::billiard, 8);
        backends.prefs->setInt(pool::prefkeys::isTime, 1);
        backends.resources = std::make_unique<platform::Resources>(
            std::vector<std::filesystem::path>{std::filesystem::path(SOLOPOOL_BUILD_DIR) / "assets"});
        run->addBackends(backends);
        auto watched = std::make_unique<WatchedAudio>(std::move(backends.audio));
        audio = watched.get();
        backends.audio = std::move(watched);
        engine = std::make_unique<platform::Engine>(std::move(backends));
        pool::applyDeviceOptions(options, *engine);
        run->attach(*engine, options);
        pool::registerScenes(*engine);
        engine->loadScene(options.scene);
        ASSERT_GE(audio->sounding(), 0) << "SDL's dummy audio device did not open";
    }

    void TearDown() override
    {
        engine.reset();  // before the window and its GL context
        run.reset();
    }

    pool::Match& match() { return pool::Match::of(*engine); }
    double gameTime() { return engine->device().time(); }

    // Frames until the countdown has just dropped a second: the next drop is almost a second of
    // game time away.
    void runToFreshSecond()
    {
        const int shown = match().showTime;
        for (int frame = 0; frame < 150 && match().showTime == shown; ++frame) ASSERT_TRUE(run->runFrame(*engine));
        ASSERT_LT(match().showTime, shown) << "the countdown does not run";
    }

    pool::Options options;
    std::unique_ptr<pool::WindowedRun> run;
    std::unique_ptr<platform::Engine> engine;
    WatchedAudio* audio = nullptr;
};

TEST_F(BackgroundRun, NoGameTimeNorCountdownPassesAwayAndTheSoundPausesTillBack)
{
    struct Case {
        const char* what;
        std::vector<SystemEvent> away;  // all at once
        std::vector<SystemEvent> back;  // the first after kAway, the others 300 ms apart
    };
    const Case cases[] = {
        {"minimised, then restored", {SystemEvent::Minimised}, {SystemEvent::Restored}},
        {"the app sent to the background, then back",
         {SystemEvent::WillEnterBackground, SystemEvent::EnteredBackground},
         {SystemEvent::WillEnterForeground, SystemEvent::EnteredForeground}},
        // Either reason alone keeps the game away.
        {"minimised in the background, restored before the app comes back",
         {SystemEvent::EnteredBackground, SystemEvent::Minimised},
         {SystemEvent::Restored, SystemEvent::EnteredForeground}},
        {"minimised in the background, the app back before the window is restored",
         {SystemEvent::Minimised, SystemEvent::EnteredBackground},
         {SystemEvent::EnteredForeground, SystemEvent::Restored}},
    };
    constexpr auto kBetween = std::chrono::milliseconds(300);
    // The window's first frames, and the music starting: it decodes on a thread of its own and
    // sounds once that is done, which on a busy machine takes a while.
    for (int frame = 0; frame < 10 || (frame < 1200 && audio->sounding() == 0); ++frame) {
        ASSERT_TRUE(run->runFrame(*engine));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(runToFreshSecond());
        const int shownBefore = match().showTime;
        const double timeBefore = gameTime();
        const int framesBefore = engine->frameCount();
        const int soundingBefore = audio->sounding();
        ASSERT_GT(soundingBefore, 0) << "the game's music should be playing";
        const std::size_t switchesBefore = audio->switches().size();

        const Clock::time_point left = Clock::now();
        for (SystemEvent e : c.away) run->window().pushSystemEvent(e);
        std::vector<SystemThread::Step> steps;
        for (std::size_t i = 0; i < c.back.size(); ++i) {
            steps.push_back({left + kAway + kBetween * static_cast<int>(i), c.back[i]});
        }
        SystemThread system(run->window(), std::move(steps), SystemEvent::Terminating);
        // The game's own loop goes on as ever: every frame that returns is a frame that ran.
        bool open = true;
        while (open && !system.sentAll()) open = run->runFrame(*engine);
        const bool rescued = system.join();
        const double awayFor = seconds(Clock::now() - left);
        ASSERT_FALSE(rescued) << "the game did not come back when the system brought it back";
        ASSERT_TRUE(open) << "the window closed";

        const double minimumAway = seconds(kAway + kBetween * static_cast<int>(c.back.size() - 1));
        EXPECT_GE(awayFor, minimumAway - 0.01) << "the loop came back before the system brought the app back";
        EXPECT_EQ(engine->frameCount() - framesBefore, 1) << "frames ran while the app was away";
        EXPECT_NEAR(gameTime() - timeBefore, kFrameSeconds, 1e-6)
            << "the game clock ran on while away, or its first frame back took the time away";
        EXPECT_EQ(match().showTime, shownBefore) << "the time trial lost seconds to the background";

        const std::vector<WatchedAudio::Switch>& switches = audio->switches();
        ASSERT_EQ(switches.size(), switchesBefore + 2)
            << "the sound should go to the background once and come back once";
        const WatchedAudio::Switch& paused = switches[switchesBefore];
        const WatchedAudio::Switch& resumed = switches[switchesBefore + 1];
        EXPECT_TRUE(paused.background);
        EXPECT_EQ(paused.sounding, 0) << "sound went on in the background";
        EXPECT_FALSE(resumed.background);
        EXPECT_EQ(resumed.sounding, soundingBefore) << "what sounded before did not sound again";
        EXPECT_GE(seconds(resumed.at - paused.at), minimumAway - 0.05) << "the sound came back too early";
        EXPECT_LT(seconds(paused.at - left), 0.5) << "the sound was not paused when the app went away";

        // Back in the game the clock runs at its pace again: over a second of game time, so the
        // countdown, which had just dropped, drops again.
        const double timeBack = gameTime();
        for (int frame = 0; frame < 64; ++frame) ASSERT_TRUE(run->runFrame(*engine));
        EXPECT_GE(gameTime() - timeBack, 64 * kFrameSeconds - 1e-6);
        EXPECT_LT(match().showTime, shownBefore) << "the countdown stopped for good";
        EXPECT_EQ(audio->sounding(), soundingBefore);
    }
}

TEST_F(BackgroundRun, PressHeldWhenTheWindowGoesIsLetGoAndTheNextPressCounts)
{
    for (int frame = 0; frame < 10; ++frame) ASSERT_TRUE(run->runFrame(*engine));
    ASSERT_TRUE(match().TOTAL_FLAG()) << "the game should be aiming";
    // The mouse as SDL gives it to the window's input; the table fills the middle of the view.
    auto* mouse = dynamic_cast<platform::SdlInput*>(engine->input().source());
    ASSERT_NE(mouse, nullptr);
    const glm::ivec2 size = run->window().drawableSize();
    const platform::Input& input = engine->input();
    auto frames = [&](int count) {
        for (int frame = 0; frame < count; ++frame) ASSERT_TRUE(run->runFrame(*engine));
    };

    mouse->mouseButton(true, {320, 200}, size, size);
    frames(2);
    ASSERT_TRUE(input.getMouseButton(0));
    const float before = match().totalRotation;
    mouse->mouseMove({360, 200}, size, size);
    frames(2);
    ASSERT_NE(match().totalRotation, before) << "a drag on the table should turn the aim";

    // Away with the button held; the system gives its release to someone else.
    const Clock::time_point left = Clock::now();
    run->window().pushSystemEvent(SystemEvent::Minimised);
    SystemThread system(run->window(), {{left + std::chrono::milliseconds(500), SystemEvent::Restored}},
                        SystemEvent::Terminating);
    bool open = true;
    while (open && !system.sentAll()) open = run->runFrame(*engine);
    ASSERT_FALSE(system.join()) << "the game did not come back when the system brought it back";
    ASSERT_TRUE(open);
    EXPECT_FALSE(input.getMouseButton(0)) << "the press held when the window went is held still";
    EXPECT_FALSE(input.getMouseButtonUp(0)) << "a press let go for the background is no click";

    const float turned = match().totalRotation;
    mouse->mouseMove({430, 200}, size, size);
    frames(3);
    EXPECT_FLOAT_EQ(match().totalRotation, turned) << "moving the mouse without a press turned the aim";
    mouse->mouseButton(false, {430, 200}, size, size);
    frames(1);
    EXPECT_FALSE(input.getMouseButtonUp(0)) << "the late release of the old press came as a click";
    EXPECT_TRUE(match().TOTAL_FLAG());

    mouse->mouseButton(true, {430, 200}, size, size);
    frames(1);
    EXPECT_TRUE(input.getMouseButtonDown(0)) << "the first press back was lost";
    mouse->mouseMove({330, 200}, size, size);
    frames(2);
    EXPECT_NE(match().totalRotation, turned) << "a drag after coming back should turn the aim";
    mouse->mouseButton(false, {330, 200}, size, size);
    frames(1);
    EXPECT_TRUE(input.getMouseButtonUp(0));
}

TEST_F(BackgroundRun, SystemEndingTheAppInTheBackgroundEndsTheRun)
{
    for (int frame = 0; frame < 5; ++frame) ASSERT_TRUE(run->runFrame(*engine));
    run->window().pushSystemEvent(SystemEvent::EnteredBackground);
    const int framesBefore = engine->frameCount();
    const Clock::time_point left = Clock::now();
    SystemThread system(run->window(), {{left + std::chrono::milliseconds(300), SystemEvent::Terminating}},
                        SystemEvent::EnteredForeground);
    const bool open = run->runFrame(*engine);
    EXPECT_FALSE(system.join()) << "the loop did not end when the system ended the app";
    EXPECT_FALSE(open) << "the run went on after the system ended the app";
    EXPECT_TRUE(engine->device().quitRequested());
    EXPECT_EQ(engine->frameCount(), framesBefore) << "a frame ran after the app went to the background";
    EXPECT_GE(seconds(Clock::now() - left), 0.29);
    ASSERT_FALSE(audio->switches().empty());
    EXPECT_TRUE(audio->switches().back().background);
}

}  // namespace
