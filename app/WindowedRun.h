#pragma once
#include "app/Options.h"

#include <chrono>
#include <memory>
#include <string>

namespace platform {
class Engine;
class SdlWindow;
class RenderBackend;
class Audio;
struct Backends;
}  // namespace platform

namespace pool {

class SampledRender;

/// A run in a window: the SDL window with its GL renderer, sound and input, and frames held at
/// 60 per second (the balls' damping is per frame, so the game must never run faster). While the
/// app is minimised or in the background no frame runs, so the game clock stands still.
class WindowedRun {
public:
    /// Opens the window the options ask for. Without one, prints one line and gives null with the
    /// exit code in `exitCode`.
    static std::unique_ptr<WindowedRun> open(const Options& options, int& exitCode);
    ~WindowedRun();

    /// Hands the window's renderer and sound to the engine about to be built.
    void addBackends(platform::Backends& backends);
    /// Input from the window and the device's facts; call after the options are applied (the
    /// flags still win over what the system says, the drawable size over --screen).
    void attach(platform::Engine& engine, const Options& options);
    /// The scene the run starts in is built: the start-up line (at the first frame drawn) tells
    /// how long that took.
    void sceneBuilt() { m_startup.sceneBuilt = Clock::now(); }
    /// One frame at the 60 Hz pace, with any screenshot due; false once the window is closed.
    bool runFrame(platform::Engine& engine);
    /// The window, for what the system does to it (tests stand in for the system).
    platform::SdlWindow& window() { return *m_window; }
    /// A screenshot asked for could not be written.
    bool screenshotFailed() const { return m_screenshotFailed; }

private:
    using Clock = std::chrono::steady_clock;
    WindowedRun() = default;
    void choosePace();
    void pace();
    void logStartup(Clock::time_point drawn) const;

    // When each step of the start was done, for the one line that says where its time went.
    struct Startup {
        Clock::time_point asked, window, renderer, sound, sceneBuilt;
        bool logged = false;
    } m_startup;

    std::unique_ptr<platform::SdlWindow> m_window;
    std::unique_ptr<platform::RenderBackend> m_render;
    std::unique_ptr<platform::Audio> m_audio;
    int m_screenshotFrame = -1;
    std::string m_screenshotPath;
    bool m_screenshotTaken = false;
    bool m_screenshotFailed = false;
    bool m_playerScreenshot = false;
    bool m_redraw = true;
    bool m_inBackground = false;
    Clock::duration m_period{};          // the least time between frames
    bool m_fixedStep = false;            // SOLOPOOL_FIXED_STEP=1: every frame 1/60 s of game time, unpaced
    int m_drawEvery = 1;                 // SOLOPOOL_DRAW_EVERY=N with the fixed step: only some frames drawn
    SampledRender* m_sampled = nullptr;  // the engine's renderer then, which owns it
    std::string m_drawnScene;            // the scene of the last frame drawn
    int m_framesRun = 0;
    int m_framesDrawn = 0;
    Clock::time_point m_frameStart{};
    Clock::time_point m_deadline{};
    bool m_started = false;
};

}  // namespace pool
