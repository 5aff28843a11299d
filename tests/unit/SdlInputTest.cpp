// What the SDL input source makes of mouse, finger and key events, as the game's Input sees it.
#include "platform/input/Input.h"
#include "platform/input/SdlInput.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Action = platform::SdlInput::FingerAction;

class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto source = std::make_unique<platform::SdlInput>(nullptr);
        sdl = source.get();
        input.setSource(std::move(source));
    }

    platform::Input input;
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
    const Case cases[] = {
        {"plain", {800, 480}, {800, 480}, {10, 20}, {10, 460}},
        {"high-DPI, twice the pixels", {640, 360}, {1280, 720}, {10, 20}, {20, 680}},
        {"bottom right corner", {640, 360}, {1280, 720}, {640, 360}, {1280, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sdl->mouseButton(true, c.at, c.window, c.drawable);
        input.beginFrame();
        EXPECT_TRUE(input.getMouseButtonDown(0));
        EXPECT_EQ(glm::vec2(input.mousePosition()), c.expected);
        sdl->mouseButton(false, c.at, c.window, c.drawable);
        input.beginFrame();
        EXPECT_TRUE(input.getMouseButtonUp(0));
    }
}

TEST_F(SdlInputTest, FirstFingerIsThePointerAndTouchZeroOthersAreFurtherTouches)
{
    const glm::ivec2 screen(1000, 500);
    sdl->finger(Action::Down, 77, {0.25f, 0.5f}, screen);
    input.beginFrame();
    EXPECT_TRUE(input.getMouseButtonDown(0));
    EXPECT_EQ(glm::vec2(input.mousePosition()), glm::vec2(250, 250));
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.getTouch(0).fingerId, 0);

    sdl->finger(Action::Down, 12, {0.75f, 0.1f}, screen);
    sdl->finger(Action::Move, 77, {0.3f, 0.5f}, screen);
    input.beginFrame();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.getTouch(1).fingerId, 1);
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
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.getTouch(0).fingerId, 1);

    // A new finger while the second is down becomes the pointer again.
    sdl->finger(Action::Down, 5, {0.5f, 0.5f}, screen);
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
    input.beginFrame();
    sdl->finger(Action::Down, 4, {0.4f, 0.4f}, screen);
    input.beginFrame();
    std::vector<int> ids;
    for (const platform::Touch& t : input.touches()) ids.push_back(t.fingerId);
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 2})) << "the new finger takes the freed number 1";
}

TEST_F(SdlInputTest, BackKeyReachesTheGameForOneFrame)
{
    sdl->backKey();
    input.beginFrame();
    EXPECT_TRUE(input.backKeyDown());
    input.beginFrame();
    EXPECT_FALSE(input.backKeyDown());
}

}  // namespace
