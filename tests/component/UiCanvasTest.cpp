// The retained UI in a headless engine: clicks, covering panels, show and hide, and what is drawn.
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using platform::InputEvent;

// A HUD-like tree on a 1920 × 1080 screen: a canvas, a panel with a button and its caption, and
// a window that can cover the button.
class UiFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine.device().screenWidth = 1920;
        engine.device().screenHeight = 1080;
        platform::GameObject& canvasObject = engine.createObject("Canvas");
        canvas = &canvasObject.addComponent<platform::UiCanvas>();

        panel = &engine.createObject("Panel");
        panel->setParent(&canvasObject, false);
        // Design units on the 800 × 480 area. The button's own rectangle is relative to this
        // panel: 500 + 10 and 20 + 10 put its corner at design (510, 30).
        panel->addComponent<platform::UiElement>().setDesignRect(500, 20, 200, 100);

        buttonObject = &engine.createObject("Reload");
        buttonObject->setParent(panel, false);
        buttonObject->addComponent<platform::UiElement>().setRect(10, 10, 120, 40);
        buttonObject->addComponent<platform::UiImage>();
        button = &buttonObject->addComponent<platform::UiButton>();
        button->onClick = [this] { ++clicks; };

        platform::GameObject& caption = engine.createObject("Caption");
        caption.setParent(buttonObject, false);
        caption.addComponent<platform::UiElement>().stretch();
        platform::UiText& text = caption.addComponent<platform::UiText>();
        text.text = "Reload";
        text.raycastTarget = true;  // a caption that catches the pointer still presses its button

        cover = &engine.createObject("Window");
        // Attached to the canvas after the panel, so it lies above it. Its area, x 400..800 and y
        // 0..200, takes in the whole button.
        cover->setParent(&canvasObject, false);
        cover->addComponent<platform::UiElement>().setDesignRect(400, 0, 400, 200);
        cover->addComponent<platform::UiImage>().color = {0, 0, 0, 0.5f};
        // Starts hidden, so the button is free in the tests that do not show the window.
        cover->setActive(false);
        // Some tests collect drawing commands before any frame has run, so the components have to
        // be awake by the end of the set-up.
        engine.flushAwake();
    }

    // Design point of the 800 × 480 area → pointer pixels (origin bottom left) on this screen,
    // where the design area is scaled by 2.25 and starts 60 pixels from the left.
    static glm::vec2 pointerAt(float x, float y) { return {60.0f + x * 2.25f, 1080.0f - y * 2.25f}; }

    void frame(InputEvent::Kind kind, glm::vec2 at)
    {
        // One event to one frame: a press and a release sent through this helper fall into
        // different frames. Tests that need both in one frame queue them directly.
        engine.input().queue({kind, at, 0});
        engine.runFrame();
    }

    // What the UI draws now for the named object, a copy.
    std::optional<platform::UiDrawCommand> drawnFor(const std::string& name, platform::UiDrawCommand::Kind kind)
    {
        // The command is returned by value because the collected list ends with this function; a
        // reference into it would dangle.
        for (const auto& cmd : platform::UiCanvas::collect(engine)) {
            if (cmd.object->name == name && cmd.kind == kind) return cmd;
        }
        // No value means that nothing of this kind is drawn for the name, which is what the tests
        // for hidden things check.
        return std::nullopt;
    }

    // Owns the objects that the pointers below refer to, so they are good only as long as this
    // engine lives.
    platform::Engine engine;
    platform::UiCanvas* canvas = nullptr;
    platform::GameObject* panel = nullptr;
    platform::GameObject* buttonObject = nullptr;
    platform::UiButton* button = nullptr;
    platform::GameObject* cover = nullptr;
    int clicks = 0;
};

TEST_F(UiFixture, PressAndReleaseOverTheButtonClicksOnce)
{
    // The button covers design x 510..630, y 30..70.
    const glm::vec2 inside = pointerAt(520, 40);
    frame(InputEvent::Kind::PointerDown, inside);
    EXPECT_TRUE(button->pressed());
    EXPECT_EQ(clicks, 0) << "a press alone is no click";
    // Moves and releases at a different point that is still inside, so a click must not depend on
    // the pointer staying where it went down.
    frame(InputEvent::Kind::PointerMove, pointerAt(600, 60));
    frame(InputEvent::Kind::PointerUp, pointerAt(600, 60));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->pressed());
    // Further frames without events would show a click that is raised again from leftover state.
    engine.runFrames(3);
    EXPECT_EQ(clicks, 1) << "the click fires once, not in every later frame";
}

TEST_F(UiFixture, PressAndReleaseInOneFrameClicks)
{
    engine.input().queue({InputEvent::Kind::PointerDown, pointerAt(520, 40), 0});
    engine.input().queue({InputEvent::Kind::PointerUp, pointerAt(520, 40), 0});
    // Both events are handled in this one frame. Looking only at the pointer's final state would
    // find it up and miss the click.
    engine.runFrame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, GesturesThatAreNoClick)
{
    struct Case {
        const char* what;
        glm::vec2 down;
        glm::vec2 up;
    };
    // The button ends at design x 510 and 630 and at y 70, so 509 and 70.5 are just past an edge,
    // and 700 lies well to its right.
    const Case cases[] = {
        {"released outside after pressing inside", pointerAt(520, 40), pointerAt(700, 40)},
        {"pressed outside, released inside", pointerAt(700, 40), pointerAt(520, 40)},
        {"just left of the button", pointerAt(509, 40), pointerAt(509, 40)},
        {"just below the button", pointerAt(520, 70.5f), pointerAt(520, 70.5f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frame(InputEvent::Kind::PointerDown, c.down);
        frame(InputEvent::Kind::PointerUp, c.up);
        // The counter is not reset between the cases. It must stay at 0 throughout, so a click in
        // one case also shows in those after it.
        EXPECT_EQ(clicks, 0);
    }
}

TEST_F(UiFixture, HiddenPanelsNeitherDrawNorClick)
{
    // Shows that the button is drawn to begin with; without this the checks for its absence could
    // pass for a wrong name.
    ASSERT_TRUE(drawnFor("Reload", platform::UiDrawCommand::Kind::Image));
    panel->setActive(false);
    EXPECT_FALSE(drawnFor("Reload", platform::UiDrawCommand::Kind::Image));
    // The caption sits two levels below the panel, so being hidden has to reach down through the
    // button.
    EXPECT_FALSE(drawnFor("Caption", platform::UiDrawCommand::Kind::Text));
    frame(InputEvent::Kind::PointerDown, pointerAt(520, 40));
    frame(InputEvent::Kind::PointerUp, pointerAt(520, 40));
    EXPECT_EQ(clicks, 0) << "a hidden button takes no click";

    panel->setActive(true);
    frame(InputEvent::Kind::PointerDown, pointerAt(520, 40));
    frame(InputEvent::Kind::PointerUp, pointerAt(520, 40));
    EXPECT_EQ(clicks, 1) << "shown again, it works again";
}

TEST_F(UiFixture, HidingThePanelDuringAPressCancelsTheClick)
{
    frame(InputEvent::Kind::PointerDown, pointerAt(520, 40));
    panel->setActive(false);
    frame(InputEvent::Kind::PointerUp, pointerAt(520, 40));
    // The panel comes back after the release was missed. The extra frame would bring out a press
    // that had been kept and was completed late.
    panel->setActive(true);
    engine.runFrame();
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiFixture, AWindowOnTopCoversTheButton)
{
    cover->setActive(true);
    frame(InputEvent::Kind::PointerDown, pointerAt(520, 40));
    frame(InputEvent::Kind::PointerUp, pointerAt(520, 40));
    EXPECT_EQ(clicks, 0);
    // Design (420, 10) is inside the window but left of the panel, which starts at x 500, so the
    // window itself must be what answers.
    EXPECT_TRUE(platform::UiCanvas::pointerOverUi(engine, {pointerAt(420, 10), 0}));

    // The window stays active and above the button; only its part in pointer hits is taken away.
    cover->getComponent<platform::UiImage>()->raycastTarget = false;
    frame(InputEvent::Kind::PointerDown, pointerAt(520, 40));
    frame(InputEvent::Kind::PointerUp, pointerAt(520, 40));
    EXPECT_EQ(clicks, 1) << "a window that lets the pointer through covers nothing";
}

TEST_F(UiFixture, NonInteractableButtonsTakeNoClick)
{
    // The button remains visible and in the pointer's way; only its reaction is switched off.
    button->interactable = false;
    frame(InputEvent::Kind::PointerDown, pointerAt(520, 40));
    frame(InputEvent::Kind::PointerUp, pointerAt(520, 40));
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiFixture, DrawsInScreenPixelsWithThePressedLook)
{
    std::optional<platform::UiDrawCommand> image = drawnFor("Reload", platform::UiDrawCommand::Kind::Image);
    ASSERT_TRUE(image);
    // Design (510, 30)..(630, 70) scaled by 2.25 from x = 60.
    EXPECT_FLOAT_EQ(image->min.x, 60.0f + 510.0f * 2.25f);
    // Drawing counts y downwards from the top, unlike the pointer, so design y 30 becomes 67.5
    // without being turned over. The whole rectangle runs from (1207.5, 67.5) to (1477.5, 157.5).
    EXPECT_FLOAT_EQ(image->min.y, 30.0f * 2.25f);
    EXPECT_FLOAT_EQ(image->max.x, 60.0f + 630.0f * 2.25f);
    EXPECT_FLOAT_EQ(image->max.y, 70.0f * 2.25f);
    EXPECT_FALSE(image->pressed);
    EXPECT_EQ(image->color, glm::vec4(1.0f));

    frame(InputEvent::Kind::PointerDown, pointerAt(520, 40));
    image = drawnFor("Reload", platform::UiDrawCommand::Kind::Image);
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->pressed);
    // The pressed look is worked out while collecting: the command carries the button's tint
    // although nothing has changed the image's own color.
    EXPECT_EQ(image->color, button->pressedTint);

    const std::optional<platform::UiDrawCommand> caption = drawnFor("Caption", platform::UiDrawCommand::Kind::Text);
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->text, "Reload");
    // The label sets no size, so 20 is what it starts with. Text scales with the design area like
    // the rectangles do, here to 45 pixels.
    EXPECT_FLOAT_EQ(caption->fontSize, 20.0f * 2.25f);
    EXPECT_FLOAT_EQ(caption->min.x, image->min.x) << "a stretched child fills its parent";
    EXPECT_EQ(caption->shadowColor.a, 0.0f) << "no shadow unless asked";
}

TEST_F(UiFixture, TextReplacedEachFrameIsDrawnAsItIsNow)
{
    platform::UiText* text = engine.find("Caption")->getComponent<platform::UiText>();
    // No frame runs between the change and the collecting, so the text must be read at that moment
    // and not from a copy kept since the last frame.
    text->text = "7";
    const std::optional<platform::UiDrawCommand> caption = drawnFor("Caption", platform::UiDrawCommand::Kind::Text);
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->text, "7");
    text->text.clear();
    EXPECT_FALSE(drawnFor("Caption", platform::UiDrawCommand::Kind::Text)) << "an empty label draws nothing";
}

TEST(UiLayout, AnchorsFollowTheScreen)
{
    struct Case {
        int width, height;
        float expectedLeft;  // screen pixels of the right-anchored element's left edge
    };
    // An element 100 design pixels wide, 10 from the right edge of the screen.
    const Case cases[] = {
        {800, 480, 690.0f}, {1920, 1080, 1920.0f - 110.0f * 2.25f}, {1440, 1080, 1440.0f - 110.0f * 2.25f}};
    // The left edge is 10 + 100 = 110 design pixels from the right edge of the screen, not of the
    // centred design area. At 1920 × 1080 that is 1920 - 247.5 = 1672.5, whereas the design area,
    // starting at 60, would give 60 + 690 * 2.25 = 1612.5.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        platform::Engine engine;
        engine.device().screenWidth = c.width;
        engine.device().screenHeight = c.height;
        platform::GameObject& root = engine.createObject("Canvas");
        root.addComponent<platform::UiCanvas>();
        platform::GameObject& corner = engine.createObject("Corner");
        corner.setParent(&root, false);
        platform::UiElement& e = corner.addComponent<platform::UiElement>();
        // Both anchors on one point keep the size fixed; x 1 and y 0 are the top right corner, as
        // y runs downwards.
        e.anchorMin = e.anchorMax = {1.0f, 0.0f};
        // The element's own top right corner is what gets placed, which is why the offset of -10
        // leaves a gap of 10 on the right.
        e.pivot = {1.0f, 0.0f};
        e.position = {-10.0f, 10.0f};
        e.size = {100.0f, 40.0f};
        corner.addComponent<platform::UiImage>();
        const auto drawn = platform::UiCanvas::collect(engine);
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_NEAR(drawn[0].min.x, c.expectedLeft, 1e-3);
        // The scale comes from the height alone: 1920 and 1440 pixels of width both give 225 at a
        // height of 1080.
        EXPECT_NEAR(drawn[0].max.x - drawn[0].min.x, 100.0f * c.height / 480.0f, 1e-3);
    }
}

TEST(UiLayout, HigherSortOrderDrawsOnTopAndTakesThePress)
{
    platform::Engine engine;
    int lowClicks = 0, highClicks = 0;
    // The counter comes in by reference and the handler captures that reference, so it refers to
    // the test's own variable and stays valid after the lambda has returned.
    auto makeCanvas = [&](const char* name, int order, int& counter) {
        platform::GameObject& root = engine.createObject(name);
        root.addComponent<platform::UiCanvas>().sortOrder = order;
        platform::GameObject& b = engine.createObject(std::string(name) + "Button");
        b.setParent(&root, false);
        // Both buttons fill the design area, so they overlap completely and only the order of the
        // canvases can decide which one is hit.
        b.addComponent<platform::UiElement>().setRect(0, 0, 800, 480);
        b.addComponent<platform::UiImage>();
        b.addComponent<platform::UiButton>().onClick = [&counter] { ++counter; };
    };
    makeCanvas("High", 5, highClicks);  // created first, still on top
    makeCanvas("Low", 0, lowClicks);
    engine.flushAwake();
    const auto drawn = platform::UiCanvas::collect(engine);
    ASSERT_EQ(drawn.size(), 2u);
    // Commands come in drawing order, so the last one lies on top.
    EXPECT_EQ(drawn.back().object->name, "HighButton");
    engine.input().queue({InputEvent::Kind::PointerDown, {400, 240}, 0});
    engine.input().queue({InputEvent::Kind::PointerUp, {400, 240}, 0});
    engine.runFrame();
    EXPECT_EQ(highClicks, 1);
    // The upper button uses up the press; it must not go on to the canvas below.
    EXPECT_EQ(lowClicks, 0);
}

}  // namespace
