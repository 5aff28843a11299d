/*
 * Turns the raw events of a frame into the state the game reads: pointer down, held and up, the
 * back key, letters and touches. beginFrame() gathers the events, clears what lasts one frame,
 * applies the events in order, through applyTouch() for fingers, and then copies the fingers into
 * the touch list. The pressed flag and the fingers carry over between frames.
 */
#include "platform/input/Input.h"

namespace platform {

void Input::beginFrame()
{
    std::vector<InputEvent> events;
    // Empties the queue, so each queued event is used once; queued events come before the
    // source's.
    events.swap(m_queued);
    if (m_source) m_source->poll(events);

    m_down = false;
    m_up = false;
    m_back = false;
    m_keys.clear();
    // Fingers that ended last frame are gone now; the others start the frame stationary.
    for (auto it = m_fingers.begin(); it != m_fingers.end();) {
        if (it->second.endedThisFrame) {
            it = m_fingers.erase(it);
        } else {
            it->second.previous = it->second.position;
            it->second.phase = TouchPhase::Stationary;
            ++it;
        }
    }

    for (const InputEvent& e : events) {
        using K = InputEvent::Kind;
        switch (e.kind) {
        case K::PointerDown:
            m_pointer = e.position;
            // A second down without an up between them is not a new press.
            if (!m_pressed) m_down = true;
            m_pressed = true;
            if (pointerActsAsTouch) applyTouch(0, e.position, K::TouchDown);
            break;
        case K::PointerMove:
            m_pointer = e.position;
            if (pointerActsAsTouch && m_pressed) applyTouch(0, e.position, K::TouchMove);
            break;
        case K::PointerUp:
            m_pointer = e.position;
            if (m_pressed) m_up = true;
            m_pressed = false;
            if (pointerActsAsTouch) applyTouch(0, e.position, K::TouchUp);
            break;
        case K::PointerCancel:
            // Not an up: no click. A press that began this frame is gone with it.
            m_down = false;
            m_pressed = false;
            if (pointerActsAsTouch) applyTouch(0, m_pointer, K::TouchCancel);
            break;
        case K::TouchDown:
        case K::TouchMove:
        case K::TouchUp:
        case K::TouchCancel: applyTouch(e.fingerId, e.position, e.kind); break;
        case K::Back: m_back = true; break;
        case K::Key: m_keys.push_back(e.key); break;
        }
    }
    // A press and release inside one frame still shows as held for that frame.
    m_held = m_pressed || m_down;

    m_touches.clear();
    for (const auto& [id, finger] : m_fingers) {
        // The movement covers the whole frame, since `previous` was set at its start, however many
        // moves came in.
        m_touches.push_back({id, finger.position, finger.position - finger.previous, finger.phase});
    }
}

void Input::swallow()
{
    // m_pressed and the fingers are left alone, so a press still held shows as held again next
    // frame and its release still counts.
    m_down = m_held = m_up = m_back = false;
    m_touches.clear();
}

void Input::applyTouch(int fingerId, glm::vec2 position, InputEvent::Kind kind)
{
    auto it = m_fingers.find(fingerId);
    if (kind == InputEvent::Kind::TouchDown) {
        // A repeated down is ignored while the finger is on the screen; one that ended this frame
        // may land again and replaces the ended touch.
        if (it != m_fingers.end() && !it->second.endedThisFrame) return;
        Finger finger;
        finger.position = finger.previous = position;
        finger.phase = TouchPhase::Began;
        m_fingers[fingerId] = finger;
        return;
    }
    // Moves and ends count only for a finger that is down.
    if (it == m_fingers.end() || it->second.endedThisFrame) return;
    Finger& finger = it->second;
    if (kind == InputEvent::Kind::TouchCancel) {
        finger.phase = TouchPhase::Canceled;  // where it was last seen
        finger.endedThisFrame = true;
        return;
    }
    finger.position = position;
    if (kind == InputEvent::Kind::TouchUp) {
        finger.phase = TouchPhase::Ended;
        finger.endedThisFrame = true;
    } else if (finger.phase != TouchPhase::Began) {
        // A finger that landed this frame stays Began even if it moved, so the game does not miss
        // its start.
        finger.phase = TouchPhase::Moved;
    }
}

}  // namespace platform
