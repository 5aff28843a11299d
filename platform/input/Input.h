#pragma once
#include <glm/glm.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};  // pixels, origin at the bottom left
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

/// One raw event from a backend or a script, in pixels with the origin at the bottom left.
struct InputEvent {
    /// The cancels end a press or a touch without a release (the window went away while it was
    /// held): nothing takes it for a click, and a touch ends as Canceled.
    enum class Kind {
        PointerDown,
        PointerMove,
        PointerUp,
        PointerCancel,
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        Back,
        Key,
    };
    Kind kind = Kind::PointerMove;
    glm::vec2 position{0.0f};
    int fingerId = 0;
    char key = 0;  // Key: a lower-case letter of a desktop keyboard
};

/// Where a frame's events come from (SDL, or an input script).
class InputSource {
public:
    virtual ~InputSource() = default;
    /// Appends the events of the frame about to run.
    virtual void poll(std::vector<InputEvent>& events) = 0;
};

/// The primary pointer, touches and the back key as seen by one frame.
class Input {
public:
    void setSource(std::unique_ptr<InputSource> source) { m_source = std::move(source); }
    InputSource* source() const { return m_source.get(); }
    /// When set, the pointer also acts as touch 0 (desktop mice; some screens read only touches).
    bool pointerActsAsTouch = true;

    /// Reads the source and works out this frame's down / held / up state.
    void beginFrame();
    /// Hides this frame's presses, touches and back key from the game (something over the game,
    /// an advert, took them); the pointer's position stays.
    void swallow();
    /// Feeds events directly (tests), as if the source had given them for the next frame.
    void queue(const InputEvent& event) { m_queued.push_back(event); }

    /// Button 0 is the primary pointer; other buttons are never pressed.
    bool getMouseButtonDown(int button) const { return button == 0 && m_down; }
    bool getMouseButton(int button) const { return button == 0 && m_held; }
    bool getMouseButtonUp(int button) const { return button == 0 && m_up; }
    glm::vec3 mousePosition() const { return {m_pointer, 0.0f}; }

    int touchCount() const { return static_cast<int>(m_touches.size()); }
    Touch getTouch(int index) const { return m_touches.at(static_cast<std::size_t>(index)); }
    const std::vector<Touch>& touches() const { return m_touches; }

    bool backKeyDown() const { return m_back; }
    /// A letter key (lower case) went down this frame; desktop keyboards only.
    bool getKeyDown(char key) const { return m_keys.find(key) != std::string::npos; }

private:
    void applyTouch(int fingerId, glm::vec2 position, InputEvent::Kind kind);

    std::unique_ptr<InputSource> m_source;
    std::vector<InputEvent> m_queued;
    glm::vec2 m_pointer{0.0f};
    bool m_pressed = false;
    bool m_down = false;
    bool m_held = false;
    bool m_up = false;
    bool m_back = false;
    std::string m_keys;  // the letters that went down this frame
    struct Finger {
        glm::vec2 position{0.0f};
        glm::vec2 previous{0.0f};
        TouchPhase phase = TouchPhase::Began;
        bool endedThisFrame = false;
    };
    std::map<int, Finger> m_fingers;
    std::vector<Touch> m_touches;
};

}  // namespace platform
