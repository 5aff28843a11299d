#include "platform/device/SdlWindow.h"
#include "platform/audio/MixerAudio.h"
#include "platform/device/Device.h"
#include "platform/device/Log.h"
#include "platform/device/OutputFile.h"
#include "platform/input/SdlInput.h"
#include "platform/render/GlApi.h"
#include "platform/render/GlRender.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace platform {

namespace {

// The context's renderer is one of Mesa's CPU rasterisers (or another software one).
bool isSoftwareRenderer()
{
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    constexpr unsigned kRenderer = 0x1F01;  // GL_RENDERER
    const unsigned char* name = getString(kRenderer);
    if (!name) return false;
    const std::string renderer = reinterpret_cast<const char*>(name);
    for (const char* software : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"}) {
        if (renderer.find(software) != std::string::npos) return true;
    }
    return false;
}

void setAttributes(bool gles, int samples)
{
    SDL_GL_ResetAttributes();
    if (gles) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
}

}  // namespace

namespace {
#if defined(__SANITIZE_ADDRESS__)
// The leak checker runs at exit and cannot name code of a library that was unloaded before, so
// the GL driver's own allocations would show as unnamed leaks that no suppression matches. Under
// the sanitizer every library loaded so far stays loaded to the end of the process.
int keepLoaded(dl_phdr_info* info, std::size_t, void*)
{
    if (info->dlpi_name && info->dlpi_name[0]) ::dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}
void keepLibrariesLoaded() { ::dl_iterate_phdr(keepLoaded, nullptr); }
#else
void keepLibrariesLoaded() {}
#endif
}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowSettings& settings, std::string& error)
{
    // Touches arrive as touches and mouse clicks as clicks: neither is copied into the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    // The click that brings the window to the front also presses what it lands on.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    const char* asked = std::getenv("SDL_VIDEODRIVER");
#if defined(__linux__) && !defined(__ANDROID__)
    if (!asked && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        error = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
        return nullptr;
    }
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    // SDL falls back to drivers that draw nowhere; a player asking for a window wants a screen.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !asked) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        error = "no display: SDL found only its '" + driver + "' video driver";
        return nullptr;
    }
    auto window = std::unique_ptr<SdlWindow>(new SdlWindow());
#ifdef __EMSCRIPTEN__
    // A browser's only context is WebGL 2, which is OpenGL ES 3.0.
    window->m_gles = true;
#else
    window->m_gles = settings.gles;
#endif
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE |
                         (settings.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Multisampling smooths the table's edges; a display that cannot do it still gets a window.
    // SOLOPOOL_MSAA=N chooses the samples (0 turns it off). A software rasteriser pays for every
    // sample on the CPU (four cost it more than the rest of the frame), and merely asking for a
    // multisampled window costs it a fifth of a second: so unless told, the first window has no
    // samples, and only a hardware renderer gets a second one with them.
    int wanted = 4;
    const char* msaa = std::getenv("SOLOPOOL_MSAA");
    if (msaa) wanted = std::clamp(std::atoi(msaa), 0, 16);
    auto create = [&](int samples) {
        setAttributes(window->m_gles, samples);
        window->m_window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                            settings.width, settings.height, flags);
        if (window->m_window) window->m_context = SDL_GL_CreateContext(window->m_window);
        if (window->m_context) return true;
        if (window->m_window) SDL_DestroyWindow(window->m_window);
        window->m_window = nullptr;
        return false;
    };
    auto destroy = [&] {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(window->m_context));
        SDL_DestroyWindow(window->m_window);
        window->m_context = nullptr;
        window->m_window = nullptr;
    };
    if (msaa) {
        if (!create(wanted) && wanted > 0) create(0);
    } else if (create(0) && wanted > 0) {
        if (isSoftwareRenderer()) {
            log::info("window: software renderer; drawing without multisampling (SOLOPOOL_MSAA=4 forces it)");
        } else {
            destroy();
            if (!create(wanted)) create(0);
        }
    }
    if (!window->m_window) {
        error = std::string("no ") + (window->m_gles ? "OpenGL ES 3.0" : "OpenGL 3.3") + " window: " + SDL_GetError();
        keepLibrariesLoaded();  // the driver SDL loaded for the attempt, before SDL lets it go
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_GL_MakeCurrent(window->m_window, window->m_context);
    window->m_windowId = SDL_GetWindowID(window->m_window);
    // Vsync; the frame loop still holds 60 frames per second on faster displays.
    if (!window->setSwapInterval(1)) log::info(std::string("window: no vsync (") + SDL_GetError() + ")");
    window->findAreaCopy();
    return window;
}

SdlWindow::~SdlWindow()
{
    keepLibrariesLoaded();
    if (m_input) m_input->detach();
    if (m_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    if (m_window) SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

std::unique_ptr<RenderBackend> SdlWindow::createRenderer(std::string& error)
{
    auto renderer = GlRender::create(m_gles, error);
    if (renderer) m_glDescription = renderer->description();
    return renderer;
}

std::unique_ptr<Audio> SdlWindow::createAudio() { return MixerAudio::open(); }

std::unique_ptr<InputSource> SdlWindow::createInput() { return std::make_unique<SdlInput>(this); }

glm::ivec2 SdlWindow::drawableSize() const
{
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    return {w, h};
}

void SdlWindow::describe(Device& device, bool keepLanguage) const
{
    const glm::ivec2 size = drawableSize();
    device.screenWidth = size.x;
    device.screenHeight = size.y;
    float ddpi = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(m_window);
    device.dpi =
        display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0.0f ? ddpi : 160.0f;
    const std::string platform = SDL_GetPlatform();
    device.platform = platform == "Mac OS X" ? "macOS" : platform;
    if (keepLanguage) return;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language) {
            std::string code = locales[0].language;
            if (locales[0].country) code += std::string("_") + locales[0].country;
            device.language = languageFromCode(code);
        }
        SDL_free(locales);
    }
}

SdlWindow::Events SdlWindow::poll()
{
    Events events;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(m_window, &ww, &wh);
    const glm::ivec2 drawable = drawableSize();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING: events.quit = true; break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND: m_appBackground = true; break;
        // Away from the first word that the app is going, back only once it can be used again
        // (on the way back the system may still be bringing it up).
        case SDL_APP_DIDENTERFOREGROUND: m_appBackground = false; break;
        case SDL_WINDOWEVENT:
            // A browser's tab that is hidden is as a window minimised.
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN) {
                m_minimised = true;
            }
            if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_MAXIMIZED ||
                e.window.event == SDL_WINDOWEVENT_SHOWN) {
                m_minimised = false;
            }
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) events.quit = true;
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED) {
                events.redraw = true;
            }
            break;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_F12 && !e.key.repeat) events.screenshot = true;
            // F11, or Alt+Enter, switches between the window and the whole screen.
            if (!e.key.repeat &&
                (e.key.keysym.sym == SDLK_F11 || (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
                const bool full = SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                SDL_SetWindowFullscreen(m_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            }
            if (m_input) m_input->feed(e, {ww, wh}, drawable);
            break;
        default:
            if (m_input) m_input->feed(e, {ww, wh}, drawable);
            break;
        }
        noteAway();
    }
    return events;
}

void SdlWindow::noteAway()
{
    const bool away = inBackground();
    if (away == m_away) return;
    m_away = away;
    if (!m_input) return;
    // What is held when the window goes is let go without a click; its release goes elsewhere.
    if (away) {
        m_input->cancelHeld();
        return;
    }
    // SDL keeps its own button state and drops a press while it believes the button held.
    const bool sdlHolds = SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK;
    const bool held = SDL_GetGlobalMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK;
    if (sdlHolds && !held) m_input->releaseMissed();
}

void SdlWindow::pushSystemEvent(SystemEvent event)
{
    SDL_Event e{};
    auto windowEvent = [&](SDL_WindowEventID id) {
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = m_windowId;
        e.window.event = static_cast<Uint8>(id);
    };
    switch (event) {
    case SystemEvent::Minimised: windowEvent(SDL_WINDOWEVENT_MINIMIZED); break;
    case SystemEvent::Restored: windowEvent(SDL_WINDOWEVENT_RESTORED); break;
    case SystemEvent::WillEnterBackground: e.type = SDL_APP_WILLENTERBACKGROUND; break;
    case SystemEvent::EnteredBackground: e.type = SDL_APP_DIDENTERBACKGROUND; break;
    case SystemEvent::WillEnterForeground: e.type = SDL_APP_WILLENTERFOREGROUND; break;
    case SystemEvent::EnteredForeground: e.type = SDL_APP_DIDENTERFOREGROUND; break;
    case SystemEvent::Terminating: e.type = SDL_APP_TERMINATING; break;
    }
    e.common.timestamp = SDL_GetTicks();
    if (SDL_PushEvent(&e) < 0) log::warn(std::string("window: an event could not be queued (") + SDL_GetError() + ")");
}

void SdlWindow::waitForEvent(int milliseconds)
{
#ifdef __EMSCRIPTEN__
    // A browser's page must not block; it is called back when there is something to do.
    (void)milliseconds;
#else
    SDL_WaitEventTimeout(nullptr, milliseconds);
#endif
}

void SdlWindow::present() { SDL_GL_SwapWindow(m_window); }

void SdlWindow::present(const std::vector<ScreenArea>& areas)
{
    if (!m_copyArea) {
        present();
        return;
    }
    for (const ScreenArea& a : areas) m_copyArea(m_glxDisplay, m_glxDrawable, a.x, a.y, a.width, a.height);
}

void SdlWindow::findAreaCopy()
{
    m_copyArea = nullptr;
    if (const char* partial = std::getenv("SOLOPOOL_PARTIAL_PRESENT"); partial && std::string(partial) == "0") return;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string(driver) != "x11" || !isSoftwareRenderer()) return;
    using CurrentDisplay = void* (*)();
    using CurrentDrawable = unsigned long (*)();
    using Extensions = const char* (*)(void*, int);
    auto display = reinterpret_cast<CurrentDisplay>(SDL_GL_GetProcAddress("glXGetCurrentDisplay"));
    auto drawable = reinterpret_cast<CurrentDrawable>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
    auto extensions = reinterpret_cast<Extensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    // A context made through EGL has no GLX display.
    void* dpy = display ? display() : nullptr;
    const unsigned long window = drawable ? drawable() : 0;
    if (!dpy || !window || !extensions) return;
    const char* names = extensions(dpy, 0);
    if (!names || !std::strstr(names, "GLX_MESA_copy_sub_buffer")) return;
    m_copyArea = reinterpret_cast<void (*)(void*, unsigned long, int, int, int, int)>(
        SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    m_glxDisplay = dpy;
    m_glxDrawable = window;
    if (m_copyArea) log::info("window: a frame that changes only in parts shows just those parts");
}

int SdlWindow::refreshRate() const
{
    SDL_DisplayMode mode;
    return SDL_GetWindowDisplayMode(m_window, &mode) == 0 ? mode.refresh_rate : 0;
}

bool SdlWindow::setSwapInterval(int interval)
{
    const bool ok = SDL_GL_SetSwapInterval(interval) == 0;
    if (ok) m_vsync = interval > 0;
    return ok;
}

std::vector<std::uint8_t> SdlWindow::readPixels(int& width, int& height) const
{
    const glm::ivec2 size = drawableSize();
    width = std::max(size.x, 0);
    height = std::max(size.y, 0);
    const auto w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
    std::vector<std::uint8_t> pixels(w * h * 4), flipped(w * h * 4);
    if (pixels.empty()) return pixels;
    auto readPixels = reinterpret_cast<PFNGLREADPIXELSPROC>(SDL_GL_GetProcAddress("glReadPixels"));
    auto pixelStore = reinterpret_cast<PFNGLPIXELSTOREIPROC>(SDL_GL_GetProcAddress("glPixelStorei"));
    pixelStore(GL_PACK_ALIGNMENT, 1);
    readPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows run from the bottom, a picture's from the top; the window has no see-through parts.
    for (std::size_t row = 0; row < h; ++row) {
        std::memcpy(&flipped[row * w * 4], &pixels[(h - 1 - row) * w * 4], w * 4);
        for (std::size_t x = 0; x < w; ++x) flipped[(row * w + x) * 4 + 3] = 255;
    }
    return flipped;
}

bool SdlWindow::screenshot(const std::string& path) const
{
    const std::string shown = log::printable(path, 4096);
    int width = 0, height = 0;
    const std::vector<std::uint8_t> pixels = readPixels(width, height);
    if (pixels.empty()) {
        log::warn("screenshot: the window has no area; '" + shown + "' not written");
        return false;
    }
    // Encoded in memory, then written and closed with every step checked: a full disk must not
    // leave a cut-off picture behind a line that says it was written.
    std::vector<unsigned char> png;
    const auto append = [](void* target, void* data, int size) {
        auto* bytes = static_cast<unsigned char*>(data);
        static_cast<std::vector<unsigned char>*>(target)->insert(
            static_cast<std::vector<unsigned char>*>(target)->end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, pixels.data(), width * 4)) {
        log::warn("screenshot: could not encode '" + shown + "'");
        return false;
    }
    std::string why;
    std::FILE* out = openOutputFile(path, why);
    bool written = out && std::fwrite(png.data(), 1, png.size(), out) == png.size();
    written = out && std::fflush(out) == 0 && written;
    const int error = errno;
    if (out && std::fclose(out) != 0) written = false;
    if (!written) {
        log::warn("screenshot: could not write '" + shown + "' (" + (out ? std::strerror(error) : why) + ")");
        // A cut-off picture is no picture; a device or pipe given as the path is no file to remove.
        std::error_code ec;
        if (out && std::filesystem::is_regular_file(path, ec)) std::filesystem::remove(path, ec);
        return false;
    }
    log::info("screenshot: " + shown);
    return true;
}

}  // namespace platform
