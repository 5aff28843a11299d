// The power bar in the real game scene: which presses set the power and which may turn the
// camera, the bar's drawing, the first tip and the time trial's clock.
#include "support/GameFixture.h"
#include "support/GlmPrint.h"

#include "foundation/ConstOfGame.h"
#include "foundation/ConstOfMenu.h"
#include "foundation/PrefKeys.h"
#include "foundation/Settings.h"
#include "foundation/Wording.h"
#include "hud/UI.h"
#include "shot/CamControl.h"
#include "shot/GameLayer.h"
#include "shot/PowerBar.h"

#include "platform/core/Engine.h"
#include "platform/gui/Gui.h"
#include "platform/math/Transform.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using platform::testing::near;
using pool::CamControl;
using pool::GameLayer;
using pool::PowerBar;
using pool::testing::GameFixture;

platform::Texture namedTexture(const std::string& name)
{
    auto data = std::make_shared<platform::TextureData>();
    data->name = name;
    return platform::Texture(std::move(data));
}

// Pointer pixels (origin bottom left) of a point of the design area (GUI units, y down).
glm::vec2 pixelOf(GameFixture& game, glm::vec2 design)
{
    const platform::Device& device = game.engine().device();
    const glm::vec3 gui = platform::transformPoint(pool::ConstOfMenu::getMatrix(device), {design, 0.0f});
    return {gui.x, static_cast<float>(device.screenHeight) - gui.y};
}

// The glyphs and pictures of the bar under names a test can read back from the drawing.
void nameThePictures(PowerBar& bar)
{
    bar.bg = namedTexture("bg");
    bar.bar = namedTexture("fill");
    bar.textures.clear();
    for (int d = 0; d < 10; ++d) bar.textures.push_back(namedTexture(std::to_string(d)));
    bar.textures.push_back(namedTexture(":"));
}

// What the last GUI pass drew with pictures of those names, in drawing order.
std::vector<platform::GuiDrawCommand> drawn(GameFixture& game, const std::vector<std::string>& names)
{
    std::vector<platform::GuiDrawCommand> found;
    for (const platform::GuiDrawCommand& c : game.engine().gui().lastPass()) {
        if (c.texture.empty()) continue;
        for (const std::string& n : names) {
            if (c.texture.name() == n) found.push_back(c);
        }
    }
    return found;
}

std::vector<std::string> clockGlyphs()
{
    std::vector<std::string> names;
    for (int d = 0; d < 10; ++d) names.push_back(std::to_string(d));
    names.push_back(":");
    return names;
}

std::string clockText(GameFixture& game)
{
    std::string text;
    for (const platform::GuiDrawCommand& c : drawn(game, clockGlyphs())) text += c.texture.name();
    return text;
}

TEST(PowerBar, BarKeepsToTheScreensLeftEdge)
{
    struct Case {
        int w, h;
        float xOffset;
    };
    const Case cases[] = {
        {1700, 1000, 0.0f},                                // 1.7
        {1920, 1080, -18.6667f},  {1280, 720, -18.6667f},  // 16:9: out to the edge
        {2400, 1080, -125.3333f},                          // 20:9
        {1024, 768, 88.0f},       {1440, 1080, 88.0f},     // 4:3
        {800, 480, 8.0f},                                  // 5:3 is a little narrower
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        GameFixture game(8);
        game.scene().device().screenWidth = c.w;
        game.scene().device().screenHeight = c.h;
        nameThePictures(game.powerBar());
        game.start();
        PowerBar& bar = game.powerBar();
        EXPECT_NEAR(bar.xOffset, c.xOffset, 1e-3f);
        EXPECT_NEAR(bar.groupRect.x, c.xOffset, 1e-3f);
        // The frame's picture lands at the shifted group's corner on the screen.
        const auto frame = drawn(game, {"bg"});
        ASSERT_EQ(frame.size(), 1u);
        const glm::vec2 corner = pixelOf(game, {c.xOffset, 120.0f});
        EXPECT_TRUE(near(frame[0].corners[0], glm::vec2(corner.x, static_cast<float>(c.h) - corner.y), 0.01f));
    }
}

TEST(PowerBar, FirstTipFollowsTheGameTypeAndReachesTheHud)
{
    struct Case {
        int billiard;
        int tip;
    };
    // Nothing stored (0) is eight-ball, as the rack and the referee play it.
    for (const Case c : {Case{8, 0}, Case{9, 3}, Case{0, 0}, Case{7, 0}, Case{-1, 0}, Case{10, 3}, Case{88, 3}}) {
        SCOPED_TRACE(testing::Message() << "billiard " << c.billiard);
        GameFixture game(c.billiard);
        game.scene().device().language = platform::SystemLanguage::ChineseTraditional;
        game.match().tipIndex = 2;  // left over from another match
        game.start();
        EXPECT_EQ(game.match().tipIndex, c.tip);
        EXPECT_EQ(game.hud().tipText->text, pool::wording(c.tip, platform::SystemLanguage::ChineseTraditional));

        // The referee changes the tip later; the HUD shows whatever it holds now.
        game.match().tipIndex = 4;
        game.stepFrames(1);
        EXPECT_EQ(game.hud().tipText->text, pool::wording(4, platform::SystemLanguage::ChineseTraditional));
    }
}

TEST(PowerBar, PowerFollowsThePressPositionOnTheBar)
{
    // 800 x 480: design units are pixels, so the bar's edges can be hit exactly. The bar's
    // column starts 5 units right of the group, which this screen shifts by about 8.
    float column = 0.0f;
    {
        GameFixture probe(8);
        probe.start();
        column = probe.powerBar().xOffset + 5.0f;
        ASSERT_NEAR(column, 13.0f, 1e-3f);
    }
    struct Case {
        const char* what;
        glm::vec2 press;
        glm::vec2 slide;
        int bars;
    };
    const Case cases[] = {
        {"top step", {column + 20, 125.0f}, {column + 20, 125.0f}, 22},
        {"just under the top step", {column + 20, 134.9f}, {column + 20, 134.9f}, 22},
        {"second step", {column + 20, 135.0f}, {column + 20, 135.0f}, 21},
        {"middle", {column + 20, 240.0f}, {column + 20, 240.0f}, 11},
        {"bottom step", {column + 20, 335.0f}, {column + 20, 335.0f}, 1},
        {"last unit of the bar", {column + 20, 344.9f}, {column + 20, 344.9f}, 1},
        {"left edge of the bar", {column, 200.0f}, {column, 200.0f}, 15},
        {"slid far above the bar", {column + 20, 300.0f}, {column + 20, 20.0f}, 22},
        {"slid below the bar", {column + 20, 150.0f}, {column + 20, 470.0f}, 1},
        {"slid off sideways", {column + 20, 150.0f}, {600.0f, 240.0f}, 11},
        // Not on the bar: the rectangle is half open, so its right and bottom edges are outside.
        {"below the bar", {column + 20, 345.0f}, {column + 20, 150.0f}, 7},
        // The 40-unit column takes presses over a finger's 7 mm: 44 units at 160 dpi, 2 a side.
        {"a finger's edge right of the column", {column + 42, 150.0f}, {column + 42, 150.0f}, 20},
        {"a finger's edge left of the column", {column - 2, 150.0f}, {column - 2, 150.0f}, 20},
        {"right of the bar", {column + 42.1f, 150.0f}, {column + 42.1f, 150.0f}, 7},
        {"left of the bar", {column - 2.1f, 150.0f}, {column - 2.1f, 150.0f}, 7},
        {"above the bar", {column + 20, 124.0f}, {column + 20, 200.0f}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameFixture game(8);
        game.start();
        game.match().restBars = 7;
        game.scene().pointerDown(pixelOf(game, c.press));
        game.stepFrames(1);
        game.scene().pointerMove(pixelOf(game, c.slide));
        game.stepFrames(1);
        EXPECT_EQ(game.match().restBars, c.bars);
        game.scene().pointerUp(pixelOf(game, c.slide));
        game.stepFrames(1);
        EXPECT_EQ(game.match().restBars, c.bars) << "the release changed the power";
    }
}

// A tap is a press and its release however few frames apart: pressed and released in one
// frame, the bar still takes the power where it landed.
TEST(PowerBar, ATapPressedAndReleasedInOneFrameSetsThePower)
{
    struct Case {
        float y;
        int bars;
    };
    const Case cases[] = {{125.0f, 22}, {240.0f, 11}, {335.0f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at y " << c.y);
        GameFixture game(8);
        game.start();
        game.match().restBars = 7;
        const glm::vec2 at = pixelOf(game, {game.powerBar().xOffset + 25.0f, c.y});
        game.scene().pointerDown(at);
        game.scene().pointerUp(at);
        game.stepFrames(1);
        EXPECT_EQ(game.match().restBars, c.bars);
        game.stepFrames(2);
        EXPECT_EQ(game.match().restBars, c.bars);
        EXPECT_FALSE(game.match().touchFlag) << "the tap's press outlived it";
    }
}

TEST(PowerBar, PressesWhileTheBallsRollAreNotRecorded)
{
    GameFixture game(8);
    game.start();
    game.match().restBars = 7;
    game.strikeDone();
    game.scene().pointerDown(pixelOf(game, {33.0f, 130.0f}));
    game.stepFrames(1);
    EXPECT_EQ(game.match().restBars, 7);
}

TEST(PowerBar, OnlyPressesAwayFromTheBarAndButtonsTurnTheCamera)
{
    // The view behind the cue turns the aim on sideways drags of more than a degree a frame:
    // 20 design units are 30 pixels on this screen, 7.5 degrees at 4 pixels a degree.
    struct Case {
        const char* what;
        std::vector<glm::vec2> path;  // the press, then one step per frame
        bool lastStepTurns;
    };
    const Case cases[] = {
        {"from the table", {{400, 240}, {420, 240}, {440, 240}}, true},
        {"from the bar, over the whole screen", {{25, 200}, {400, 200}, {600, 240}, {620, 240}}, false},
        {"from the bar, over the table", {{25, 200}, {400, 240}, {420, 240}, {440, 240}}, false},
        {"within the button strip", {{20, 450}, {370, 450}, {390, 450}, {410, 450}}, false},
        {"from the table into the button strip", {{400, 240}, {390, 450}, {410, 450}, {430, 450}}, true},
        {"from the button strip onto the table", {{20, 450}, {400, 240}, {420, 240}}, true},
        {"within the corner square", {{735, 25}, {745, 25}, {755, 25}}, false},
        // Below the ball counter, which takes the presses on it.
        {"from the table into the corner square", {{690, 70}, {740, 25}, {755, 25}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameFixture game(8);
        game.scene().device().screenWidth = 1280;
        game.scene().device().screenHeight = 720;
        game.start();
        const int bars = game.match().restBars;
        game.scene().pointerDown(pixelOf(game, c.path.front()));
        game.stepFrames(1);
        EXPECT_FLOAT_EQ(game.match().totalRotation, 0.0f) << "the press itself turned the aim";
        float before = game.match().totalRotation;
        for (std::size_t i = 1; i < c.path.size(); ++i) {
            before = game.match().totalRotation;
            game.scene().pointerMove(pixelOf(game, c.path[i]));
            game.stepFrames(1);
        }
        const bool turned = game.match().totalRotation != before;
        EXPECT_EQ(turned, c.lastStepTurns) << "heading " << before << " -> " << game.match().totalRotation;
        const bool fromBar = c.path.front().x < 45.0f && c.path.front().y >= 125.0f && c.path.front().y < 345.0f;
        if (fromBar) {
            EXPECT_FLOAT_EQ(game.match().totalRotation, 0.0f) << "a press on the bar turned the aim";
            EXPECT_FALSE(game.match().touchFlag);
        } else {
            EXPECT_EQ(game.match().restBars, bars) << "a press away from the bar changed the power";
        }
        game.scene().pointerUp(pixelOf(game, c.path.back()));
        game.stepFrames(1);
    }
}

TEST(PowerBar, FillShowsTheLowestPartOfItsPictureInTheLitSteps)
{
    struct Case {
        int bars;
        float top;     // of the fill inside the group
        float height;  // of the fill
    };
    for (const Case c : {Case{22, 5.0f, 220.0f}, Case{5, 175.0f, 50.0f}, Case{1, 215.0f, 10.0f}}) {
        SCOPED_TRACE(testing::Message() << c.bars << " bars");
        GameFixture game(8);
        nameThePictures(game.powerBar());
        game.start();
        game.match().restBars = c.bars;
        game.stepFrames(1);
        const auto fill = drawn(game, {"fill"});
        ASSERT_EQ(fill.size(), 1u);
        EXPECT_TRUE(near(glm::vec4(fill[0].rect.x, fill[0].rect.y, fill[0].rect.width, fill[0].rect.height),
                         glm::vec4(5.0f, c.top, 40.0f, c.height)));
        // u0, v0 from the bottom of the picture, u1, v1.
        EXPECT_TRUE(near(fill[0].uv, glm::vec4(0.0f, 0.0f, 1.0f, static_cast<float>(c.bars) / 22.0f)));
        // On the screen (800 x 480 is the design area itself), inside the group shifted by 8.
        EXPECT_TRUE(near(fill[0].corners[0], glm::vec2(8.0f + 5.0f, 120.0f + c.top), 1e-3f));
    }
}

TEST(PowerBar, CountdownFollowsTheGameClockInWholeSeconds)
{
    GameFixture game(8);
    game.prefs().setInt(pool::prefkeys::isTime, 1);
    nameThePictures(game.powerBar());
    platform::Engine& engine = game.engine();
    // Frame times that add up exactly in binary, so whole seconds fall where the test says.
    engine.runFrame(0.75f);
    ASSERT_TRUE(game.powerBar().isStartTime);
    EXPECT_EQ(game.match().showTime, 720);
    EXPECT_EQ(clockText(game), "12:00");

    engine.runFrame(0.125f);
    EXPECT_EQ(game.match().showTime, 720) << "at 0.875 s";
    engine.runFrame(0.125f);
    EXPECT_EQ(game.match().showTime, 719) << "the first drop comes at the game clock's next whole second";

    engine.runFrame(2.0f);
    EXPECT_EQ(game.match().showTime, 717) << "a frame of two seconds drops two";
    EXPECT_EQ(clockText(game), "11:57");

    engine.runFrame(652.5f);
    EXPECT_EQ(game.match().showTime, 65);
    EXPECT_EQ(clockText(game), "01:05");
    EXPECT_EQ(game.hud().openWindow(), pool::UI::Window::None);

    // Past the end in one frame: one loss, and the clock is gone.
    engine.runFrame(70.0f);
    EXPECT_LE(game.match().showTime, 0);
    EXPECT_EQ(game.hud().openWindow(), pool::UI::Window::Lose);
    EXPECT_FALSE(game.powerBar().isStartTime);
    EXPECT_EQ(clockText(game), "");
    const int left = game.match().showTime;
    game.stepFrames(30);
    engine.runFrame(10.0f);
    EXPECT_EQ(game.hud().windowsOpened(), 1) << "the loss was declared more than once";
    EXPECT_EQ(game.match().showTime, left) << "the stopped clock still counts";
}

TEST(PowerBar, LossComesAtExactlyZero)
{
    GameFixture game(9);
    game.prefs().setInt(pool::prefkeys::isTime, 1);
    platform::Engine& engine = game.engine();
    engine.runFrame(0.5f);
    engine.runFrame(719.0f);
    EXPECT_EQ(game.match().showTime, 1);
    EXPECT_EQ(game.hud().openWindow(), pool::UI::Window::None);
    engine.runFrame(0.5f);
    EXPECT_EQ(game.match().showTime, 0);
    EXPECT_EQ(game.hud().openWindow(), pool::UI::Window::Lose);
}

TEST(PowerBar, PracticeRunsNoClock)
{
    struct Case {
        int isTime;
        bool runs;
    };
    for (const Case c : {Case{0, false}, Case{-1, false}, Case{1, true}, Case{2, true}}) {
        SCOPED_TRACE(testing::Message() << "isTime " << c.isTime);
        GameFixture game(8);
        game.prefs().setInt(pool::prefkeys::isTime, c.isTime);
        nameThePictures(game.powerBar());
        game.engine().runFrame(0.5f);
        game.engine().runFrame(30.0f);
        EXPECT_EQ(game.powerBar().isStartTime, c.runs);
        EXPECT_EQ(game.match().showTime, c.runs ? 690 : 720);
        EXPECT_EQ(clockText(game), c.runs ? "11:30" : "");
        game.engine().runFrame(800.0f);
        EXPECT_EQ(game.hud().openWindow(), c.runs ? pool::UI::Window::Lose : pool::UI::Window::None);
    }
}

TEST(PowerBar, ClockGlyphsSitLowerWhileTheMessageWindowIsShown)
{
    struct Case {
        bool windowShown;
        float top;
    };
    // Shown, the window's lower edge less 4 (40 under the design's 44 units), however high the
    // window has grown for its text.
    for (Case c : {Case{false, 8.0f}, Case{true, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << "message window shown: " << c.windowShown);
        GameFixture game(8);
        game.prefs().setInt(pool::prefkeys::isTime, 1);
        nameThePictures(game.powerBar());
        ASSERT_NE(game.powerBar().MessageWindow.get(), nullptr) << "the scene gives the bar no message window";
        game.powerBar().MessageWindow->setActive(c.windowShown);
        game.start();
        if (c.windowShown) {
            const platform::UiRect window = game.powerBar().MessageWindow->getComponent<platform::UiElement>()->rect();
            EXPECT_GE(window.height, 44.0f);
            c.top = std::round(window.y + window.height) - 4.0f;
        }
        const auto glyphs = drawn(game, clockGlyphs());
        ASSERT_EQ(glyphs.size(), 5u);
        for (std::size_t k = 0; k < glyphs.size(); ++k) {
            SCOPED_TRACE(k);
            // 800 x 480 is the design area itself: 32-unit glyphs 38 units apart from x 300.
            EXPECT_TRUE(near(glyphs[k].corners[0], glm::vec2(300.0f + 38.0f * static_cast<float>(k), c.top)));
            EXPECT_TRUE(near(glyphs[k].corners[2], glm::vec2(332.0f + 38.0f * static_cast<float>(k), c.top + 32.0f)));
        }
    }
}

}  // namespace

TEST(PowerBar, AScreenWithoutAreaShiftsTheBarNowhere)
{
    const struct {
        int w, h;
    } screens[] = {{0, 0}, {800, 0}, {0, 480}, {-5, 480}};
    for (const auto& s : screens) EXPECT_EQ(pool::PowerBar::offsetFor(s.w, s.h), 0.0f) << s.w << " x " << s.h;
    EXPECT_GT(pool::PowerBar::offsetFor(800, 600), 0.0f) << "narrower than 1.7 moves it right";
}
