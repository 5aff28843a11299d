// Input scripts: skipping the rest of a match's strokes once it is over.
#include "platform/input/ScriptInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::InputEvent;
using platform::ScriptInput;

// The kinds of events the script gives, frame by frame, for `frames` frames.
std::vector<InputEvent::Kind> play(const std::string& text, bool over, int frames)
{
    std::string error;
    auto commands = ScriptInput::parse(text, "test.txt", error);
    EXPECT_TRUE(commands.has_value()) << error;
    // ASSERT_TRUE cannot be used in a function that returns a value, so a failed parse is reported
    // above and leaves here before the empty optional is read.
    if (!commands) return {};
    ScriptInput::Hooks hooks;
    hooks.over = [over] { return over; };
    ScriptInput script(std::move(*commands), hooks);
    std::vector<InputEvent> events;
    // The vector is not cleared between polls, so it ends up with the events of all frames in
    // order.
    for (int i = 0; i < frames; ++i) script.poll(events);
    std::vector<InputEvent::Kind> kinds;
    for (const InputEvent& e : events) kinds.push_back(e.kind);
    return kinds;
}

TEST(ScriptInput, SkipIfOverGoesOnAfterTheNextResume)
{
    using K = InputEvent::Kind;
    // While playing, each click gives a down and an up and back gives one event, five in all. When
    // over, the first skipifover jumps past both clicks and the second skipifover.
    const std::string strokes = "skipifover\nclick 1 1\nskipifover\nclick 2 2\nresume\nback\n";
    struct Case {
        const char* what;
        std::string text;
        bool over;
        std::vector<K> kinds;
    };
    const Case cases[] = {
        {"playing: every stroke",
         strokes,
         false,
         {K::PointerDown, K::PointerUp, K::PointerDown, K::PointerUp, K::Back}},
        {"over: straight to what follows resume", strokes, true, {K::Back}},
        {"over with no resume: nothing more", "skipifover\nclick 1 1\nback\n", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Ten frames leave room for the longest case to finish.
        EXPECT_EQ(play(c.text, c.over, 10), c.kinds);
    }
}

}  // namespace
