#include "platform/input/SdlInput.h"
#include "platform/device/SdlWindow.h"

#include <SDL.h>

namespace platform {

SdlInput::SdlInput(SdlWindow* window) : m_window(window)
{
    if (m_window) m_window->attachInput(this);
}

SdlInput::~SdlInput()
{
    if (m_window) m_window->detachInput(this);
}

void SdlInput::poll(std::vector<InputEvent>& events)
{
    events.insert(events.end(), m_pending.begin(), m_pending.end());
    m_pending.clear();
}

int SdlInput::touchIdFor(std::int64_t finger, bool create)
{
    if (auto it = m_fingerIds.find(finger); it != m_fingerIds.end()) return it->second;
    if (!create) return -1;
    // Touch 0 is the primary pointer's; the others take the lowest free number from 1.
    int id = 1;
    for (;; ++id) {
        bool taken = false;
        for (const auto& [f, used] : m_fingerIds) taken = taken || used == id;
        if (!taken) break;
    }
    m_fingerIds[finger] = id;
    return id;
}

void SdlInput::feed(const SDL_Event& e, glm::ivec2 windowSize, glm::ivec2 drawable)
{
    const glm::vec2 scale(windowSize.x > 0 ? static_cast<float>(drawable.x) / windowSize.x : 1.0f,
                          windowSize.y > 0 ? static_cast<float>(drawable.y) / windowSize.y : 1.0f);
    // SDL counts from the top left in window coordinates; the game from the bottom left in pixels.
    auto fromWindow = [&](float x, float y) {
        return glm::vec2(x * scale.x, static_cast<float>(drawable.y) - y * scale.y);
    };
    auto fromTouch = [&](float x, float y) {
        return glm::vec2(x * drawable.x, (1.0f - y) * drawable.y);
    };
    using K = InputEvent::Kind;
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Touches come as touches; the mouse events SDL makes from them would count twice.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        m_mouseDown = e.type == SDL_MOUSEBUTTONDOWN;
        m_pending.push_back({m_mouseDown ? K::PointerDown : K::PointerUp,
                             fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), 0});
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        m_pending.push_back(
            {K::PointerMove, fromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)), 0});
        break;
    case SDL_FINGERDOWN: {
        const glm::vec2 p = fromTouch(e.tfinger.x, e.tfinger.y);
        if (!m_hasPrimary) {
            m_hasPrimary = true;
            m_primaryFinger = e.tfinger.fingerId;
            m_pending.push_back({K::PointerDown, p, 0});
        } else {
            m_pending.push_back({K::TouchDown, p, touchIdFor(e.tfinger.fingerId, true)});
        }
        break;
    }
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const glm::vec2 p = fromTouch(e.tfinger.x, e.tfinger.y);
        const bool up = e.type == SDL_FINGERUP;
        if (m_hasPrimary && e.tfinger.fingerId == m_primaryFinger) {
            m_pending.push_back({up ? K::PointerUp : K::PointerMove, p, 0});
            if (up) m_hasPrimary = false;
        } else if (const int id = touchIdFor(e.tfinger.fingerId, false); id >= 0) {
            m_pending.push_back({up ? K::TouchUp : K::TouchMove, p, id});
            if (up) m_fingerIds.erase(e.tfinger.fingerId);
        }
        break;
    }
    case SDL_KEYDOWN:
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK ||
            e.key.keysym.scancode == SDL_SCANCODE_AC_BACK) {
            m_pending.push_back({K::Back, glm::vec2(0.0f), 0});
        }
        break;
    default:
        break;
    }
}

}  // namespace platform
