/*
 * Checks how queued events become the input state of one frame: primary button, pointer position,
 * touches, back key and other keys. Each test queues events or installs a source, calls
 * beginFrame, and then reads the state, which holds until the next beginFrame. Down, up, Began,
 * Ended, Canceled and key presses last a single frame, while a held button, a resting touch and
 * the pointer position carry on. Small helpers turn the state into short strings, so that a table
 * of frames can be compared with a table of expected texts.
 */
#include "platform/input/Input.h"
#include "platform/input/ScriptInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::Input;
using platform::InputEvent;
using platform::Touch;
using platform::TouchPhase;
using Kind = platform::InputEvent::Kind;

// Builds an event with position and finger optional. The key code is not a parameter, so a Key
// event needs it set afterwards.
InputEvent event(Kind kind, glm::vec2 position = {0, 0}, int finger = 0)
{
    InputEvent e;
    e.kind = kind;
    e.position = position;
    e.fingerId = finger;
    return e;
}

// Runs one frame per entry, feeding that entry's events first.
class Frames {
public:
    // Keeps only a reference, so the Input must outlive this object.
    explicit Frames(Input& input) : m_input(input) {}
    // The events are queued before beginFrame so that they count for this frame. An empty list
    // still runs a frame, which is how the tests see one-frame states end.
    void run(std::vector<InputEvent> events)
    {
        for (const InputEvent& e : events) m_input.queue(e);
        m_input.beginFrame();
    }

private:
    Input& m_input;
};

// Three letters for down, held and up of the primary button, with "-" where one is false: "DH-" is
// the frame of a press, "--U" that of a release.
std::string pointerState(const Input& in)
{
    return std::string(in.getMouseButtonDown(0) ? "D" : "-") + (in.getMouseButton(0) ? "H" : "-") +
           (in.getMouseButtonUp(0) ? "U" : "-");
}

const char* phaseName(TouchPhase p)
{
    switch (p) {
    case TouchPhase::Began: return "Began";
    case TouchPhase::Moved: return "Moved";
    case TouchPhase::Stationary: return "Stationary";
    case TouchPhase::Ended: return "Ended";
    case TouchPhase::Canceled: return "Canceled";
    }
    return "?";
}

// Writes the touches as "finger:phase" in the order the input lists them, or "none". The expected
// texts therefore also fix the order of the touches.
std::string touchState(const Input& in)
{
    std::string s;
    for (const Touch& t : in.touches()) {
        if (!s.empty()) s += " ";
        s += std::to_string(t.fingerId) + ":" + phaseName(t.phase);
    }
    return s.empty() ? "none" : s;
}

TEST(Input, PointerDownHeldUp)
{
    struct Case {
        const char* what;
        std::vector<std::vector<InputEvent>> frames;
        std::vector<std::string> states;  // down, held, up per frame
    };
    // Held is also true in a frame that contains both press and release, so a quick tap reads
    // "DHU" and is not lost between frames. Releasing and pressing again gives the same text, but
    // the next frame tells them apart: "---" after the tap, "-H-" after the new press. A cancel
    // removes the press without an up, even within the frame that began it, so the late PointerUp
    // then finds nothing to release.
    const Case cases[] = {
        {"press, hold, release",
         {{event(Kind::PointerDown, {10, 20})},
          {},
          {event(Kind::PointerMove, {12, 20})},
          {event(Kind::PointerUp, {12, 20})},
          {}},
         {"DH-", "-H-", "-H-", "--U", "---"}},
        {"press and release inside one frame",
         {{event(Kind::PointerDown, {5, 5}), event(Kind::PointerUp, {5, 5})}, {}},
         {"DHU", "---"}},
        {"release, press again in one frame while held",
         {{event(Kind::PointerDown)}, {event(Kind::PointerUp), event(Kind::PointerDown)}, {}},
         {"DH-", "DHU", "-H-"}},
        {"a release without a press is no up",
         {{event(Kind::PointerUp)}, {event(Kind::PointerMove, {3, 3})}},
         {"---", "---"}},
        {"moving without a press is not held", {{event(Kind::PointerMove, {1, 1})}}, {"---"}},
        {"a second down while held is not a new press",
         {{event(Kind::PointerDown)}, {event(Kind::PointerDown)}},
         {"DH-", "-H-"}},
        {"a cancelled press ends with no up, and the next press is a press",
         {{event(Kind::PointerDown)},
          {event(Kind::PointerCancel)},
          {event(Kind::PointerMove, {8, 8})},
          {event(Kind::PointerDown)}},
         {"DH-", "---", "---", "DH-"}},
        {"a press cancelled in the frame it began is nothing",
         {{event(Kind::PointerDown), event(Kind::PointerCancel)}, {event(Kind::PointerUp)}},
         {"---", "---"}},
        {"a cancel without a press changes nothing",
         {{event(Kind::PointerCancel)}, {event(Kind::PointerDown)}},
         {"---", "DH-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Input input;
        Frames frames(input);
        // Stops the test on a mismatch, because the loop uses one index for both lists.
        ASSERT_EQ(c.frames.size(), c.states.size());
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            frames.run(c.frames[i]);
            EXPECT_EQ(pointerState(input), c.states[i]) << "frame " << i;
        }
    }
}

TEST(Input, PointerPositionFollowsEveryEvent)
{
    Input input;
    Frames frames(input);
    // The pointer position is a vec3 whose z is 0, and it follows moves without any button held.
    frames.run({event(Kind::PointerMove, {100, 50})});
    EXPECT_EQ(input.mousePosition(), glm::vec3(100, 50, 0));
    frames.run({event(Kind::PointerDown, {200, 60}), event(Kind::PointerMove, {210, 70})});
    EXPECT_EQ(input.mousePosition(), glm::vec3(210, 70, 0)) << "the last event of the frame";
    frames.run({});
    EXPECT_EQ(input.mousePosition(), glm::vec3(210, 70, 0)) << "kept between events";
    EXPECT_FALSE(input.getMouseButton(1)) << "only the primary button exists";
    EXPECT_FALSE(input.getMouseButtonDown(2));
}

TEST(Input, TouchPhases)
{
    struct Case {
        const char* what;
        std::vector<std::vector<InputEvent>> frames;
        std::vector<std::string> touches;
    };
    // A finger has one phase per frame, so several events are merged: down and move stay Began,
    // down and up become Ended with Began never seen, and up followed by down of the same finger
    // shows just the new Began. A touch that ended or was cancelled stays in the list for that one
    // frame and is gone in the next.
    const Case cases[] = {
        {"down, still, moved, up, gone",
         {{event(Kind::TouchDown, {10, 10}, 3)},
          {},
          {event(Kind::TouchMove, {20, 10}, 3)},
          {event(Kind::TouchUp, {20, 10}, 3)},
          {}},
         {"3:Began", "3:Stationary", "3:Moved", "3:Ended", "none"}},
        {"a move in the frame it began is still Began",
         {{event(Kind::TouchDown, {1, 1}, 0), event(Kind::TouchMove, {2, 2}, 0)}, {}},
         {"0:Began", "0:Stationary"}},
        {"tap inside one frame ends at once",
         {{event(Kind::TouchDown, {1, 1}, 1), event(Kind::TouchUp, {1, 1}, 1)}, {}},
         {"1:Ended", "none"}},
        {"two fingers, one lifts",
         {{event(Kind::TouchDown, {1, 1}, 0), event(Kind::TouchDown, {9, 9}, 1)},
          {event(Kind::TouchUp, {9, 9}, 1)},
          {event(Kind::TouchMove, {2, 1}, 0)}},
         {"0:Began 1:Began", "0:Stationary 1:Ended", "0:Moved"}},
        {"lifting and touching again in one frame",
         {{event(Kind::TouchDown, {1, 1}, 0)},
          {event(Kind::TouchUp, {1, 1}, 0), event(Kind::TouchDown, {5, 5}, 0)},
          {}},
         {"0:Began", "0:Began", "0:Stationary"}},
        {"moves and lifts of unknown fingers are ignored",
         {{event(Kind::TouchMove, {1, 1}, 7), event(Kind::TouchUp, {1, 1}, 8)}},
         {"none"}},
        {"a cancelled touch ends as Canceled, its late lift is ignored",
         {{event(Kind::TouchDown, {1, 1}, 0), event(Kind::TouchDown, {9, 9}, 1)},
          {event(Kind::TouchCancel, {}, 1)},
          {event(Kind::TouchUp, {9, 9}, 1)}},
         {"0:Began 1:Began", "0:Stationary 1:Canceled", "0:Stationary"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Input input;
        input.pointerActsAsTouch = false;
        Frames frames(input);
        ASSERT_EQ(c.frames.size(), c.touches.size());
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            frames.run(c.frames[i]);
            EXPECT_EQ(touchState(input), c.touches[i]) << "frame " << i;
            EXPECT_EQ(input.touchCount(), static_cast<int>(input.touches().size()));
        }
    }
}

TEST(Input, TouchPositionAndDelta)
{
    Input input;
    Frames frames(input);
    // getTouch takes an index into the list, not a finger number: finger 2 is the only touch and
    // so is read as touch 0. A touch that just began has no movement yet.
    frames.run({event(Kind::TouchDown, {100, 40}, 2)});
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.getTouch(0).position, glm::vec2(100, 40));
    EXPECT_EQ(input.getTouch(0).deltaPosition, glm::vec2(0, 0));
    frames.run({event(Kind::TouchMove, {110, 45}, 2), event(Kind::TouchMove, {130, 50}, 2)});
    EXPECT_EQ(input.getTouch(0).position, glm::vec2(130, 50));
    // Measured from the last frame's position (100, 40) to (130, 50). The step to (110, 45) in
    // between is not reported separately, so code that adds up the deltas still gets the full
    // path.
    EXPECT_EQ(input.getTouch(0).deltaPosition, glm::vec2(30, 10)) << "the whole frame's movement";
    frames.run({});
    EXPECT_EQ(input.getTouch(0).deltaPosition, glm::vec2(0, 0));
}

TEST(Input, PointerActsAsTouchZero)
{
    Input input;
    Frames frames(input);
    // One gesture spread over six frames; the state carries over from entry to entry. With the
    // default setting the pointer appears as finger 0, but only while it is pressed.
    const std::vector<std::vector<InputEvent>> script = {
        {event(Kind::PointerMove, {5, 5})},  // hovering is no touch
        {event(Kind::PointerDown, {10, 10})}, {}, {event(Kind::PointerMove, {15, 10})},
        {event(Kind::PointerUp, {15, 12})},   {},
    };
    const std::vector<std::string> expected = {"none", "0:Began", "0:Stationary", "0:Moved", "0:Ended", "none"};
    for (std::size_t i = 0; i < script.size(); ++i) {
        frames.run(script[i]);
        EXPECT_EQ(touchState(input), expected[i]) << "frame " << i;
    }

    // A cancelled press ends touch 0 as Canceled where the pointer was.
    frames.run({event(Kind::PointerDown, {20, 20}), event(Kind::PointerMove, {25, 20})});
    // The cancel event itself carries the default position (0, 0). The check for (25, 20) below
    // shows that the touch ends at the last known place and not at the event's own.
    frames.run({event(Kind::PointerCancel)});
    EXPECT_EQ(touchState(input), "0:Canceled");
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.getTouch(0).position, glm::vec2(25, 20));
    frames.run({event(Kind::PointerMove, {30, 20})});
    EXPECT_EQ(touchState(input), "none") << "hovering after the cancel is no touch";

    // Down and move in one frame: the touch is already at the moved place, although its phase
    // would still be Began.
    frames.run({event(Kind::PointerDown, {40, 30}), event(Kind::PointerMove, {44, 30})});
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.getTouch(0).position, glm::vec2(44, 30));

    Input mouseOnly;
    // With the setting off, the press still reaches the button state but adds no touch.
    mouseOnly.pointerActsAsTouch = false;
    Frames f2(mouseOnly);
    f2.run({event(Kind::PointerDown, {1, 1})});
    EXPECT_EQ(mouseOnly.touchCount(), 0);
    EXPECT_TRUE(mouseOnly.getMouseButtonDown(0));
}

TEST(Input, BackKeyLastsOneFrame)
{
    Input input;
    Frames frames(input);
    frames.run({event(Kind::Back)});
    EXPECT_TRUE(input.backKeyDown());
    frames.run({});
    EXPECT_FALSE(input.backKeyDown());
    // Two events in one frame give the same single yes as one; presses are not counted.
    frames.run({event(Kind::Back), event(Kind::Back)});
    EXPECT_TRUE(input.backKeyDown());
    EXPECT_EQ(pointerState(input), "---") << "the back key is no pointer press";
}

// A source that hands out one scripted frame per poll.
class ScriptSource : public platform::InputSource {
public:
    explicit ScriptSource(std::vector<std::vector<InputEvent>> frames) : m_frames(std::move(frames)) {}
    // Appends to the list and does not replace it, so events already there are kept. Once the
    // script has run out it adds nothing, and later frames stay empty.
    void poll(std::vector<InputEvent>& events) override
    {
        if (m_next < m_frames.size()) {
            const auto& f = m_frames[m_next++];
            events.insert(events.end(), f.begin(), f.end());
        }
    }

private:
    std::vector<std::vector<InputEvent>> m_frames;
    // Index of the entry the next poll hands out; it stops at the size of m_frames.
    std::size_t m_next = 0;
};

TEST(Input, SourceAndQueuedEventsMeetInOneFrame)
{
    Input input;
    input.setSource(
        std::make_unique<ScriptSource>(std::vector<std::vector<InputEvent>>{{event(Kind::PointerUp, {3, 3})}, {}}));
    input.queue(event(Kind::PointerDown, {3, 3}));  // queued first, so it comes before the source's
    input.beginFrame();
    // "DHU" needs the queued press to be handled before the source's release. The other way round
    // the release would find no press and be ignored, leaving "DH-".
    EXPECT_EQ(pointerState(input), "DHU");
    input.beginFrame();
    EXPECT_EQ(pointerState(input), "---");
}

TEST(Input, KeysLastOneFrame)
{
    Input input;
    Frames frames(input);
    // The key code is compared exactly: the event for 'f' must not answer a question about 'g'.
    InputEvent f = event(Kind::Key);
    f.key = 'f';
    frames.run({f});
    EXPECT_TRUE(input.getKeyDown('f'));
    EXPECT_FALSE(input.getKeyDown('g'));
    frames.run({});
    EXPECT_FALSE(input.getKeyDown('f'));
}

// A script's touches drive the game as a touch screen's do: the first finger down is the
// primary pointer (touch 0) until it lifts, the others touches of their own.
TEST(Input, ScriptedFirstFingerIsThePrimaryPointer)
{
    std::string error;
    // The finger numbers are chosen so that the first finger down is not number 0: it is 3, and
    // the second one is 0. Picking the primary pointer by number would fail here. Each wait ends a
    // frame, so the script covers six frames.
    auto commands = platform::ScriptInput::parse(
        "touch down 3 100 200\n"
        "wait 1\n"
        "touch move 3 150 200\n"
        "touch down 0 400 400\n"
        "wait 1\n"
        "touch up 3 160 200\n"
        "wait 1\n"
        "touch move 0 410 400\n"  // the second finger stays a touch when the first lifts
        "wait 1\n"
        "touch up 0 410 400\n"
        "touch down 5 50 60\n"
        "wait 1\n"
        "touch up 5 50 60\n",
        "touch.txt", error);
    // Must come before the commands are used below, since they are taken out of the result that
    // parse returned.
    ASSERT_TRUE(commands) << error;
    Input input;
    input.setSource(std::make_unique<platform::ScriptInput>(std::move(*commands), platform::ScriptInput::Hooks{}));
    struct Frame {
        const char* pointer;
        glm::vec2 position;
        const char* touches;
    };
    // Finger 3 is first and becomes touch 0, while the script's finger 0 is listed as 3, so the
    // two never share a number. After the first finger lifts, the pointer stays at (160, 200) even
    // though the second one moves on. In the fifth frame finger 5 goes down after that one has
    // lifted and becomes the new primary pointer, again as touch 0.
    const Frame expected[] = {
        {"DH-", {100, 200}, "0:Began"},
        {"-H-", {150, 200}, "0:Moved 3:Began"},
        {"--U", {160, 200}, "0:Ended 3:Stationary"},
        {"---", {160, 200}, "3:Moved"},
        {"DH-", {50, 60}, "0:Began 3:Ended"},
        {"--U", {50, 60}, "0:Ended"},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(testing::Message() << "frame " << i);
        input.beginFrame();
        EXPECT_EQ(pointerState(input), expected[i].pointer);
        EXPECT_EQ(glm::vec2(input.mousePosition()), expected[i].position);
        EXPECT_EQ(touchState(input), expected[i].touches);
    }
}

}  // namespace
