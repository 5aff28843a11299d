#pragma once
#include <glm/glm.hpp>
#include "platform/render/RenderBackend.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace platform {

class Audio;
class Device;
class InputSource;
class RenderBackend;
class SdlInput;

struct WindowSettings {
    std::string title = "Solo Pool";
    int width = 1280;  // window size; the drawable may have more pixels on a high-DPI screen
    int height = 720;
    bool fullscreen = false;
    /// An OpenGL ES 3.0 context instead of desktop OpenGL 3.3 core.
    bool gles = false;
};

/// The game's window with its OpenGL context (SDL2), and the real backends bound to it: the GL
/// renderer, SDL_mixer sound and SDL input. Also tells the device's facts and takes screenshots.
class SdlWindow {
public:
    /// Opens the window centred on the screen; null and a one-line reason when there is no
    /// display or no suitable GL context.
    static std::unique_ptr<SdlWindow> open(const WindowSettings& settings, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    /// The renderer for this window's context; null and the reason if the context lacks something.
    std::unique_ptr<RenderBackend> createRenderer(std::string& error);
    /// SDL_mixer sound, or a silent stand-in without a sound device.
    std::unique_ptr<Audio> createAudio();
    /// Pointer, touches and the back key from this window.
    std::unique_ptr<InputSource> createInput();

    /// Drawable size, DPI, platform and language. `keepLanguage` leaves the language alone.
    void describe(Device& device, bool keepLanguage) const;
    glm::ivec2 drawableSize() const;

    struct Events {
        bool quit = false;        // the window was closed, or the system ends the app
        bool screenshot = false;  // the player asked for one (F12)
        bool redraw = false;      // the window's contents were lost or resized: draw them again
    };
    /// Reads every pending event; input goes to the input source made by createInput.
    Events poll();
    /// Waits up to `milliseconds` for an event (while in the background).
    void waitForEvent(int milliseconds);
    /// Minimised, or the app is in the background: nothing should run or draw.
    bool inBackground() const { return m_minimised || m_appBackground; }

    /// What the system says about the window and the app: going away, coming back, ending.
    enum class SystemEvent {
        Minimised,
        Restored,
        WillEnterBackground,
        EnteredBackground,
        WillEnterForeground,
        EnteredForeground,
        Terminating,
    };
    /// Queues that event as the system would, for poll to find (tests stand in for the system
    /// with it). Safe from any thread, as the system's own events are.
    void pushSystemEvent(SystemEvent event);

    void present();
    /// Copies just these areas of the back buffer to the screen; the back buffer keeps its
    /// pixels. Only when canPresentAreas().
    void present(const std::vector<ScreenArea>& areas);
    /// The window can present areas: a software renderer on X with a copy of parts of the back
    /// buffer (GLX_MESA_copy_sub_buffer), unless SOLOPOOL_PARTIAL_PRESENT=0. There every pixel
    /// is the CPU's work, and a frame that changes a few hundred pixels need not copy all.
    bool canPresentAreas() const { return m_copyArea != nullptr; }
    /// The display's refresh rate in hertz, 0 when unknown.
    int refreshRate() const;
    /// Presents wait for every `interval`-th vertical blank (0: no vsync). False when refused.
    bool setSwapInterval(int interval);
    /// Presents wait for the vertical blank.
    bool vsync() const { return m_vsync; }
    /// The pixels of the frame just drawn (before present), RGBA with the top row first.
    std::vector<std::uint8_t> readPixels(int& width, int& height) const;
    /// Those pixels to a PNG; false and a line if not.
    bool screenshot(const std::string& path) const;
    bool gles() const { return m_gles; }
    /// The context's renderer and version.
    const std::string& glDescription() const { return m_glDescription; }

private:
    friend class SdlInput;
    SdlWindow() = default;
    void attachInput(SdlInput* input) { m_input = input; }
    // After each event: tells the input when the window goes away or comes back.
    void noteAway();
    void detachInput(SdlInput* input)
    {
        if (m_input == input) m_input = nullptr;
    }

    SDL_Window* m_window = nullptr;
    std::uint32_t m_windowId = 0;  // for events queued from other threads
    void* m_context = nullptr;
    bool m_gles = false;
    bool m_vsync = false;
    bool m_minimised = false;
    bool m_appBackground = false;
    bool m_away = false;  // inBackground() as the input last heard it
    SdlInput* m_input = nullptr;
    std::string m_glDescription;
    // glXCopySubBufferMESA and what it needs: the display and the window's drawable.
    void (*m_copyArea)(void*, unsigned long, int, int, int, int) = nullptr;
    void* m_glxDisplay = nullptr;
    unsigned long m_glxDrawable = 0;
    void findAreaCopy();
};

}  // namespace platform
