#include "platform/render/GlApi.h"

#include <SDL.h>

namespace platform {

bool GlApi::load(bool isEs, const char*& missing)
{
    es = isEs;
    missing = nullptr;
#ifdef __EMSCRIPTEN__
    // In a browser the functions are WebGL's own, linked in; nothing is looked up by name.
#define SOLOPOOL_GL_LOAD(type, name) name = ::gl##name;
#else
#define SOLOPOOL_GL_LOAD(type, name)                                  \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name)); \
    if (!name && !missing) missing = "gl" #name;
#endif
    SOLOPOOL_GL_FUNCTIONS(SOLOPOOL_GL_LOAD)
#undef SOLOPOOL_GL_LOAD
    return missing == nullptr;
}

}  // namespace platform
