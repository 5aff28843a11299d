// Preloaded into a game (ours or another pool game) by the bench scripts, it notes when frames
// reach the screen without touching the game: it wraps the buffer swap of GLX, SDL 2 and SDL 1.2
// and, once the real swap has returned (the frame is rendered and handed over), writes into the
// file FRAME_PROBE_OUT:
//   first NS   the wall clock (CLOCK_REALTIME, ns) of the first frame presented
//   table NS   of the first frame that shows a pool table (cloth green in at least 5 % of six
//              sampled rows: a loading screen is no table)
//   swaps N    frames presented so far (rewritten at every swap)
// FRAME_PROBE_EXIT=first or =table ends the process right after that frame.
#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using ReadPixels = void (*)(int, int, int, int, unsigned, unsigned, void*);
using GetIntegerv = void (*)(unsigned, int*);

long long now()
{
    timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

bool showsTable()
{
    auto getIntegerv = reinterpret_cast<GetIntegerv>(dlsym(RTLD_DEFAULT, "glGetIntegerv"));
    auto readPixels = reinterpret_cast<ReadPixels>(dlsym(RTLD_DEFAULT, "glReadPixels"));
    if (!getIntegerv || !readPixels) return true;
    int viewport[4] = {0, 0, 0, 0};
    getIntegerv(0x0BA2, viewport);  // GL_VIEWPORT
    const int width = viewport[2], height = viewport[3];
    if (width <= 0 || height <= 0) return false;
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 4);
    long green = 0, total = 0;
    for (int tenth = 1; tenth <= 6; ++tenth) {
        readPixels(0, height * tenth / 10, width, 1, 0x1908, 0x1401, row.data());  // GL_RGBA, GL_UNSIGNED_BYTE
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = &row[static_cast<std::size_t>(x) * 4];
            if (p[1] > p[0] + 30 && p[1] > p[2] + 30) ++green;
            ++total;
        }
    }
    return green * 20 >= total;
}

struct Probe {
    int file = -1;
    long long first = 0, table = 0;
    long swaps = 0;
    const char* exitAt = nullptr;

    Probe()
    {
        if (const char* out = std::getenv("FRAME_PROBE_OUT")) file = open(out, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        exitAt = std::getenv("FRAME_PROBE_EXIT");
    }

    void write()
    {
        if (file < 0) return;
        char text[160];
        const int n = std::snprintf(text, sizeof text, "first %lld\ntable %lld\nswaps %ld\n", first, table, swaps);
        if (pwrite(file, text, static_cast<std::size_t>(n), 0) == n) ftruncate(file, n);
    }

    // The picture is read before the swap, which leaves the back buffer undefined.
    bool tableShown = false;
    void beforeSwap() { tableShown = !table && showsTable(); }
    void afterSwap()
    {
        ++swaps;
        const long long t = now();
        if (!first) first = t;
        if (tableShown) table = t;
        write();
        if (exitAt &&
            ((std::strcmp(exitAt, "first") == 0 && swaps == 1) || (std::strcmp(exitAt, "table") == 0 && table))) {
            _exit(0);
        }
    }
};

Probe& probe()
{
    static Probe p;
    return p;
}

template <class F>
F next(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

void glXSwapBuffers(void* display, unsigned long drawable)
{
    static auto real = next<void (*)(void*, unsigned long)>("glXSwapBuffers");
    probe().beforeSwap();
    real(display, drawable);
    probe().afterSwap();
}

void SDL_GL_SwapWindow(void* window)
{
    static auto real = next<void (*)(void*)>("SDL_GL_SwapWindow");
    probe().beforeSwap();
    real(window);
    probe().afterSwap();
}

void SDL_GL_SwapBuffers()
{
    static auto real = next<void (*)()>("SDL_GL_SwapBuffers");
    probe().beforeSwap();
    real();
    probe().afterSwap();
}
}
