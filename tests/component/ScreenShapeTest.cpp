// The game on every screen shape and through a change of size: a resized window draws what one
// opened at that size draws; the HUD's edge controls stand at the screen's edges and nothing of
// it overlaps; nothing to read or press lies under the menus' advert banner.
#include "support/GameFixture.h"
#include "support/MenuFixture.h"

#include "foundation/ConstOfMenu.h"
#include "hud/UI.h"
#include "menu/AboutLayer.h"
#include "menu/Constroler.h"
#include "menu/HelpLayer.h"
#include "menu/RankLayer.h"
#include "menu/StartControl.h"
#include "shot/CamControl.h"
#include "shot/PowerBar.h"

#include "platform/ads/SimulatedAds.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/gui/Gui.h"
#include "platform/render/Camera.h"
#include "platform/resources/Resources.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using pool::MenuFrontEnd;
using pool::testing::GameFixture;
using pool::testing::MenuFixture;

std::unique_ptr<platform::Resources> builtAssets()
{
    return std::make_unique<platform::Resources>(
        std::vector<std::filesystem::path>{std::filesystem::path(SOLOPOOL_BUILD_DIR) / "assets"});
}

// Everything a frame drew, rounded to the pixel, one line a picture or text.
std::string drawing(platform::Engine& engine)
{
    std::ostringstream out;
    auto px = [&](glm::vec2 p) { out << ' ' << std::lround(p.x) << ',' << std::lround(p.y); };
    for (const platform::GuiDrawCommand& c : engine.gui().lastPass()) {
        out << "gui " << c.texture.name();
        for (glm::vec2 corner : c.corners) px(corner);
        if (c.kind == platform::GuiDrawCommand::Kind::Button) {
            px({c.touch.x, c.touch.y});
            px({c.touch.x + c.touch.width, c.touch.y + c.touch.height});
        }
        out << '\n';
    }
    for (const platform::UiDrawCommand& c : platform::UiCanvas::collect(engine)) {
        out << "ui " << c.object->name << ' ' << c.texture.name() << ' ' << c.text << ' ' << std::lround(c.fontSize);
        px(c.min);
        px(c.max);
        out << '\n';
    }
    return out.str();
}

std::string cameraRects(GameFixture& game)
{
    std::ostringstream out;
    for (const auto& view : game.allScript().getComponent<pool::CamControl>()->cameras) {
        const platform::GameObject* object = view.get();
        const platform::Camera* camera = object ? object->getComponent<platform::Camera>() : nullptr;
        if (!camera) continue;
        const auto r = camera->pixelRect();
        out << r.x << ' ' << r.y << ' ' << r.width << ' ' << r.height << '\n';
    }
    return out.str();
}

struct Resize {
    int w0, h0, w1, h1;
};
const Resize kResizes[] = {{1280, 720, 800, 480},
                           {800, 480, 1280, 720},
                           {2400, 1080, 1080, 2400 * 1080 / 1920},
                           {1920, 1080, 1440, 1080},
                           {2048, 1536, 1900, 700}};

// A window resized from one size to another draws, a few frames on, exactly what a window opened
// at the new size draws: the game screen and its buttons, the power bar, the mini map, the HUD,
// and the 3D views' rectangles.
TEST(ScreenShape, AResizedGameLooksLikeOneOpenedAtThatSize)
{
    // One game at a time: the HUD and the settings are the run's one each.
    struct Seen {
        std::string drawn, cameras;
        float scaleX;
    };
    auto run = [](int w, int h, const Resize* from) {
        GameFixture game(8, GameFixture::WithAssets{});
        game.scene().device().screenWidth = from ? from->w0 : w;
        game.scene().device().screenHeight = from ? from->h0 : h;
        game.start();
        game.stepFrames(2);
        game.scene().device().screenWidth = w;
        game.scene().device().screenHeight = h;
        game.stepFrames(3);
        return Seen{drawing(game.engine()), cameraRects(game), game.match().SCALEX};
    };
    for (const Resize& r : kResizes) {
        SCOPED_TRACE(testing::Message() << r.w0 << " x " << r.h0 << " to " << r.w1 << " x " << r.h1);
        const Seen resized = run(r.w1, r.h1, &r);
        const Seen opened = run(r.w1, r.h1, nullptr);
        EXPECT_EQ(resized.drawn, opened.drawn);
        EXPECT_EQ(resized.cameras, opened.cameras);
        EXPECT_EQ(resized.scaleX, opened.scaleX);
    }
}

TEST(ScreenShape, ResizedMenusLookLikeOnesOpenedAtThatSize)
{
    auto run = [](MenuFrontEnd front, int w, int h, const Resize* from) {
        MenuFixture f(front, nullptr, from ? from->w0 : w, from ? from->h0 : h, platform::SystemLanguage::English,
                      builtAssets());
        f.stepFrames(30);
        f.scene().device().screenWidth = w;
        f.scene().device().screenHeight = h;
        f.stepFrames(150);
        return drawing(f.engine());
    };
    for (MenuFrontEnd front : {MenuFrontEnd::Start, MenuFrontEnd::Layers}) {
        for (const Resize& r : kResizes) {
            SCOPED_TRACE(testing::Message() << "menu " << static_cast<int>(front) << ", " << r.w0 << " x " << r.h0
                                            << " to " << r.w1 << " x " << r.h1);
            EXPECT_EQ(run(front, r.w1, r.h1, &r), run(front, r.w1, r.h1, nullptr));
        }
    }
}

// On every shape the right edge's column keeps 40 units from the screen's right edge and the
// power bar 8 from its left, instead of standing in a centred column; on 4:3 and on 20:9 no
// picture of the HUD overlaps another, and each lies on the screen.
TEST(ScreenShape, HudEdgeControlsStandAtTheScreensEdgesAndNothingOverlaps)
{
    struct Screen {
        int w, h;
        float dpi;
    };
    const Screen screens[] = {{2400, 1080, 400.0f}, {2048, 1536, 264.0f}, {1440, 1080, 160.0f},
                              {800, 480, 240.0f},   {1920, 1080, 160.0f}, {1024, 768, 160.0f}};
    const char* column[] = {"SettingsButton", "MapSwitch", "MessageSwitch", "ViewSwitch",
                            "FreeViewSwitch", "ZoomIn",    "ZoomOut"};
    for (const Screen& s : screens) {
        SCOPED_TRACE(testing::Message() << s.w << " x " << s.h);
        GameFixture game(8);
        game.scene().device().screenWidth = s.w;
        game.scene().device().screenHeight = s.h;
        game.scene().device().dpi = s.dpi;
        game.start();
        game.stepFrames(1);
        const float unit = static_cast<float>(s.h) / 480.0f;
        std::vector<std::pair<std::string, platform::UiRect>> pictures;
        const float scale = game.hud().gameObject().getComponent<platform::UiCanvas>()->scale();
        for (const char* name : column) {
            const platform::UiRect r = game.hudObject(name).getComponent<platform::UiElement>()->rect();
            EXPECT_NEAR(static_cast<float>(s.w) - (r.x + r.width) * scale, 40.0f * unit, 0.5f) << name;
            pictures.push_back({name, r});
        }
        for (const char* name : {"BallCounter", "MessageWindow", "BallTray"}) {
            pictures.push_back({name, game.hudObject(name).getComponent<platform::UiElement>()->rect()});
        }
        EXPECT_NEAR(game.powerBar().touchPixels().x + (game.powerBar().barTouchArea().width - 40.0f) * 0.5f * unit,
                    (8.0f + 5.0f) * unit, 1.0f)
            << "the power bar's column stands 13 units in from the left edge";
        const float width = static_cast<float>(s.w) / scale;
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            const platform::UiRect& a = pictures[i].second;
            EXPECT_GE(a.x, 0.0f) << pictures[i].first;
            EXPECT_LE(a.x + a.width, width + 1e-3f) << pictures[i].first;
            for (std::size_t j = i + 1; j < pictures.size(); ++j) {
                const platform::UiRect& b = pictures[j].second;
                const bool overlap =
                    a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
                EXPECT_FALSE(overlap) << pictures[i].first << " and " << pictures[j].first;
            }
        }
    }
}

// The advert banner along the bottom of the menus (its height for the screen) covers nothing to
// read or press: the start menu's leaderboard well, the layered leaderboard's frame, the about
// box, the help pages with their dots and hint.
TEST(ScreenShape, NothingOfTheMenusLiesUnderTheBanner)
{
    struct Screen {
        int w, h;
    };
    for (const Screen s : {Screen{800, 480}, Screen{2400, 1080}, Screen{2048, 1536}, Screen{1920, 1080}}) {
        SCOPED_TRACE(testing::Message() << s.w << " x " << s.h);
        const float bannerTop =
            platform::ads::SimulatedAds::bannerRect({static_cast<float>(s.w), static_cast<float>(s.h)},
                                                    platform::ads::AdSize::FullWidth, platform::ads::AdPosition::Bottom)
                .y;
        {
            MenuFixture f(MenuFrontEnd::Start, nullptr, s.w, s.h);
            f.stepFrames(1);
            f.engine().find("StartMenu")->getComponent<pool::StartControl>()->goRank();
            f.stepFrames(1);
            for (const platform::UiDrawCommand& c : platform::UiCanvas::collect(f.engine())) {
                if (c.object->name == "Well" || c.object->parent()->name == "Well" || c.object->name == "Back") {
                    EXPECT_LE(c.max.y, bannerTop + 0.5f) << c.object->name;
                }
            }
        }
        MenuFixture f(MenuFrontEnd::Layers, nullptr, s.w, s.h, platform::SystemLanguage::English, builtAssets());
        f.stepFrames(1);
        platform::GameObject& menu = *f.engine().find("Menu");
        pool::Constroler& layers = *menu.getComponent<pool::Constroler>();
        struct Shown {
            int id;
            std::string picture;
        };
        const Shown shown[] = {
            {pool::ConstOfMenu::RankID, menu.getComponent<pool::RankLayer>()->box.name()},
            {pool::ConstOfMenu::AboutID, menu.getComponent<pool::AboutLayer>()->aboutOfAboutLayer.name()},
            {pool::ConstOfMenu::HelpID, menu.getComponent<pool::HelpLayer>()->helpTexture[0].name()}};
        for (const Shown& layer : shown) {
            SCOPED_TRACE(layer.picture);
            layers.ChangeScrip(layers.currentID, layer.id);
            f.stepFrames(3);
            int found = 0;
            for (const platform::GuiDrawCommand& c : f.engine().gui().lastPass()) {
                if (c.texture.name() != layer.picture) continue;
                // A help page's backdrop fills the screen behind; the page itself is clipped above.
                if (c.clip.w > 1e8f && layer.id == pool::ConstOfMenu::HelpID) continue;
                ++found;
                EXPECT_LE(std::min(c.corners[2].y, c.clip.w), bannerTop + 0.5f);
            }
            EXPECT_GT(found, 0) << "the layer drew no " << layer.picture;
        }
    }
}

}  // namespace
