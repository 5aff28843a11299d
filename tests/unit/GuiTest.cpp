/*
 * Checks an immediate-mode GUI: which calls of button and repeatButton return true for a sequence
 * of pointer events, and which draw commands a pass leaves behind. A bench queues pointer events,
 * then runs one frame in which a lambda issues the GUI calls; results come from the return values
 * and from lastPass(), whose entries stand in call order. A press is remembered from one pass to
 * the next, while groups, matrix and rotation have to be set again in the pass that uses them.
 * Expected positions are screen pixels with y down, after group offset, matrix and rotation.
 */
#include "support/GlmPrint.h"

#include "foundation/ConstOfMenu.h"

#include "platform/device/Device.h"
#include "platform/gui/Gui.h"
#include "platform/input/Input.h"
#include "platform/math/Transform.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::Gui;
using platform::GuiDrawCommand;
using platform::GuiRect;
using platform::GuiStyle;
using platform::InputEvent;
using platform::Texture;
using platform::TextureData;
using platform::testing::near;
using Kind = platform::InputEvent::Kind;

// A 4 by 4 texture of opaque white, 64 bytes of RGBA. The tests look only at its name, which tells
// the drawn pictures apart.
Texture picture(const std::string& name)
{
    auto data = std::make_shared<TextureData>();
    data->name = name;
    data->width = data->height = 4;
    data->rgba.assign(4 * 4 * 4, 255);
    return Texture(data);
}

// A device, input and GUI without an engine; one call of pass() is one frame.
class GuiBench {
public:
    // The default size equals the 800 by 480 design area, so GUI units are pixels there. Pointer
    // events are kept from also producing touches.
    GuiBench(int width = 800, int height = 480)
    {
        device.screenWidth = width;
        device.screenHeight = height;
        input.pointerActsAsTouch = false;
    }

    // Pointer events given in GUI pixels (y down); the input gets them with y from the bottom.
    void press(glm::vec2 gui) { queue(Kind::PointerDown, gui); }
    void move(glm::vec2 gui) { queue(Kind::PointerMove, gui); }
    void release(glm::vec2 gui) { queue(Kind::PointerUp, gui); }

    // The order matters: beginFrame turns the queued events into this frame's input state, which
    // the controls read while draw runs. Events must be queued before the call, and lastPass() is
    // read after it.
    void pass(const std::function<void(Gui&)>& draw)
    {
        input.beginFrame();
        gui.beginPass();
        draw(gui);
        gui.endPass();
    }

    // Members are built in the order they are declared, so device and input must stay above gui,
    // which is constructed from both.
    platform::Device device;
    platform::Input input;
    Gui gui{input, device};

private:
    // Flips y with the current screen height: GUI (140, 120) on a screen 480 high is queued as
    // (140, 360).
    void queue(Kind kind, glm::vec2 gui)
    {
        InputEvent e;
        e.kind = kind;
        e.position = {gui.x, static_cast<float>(device.screenHeight) - gui.y};
        input.queue(e);
    }
};

// Covers 100..180 by 100..140, so kOnButton is its centre.
const GuiRect kButton{100, 100, 80, 40};
const glm::vec2 kOnButton{140, 120};
const glm::vec2 kOffButton{400, 300};
const GuiRect kOtherButton{300, 280, 200, 60};  // holds kOffButton

// One frame's pointer action. PressRelease puts both events into the same frame; for Nothing the
// point is unused.
struct Step {
    enum { Press, Move, Release, PressRelease, Nothing } action;
    glm::vec2 at;
};

TEST(Gui, ButtonFiresOncePerClick)
{
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<int> firesAt;       // frames in which the button returned true
        std::vector<int> otherFiresAt;  // the same for a second button
    };
    // A click counts in the frame of the release, and only if press and release both lie on the
    // same button; where the pointer went in between does not matter. Frames count from 0: in the
    // last case the first step is a whole click, the second only presses and the third releases,
    // which gives {0, 2}.
    const Case cases[] = {
        {"press, hold, release over it",
         {{Step::Press, kOnButton}, {Step::Nothing, {}}, {Step::Release, kOnButton}, {Step::Nothing, {}}},
         {2},
         {}},
        {"press and release within one frame", {{Step::PressRelease, kOnButton}, {Step::Nothing, {}}}, {0}, {}},
        {"pressed on nothing, released over it",
         {{Step::Press, {10, 10}}, {Step::Move, kOnButton}, {Step::Release, kOnButton}},
         {},
         {}},
        {"pressed on it, released elsewhere",
         {{Step::Press, kOnButton}, {Step::Move, {10, 10}}, {Step::Release, {10, 10}}},
         {},
         {}},
        {"pressed on it, dragged off and back",
         {{Step::Press, kOnButton}, {Step::Move, {10, 10}}, {Step::Move, kOnButton}, {Step::Release, kOnButton}},
         {3},
         {}},
        {"pressed on the other, released over this one",
         {{Step::Press, kOffButton}, {Step::Move, kOnButton}, {Step::Release, kOnButton}},
         {},
         {}},
        {"pressed on the other and released there", {{Step::Press, kOffButton}, {Step::Release, kOffButton}}, {}, {1}},
        {"two clicks",
         {{Step::PressRelease, kOnButton}, {Step::Press, kOnButton}, {Step::Release, kOnButton}},
         {0, 2},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new bench for each case, so that a press left over from one case cannot reach the
        // next.
        GuiBench bench;
        const GuiStyle style;
        std::vector<int> fired, otherFired;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            switch (s.action) {
            case Step::Press: bench.press(s.at); break;
            case Step::Move: bench.move(s.at); break;
            case Step::Release: bench.release(s.at); break;
            case Step::PressRelease:
                bench.press(s.at);
                bench.release(s.at);
                break;
            case Step::Nothing: break;
            }
            // Both buttons are drawn in every frame, even when no event came, because a control
            // exists only through its call in the pass.
            bench.pass([&](Gui& gui) {
                if (gui.button(kButton, "Go", style)) fired.push_back(static_cast<int>(i));
                if (gui.button(kOtherButton, "Other", style)) otherFired.push_back(static_cast<int>(i));
            });
        }
        EXPECT_EQ(fired, c.firesAt);
        EXPECT_EQ(otherFired, c.otherFiresAt);
    }
}

TEST(Gui, RepeatButtonFiresInEveryPassWhileHeldOnIt)
{
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::string fires;  // one letter per frame: x fired, . not
    };
    // The frame of the press already fires and the frame of the release does not. Dragging off
    // pauses the firing without ending the press, so coming back resumes it: "x.x.". A press that
    // began elsewhere never starts it.
    const Case cases[] = {
        {"held for four frames",
         {{Step::Press, kOnButton},
          {Step::Nothing, {}},
          {Step::Nothing, {}},
          {Step::Nothing, {}},
          {Step::Release, kOnButton},
          {Step::Nothing, {}}},
         "xxxx.."},
        {"dragged off and back",
         {{Step::Press, kOnButton}, {Step::Move, {10, 10}}, {Step::Move, kOnButton}, {Step::Release, kOnButton}},
         "x.x."},
        {"pressed elsewhere and dragged over it",
         {{Step::Press, kOffButton}, {Step::Move, kOnButton}, {Step::Nothing, {}}},
         "..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GuiBench bench;
        std::string fired;
        for (const Step& s : c.steps) {
            if (s.action == Step::Press) bench.press(s.at);
            if (s.action == Step::Move) bench.move(s.at);
            if (s.action == Step::Release) bench.release(s.at);
            bench.pass([&](Gui& gui) { fired += gui.repeatButton(kButton, "Left", GuiStyle{}) ? "x" : "."; });
        }
        EXPECT_EQ(fired, c.fires);
    }
}

TEST(Gui, PressedStyleIsDrawnWhilePressed)
{
    // One bench serves all frames below, since the pressed state has to carry over from one to the
    // next.
    GuiBench bench;
    GuiStyle style;
    style.normal = picture("btnUp");
    style.active = picture("btnDown");
    GuiStyle noActive;
    noActive.normal = picture("plain");

    // One step of a single gesture: input queues the events, and picture and pressed are what the
    // first button must then show. The steps depend on their order.
    struct Frame {
        const char* what;
        std::function<void()> input;
        const char* picture;
        bool pressed;
    };
    const Frame frames[] = {
        {"idle", [] {}, "btnUp", false},
        {"pressed on it", [&] { bench.press(kOnButton); }, "btnDown", true},
        {"held on it", [] {}, "btnDown", true},
        {"dragged off",
         [&] {
             bench.move({10, 10});
         },
         "btnUp", false},
        {"back on", [&] { bench.move(kOnButton); }, "btnDown", true},
        {"released", [&] { bench.release(kOnButton); }, "btnUp", false},
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.what);
        f.input();
        // The call order fixes the indexes used below: the styled button is entry 0, the one
        // without an active picture entry 1.
        bench.pass([&](Gui& gui) {
            gui.button(kButton, "", style);
            gui.repeatButton({100, 200, 80, 40}, "", noActive);
        });
        const auto& drawn = bench.gui.lastPass();
        ASSERT_EQ(drawn.size(), 2u);
        EXPECT_EQ(drawn[0].kind, GuiDrawCommand::Kind::Button);
        EXPECT_EQ(drawn[0].texture.name(), f.picture);
        EXPECT_EQ(drawn[0].pressed, f.pressed);
        EXPECT_EQ(drawn[1].texture.name(), "plain") << "no pressed picture: the normal one stays";
    }
}

TEST(Gui, GroupsOffsetAndClip)
{
    const GuiRect group{100, 100, 200, 100};  // 100..300 by 100..200
    const GuiRect inner{10, 10, 50, 50};      // at 110..160 by 110..160 on the screen
    const GuiRect spilling{180, 10, 50, 50};  // 280..330: its right part lies outside the group
    struct Case {
        const char* what;
        glm::vec2 at;
        bool innerFires, spillingFires;
    };
    // The spilling button spans 280..330 on the screen but the group ends at 300, so x = 290 hits
    // it and x = 310, though within its rectangle, does not. Clipping limits clicks as well as
    // drawing.
    const Case cases[] = {
        {"inside the inner button", {120, 120}, true, false},
        {"where the inner button would be without the offset", {20, 20}, false, false},
        {"the spilling button inside the group", {290, 120}, false, true},
        {"the spilling button outside the group", {310, 120}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GuiBench bench;
        // Press and release in the same frame make a whole click, so one pass is enough to see
        // whether a button fires.
        bench.press(c.at);
        bench.release(c.at);
        bool innerFired = false, spillingFired = false;
        bench.pass([&](Gui& gui) {
            gui.beginGroup(group);
            innerFired = gui.button(inner, "", GuiStyle{});
            spillingFired = gui.button(spilling, "", GuiStyle{});
            gui.endGroup();
        });
        EXPECT_EQ(innerFired, c.innerFires);
        EXPECT_EQ(spillingFired, c.spillingFires);
        const auto& drawn = bench.gui.lastPass();
        ASSERT_EQ(drawn.size(), 2u);
        // Corner 0 is the top left and corner 2 the bottom right, in screen pixels: 100 + 10 = 110
        // and 110 + 50 = 160.
        EXPECT_TRUE(near(drawn[0].corners[0], glm::vec2(110, 110)));
        EXPECT_TRUE(near(drawn[0].corners[2], glm::vec2(160, 160)));
        // The clip holds left, top, right, bottom, not a width and height.
        EXPECT_TRUE(near(drawn[1].clip, glm::vec4(100, 100, 300, 200))) << "drawing is clipped to the group";
    }

    // Nested groups add their offsets and clip to both.
    GuiBench bench;
    // This point lies inside the button and inside the inner group's own 150..350, so only the
    // outer group's edge at 200 can keep the click away.
    bench.press({255, 155});
    bench.release({255, 155});
    // Starts as true so that the check below passes only if button really returned false.
    bool fired = true;
    bench.pass([&](Gui& gui) {
        gui.beginGroup({100, 100, 100, 100});                  // 100..200
        gui.beginGroup({50, 50, 200, 200});                    // 150..350, clipped to 150..200
        fired = gui.button({100, 0, 20, 20}, "", GuiStyle{});  // 250..270 by 150..170: outside the outer
        gui.drawTexture({0, 0, 10, 10}, Texture());
        gui.endGroup();
        gui.endGroup();
    });
    EXPECT_FALSE(fired);
    EXPECT_TRUE(near(bench.gui.lastPass()[1].corners[0], glm::vec2(150, 150)));
    // The overlap of 100..200 and 150..350 is 150..200 on both axes.
    EXPECT_TRUE(near(bench.gui.lastPass()[1].clip, glm::vec4(150, 150, 200, 200)));
}

TEST(Gui, HitTestingGoesThroughTheMatrixWithThePointerFromTheBottom)
{
    // The design area on a 1920 × 1080 screen: scale 2.25, 60 pixels of band on each side.
    GuiBench bench(1920, 1080);
    // The scale is 1080 / 480 = 2.25, so 800 design units take 1800 of the 1920 pixels and the
    // remaining 120 are split between the two sides.
    const glm::mat4 design = pool::ConstOfMenu::getMatrix(1920, 1080);
    const GuiRect go{0, 420, 60, 60};  // the bottom-left button of the game screen
    struct Case {
        const char* what;
        glm::vec2 guiPixel;  // y down
        bool hits;
    };
    // The button spans x 60..195 and y 945..1080 in pixels: 0 * 2.25 + 60, 60 * 2.25 + 60, 420 *
    // 2.25 and 480 * 2.25. The points at 59 and 944 miss by one pixel. In the last case the queued
    // y is 1080 - 60 = 1020, which would hit if it were read as counted from the top.
    const Case cases[] = {
        {"its centre", {60 + 30 * 2.25f, 1080 - 30 * 2.25f}, true},
        {"just inside its bottom-left corner", {61, 1079}, true},
        {"in the left band", {59, 1079}, false},
        {"just above it", {100, 420 * 2.25f - 1}, false},
        {"the same height counted from the top would miss", {100, 60}, false},
    };
    // The bench can be shared here because each case queues both press and release, so no press
    // stays open.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bench.press(c.guiPixel);
        bench.release(c.guiPixel);
        bool fired = false;
        bench.pass([&](Gui& gui) {
            gui.setMatrix(design);
            fired = gui.button(go, "", GuiStyle{});
        });
        EXPECT_EQ(fired, c.hits);
    }
    // Left from the last case, whose click missed: a button is drawn whether or not it is hit.
    const auto& drawn = bench.gui.lastPass();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_TRUE(near(drawn[0].corners[0], glm::vec2(60, 945)));
    EXPECT_TRUE(near(drawn[0].corners[2], glm::vec2(195, 1080)));

    // Design (0, 0) lands on pixel (60, 0) and (800, 480) on (1860, 1080).
    bench.pass([&](Gui& gui) {
        gui.setMatrix(design);
        gui.drawTexture({0, 0, 800, 480}, Texture());
    });
    EXPECT_TRUE(near(bench.gui.lastPass()[0].corners[0], glm::vec2(60, 0)));
    EXPECT_TRUE(near(bench.gui.lastPass()[0].corners[2], glm::vec2(1860, 1080)));
}

TEST(Gui, RotateAroundAScreenPivot)
{
    // A quarter turn, clockwise on the screen, about the pixel (100, 100).
    struct Case {
        const char* what;
        int width, height;
    };
    // On the 4:3 screen the height still sets the scale: s = 2.25, although 800 design units are
    // then 1800 pixels wide on a screen of 1440.
    const Case screens[] = {{"design size", 800, 480}, {"1920 x 1080", 1920, 1080}, {"4:3", 1440, 1080}};
    for (const Case& screen : screens) {
        SCOPED_TRACE(screen.what);
        GuiBench bench(screen.width, screen.height);
        const glm::mat4 design = pool::ConstOfMenu::getMatrix(screen.width, screen.height);
        const float s = screen.height / 480.0f;
        // The design point that lands on the pivot pixel, as the mini map works it out.
        const glm::vec2 pivotPixel = platform::transformPoint(design, {40, 50, 0});
        // Draws the same bar before and after the turn, so entry 0 is the reference for entry 1.
        // The pivot is passed in screen pixels even though a design matrix is set; passing (40,
        // 50) would turn the bar about another point whenever the matrix is not the identity.
        bench.pass([&](Gui& gui) {
            gui.setMatrix(design);
            gui.drawTexture({40, 50, 20, 2}, Texture());
            gui.rotateAroundPivot(90, pivotPixel);
            gui.drawTexture({40, 50, 20, 2}, Texture());
        });
        const auto& drawn = bench.gui.lastPass();
        ASSERT_EQ(drawn.size(), 2u);
        EXPECT_TRUE(near(drawn[0].corners[0], pivotPixel, 1e-3f));
        EXPECT_TRUE(near(drawn[0].corners[1], pivotPixel + glm::vec2(20 * s, 0), 1e-3f));
        // The pivot stays; the bar's length now points down the screen.
        EXPECT_TRUE(near(drawn[1].corners[0], pivotPixel, 1e-3f));
        // A clockwise quarter turn with y down takes (x, y) to (-y, x). The bar's length (20s, 0)
        // becomes (0, 20s), and its thickness (0, 2s) becomes (-2s, 0).
        EXPECT_TRUE(near(drawn[1].corners[1], pivotPixel + glm::vec2(0, 20 * s), 1e-3f));
        EXPECT_TRUE(near(drawn[1].corners[3], pivotPixel + glm::vec2(-2 * s, 0), 1e-3f));
    }

    // Inside a group the pivot counts from the group's corner.
    {
        GuiBench bench;
        // The group's corner (50, 50) plus the pivot (50, 50) gives the screen point (100, 100).
        // The bar starts at that same point, so its first corner stays there and its far end moves
        // to (100, 120).
        bench.pass([](Gui& gui) {
            gui.beginGroup({50, 50, 300, 300});
            gui.rotateAroundPivot(90, {50, 50});
            gui.drawTexture({50, 50, 20, 2}, Texture());
            gui.endGroup();
        });
        EXPECT_TRUE(near(bench.gui.lastPass()[0].corners[0], glm::vec2(100, 100)));
        EXPECT_TRUE(near(bench.gui.lastPass()[0].corners[1], glm::vec2(100, 120)));
    }

    // The turn stays for the rest of the pass, and hit-testing follows it.
    GuiBench bench;
    const GuiRect bar{100, 100, 40, 10};  // turned about its top-left: x 90..100, y 100..140
    struct Hit {
        glm::vec2 at;
        bool hits;
    };
    // The two points are chosen as opposites: (95, 130) is only in the turned bar, (120, 105) only
    // in the bar as it was before the turn. A hit test that ignored the rotation would get both
    // wrong.
    const Hit hits[] = {{{95, 130}, true}, {{120, 105}, false}};
    for (const Hit& h : hits) {
        SCOPED_TRACE(platform::testing::show(h.at));
        bench.press(h.at);
        bench.release(h.at);
        bool fired = false;
        bench.pass([&](Gui& gui) {
            gui.rotateAroundPivot(90, {100, 100});
            fired = gui.button(bar, "", GuiStyle{});
        });
        EXPECT_EQ(fired, h.hits);
    }
}

TEST(Gui, EachPassStartsWithTheIdentityMatrix)
{
    // The first pass leaves a scale and a 45 degree turn behind on purpose. The second sets
    // neither, so its rectangle must come out with its own numbers: 10 + 30 = 40 and 20 + 40 = 60.
    GuiBench bench(1920, 1080);
    bench.pass([](Gui& gui) {
        gui.setMatrix(pool::ConstOfMenu::getMatrix(1920, 1080));
        gui.rotateAroundPivot(45, {500, 500});
    });
    bench.pass([](Gui& gui) { gui.drawTexture({10, 20, 30, 40}, Texture()); });
    EXPECT_TRUE(near(bench.gui.lastPass()[0].corners[0], glm::vec2(10, 20)));
    EXPECT_TRUE(near(bench.gui.lastPass()[0].corners[2], glm::vec2(40, 60)));
}

}  // namespace
