#include "app/WindowedRun.h"
#include "app/Game.h"

#include "foundation/ProductSettings.h"

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/device/FrameLoop.h"
#include "platform/device/Log.h"
#include "platform/device/SdlWindow.h"
#include "platform/input/Input.h"
#include "platform/render/RenderBackend.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

namespace pool {

namespace {

constexpr std::chrono::nanoseconds kFrame(16'666'667);
constexpr float kFrameSeconds = 1.0f / 60.0f;

// "FRAME:PATH"; false when it is not that.
bool parseScreenshot(const std::string& text, int& frame, std::string& path)
{
    const auto colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return false;
    try {
        std::size_t used = 0;
        frame = std::stoi(text.substr(0, colon), &used);
        if (used != colon || frame < 1) return false;
    } catch (const std::exception&) {
        return false;
    }
    path = text.substr(colon + 1);
    return true;
}

std::string timestampedName()
{
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    char name[64];
    std::strftime(name, sizeof name, "solopool-%Y%m%d-%H%M%S.png", &parts);
    return name;
}

}  // namespace

// The window's renderer, for tests in a window that need the pictures of only some frames: a
// frame is run in full (GUI pass included) but drawn only when asked.
class SampledRender : public platform::RenderBackend {
public:
    explicit SampledRender(std::unique_ptr<platform::RenderBackend> drawn) : m_drawn(std::move(drawn)) {}
    void renderFrame(platform::Engine& engine) override
    {
        if (!drawNext) {
            m_drew = false;
            return;
        }
        m_drawn->renderFrame(engine);
        m_drew = m_drawn->drewLastFrame();
    }
    bool drewLastFrame() const override { return m_drew; }
    void invalidate() override { m_drawn->invalidate(); }
    void setPartialPresent(bool on) override { m_drawn->setPartialPresent(on); }
    const std::vector<platform::ScreenArea>& presentAreas() const override { return m_drawn->presentAreas(); }

    bool drawNext = true;

private:
    std::unique_ptr<platform::RenderBackend> m_drawn;
    bool m_drew = false;
};

std::unique_ptr<WindowedRun> WindowedRun::open(const Options& o, int& exitCode)
{
    auto run = std::unique_ptr<WindowedRun>(new WindowedRun());
    run->m_startup.asked = Clock::now();
    if (!o.screenshot.empty() && !parseScreenshot(o.screenshot, run->m_screenshotFrame, run->m_screenshotPath)) {
        std::fprintf(stderr, "--screenshot: '%s' is not FRAME:PATH (for example 30:table.png)\n",
                     platform::log::printable(o.screenshot, 4096).c_str());
        exitCode = 2;
        return nullptr;
    }
    platform::WindowSettings settings;
    settings.title = ProductSettings::current().titleEnglish;
    if (o.screenWidth) settings.width = *o.screenWidth;
    if (o.screenHeight) settings.height = *o.screenHeight;
    settings.fullscreen = o.fullscreen;
    settings.gles = o.gles;
    std::string error;
    run->m_window = platform::SdlWindow::open(settings, error);
    run->m_startup.window = Clock::now();
    if (run->m_window) run->m_render = run->m_window->createRenderer(error);
    if (run->m_render) run->m_render->setPartialPresent(run->m_window->canPresentAreas());
    run->m_startup.renderer = Clock::now();
    if (!run->m_window || !run->m_render) {
        std::fprintf(stderr, "%s; use --headless\n", error.c_str());
        exitCode = 1;
        return nullptr;
    }
    const glm::ivec2 size = run->m_window->drawableSize();
    platform::log::info("window: " + std::to_string(size.x) + "x" + std::to_string(size.y) + " pixels, " +
                        run->m_window->glDescription());
    run->choosePace();
    run->m_audio = run->m_window->createAudio();
    run->m_startup.sound = Clock::now();
    run->m_startup.sceneBuilt = run->m_startup.sound;
    return run;
}

void WindowedRun::logStartup(Clock::time_point drawn) const
{
    const Startup& s = m_startup;
    auto ms = [](Clock::time_point from, Clock::time_point to) {
        return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count()) + " ms";
    };
    platform::log::info("start-up: window " + ms(s.asked, s.window) + ", renderer " + ms(s.window, s.renderer) +
                        ", sound " + ms(s.renderer, s.sound) + ", scene " + ms(s.sound, s.sceneBuilt) +
                        ", first frame " + ms(s.sceneBuilt, drawn) + "; " + ms(s.asked, drawn) +
                        " from asking for the window to the first frame drawn");
}

WindowedRun::~WindowedRun()
{
    if (m_drawEvery > 1) {
        platform::log::info("window: " + std::to_string(m_framesDrawn) + " of " + std::to_string(m_framesRun) +
                            " frames drawn (SOLOPOOL_DRAW_EVERY)");
    }
    if (m_screenshotFrame > 0 && !m_screenshotTaken) {
        platform::log::warn("screenshot: the run ended before frame " + std::to_string(m_screenshotFrame) + "; '" +
                            platform::log::printable(m_screenshotPath, 4096) + "' not written");
    }
}

void WindowedRun::addBackends(platform::Backends& backends)
{
    if (m_drawEvery > 1) {
        auto sampled = std::make_unique<SampledRender>(std::move(m_render));
        m_sampled = sampled.get();
        m_render = std::move(sampled);
    }
    backends.render = std::move(m_render);
    backends.audio = std::move(m_audio);
}

void WindowedRun::attach(platform::Engine& engine, const Options& o)
{
    engine.input().setSource(m_window->createInput());
    m_window->describe(engine.device(), o.lang.has_value());
    applyDeviceOptions(o, engine);
    const glm::ivec2 size = m_window->drawableSize();
    engine.device().screenWidth = size.x;
    engine.device().screenHeight = size.y;
}

void WindowedRun::choosePace()
{
    // On a 60 Hz display vsync paces the frames and the clock only guards against a driver that
    // ignores it; a display of 120 or 240 Hz shows each frame for 2 or 4 blanks; any other rate,
    // or no vsync, is paced by the clock alone.
    m_period = kFrame;
    if (platform::hostPacesFrames()) {
        m_period = Clock::duration::zero();
        platform::log::info("window: paced by the host's frame callbacks");
        if (const char* fixed = std::getenv("SOLOPOOL_FIXED_STEP"); fixed && std::string(fixed) == "1")
            m_fixedStep = true;
        return;
    }
    // For tests in a window: the frames follow one another as fast as they are drawn and each
    // is exactly 1/60 s of game time, as headless, so a slow or busy machine plays the same match.
    if (const char* fixed = std::getenv("SOLOPOOL_FIXED_STEP"); fixed && std::string(fixed) == "1") {
        m_fixedStep = true;
        m_period = Clock::duration::zero();
        platform::log::info("window: every frame 1/60 s of game time, not paced (SOLOPOOL_FIXED_STEP)");
        // A journey through the whole game in a window looks at its screens, not at every frame
        // of the balls rolling: SOLOPOOL_DRAW_EVERY=N draws every Nth frame, the first of each
        // scene and any a picture is taken of. The game runs the same either way.
        if (const char* every = std::getenv("SOLOPOOL_DRAW_EVERY")) {
            const std::string text = every;
            int n = 0;
            const bool digits = !text.empty() && text.size() <= 4 &&
                                std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
            if (digits) n = std::stoi(text);
            if (n >= 1) {
                m_drawEvery = n;
                platform::log::info("window: 1 frame in " + std::to_string(n) + " drawn (SOLOPOOL_DRAW_EVERY)");
            } else {
                platform::log::warn("SOLOPOOL_DRAW_EVERY: '" + platform::log::printable(text, 64) +
                                    "' is not a number of frames from 1 to 9999");
            }
        }
        return;
    }
    const int rate = m_window->refreshRate();
    std::string how = "paced by the clock";
    if (m_window->vsync() && rate > 0) {
        const int blanks = (rate + 30) / 60;
        if (blanks >= 1 && std::abs(rate - blanks * 60) <= 1 && (blanks == 1 || m_window->setSwapInterval(blanks))) {
            m_period = kFrame * 95 / 100;
            how =
                blanks == 1 ? "paced by vsync" : "paced by vsync, each frame for " + std::to_string(blanks) + " blanks";
        }
    }
    platform::log::info("window: " + (rate > 0 ? std::to_string(rate) + " Hz display, " : std::string()) + how);
}

void WindowedRun::pace()
{
    if (m_fixedStep) return;
    const Clock::time_point now = Clock::now();
    m_deadline += m_period;
    // Far behind (a slow machine, a debugger stop): start the pace again rather than rush.
    if (now > m_deadline + m_period * 4) m_deadline = now;
    if (now < m_deadline) std::this_thread::sleep_until(m_deadline);
}

bool WindowedRun::runFrame(platform::Engine& engine)
{
    for (;;) {
        const platform::SdlWindow::Events events = m_window->poll();
        if (events.quit) {
            engine.device().quit();
            return false;
        }
        m_playerScreenshot = m_playerScreenshot || events.screenshot;
        m_redraw = m_redraw || events.redraw;
        if (!m_window->inBackground()) break;
        if (!m_inBackground) {
            m_inBackground = true;
            engine.audio().setBackground(true);
        }
        // A browser calls back again later, without a frame now; elsewhere the run waits here
        // for the way back.
        if (platform::hostPacesFrames()) return true;
        m_window->waitForEvent(100);
    }
    if (m_inBackground) {
        m_inBackground = false;
        engine.audio().setBackground(false);
        m_started = false;  // the time away is no frame time
    }

    const Clock::time_point now = Clock::now();
    float dt = kFrameSeconds;
    if (m_started && !m_fixedStep) {
        // On pace the frame time is exactly 1/60 s; a machine too slow for 60 frames per second
        // gets the time that passed, so the clocks of the game keep real time.
        const float measured = std::chrono::duration<float>(now - m_frameStart).count();
        dt = measured < kFrameSeconds * 1.25f ? kFrameSeconds : std::min(measured, 0.1f);
    } else {
        m_deadline = now;
        m_started = true;
    }
    m_frameStart = now;

    platform::Device& device = engine.device();
    const glm::ivec2 size = m_window->drawableSize();
    device.screenWidth = size.x;
    device.screenHeight = size.y;
    engine.skipGui = size.x <= 0 || size.y <= 0;
    // A frame like the one shown is not drawn again, unless the window lost it or a picture of it
    // is to be written.
    const bool pictureDue = m_playerScreenshot || engine.frameCount() + 1 == m_screenshotFrame;
    if (m_redraw || pictureDue) engine.render().invalidate();
    if (m_sampled) {
        const bool newScene = engine.activeSceneName() != m_drawnScene;
        m_sampled->drawNext = m_redraw || pictureDue || newScene || (engine.frameCount() + 1) % m_drawEvery == 0;
        if (m_sampled->drawNext) {
            m_drawnScene = engine.activeSceneName();
            ++m_framesDrawn;
        }
        ++m_framesRun;
    }
    m_redraw = false;
    engine.runFrame(dt);

    if (engine.frameCount() == m_screenshotFrame) {
        m_screenshotFailed = !m_window->screenshot(m_screenshotPath);
        m_screenshotTaken = true;
    }
    if (m_playerScreenshot) {
        m_window->screenshot(timestampedName());
        m_playerScreenshot = false;
    }
    if (engine.render().drewLastFrame()) {
        // Said before the frame is handed over: a tool that times the start may end the process
        // at its first buffer swap.
        if (!m_startup.logged) {
            m_startup.logged = true;
            logStartup(Clock::now());
        }
        const std::vector<platform::ScreenArea>& areas = engine.render().presentAreas();
        if (areas.empty()) {
            m_window->present();
        } else {
            m_window->present(areas);
        }
    }
    pace();
    return true;
}

}  // namespace pool
