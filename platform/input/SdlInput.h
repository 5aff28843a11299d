#pragma once
#include "platform/input/Input.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <map>
#include <vector>

union SDL_Event;

namespace platform {

class SdlWindow;

/// Input from SDL: the mouse's left button as the primary pointer; on touch screens the first
/// finger down is the primary pointer (and so touch 0), further fingers are touches 1, 2, …;
/// Escape and Android's back key are the back key. Positions are drawable pixels with the origin
/// at the bottom left, whatever the window's scaling.
class SdlInput : public InputSource {
public:
    /// Fed by `window` with its events until either goes.
    explicit SdlInput(SdlWindow* window);
    ~SdlInput() override;

    /// Turns one SDL event into input events for the next frame. Sizes: the window in SDL's
    /// coordinates and the drawable in pixels.
    void feed(const SDL_Event& event, glm::ivec2 windowSize, glm::ivec2 drawableSize);

    // What feed makes of each kind of event; positions as SDL gives them (window coordinates
    // from the top left for the mouse, 0..1 of the window for fingers).
    void mouseButton(bool down, glm::vec2 window, glm::ivec2 windowSize, glm::ivec2 drawableSize);
    void mouseMove(glm::vec2 window, glm::ivec2 windowSize, glm::ivec2 drawableSize);
    enum class FingerAction { Down, Move, Up };
    void finger(FingerAction action, std::int64_t fingerId, glm::vec2 normalised, glm::ivec2 drawableSize);
    void backKey();
    /// The window went away (minimised, the app in the background): the press and the touches
    /// held end without a release, so nothing takes them for a click or goes on dragging. A
    /// release that comes for them later is dropped.
    void cancelHeld();
    /// Back from away with SDL still believing the mouse button held, its release never seen:
    /// SDL drops the next press and gives only its release, which then stands for the whole
    /// click (the press at once, the release a frame later).
    void releaseMissed();
    void poll(std::vector<InputEvent>& events) override;
    /// The window is going away.
    void detach() { m_window = nullptr; }

private:
    int touchIdFor(std::int64_t finger, bool create);

    SdlWindow* m_window;
    std::vector<InputEvent> m_pending;
    std::vector<InputEvent> m_nextFrame;  // after m_pending, a frame later
    bool m_mouseHeld = false;
    bool m_releaseMissed = false;
    std::int64_t m_primaryFinger = -1;
    bool m_hasPrimary = false;
    std::map<std::int64_t, int> m_fingerIds;
};

}  // namespace platform
