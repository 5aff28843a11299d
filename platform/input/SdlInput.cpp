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
    m_pending.swap(m_nextFrame);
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

namespace {

// SDL counts from the top left in window coordinates; the game from the bottom left in pixels.
glm::vec2 fromWindow(glm::vec2 p, glm::ivec2 window, glm::ivec2 drawable)
{
    const glm::vec2 scale(window.x > 0 ? static_cast<float>(drawable.x) / window.x : 1.0f,
                          window.y > 0 ? static_cast<float>(drawable.y) / window.y : 1.0f);
    return {p.x * scale.x, static_cast<float>(drawable.y) - p.y * scale.y};
}

}  // namespace

void SdlInput::mouseButton(bool down, glm::vec2 window, glm::ivec2 windowSize, glm::ivec2 drawable)
{
    const glm::vec2 at = fromWindow(window, windowSize, drawable);
    if (down) {
        m_releaseMissed = false;  // SDL saw the button up after all
        m_mouseHeld = true;
        m_pending.push_back({InputEvent::Kind::PointerDown, at, 0});
        return;
    }
    if (m_releaseMissed) {
        // The release of a press SDL dropped: the whole click, over two frames as a real one.
        m_releaseMissed = false;
        m_pending.push_back({InputEvent::Kind::PointerDown, at, 0});
        m_nextFrame.push_back({InputEvent::Kind::PointerUp, at, 0});
        return;
    }
    if (!m_mouseHeld) return;  // the end of a press cancelled when the window went away
    m_mouseHeld = false;
    m_pending.push_back({InputEvent::Kind::PointerUp, at, 0});
}

void SdlInput::cancelHeld()
{
    // A release due a frame later comes now, before the cancel; whether SDL still misses one
    // is asked again when the window is back.
    for (const InputEvent& e : m_nextFrame) m_pending.push_back(e);
    m_nextFrame.clear();
    m_releaseMissed = false;
    if (m_mouseHeld || m_hasPrimary) m_pending.push_back({InputEvent::Kind::PointerCancel, glm::vec2(0.0f), 0});
    m_mouseHeld = false;
    m_hasPrimary = false;
    for (const auto& [finger, id] : m_fingerIds) {
        m_pending.push_back({InputEvent::Kind::TouchCancel, glm::vec2(0.0f), id});
    }
    m_fingerIds.clear();
}

void SdlInput::releaseMissed() { m_releaseMissed = true; }

void SdlInput::mouseMove(glm::vec2 window, glm::ivec2 windowSize, glm::ivec2 drawable)
{
    m_pending.push_back({InputEvent::Kind::PointerMove, fromWindow(window, windowSize, drawable), 0});
}

void SdlInput::finger(FingerAction action, std::int64_t fingerId, glm::vec2 n, glm::ivec2 drawable)
{
    using K = InputEvent::Kind;
    const glm::vec2 p(n.x * drawable.x, (1.0f - n.y) * drawable.y);
    if (action == FingerAction::Down) {
        if (!m_hasPrimary) {
            m_hasPrimary = true;
            m_primaryFinger = fingerId;
            m_pending.push_back({K::PointerDown, p, 0});
        } else if (touchIdFor(fingerId, false) < 0) {
            m_pending.push_back({K::TouchDown, p, touchIdFor(fingerId, true)});
        }
        return;
    }
    const bool up = action == FingerAction::Up;
    if (m_hasPrimary && fingerId == m_primaryFinger) {
        m_pending.push_back({up ? K::PointerUp : K::PointerMove, p, 0});
        if (up) m_hasPrimary = false;
    } else if (const int id = touchIdFor(fingerId, false); id >= 0) {
        m_pending.push_back({up ? K::TouchUp : K::TouchMove, p, id});
        if (up) m_fingerIds.erase(fingerId);
    }
}

void SdlInput::backKey() { m_pending.push_back({InputEvent::Kind::Back, glm::vec2(0.0f), 0}); }

void SdlInput::feed(const SDL_Event& e, glm::ivec2 windowSize, glm::ivec2 drawable)
{
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Touches come as touches; the mouse events SDL makes from them would count twice.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        mouseButton(e.type == SDL_MOUSEBUTTONDOWN, {e.button.x, e.button.y}, windowSize, drawable);
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        mouseMove({e.motion.x, e.motion.y}, windowSize, drawable);
        break;
    case SDL_FINGERDOWN: finger(FingerAction::Down, e.tfinger.fingerId, {e.tfinger.x, e.tfinger.y}, drawable); break;
    case SDL_FINGERMOTION: finger(FingerAction::Move, e.tfinger.fingerId, {e.tfinger.x, e.tfinger.y}, drawable); break;
    case SDL_FINGERUP: finger(FingerAction::Up, e.tfinger.fingerId, {e.tfinger.x, e.tfinger.y}, drawable); break;
    case SDL_KEYDOWN:
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK ||
            e.key.keysym.scancode == SDL_SCANCODE_AC_BACK) {
            backKey();
        } else if (e.key.keysym.sym >= SDLK_a && e.key.keysym.sym <= SDLK_z) {
            InputEvent key{InputEvent::Kind::Key, glm::vec2(0.0f), 0};
            key.key = static_cast<char>('a' + (e.key.keysym.sym - SDLK_a));
            m_pending.push_back(key);
        }
        break;
    default: break;
    }
}

}  // namespace platform
