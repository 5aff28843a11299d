#include "platform/device/FrameLoop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <utility>

namespace platform {

#ifdef __EMSCRIPTEN__

namespace {

struct Loop {
    std::function<bool()> frame;
    std::function<int()> finish;
    bool paced = true;
    double last = 0.0;
};

// The frame loop's callback: at most 60 frames a second on displays that call back faster (the
// balls' damping is per frame), every call on slower ones.
void callback(void* arg)
{
    Loop& loop = *static_cast<Loop*>(arg);
    constexpr double kShortestFrameMs = 12.0;  // between 60 Hz (16.7 ms) and 120 Hz (8.3 ms)
    constexpr double kUnpacedMs = 10.0;        // unpaced frames leave the page time to breathe
    const double now = emscripten_get_now();
    bool more = true;
    if (loop.paced) {
        if (loop.last > 0.0 && now - loop.last < kShortestFrameMs) return;
        loop.last = now;
        more = loop.frame();
    } else {
        while ((more = loop.frame()) && emscripten_get_now() - now < kUnpacedMs) {}
    }
    if (more) return;
    emscripten_cancel_main_loop();
    static int code = 0;
    code = loop.finish();
    // Once the browser's loop has let go of this callback.
    emscripten_async_call([](void* exitCode) { emscripten_force_exit(*static_cast<int*>(exitCode)); }, &code, 0);
}

}  // namespace

int runFrameLoop(std::function<bool()> frame, std::function<int()> finish, bool paced)
{
    static Loop loop;
    loop.frame = std::move(frame);
    loop.finish = std::move(finish);
    loop.paced = paced;
    // With the last argument true the call unwinds to the browser and never comes back.
    emscripten_set_main_loop_arg(callback, &loop, 0, true);
    return 0;
}

bool hostPacesFrames() { return true; }

#else

int runFrameLoop(std::function<bool()> frame, std::function<int()> finish, bool)
{
    while (frame()) {}
    return finish();
}

bool hostPacesFrames() { return false; }

#endif

}  // namespace platform
