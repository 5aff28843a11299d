// The GL renderer in a real window (a virtual display in CI), on desktop GL 3.3 and on GL ES 3.0:
// what the cameras, the table, particles, the GUI and the retained UI put on the screen.
#include "scenes/Table.h"

#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/device/Log.h"
#include "platform/device/SdlWindow.h"
#include "platform/gui/Gui.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRender.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>

namespace {

// Channels run from 0 to 255 and are held as int, so sums and differences cannot wrap. Brightness
// therefore runs from 0 to 765: white gives 765, pure yellow 510, and a threshold of 600 lets only
// nearly white pixels through.
struct Rgb {
    int r, g, b;
    int brightness() const { return r + g + b; }
};

// The expectations stream pixels into their messages, and this operator is what makes them
// readable there.
std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// Draws a picture and, in a group that clips it, a second one, in every GUI pass.
class GuiProbe : public platform::Component {
public:
    // Set by the test after addComponent has returned and before the first frame is run.
    platform::Texture picture;
    void onGUI() override
    {
        platform::Gui& gui = engine().gui();
        gui.drawTexture({10, 10, 40, 40}, picture);
        // Inside a group, positions count from its corner: the picture would span x 100 to 160 on
        // the screen and is cut at 120. The test therefore finds yellow at x 110 and none at x
        // 130.
        gui.beginGroup({100, 10, 20, 40});
        gui.drawTexture({0, 0, 60, 40}, picture);  // only its left 20 show
        gui.endGroup();
    }
};

// A picture whose top half is red and bottom half blue (rows from the top, as files are).
platform::Texture redOverBlue()
{
    auto data = std::make_shared<platform::TextureData>();
    data->name = "red-over-blue";
    data->width = 2;
    data->height = 4;
    // Rows 0 and 1 are red, rows 2 and 3 blue. Each pixel adds four bytes in row order, so the 2
    // by 4 picture ends with 32 bytes; width, height and the byte count have to agree.
    for (int row = 0; row < 4; ++row) {
        for (int x = 0; x < 2; ++x) {
            if (row < 2)
                data->rgba.insert(data->rgba.end(), {255, 0, 0, 255});
            else
                data->rgba.insert(data->rgba.end(), {0, 0, 255, 255});
        }
    }
    return platform::Texture(std::move(data));
}

// Draws the picture whole, then only its upper half through texture coordinates (v up).
class GuiPictureProbe : public platform::Component {
public:
    platform::Texture picture;
    void onGUI() override
    {
        platform::Gui& gui = engine().gui();
        gui.drawTexture({10, 10, 40, 80}, picture);
        // With v counted upwards, v 0.5 to 1 is the upper half, stretched over all 80 pixels. At
        // screen y 60, 50 pixels down, v is 1 - 0.5 * 50 / 80 = 0.69, still in the red; the whole
        // picture above is already blue there.
        gui.drawTextureWithTexCoords({60, 10, 40, 80}, picture, {0.0f, 0.5f, 1.0f, 0.5f});
    }
};

// Four pixels of one colour: wherever the picture is sampled, and however it is filtered or
// stretched, the same colour comes out.
platform::Texture solid(glm::u8vec4 color)
{
    auto data = std::make_shared<platform::TextureData>();
    data->name = "solid";
    data->width = data->height = 2;
    for (int i = 0; i < 4; ++i) data->rgba.insert(data->rgba.end(), {color.r, color.g, color.b, color.a});
    return platform::Texture(std::move(data));
}

// A test builds its scene with camera() and box(), runs it with frames(), then looks at the result
// through at(). The parameter picks the context: false for desktop GL, true for GL ES. SetUp goes
// from window to renderer to engine, and TearDown goes back the other way.
class GlRenderTest : public ::testing::TestWithParam<bool> {
protected:
    static constexpr int kWidth = 400, kHeight = 240;

    void SetUp() override
    {
        // A skip in SetUp leaves out the test body, but TearDown still runs; it then resets two
        // null pointers, which does nothing.
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
            GTEST_SKIP() << "no DISPLAY: the window tests need a display (scripts/test.sh starts Xvfb)";
        }
        platform::WindowSettings settings;
        settings.width = kWidth;
        settings.height = kHeight;
        settings.gles = GetParam();
        std::string error;
        // A null window means failure, with the reason in error. The fatal assertion leaves SetUp
        // at once and keeps the test body from running without a window; the renderer below is
        // handled in the same way.
        window = platform::SdlWindow::open(settings, error);
        ASSERT_TRUE(window) << error;
        platform::Backends backends;
        backends.render = window->createRenderer(error);
        ASSERT_TRUE(backends.render) << error;
        // The move hands the renderer to the engine, which owns it from here on. This is why
        // TearDown has to end the engine before the window.
        engine = std::make_unique<platform::Engine>(std::move(backends));
        const glm::ivec2 size = window->drawableSize();
        // at() computes its index from kWidth, so the window must have exactly this many pixels.
        // On a display scaled by two, the drawable would be 800 by 480 and each lookup would land
        // on the wrong pixel.
        ASSERT_EQ(size, glm::ivec2(kWidth, kHeight)) << "the test expects no display scaling";
        engine->device().screenWidth = size.x;
        engine->device().screenHeight = size.y;
    }

    void TearDown() override
    {
        // GL objects go while their context lives.
        engine.reset();
        window.reset();
        // Read after both resets, so an error logged while the renderer and the window are being
        // taken down fails the test too.
        EXPECT_EQ(log.text().find("gl: error"), std::string::npos) << log.text();
    }

    // The up vector must not be parallel to the view direction: a camera looking straight down has
    // to pass something other than the default, as the table test does with +z. The background has
    // no red and no green, so whatever shows in those channels was drawn by the scene.
    platform::Camera& camera(glm::vec3 position, glm::vec3 target, glm::vec3 up = {0, 1, 0})
    {
        platform::GameObject& o = engine->createObject("Camera");
        o.transform().setPosition(position);
        o.transform().lookAt(target, up);
        platform::Camera& c = o.addComponent<platform::Camera>();
        c.backgroundColor = {0.0f, 0.0f, 0.25f, 1.0f};
        return c;
    }

    // The mesh reaches one unit from its centre to each side, so at scale 1 the box is two units
    // wide. Being unlit, it shows its plain colour, and a test can expect a full channel without
    // reckoning with light or shade.
    platform::GameObject& box(glm::vec3 position, glm::vec4 color, glm::vec3 scale = glm::vec3(1.0f))
    {
        platform::GameObject& o = engine->createObject("Box");
        o.transform().setPosition(position);
        o.transform().localScale = scale;
        platform::Renderer& r = o.addComponent<platform::Renderer>();
        r.mesh = platform::meshes::box({1.0f, 1.0f, 1.0f});
        r.material().lit = false;
        r.material().color = color;
        return o;
    }

    // Pixel at (x, y) counted from the top left, after the last frame.
    Rgb at(int x, int y) const
    {
        // Four bytes per pixel, rows from the top: (30, 30) starts at byte (30 * 400 + 30) * 4 =
        // 48120. The fourth byte, alpha, is left out. Valid only after frames() has filled the
        // pixels.
        const std::size_t i = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    // A world point's pixel, counted from the top left.
    static glm::ivec2 pixelOf(const platform::Camera& c, glm::vec3 world)
    {
        const glm::vec3 p = c.worldToScreenPoint(world);
        // Screen points count y from the bottom and at() counts it from the top, hence the flip: y
        // 0 becomes row 239. A point outside the view is not caught here, so callers must pass one
        // that is in sight.
        return {static_cast<int>(p.x), kHeight - 1 - static_cast<int>(p.y)};
    }

    // Runs the engine, then keeps the last frame's picture in pixels. It returns void because the
    // fatal assertions below can only be used in a function that returns nothing; code that needs
    // the picture reads or copies the member.
    void frames(int count)
    {
        engine->flushAwake();
        for (int i = 0; i < count; ++i) engine->runFrame();
        int w = 0, h = 0;
        // The picture is read before present(), and so is the screenshot: after a swap the content
        // of the back buffer is undefined.
        pixels = window->readPixels(w, h);
        ASSERT_EQ(w, kWidth);
        ASSERT_EQ(h, kHeight);
        // SOLOPOOL_SHOTS=folder keeps each test's picture, to look at what a failure saw.
        if (const char* folder = std::getenv("SOLOPOOL_SHOTS")) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            std::string name = std::string(info->name()) + ".png";
            // The name of a parameterised test contains a slash, as in "Name/GL33", which would be
            // taken for a folder. It becomes "Name_GL33.png", so the two contexts keep separate
            // pictures. Each call of frames() within a test uses the same name.
            for (char& ch : name) ch = ch == '/' ? '_' : ch;
            window->screenshot(std::string(folder) + "/" + name);
        }
        window->present();
    }

    // Lives as long as the fixture, so its text can still be searched when engine and window are
    // gone.
    platform::log::Capture log;
    std::unique_ptr<platform::SdlWindow> window;
    std::unique_ptr<platform::Engine> engine;
    // Overwritten by each call of frames(). A test that compares two frames must copy the first
    // before it runs the second.
    std::vector<std::uint8_t> pixels;
};

TEST_P(GlRenderTest, TableFromAboveShowsClothRailsAndSixPockets)
{
    pool::buildTable(*engine);
    platform::Camera& top = camera({0, 34, 0}, {0, 0, 0}, {0, 0, 1});
    frames(1);
    const Rgb cloth = at(kWidth / 2, kHeight / 2);
    EXPECT_GT(cloth.g, cloth.r + 20) << "the bed is green cloth: " << cloth;
    EXPECT_GT(cloth.g, cloth.b + 20) << cloth;

    // Between the end rail's diamonds.
    const glm::ivec2 railPixel = pixelOf(top, {1.5f, pool::TableLayout::kRailTop, 13.6f});
    const Rgb rail = at(railPixel.x, railPixel.y);
    EXPECT_GT(rail.r, rail.g) << "the rails are wood: " << rail;

    for (const auto& pocket : pool::TableLayout::pockets()) {
        const glm::ivec2 p = pixelOf(top, {pocket.centre.x, pool::TableLayout::kBedY, pocket.centre.y});
        SCOPED_TRACE("pocket at x " + std::to_string(pocket.centre.x) + ", z " + std::to_string(pocket.centre.y));
        EXPECT_LT(at(p.x, p.y).brightness() * 2, cloth.brightness()) << "a pocket is a dark hole: " << at(p.x, p.y);
    }
}

TEST_P(GlRenderTest, PixelRectStartingLeftOfTheScreenIsDrawnAsGiven)
{
    platform::Camera& c = camera({0, 0, -10}, {0, 0, 0});
    // The view is a full screen wide but starts a quarter screen left: its centre is at W / 4.
    c.setPixelRect({-kWidth / 4.0f, 0.0f, static_cast<float>(kWidth), static_cast<float>(kHeight)});
    box({0, 0, 0}, {1, 0, 0, 1}, glm::vec3(0.5f));
    frames(1);
    EXPECT_GT(at(kWidth / 4, kHeight / 2).r, 200) << at(kWidth / 4, kHeight / 2);
    // The rectangle covers x -100 to 300. Pushed back to start at 0, it would have its centre, and
    // the red box, here at x 200.
    EXPECT_LT(at(kWidth / 2, kHeight / 2).r, 50) << "not clamped into the screen: " << at(kWidth / 2, kHeight / 2);
}

TEST_P(GlRenderTest, MirroredObjectsStillShowTheirFrontFaces)
{
    camera({0, 0, -10}, {0, 0, 0});
    // One negative axis reverses the order in which a triangle's corners turn, so front faces
    // would look like back faces. Two negative axes amount to a half turn and leave that order
    // alone.
    box({-2, 0, 0}, {0, 1, 0, 1}, {-1, 1, 1});
    box({2, 0, 0}, {0, 1, 0, 1}, {1, -1, -1});  // two flips: not mirrored
    frames(1);
    // The camera looks along +z, so world -x is on the screen's left.
    const int left = kWidth / 2 - 60, right = kWidth / 2 + 60;
    EXPECT_GT(at(left, kHeight / 2).g, 200) << at(left, kHeight / 2);
    EXPECT_GT(at(right, kHeight / 2).g, 200) << at(right, kHeight / 2);
}

TEST_P(GlRenderTest, CamerasDrawInIncreasingDepth)
{
    // The inset is created first on purpose of the check: drawn in order of creation, the
    // full-screen camera would come second and paint its blue over the red.
    platform::Camera& inset = camera({0, 0, -10}, {0, 0, 0});
    inset.depth = 1.0f;
    inset.backgroundColor = {1, 0, 0, 1};
    inset.setPixelRect({0, 0, kWidth / 2.0f, kHeight / 2.0f});  // bottom left quarter
    platform::Camera& full = camera({0, 0, -10}, {0, 0, 0});
    full.depth = 0.0f;
    full.backgroundColor = {0, 0, 1, 1};
    frames(1);
    // Pixel rectangles count from the bottom and at() from the top, so the bottom left quarter is
    // found at row 180. The second pixel, at the top right, shows that the inset clears no more
    // than its own rectangle.
    EXPECT_GT(at(kWidth / 4, kHeight * 3 / 4).r, 200)
        << "the deeper camera draws last: " << at(kWidth / 4, kHeight * 3 / 4);
    EXPECT_GT(at(kWidth * 3 / 4, kHeight / 4).b, 200) << at(kWidth * 3 / 4, kHeight / 4);
}

TEST_P(GlRenderTest, ParticlesGlowAroundTheirEmitter)
{
    camera({0, 0, -10}, {0, 0, 0});
    platform::GameObject& marker = engine->createObject("Marker");
    platform::ParticleSystem& halo = marker.addComponent<platform::ParticleSystem>();
    halo.startColor = {0, 1, 0, 1};
    halo.startSize = 2.0f;
    halo.rate = 120.0f;
    halo.lifetime = 1.0f;
    // The emitter needs some frames to fill up; one frame would show few particles or none. Green
    // is 0 in the background, so the green measured below comes from the glow.
    frames(30);
    const Rgb centre = at(kWidth / 2, kHeight / 2);
    EXPECT_GT(centre.g, 120) << "a green glow over the dark blue background: " << centre;
    EXPECT_LT(at(10, 10).g, 20) << "and nothing far from it: " << at(10, 10);
}

TEST_P(GlRenderTest, GuiAndRetainedUiDrawOverTheScene)
{
    camera({0, 0, -10}, {0, 0, 0});
    engine->createObject("Gui").addComponent<GuiProbe>().picture = solid({255, 255, 0, 255});

    platform::GameObject& canvas = engine->createObject("Canvas");
    canvas.addComponent<platform::UiCanvas>();
    platform::GameObject& panel = engine->createObject("Panel");
    panel.setParent(&canvas, false);
    // In design pixels; at a scale of 0.5 the panel covers x 100 to 150 and y 10 to 30 on the
    // screen.
    panel.addComponent<platform::UiElement>().setRect(200, 20, 100, 40);
    panel.addComponent<platform::UiImage>().color = {1, 0, 1, 1};
    platform::GameObject& title = engine->createObject("Title");
    title.setParent(&canvas, false);
    title.addComponent<platform::UiElement>().setRect(20, 120, 360, 80);
    platform::UiText& text = title.addComponent<platform::UiText>();
    text.text = "单人台球 Solo";
    text.fontSize = 60.0f;
    text.color = {1, 1, 1, 1};
    frames(1);

    // The GUI matrix is the identity here; the canvas scales by 240 / 480 = 0.5.
    EXPECT_GT(at(30, 30).r, 200) << at(30, 30);
    EXPECT_GT(at(30, 30).g, 200) << "the GUI picture: " << at(30, 30);
    EXPECT_GT(at(110, 30).g, 200) << "inside the group: " << at(110, 30);
    EXPECT_LT(at(130, 30).g, 50) << "clipped by the group: " << at(130, 30);
    // The group's picture overlaps the panel up to x 120, so the panel is read at x 125, to the
    // right of it. The two pixels read at row 30 lie just below the panel.
    const Rgb panelPixel = at(125, 20);
    EXPECT_GT(panelPixel.r, 200) << "the UI panel: " << panelPixel;
    EXPECT_GT(panelPixel.b, 200) << panelPixel;
    EXPECT_LT(panelPixel.g, 50) << panelPixel;

    // Text: bright glyph pixels inside the label's rectangle, none far outside it.
    int bright = 0, brightOutside = 0;
    // The label's rectangle (20, 120, 360, 80), halved, is x 10 to 190 and y 60 to 100. Only white
    // text passes 600: the yellow picture and the magenta panel both stop at 510.
    for (int y = 60; y < 100; ++y) {
        for (int x = 10; x < 190; ++x) bright += at(x, y).brightness() > 600 ? 1 : 0;
    }
    for (int y = 105; y < 200; ++y) {
        for (int x = 10; x < 190; ++x) brightOutside += at(x, y).brightness() > 600 ? 1 : 0;
    }
    EXPECT_GT(bright, 150) << "the label's glyphs";
    EXPECT_EQ(brightOutside, 0);
    // The Chinese characters come first: their half of the line has glyphs too.
    int brightChinese = 0;
    for (int y = 60; y < 100; ++y) {
        // The font is 30 pixels high on the screen and a Chinese character is about as wide as it
        // is high, so these 60 columns have room for about two of them. Latin letters alone would
        // not satisfy this count.
        for (int x = 10; x < 70; ++x) brightChinese += at(x, y).brightness() > 600 ? 1 : 0;
    }
    EXPECT_GT(brightChinese, 60) << "Chinese glyphs drawn (fonts-wqy-microhei installed?)";
}

TEST_P(GlRenderTest, PicturesKeepTheirTopUpInTheSceneAndTheGui)
{
    camera({0, 0, -10}, {0, 0, 0});
    platform::GameObject& sign = engine->createObject("Sign");
    sign.transform().setPosition({3, 0, 0});  // on the screen's right: the camera looks along +z
    platform::Renderer& r = sign.addComponent<platform::Renderer>();
    r.mesh = platform::meshes::quad(2.0f, 4.0f);
    r.material().lit = false;
    r.material().mainTexture = redOverBlue();
    engine->createObject("Gui").addComponent<GuiPictureProbe>().picture = redOverBlue();
    frames(1);

    struct Case {
        const char* what;
        int x, y;
        bool red;
    };
    // The scene has one camera, so the first in the list is the right one. The points lie 1.5
    // units above and below the sign's middle, well away from the seam at y 0, where filtering may
    // mix red and blue.
    const glm::ivec2 signTop = pixelOf(*engine->componentsOfType<platform::Camera>()[0], {3, 1.5f, 0});
    const glm::ivec2 signBottom = pixelOf(*engine->componentsOfType<platform::Camera>()[0], {3, -1.5f, 0});
    const Case cases[] = {
        // Five eighths down the 80-pixel quads: blue in the whole picture, red in its upper half.
        {"GUI picture, top", 30, 20, true},
        {"GUI picture, lower part", 30, 60, false},
        {"GUI upper half stretched, top", 80, 20, true},
        {"GUI upper half stretched, lower part", 80, 60, true},
        {"mesh quad, top", signTop.x, signTop.y, true},
        {"mesh quad, bottom", signBottom.x, signBottom.y, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Rgb p = at(c.x, c.y);
        // Both channels are checked, so neither a mixture of the two colours nor the dark blue
        // background can pass.
        if (c.red) {
            EXPECT_GT(p.r, 200) << p;
            EXPECT_LT(p.b, 60) << p;
        } else {
            EXPECT_GT(p.b, 200) << p;
            EXPECT_LT(p.r, 60) << p;
        }
    }
}

TEST_P(GlRenderTest, LabelsAreAlignedAndWrappedInTheirRectangle)
{
    camera({0, 0, -10}, {0, 0, 0});
    platform::GameObject& canvas = engine->createObject("Canvas");
    canvas.addComponent<platform::UiCanvas>();
    // Makes a label as an object of its own under the canvas. The rectangle is given in design
    // pixels, so each number is twice what the checks below read on the screen.
    auto label = [&](const char* name, platform::UiRect rect, const char* text, platform::TextAnchor alignment) {
        platform::GameObject& o = engine->createObject(name);
        o.setParent(&canvas, false);
        o.addComponent<platform::UiElement>().setRect(rect.x, rect.y, rect.width, rect.height);
        platform::UiText& t = o.addComponent<platform::UiText>();
        t.text = text;
        t.fontSize = 40.0f;  // 20 pixels on this 240-pixel-high screen
        t.alignment = alignment;
    };
    // Design pixels are half screen pixels here.
    label("Centred", {0, 0, 400, 200}, "Score", platform::TextAnchor::MiddleCenter);
    // Covers x 200 to 300 on the screen. At 20 pixels a letter, 13 characters need more than 100
    // pixels in one line, so the text has to break at its space.
    label("Wrapped", {400, 0, 200, 400}, "Game Complete", platform::TextAnchor::UpperLeft);
    label("Right", {0, 300, 400, 100}, "12:00", platform::TextAnchor::LowerRight);
    frames(1);

    struct Box {
        // The start values are an empty box turned inside out: the first bright pixel replaces all
        // four. If none is found, x1 stays -1, which is what the ASSERT_GE checks look for before
        // the other edges are used.
        int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
    };
    auto glyphs = [&](int left, int top, int right, int bottom) {
        Box b;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                // Takes white glyphs and leaves out the background and the faint edges of letters.
                // The box therefore holds bright pixels only, with both ends included.
                if (at(x, y).brightness() < 450) continue;
                b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
            }
        }
        return b;
    };
    const Box centred = glyphs(0, 0, 200, 100);
    ASSERT_GE(centred.x1, 0) << "no glyphs of the centred label";
    // The rectangle is 200 by 100 pixels on the screen, so its middle is (100, 50). The height
    // gets more tolerance because "Score" has no letter below the baseline, and its bright box
    // need not lie at the middle of the line.
    EXPECT_NEAR((centred.x0 + centred.x1) / 2.0, 100.0, 4.0);
    EXPECT_NEAR((centred.y0 + centred.y1) / 2.0, 50.0, 6.0);

    // The search goes on to x 400, well past the label's edge at 300, so text that ran over would
    // be found.
    const Box wrapped = glyphs(200, 0, 400, 200);
    ASSERT_GE(wrapped.x1, 0) << "no glyphs of the wrapped label";
    EXPECT_LE(wrapped.x1, 300) << "kept within its 100-pixel width";
    EXPECT_GT(wrapped.y1 - wrapped.y0, 30) << "two lines of 20 pixels";

    // The label's lower right corner is (200, 200). The glyphs must come close to it on both
    // sides, and the last check rules out a text that is stretched or starts at the left.
    const Box right = glyphs(0, 150, 200, 200);
    ASSERT_GE(right.x1, 0) << "no glyphs of the right-aligned label";
    EXPECT_GE(right.x1, 193);
    EXPECT_GE(right.y1, 190);
    EXPECT_GT(right.x0, 120) << "a short text stays at the right";
}

TEST_P(GlRenderTest, DistinctColoursOfALitScene)
{
    pool::buildTable(*engine);
    platform::GameObject& ball = engine->createObject("Ball");
    ball.transform().setPosition({0, 0.98f, 0});
    platform::Renderer& r = ball.addComponent<platform::Renderer>();
    r.mesh = platform::meshes::sphere(0.5f);
    r.material().color = {0.9f, 0.1f, 0.1f, 1};
    r.material().specular = 64.0f;
    const platform::Camera& view = camera({0, 4, -6}, {0, 0.98f, 0});
    frames(1);
    std::set<int> colours;
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        // Keeps five bits of each channel and packs them into one number: (200, 100, 50) becomes
        // 25, 12, 6, that is 25990. Shades less than 8 apart mostly fall together, so tiny
        // differences do not fill the set.
        colours.insert((pixels[i] >> 3) << 10 | (pixels[i + 1] >> 3) << 5 | (pixels[i + 2] >> 3));
    }
    EXPECT_GT(colours.size(), 40u) << "lighting shades the ball, the cushions and the rails";
    // The highlight: the ball's brightest pixel is far brighter than its colour alone.
    const glm::ivec2 centre = pixelOf(view, {0, 0.98f, 0});
    // The ball's own colour, 0.9, 0.1, 0.1, adds up to about 280 of 765. Over 600 needs much green
    // and blue as well, which a white highlight brings.
    int brightest = 0;
    for (int y = centre.y - 25; y <= centre.y + 25; ++y) {
        for (int x = centre.x - 25; x <= centre.x + 25; ++x) brightest = std::max(brightest, at(x, y).brightness());
    }
    EXPECT_GT(brightest, 600) << "a specular highlight on the ball";
}

// While the first draws of a view hold still, frames copy them from the still copy and make only
// the rest; the picture must be the one a frame drawn in full shows, to the bit.
class GlStillCopyTest : public GlRenderTest {
protected:
    void SetUp() override
    {
        GlRenderTest::SetUp();
        // A skip or a fatal failure inside the base SetUp returns from that function only. Without
        // this check the code would go on to gl() with a null engine.
        if (IsSkipped() || HasFatalFailure()) return;
        if (!gl().stillCopyPossible()) {
            // Mesa's software screen has a 32-bit fixed-point depth, which GL ES cannot copy.
            GTEST_SKIP() << "no still copy matches this screen's depth: every frame is drawn in full";
        }
    }
    // The cast to a reference throws std::bad_cast if the engine's renderer is of another type,
    // instead of giving a null pointer.
    platform::GlRender& gl() { return dynamic_cast<platform::GlRender&>(engine->render()); }
    std::size_t copied() { return gl().drawsCopiedInLastFrame(); }

    static platform::Mesh flat(float half)
    {
        // A square in the x-z plane, 2 * half long. In both triangles the cross product of the
        // edges points up, in agreement with the normals. v grows along z, so a texture's rows lie
        // one after the other along the length of the aim line.
        auto mesh = std::make_shared<platform::MeshData>();
        mesh->positions = {{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}};
        mesh->normals.assign(4, {0, 1, 0});
        mesh->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        mesh->indices = {0, 2, 1, 0, 3, 2};
        return mesh;
    }
    static platform::Texture dashes()
    {
        auto data = std::make_shared<platform::TextureData>();
        data->name = "dashes";
        data->width = 2;
        data->height = 8;
        for (int row = 0; row < 8; ++row) {
            // Rows 0, 1, 4 and 5 are opaque and the rest faint, which makes two dashes in each
            // repeat of the picture. The aim line repeats it six times and so has twelve.
            const std::uint8_t a = row % 4 < 2 ? 255 : 40;
            for (int x = 0; x < 2; ++x) data->rgba.insert(data->rgba.end(), {255, 255, 255, a});
        }
        return platform::Texture(std::move(data));
    }

    // An aiming player's view: the table, glossy balls with their shadows, a dashed aim line
    // from the cue ball (near the camera) to a ball far up the table.
    void aimingScene()
    {
        pool::buildTable(*engine);
        const glm::vec3 cueAt{0, 0.98f, -8}, targetAt{0.5f, 0.98f, 6};
        // Puts the camera at (0, 5.18, -21.5), behind and above the cue ball.
        view = &camera(cueAt + glm::vec3(0, 4.2f, -13.5f), targetAt);
        // The order matters to the tests: balls and shadows are filled in the same order, so index
        // 0 is the cue ball, 1 the ball aimed at and 4 the farthest.
        const glm::vec3 places[] = {cueAt, targetAt, {-3, 0.98f, 2}, {3.5f, 0.98f, -2}, {-1, 0.98f, 10}};
        const glm::vec4 colours[] = {
            {1, 1, 1, 1}, {0.9f, 0.1f, 0.1f, 1}, {0.1f, 0.2f, 0.9f, 1}, {0.9f, 0.8f, 0.1f, 1}, {0.1f, 0.6f, 0.2f, 1}};
        for (int i = 0; i < 5; ++i) {
            platform::GameObject& ball = engine->createObject("Ball");
            ball.transform().setPosition(places[i]);
            platform::Renderer& look = ball.addComponent<platform::Renderer>();
            look.mesh = platform::meshes::sphere(0.5f);
            look.material().color = colours[i];
            look.material().specular = 64.0f;
            balls.push_back(&ball);
            platform::GameObject& shadow = engine->createObject("Shadow");
            // Lies flat at y 0.03, under its ball. The shadow is a separate object and not a
            // child, so a ball that a test moves leaves it behind.
            shadow.transform().setPosition(places[i] - glm::vec3(0, 0.95f, 0));
            platform::Renderer& dark = shadow.addComponent<platform::Renderer>();
            dark.mesh = flat(0.65f);
            dark.material().lit = false;
            dark.material().transparent = true;
            dark.material().color = {0, 0, 0, 0.55f};
            shadows.push_back(&dark);
        }
        platform::GameObject& line = engine->createObject("Line");
        line.transform().setPosition((cueAt + targetAt) / 2.0f);
        line.transform().lookAt(targetAt);
        // The strip is 10 units long before scaling, hence the division by 10: the distance here
        // is about 14.01, so z is scaled by 1.401. In width, 10 * 0.02 gives 0.2 units. Being
        // centred between the balls and turned towards the target, it ends at both of them.
        line.transform().localScale = {0.02f, 1.0f, glm::length(targetAt - cueAt) / 10.0f};
        aim = &line.addComponent<platform::Renderer>();
        aim->mesh = flat(5.0f);
        aim->material().mainTexture = dashes();
        aim->material().mainTextureScale = {1.0f, 6.0f};
        aim->material().lit = false;
        aim->material().transparent = true;
    }
    // One frame with the dashes where the clock puts them.
    void aimingFrame()
    {
        // The offset depends on tick alone, so a frame can be repeated by setting tick back. As it
        // changes from frame to frame, the line is never at rest.
        aim->material().mainTextureOffset = {0.0f, 0.013f * static_cast<float>(++tick)};
        frames(1);
    }
    // The same frame as the last, drawn in full.
    std::vector<std::uint8_t> drawnInFull()
    {
        // Undoes the step that aimingFrame() is about to make, so the dashes stand where they
        // stood. The call runs a real engine frame and overwrites pixels: the picture to compare
        // with must have been copied before. Things that move with the clock, such as particles,
        // do move on.
        --tick;
        gl().setStillCopy(false);
        engine->render().invalidate();
        aimingFrame();
        EXPECT_EQ(copied(), 0u);
        // Copying is switched on again before the return, so the frames after a comparison can use
        // the copy once more.
        gl().setStillCopy(true);
        return pixels;
    }
    // Colour channels that differ between two pictures, within the device's screen (the lower left
    // of the window, rows counted from the top).
    int differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
    {
        const int w = engine->device().screenWidth, h = engine->device().screenHeight;
        int n = 0;
        // With a device screen of 320 by 200, the rows run from 40 to 239 and the columns from 0
        // to 319. Both pictures must be of the whole window, as the index uses its full width.
        for (int y = kHeight - h; y < kHeight; ++y) {
            for (int x = 0; x < w; ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4;
                for (int k = 0; k < 3; ++k) n += a[i + k] != b[i + k] ? 1 : 0;
            }
        }
        return n;
    }
    platform::ParticleSystem& emitter(glm::vec3 position, float size)
    {
        platform::GameObject& o = engine->createObject("Halo");
        o.transform().setPosition(position);
        platform::ParticleSystem& halo = o.addComponent<platform::ParticleSystem>();
        halo.startColor = {0, 1, 0, 1};
        halo.startSize = size;
        halo.rate = 120.0f;
        return halo;
    }

    // These pointers own nothing: the objects belong to the engine. They are null or empty until
    // aimingScene() has run, so it must come before aimingFrame() and drawnInFull().
    platform::Camera* view = nullptr;
    std::vector<platform::GameObject*> balls;
    std::vector<platform::Renderer*> shadows;
    platform::Renderer* aim = nullptr;
    int tick = 0;
};

TEST_P(GlStillCopyTest, AimingFramesFromTheCopyAreTheFramesDrawnInFull)
{
    aimingScene();
    // Each Renderer counts as one draw, which gives the number that copied() is measured against.
    const std::size_t draws = engine->componentsOfType<platform::Renderer>().size();
    aimingFrame();
    ASSERT_EQ(copied(), 0u) << "the first frame has nothing to copy";
    // The scene needs some frames at rest before the copy serves; the frame checked comes after
    // these four.
    for (int i = 0; i < 4; ++i) aimingFrame();
    const std::vector<std::uint8_t> before = pixels;
    aimingFrame();
    // The room, the table, the balls and the far shadows hold still; the creeping line and the
    // cue ball's shadow nearer than it are drawn over them.
    EXPECT_GT(copied(), draws / 2);
    EXPECT_LT(copied(), draws) << "the line changes every frame: it is never in the copy";
    // Copied here because drawnInFull() below replaces pixels.
    const std::vector<std::uint8_t> fromCopy = pixels;
    EXPECT_GT(differing(before, fromCopy), 0) << "the dashes crept between the two frames";
    EXPECT_EQ(differing(fromCopy, drawnInFull()), 0) << "channels unlike the frame drawn in full";
    // drawnInFull() switched copying off and on again, so this also shows that the copy comes back
    // after an interruption.
    for (int i = 0; i < 20; ++i) aimingFrame();
    EXPECT_GT(copied(), draws / 2) << "the copy goes on serving";
    const std::vector<std::uint8_t> later = pixels;
    EXPECT_EQ(differing(later, drawnInFull()), 0);
}

TEST_P(GlStillCopyTest, AChangeOfTheViewOrOfAStillDrawShowsInTheVeryNextFrame)
{
    // One after the other, each from the rest the last one came to.
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    auto look = [this](int ball) -> platform::Material& {
        return balls[static_cast<std::size_t>(ball)]->getComponent<platform::Renderer>()->material();
    };
    const Case cases[] = {
        {"the camera moves",
         [&] {
             view->transform().setPosition({0.5f, 5.2f, -21.5f});
         }},
        {"the camera turns",
         [&] {
             view->transform().lookAt({-2.0f, 0.98f, 6.0f});
         }},
        {"a far ball rolls",
         [&] {
             balls[4]->transform().setPosition({1.0f, 0.98f, 10.5f});
         }},
        {"a ball rolls nearer than the line",
         [&] {
             // z -9 is nearer to the camera than the cue ball at -8, where the line begins: a
             // still ball now stands in front of the moving line.
             balls[2]->transform().setPosition({-1.5f, 0.98f, -9.0f});
         }},
        {"a ball turns",
         [&] {
             balls[1]->transform().setRotation(platform::angleAxis(40.0f, {0, 1, 0}));
         }},
        {"a ball's colour",
         [&] {
             look(3).color = {0, 1, 1, 1};
         }},
        {"a ball is pocketed (hidden)", [&] { balls[1]->getComponent<platform::Renderer>()->setEnabled(false); }},
        {"a far shadow fades", [&] { shadows[4]->material().color.a = 0.1f; }},
        {"the screen's size",
         [&] {
             // Only the device's screen shrinks; the window keeps its size, and differing()
             // follows the new size. The change stays in force, which is why this case is the
             // last.
             engine->device().screenWidth = 320;
             engine->device().screenHeight = 200;
         }},
    };
    aimingScene();
    for (int i = 0; i < 5; ++i) aimingFrame();
    // Fatal, because without a copy in use the loop would have nothing to test.
    ASSERT_GT(copied(), 0u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::uint8_t> still = pixels;
        c.change();
        // Just one frame after the change: a copy made before it must not be used even once.
        aimingFrame();
        const std::vector<std::uint8_t> changed = pixels;
        EXPECT_GT(differing(still, changed), 0) << "the change shows";
        EXPECT_EQ(differing(changed, drawnInFull()), 0) << "the frame after the change is the one drawn in full";
        for (int i = 0; i < 4; ++i) aimingFrame();
        EXPECT_GT(copied(), 0u) << "at rest again, the copy serves";
        const std::vector<std::uint8_t> again = pixels;
        EXPECT_EQ(differing(again, drawnInFull()), 0) << "the copy made after the change";
    }
}

// A GUI picture wherever the test puts it.
class GuiPanel : public platform::Component {
public:
    // Read anew in each GUI pass, so a test moves the picture by setting this between two frames.
    platform::GuiRect rect{10, 10, 40, 30};
    platform::Texture picture;
    void onGUI() override { engine().gui().drawTexture(rect, picture); }
};

TEST_P(GlStillCopyTest, TheGuiGoesIntoTheCopyOnlyWhereNothingDrawnOverItComesNear)
{
    aimingScene();
    emitter({0.5f, 1.2f, 6.0f}, 1.0f);  // the marker's halo, far up the table
    GuiPanel& panel = engine->createObject("Hud").addComponent<GuiPanel>();
    // Alpha 200 lets what lies beneath show through, so the picture is right only if the panel is
    // blended over the finished scene, and once.
    panel.picture = solid({240, 200, 40, 200});
    // Unlike the first case's rectangle, so that the first case is a change as well.
    panel.rect = {kWidth / 2.0f, 5, 20, 10};
    for (int i = 0; i < 5; ++i) aimingFrame();
    // The middle of the aim line, halfway between the two balls.
    const glm::ivec2 line = pixelOf(*view, {0.25f, 0.98f, -1.0f});
    const glm::ivec2 halo = pixelOf(*view, {0.5f, 1.2f, 6.0f});
    struct Case {
        const char* what;
        platform::GuiRect rect;
        bool copied;  // once at rest
    };
    const Case cases[] = {
        {"in a corner", {10, 10, 40, 30}, true},
        {"in another corner", {kWidth - 50.0f, kHeight - 40.0f, 40, 30}, true},
        {"over the aim line", {line.x - 20.0f, line.y - 15.0f, 40, 30}, false},
        {"over the halo", {halo.x - 20.0f, halo.y - 15.0f, 40, 30}, false},
        {"in the corner again", {10, 10, 40, 30}, true},
    };
    // The halo's particles move from frame to frame: a picture is compared with the frame drawn
    // in full right after it only where they cannot reach.
    const int reach = std::abs(pixelOf(*view, {2.0f, 1.2f, 6.0f}).x - halo.x) + 2;
    auto besideHalo = [&](const std::vector<std::uint8_t>& picture) {
        // The square around the halo is filled with the compared picture's own pixels, so it can
        // add no difference. Its edges are clamped to the window, because the halo may lie close
        // to one.
        std::vector<std::uint8_t> full = drawnInFull();
        for (int y = std::max(0, halo.y - reach); y < std::min(kHeight, halo.y + reach); ++y) {
            for (int x = std::max(0, halo.x - reach); x < std::min(kWidth, halo.x + reach); ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4;
                for (int k = 0; k < 4; ++k) full[i + k] = picture[i + k];
            }
        }
        return differing(picture, full);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::uint8_t> before = pixels;
        panel.rect = c.rect;
        aimingFrame();
        // Asked before besideHalo(), which runs another frame and would change the answer. For the
        // same reason the pixels are copied first.
        EXPECT_FALSE(gl().guiCopiedInLastFrame()) << "the GUI changed: it is drawn";
        const std::vector<std::uint8_t> changed = pixels;
        EXPECT_EQ(besideHalo(changed), 0) << "the frame in which the GUI moved";
        for (int i = 0; i < 4; ++i) aimingFrame();
        EXPECT_GT(copied(), 0u);
        // Where moving things lie under the panel, it has to be drawn after them in each frame and
        // cannot be part of the copy, although it is at rest itself.
        EXPECT_EQ(gl().guiCopiedInLastFrame(), c.copied);
        const std::vector<std::uint8_t> still = pixels;
        EXPECT_GT(differing(before, still), 0) << "the panel moved";
        EXPECT_EQ(besideHalo(still), 0) << "the frame at rest";
    }
}

TEST_P(GlStillCopyTest, ParticlesBehindAStillBoxStayHidden)
{
    camera({0, 0, -10}, {0, 0, 0});
    box({0, 0, 0}, {1, 0, 0, 1});  // two units wide, its face at z = -1
    emitter({0, 0, 3}, 0.8f);      // straight behind it
    emitter({3.5f, 0, 0}, 0.8f);   // beside it, in sight
    frames(6);
    // The box is the one Renderer in the scene and the particles are not counted, so 1 means that
    // the box came from the copy.
    ASSERT_EQ(copied(), 1u);
    const Rgb hidden = at(kWidth / 2, kHeight / 2);
    // With colour alone in the copy, the depth would be empty here, and the particles at z 3 would
    // shine over the red box.
    EXPECT_GT(hidden.r, 200) << hidden;
    EXPECT_LT(hidden.g, 20) << "the copy carries the depth that hides the glow: " << hidden;
    // The box ends at x 1, so nothing covers the second emitter at x 3.5.
    const glm::ivec2 beside = pixelOf(*engine->componentsOfType<platform::Camera>()[0], {3.5f, 0, 0});
    EXPECT_GT(at(beside.x, beside.y).g, 80) << "the glow is drawn over the copy: " << at(beside.x, beside.y);
}

// Where the window can show parts of a frame (a software renderer on X), a frame over the still
// copy is drawn only where something changed, over the last frame kept in the back buffer, and
// only those areas are shown: the back buffer must still hold, to the bit, the frame drawn in
// full, and a frame that changed a ball's worth of pixels must redraw little more than that.
TEST_P(GlStillCopyTest, FramesShownByAreasRedrawOnlyWhatChangedAndAreTheFramesDrawnInFull)
{
    if (!window->canPresentAreas()) GTEST_SKIP() << "this window shows only whole frames";
    gl().setPartialPresent(true);
    aimingScene();
    // A frame as the game's window shows it: by its areas, or whole by a swap.
    auto shown = [this] {
        engine->runFrame();
        int w = 0, h = 0;
        pixels = window->readPixels(w, h);
        if (!engine->render().drewLastFrame()) return;
        if (gl().presentAreas().empty()) {
            window->present();
        } else {
            window->present(gl().presentAreas());
        }
    };
    engine->flushAwake();
    struct Case {
        const char* what;
        std::function<void(int)> change;
    };
    platform::Material& far = balls[1]->getComponent<platform::Renderer>()->material();
    // A panel over the far ball: the GUI is not in the copy, and is drawn again where it changes.
    GuiPanel& panel = engine->createObject("Hud").addComponent<GuiPanel>();
    panel.picture = solid({240, 200, 40, 200});
    const glm::ivec2 target = pixelOf(*view, {0.5f, 0.98f, 6.0f});
    panel.rect = {target.x - 4.0f, target.y - 4.0f, 8, 8};
    const Case cases[] = {
        {"the panel moves", [&](int step) { panel.rect.x = 20.0f + 2.0f * static_cast<float>(step); }},
        {"a far ball's colour pulses",
         [&](int step) {
             far.color = {0.9f, 0.1f + 0.05f * (step % 8), 0.1f, 1.0f};
         }},
        {"a far ball creeps",
         [&](int step) {
             balls[4]->transform().setPosition({-1.0f + 0.02f * static_cast<float>(step), 0.98f, 10.0f});
         }},
    };
    const long whole = static_cast<long>(kWidth) * kHeight;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int step = 0; step < 8; ++step) {
            c.change(step);
            shown();
        }
        ASSERT_FALSE(gl().presentAreas().empty()) << "shown by areas";
        EXPECT_GT(gl().pixelsDrawnInLastFrame(), 0);
        EXPECT_LT(gl().pixelsDrawnInLastFrame(), whole / 20) << "only round the ball";
        const std::vector<std::uint8_t> byAreas = pixels;
        // The same frame drawn in full, and shown whole.
        gl().setStillCopy(false);
        engine->render().invalidate();
        shown();
        gl().setStillCopy(true);
        EXPECT_EQ(gl().pixelsDrawnInLastFrame(), whole);
        EXPECT_EQ(differing(byAreas, pixels), 0) << "channels unlike the frame drawn in full";
    }
}

// The derived fixture is a suite of its own and needs its own instantiation; the tests of the base
// fixture do not run again in it. The parameter names have no dot because GoogleTest accepts only
// letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Contexts, GlStillCopyTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "GLES3" : "GL33"; });

INSTANTIATE_TEST_SUITE_P(Contexts, GlRenderTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "GLES3" : "GL33"; });

}  // namespace
