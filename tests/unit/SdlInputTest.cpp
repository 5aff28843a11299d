// What the SDL input source makes of mouse, finger and key events, as the game's Input sees it.
#include "platform/input/Input.h"
#include "platform/input/SdlInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Action = platform::SdlInput::FingerAction;

class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto source = std::make_unique<platform::SdlInput>(nullptr);
        // The raw pointer must be taken before the move, which empties the unique_ptr. From then
        // on the Input owns the source.
        sdl = source.get();
        input.setSource(std::move(source));
    }

    platform::Input input;
    // Not owned: it points into the source held by input and is valid only as long as that source
    // is.
    platform::SdlInput* sdl = nullptr;
};

TEST_F(SdlInputTest, MousePositionsBecomeDrawablePixelsFromTheBottomLeft)
{
    struct Case {
        const char* what;
        glm::ivec2 window, drawable;
        glm::vec2 at;        // SDL window coordinates, from the top left
        glm::vec2 expected;  // pixels, from the bottom left
    };
    // Positions are scaled by drawable over window, then y is flipped. In the high-DPI case (10,
    // 20) doubles to (20, 40), and 720 - 40 gives 680.
    const Case cases[] = {
        {"plain", {800, 480}, {800, 480}, {10, 20}, {10, 460}},
        {"high-DPI, twice the pixels", {640, 360}, {1280, 720}, {10, 20}, {20, 680}},
        {"bottom right corner", {640, 360}, {1280, 720}, {640, 360}, {1280, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sdl->mouseButton(true, c.at, c.window, c.drawable);
        // What was fed to the source shows in the getters after beginFrame, so each check follows
        // one.
        input.beginFrame();
        EXPECT_TRUE(input.getMouseButtonDown(0));
        EXPECT_EQ(glm::vec2(input.mousePosition()), c.expected);
        // The release leaves the button up, so the press of the next case is a new one and not a
        // continued hold.
        sdl->mouseButton(false, c.at, c.window, c.drawable);
        input.beginFrame();
        EXPECT_TRUE(input.getMouseButtonUp(0));
    }
}

TEST_F(SdlInputTest, FirstFingerIsThePointerAndTouchZeroOthersAreFurtherTouches)
{
    // Finger positions are fractions of the screen from the top left. The unequal sides would
    // expose swapped axes: 0.25 of 1000 is 250, and half of 500 is 250.
    const glm::ivec2 screen(1000, 500);
    sdl->finger(Action::Down, 77, {0.25f, 0.5f}, screen);
    input.beginFrame();
    EXPECT_TRUE(input.getMouseButtonDown(0));
    EXPECT_EQ(glm::vec2(input.mousePosition()), glm::vec2(250, 250));
    ASSERT_EQ(input.touchCount(), 1);
    // The finger ids given by SDL are arbitrary, here 77 and 12. The game sees small touch numbers
    // instead, counted from 0.
    EXPECT_EQ(input.getTouch(0).fingerId, 0);

    sdl->finger(Action::Down, 12, {0.75f, 0.1f}, screen);
    sdl->finger(Action::Move, 77, {0.3f, 0.5f}, screen);
    input.beginFrame();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.getTouch(1).fingerId, 1);
    // 0.75 of 1000 is 750, and 0.1 from the top of 500 is 450 from the bottom.
    EXPECT_EQ(input.getTouch(1).position, glm::vec2(750, 450));
    EXPECT_EQ(input.getTouch(1).phase, platform::TouchPhase::Began);
    EXPECT_EQ(input.getTouch(0).phase, platform::TouchPhase::Moved);
    EXPECT_TRUE(input.getMouseButton(0)) << "the second finger does not end the first's press";

    // The first finger lifts: the pointer is released; the second finger stays a plain touch.
    sdl->finger(Action::Up, 77, {0.3f, 0.5f}, screen);
    input.beginFrame();
    EXPECT_TRUE(input.getMouseButtonUp(0));
    sdl->finger(Action::Move, 12, {0.8f, 0.1f}, screen);
    input.beginFrame();
    EXPECT_FALSE(input.getMouseButton(0)) << "a finger that was not first never moves the pointer";
    // The lifted finger has left the list by now, so the second one is at index 0 but keeps its
    // number 1. Index and number must not be confused.
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.getTouch(0).fingerId, 1);

    // A new finger while the second is down becomes the pointer again.
    sdl->finger(Action::Down, 5, {0.5f, 0.5f}, screen);
    // The pointer was free since the first finger lifted, so this finger takes it although another
    // is still down.
    input.beginFrame();
    EXPECT_TRUE(input.getMouseButtonDown(0));
    EXPECT_EQ(input.touchCount(), 2);
}

TEST_F(SdlInputTest, FreedTouchNumbersAreReused)
{
    const glm::ivec2 screen(100, 100);
    sdl->finger(Action::Down, 1, {0.1f, 0.1f}, screen);  // the pointer
    sdl->finger(Action::Down, 2, {0.2f, 0.2f}, screen);  // touch 1
    sdl->finger(Action::Down, 3, {0.3f, 0.3f}, screen);  // touch 2
    sdl->finger(Action::Up, 2, {0.2f, 0.2f}, screen);
    // This frame lets the lift of finger 2 pass before finger 4 lands.
    input.beginFrame();
    sdl->finger(Action::Down, 4, {0.4f, 0.4f}, screen);
    input.beginFrame();
    std::vector<int> ids;
    for (const platform::Touch& t : input.touches()) ids.push_back(t.fingerId);
    // The list runs by touch number: finger 4 landed last but stands between fingers 1 and 3.
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 2})) << "the new finger takes the freed number 1";
}

// Pointer state as down, held, up ("DH-"), and the touches by number and phase.
std::string state(const platform::Input& in)
{
    // In the frame of a press both down and held are set, giving "DH-". In the frame of a release
    // held is already off, giving "--U".
    std::string s = std::string(in.getMouseButtonDown(0) ? "D" : "-") + (in.getMouseButton(0) ? "H" : "-") +
                    (in.getMouseButtonUp(0) ? "U" : "-");
    for (const platform::Touch& t : in.touches()) {
        // Every phase other than cancelled or ended is written as ":on", so began and moved look
        // alike here.
        s += " " + std::to_string(t.fingerId) +
             (t.phase == platform::TouchPhase::Canceled ? ":cancel"
              : t.phase == platform::TouchPhase::Ended  ? ":end"
                                                        : ":on");
    }
    return s;
}

TEST_F(SdlInputTest, WhatIsHeldWhenTheWindowGoesEndsWithoutAClick)
{
    const glm::ivec2 screen(100, 100);
    const glm::vec2 at(50, 50);
    struct Step {
        std::function<void(platform::SdlInput&)> feed;
        const char* expected;  // the frame that follows
    };
    using S = platform::SdlInput;
    // These lambdas keep references to at and screen, which outlive the steps stored in the cases
    // below.
    auto press = [&](S& in) { in.mouseButton(true, at, screen, screen); };
    auto release = [&](S& in) { in.mouseButton(false, at, screen, screen); };
    // Moving after a dropped release shows that the pointer is no longer held and no touch comes
    // back.
    auto move = [&](S& in) { in.mouseMove(at + glm::vec2(10, 0), screen, screen); };
    auto away = [](S& in) { in.cancelHeld(); };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    // A cancel must clear the held state without setting up, since an up would count as a click.
    // In the missed-release case the next press never arrives, so the release after it is the only
    // sign of a click: it gives a press in its own frame and the release in the following one,
    // which the empty step shows. If the press does arrive, the release after it is an ordinary
    // one.
    const Case cases[] = {
        {"the mouse held, its release comes later",
         {{press, "DH- 0:on"}, {away, "--- 0:cancel"}, {release, "---"}, {move, "---"}, {press, "DH- 0:on"}}},
        {"the mouse held, SDL missed its release and drops the next press",
         {{press, "DH- 0:on"},
          {away, "--- 0:cancel"},
          {[](S& in) { in.releaseMissed(); }, "---"},
          {release, "DH- 0:on"},
          {[](S&) {}, "--U 0:end"},
          {press, "DH- 0:on"}}},
        {"SDL saw the button up after all: the next press is a plain one",
         {{press, "DH- 0:on"},
          {away, "--- 0:cancel"},
          {[](S& in) { in.releaseMissed(); }, "---"},
          {press, "DH- 0:on"},
          {release, "--U 0:end"}}},
        {"pressed just as the window goes: nothing",
         {{[&](S& in) {
               // Both calls fall in one frame, so the press is never seen as down; only the
               // cancelled touch is reported.
               press(in);
               in.cancelHeld();
           },
           "--- 0:cancel"},
          {release, "---"}}},
        {"fingers held: every one cancelled, their lifts dropped, a new finger is the pointer",
         {{[](S& in) {
               in.finger(Action::Down, 7, {0.5f, 0.5f}, {100, 100});
               in.finger(Action::Down, 8, {0.2f, 0.2f}, {100, 100});
           },
           "DH- 0:on 1:on"},
          {away, "--- 0:cancel 1:cancel"},
          {[](S& in) {
               in.finger(Action::Up, 7, {0.5f, 0.5f}, {100, 100});
               in.finger(Action::Up, 8, {0.2f, 0.2f}, {100, 100});
           },
           "---"},
          {[](S& in) {
               // Finger 8 was touch 1 before the cancel. It now starts afresh as touch 0 and as
               // the pointer.
               in.finger(Action::Down, 8, {0.3f, 0.3f}, {100, 100});
           },
           "DH- 0:on"}}},
        {"nothing held: going away gives nothing", {{away, "---"}, {press, "DH- 0:on"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own Input and source instead of the fixture's, so nothing held or
        // awaited carries over from the case before.
        platform::Input fresh;
        auto source = std::make_unique<platform::SdlInput>(nullptr);
        platform::SdlInput& fed = *source;
        fresh.setSource(std::move(source));
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            c.steps[i].feed(fed);
            // Exactly one frame follows each step, so the expected strings also fix the frame in
            // which a change shows.
            fresh.beginFrame();
            EXPECT_EQ(state(fresh), c.steps[i].expected) << "step " << i;
        }
    }
}

TEST_F(SdlInputTest, BackKeyReachesTheGameForOneFrame)
{
    sdl->backKey();
    input.beginFrame();
    EXPECT_TRUE(input.backKeyDown());
    // Nothing is fed before this second frame, so the key must clear by itself.
    input.beginFrame();
    EXPECT_FALSE(input.backKeyDown());
}

}  // namespace
