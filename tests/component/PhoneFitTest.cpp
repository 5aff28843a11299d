// What every screen of the game gives a finger and an eye on phone and tablet shapes: each
// control's touch area at least 7 mm on its short side, touch areas that never overlap, text
// whose capitals stand at least 2 mm, all read from the real layout of the real scenes. On the
// 6.1-inch phone (2400 x 1080 at 400 dpi) the test prints the table of touch areas in mm, and
// writes it to the file named by SOLOPOOL_TOUCH_TABLE when that is set.
#include "support/GameFixture.h"
#include "support/MenuFixture.h"

#include "foundation/ConstOfMenu.h"
#include "foundation/ScreenFit.h"
#include "hud/UI.h"
#include "menu/Constroler.h"
#include "menu/StartControl.h"
#include "shot/PowerBar.h"

#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/gui/Gui.h"
#include "platform/resources/Resources.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using pool::MenuFrontEnd;
using pool::testing::GameFixture;
using pool::testing::MenuFixture;

struct Screen {
    int w, h;
    float dpi;
};
const Screen kScreens[] = {{800, 480, 240.0f}, {2400, 1080, 400.0f}, {2048, 1536, 264.0f}, {1920, 1080, 160.0f}};
constexpr Screen kPhone{2400, 1080, 400.0f};

// A control's touch area on the screen, in pixels (y down).
struct Control {
    std::string screen;
    std::string name;
    platform::GuiRect pixels;
};

void setScreen(platform::Device& device, const Screen& s)
{
    device.screenWidth = s.w;
    device.screenHeight = s.h;
    device.dpi = s.dpi;
}

// The shown buttons of the retained UI, with their touch areas in pixels.
void retainedButtons(const platform::Engine& engine, const std::string& screen, std::vector<Control>& out)
{
    for (const platform::UiButton* button : engine.componentsOfType<platform::UiButton>()) {
        if (!button->isActiveAndEnabled()) continue;
        const platform::GameObject* root = &button->gameObject();
        while (root->parent()) root = root->parent();
        const platform::UiCanvas* canvas = root->getComponent<platform::UiCanvas>();
        if (!canvas || !root->activeSelf()) continue;
        const platform::UiRect r = canvas->touchRect(button->gameObject());
        const float s = canvas->scale();
        out.push_back({screen, button->gameObject().name, {r.x * s, r.y * s, r.width * s, r.height * s}});
    }
}

// The buttons of the last immediate-mode pass, named by their pictures.
void immediateButtons(platform::Engine& engine, const std::string& screen, std::vector<Control>& out)
{
    for (const platform::GuiDrawCommand& drawn : engine.gui().lastPass()) {
        if (drawn.kind != platform::GuiDrawCommand::Kind::Button) continue;
        out.push_back({screen, drawn.texture.name(), drawn.touch});
    }
}

// Every control of the game screen, the HUD, its settings menu and its win window.
std::vector<Control> gameControls(const Screen& s)
{
    std::vector<Control> out;
    GameFixture game(8, GameFixture::WithAssets{});
    setScreen(game.scene().device(), s);
    game.start();
    game.stepFrames(2);
    immediateButtons(game.engine(), "game", out);
    retainedButtons(game.engine(), "game", out);
    // The power bar takes a press over its column, grown like any control.
    out.push_back({"game", "power bar", game.powerBar().touchPixels()});
    // The settings menu's and the win window's buttons, each over its dimmed layer.
    struct Window {
        const char* layer;
        const char* screen;
        void (pool::UI::*open)();
    };
    const Window windows[] = {{"SettingMenu", "settings menu", &pool::UI::openSettingMenu},
                              {"MsgWin", "win window", &pool::UI::win}};
    for (const auto& [layer, screen, open] : windows) {
        (game.hud().*open)();
        game.stepFrames(1);
        std::vector<Control> shown;
        retainedButtons(game.engine(), screen, shown);
        const platform::GameObject& window = game.hudObject(layer);
        for (const platform::UiButton* button : game.engine().componentsOfType<platform::UiButton>()) {
            bool inside = false;
            for (const platform::GameObject* o = &button->gameObject(); o; o = o->parent()) inside |= o == &window;
            if (!inside) continue;
            for (const Control& c : shown) {
                if (c.name == button->gameObject().name) out.push_back(c);
            }
        }
        game.hud().closeSettingMenu();
    }
    return out;
}

std::vector<Control> startMenuControls(const Screen& s)
{
    std::vector<Control> out;
    MenuFixture f(MenuFrontEnd::Start, nullptr, s.w, s.h);
    f.scene().device().dpi = s.dpi;
    f.stepFrames(1);
    pool::StartControl& menu = *f.engine().find("StartMenu")->getComponent<pool::StartControl>();
    const std::pair<const char*, void (pool::StartControl::*)()> canvases[] = {
        {"start menu: start", &pool::StartControl::goStart},
        {"start menu: level", &pool::StartControl::goSelect},
        {"start menu: mode", &pool::StartControl::goMode},
        {"start menu: leaderboard", &pool::StartControl::goRank}};
    for (const auto& [name, show] : canvases) {
        (menu.*show)();
        f.stepFrames(1);
        retainedButtons(f.engine(), name, out);
    }
    return out;
}

std::vector<Control> layeredMenuControls(const Screen& s)
{
    std::vector<Control> out;
    // With the build's pictures, which name the buttons in the table.
    MenuFixture f(MenuFrontEnd::Layers, nullptr, s.w, s.h, platform::SystemLanguage::English,
                  std::make_unique<platform::Resources>(
                      std::vector<std::filesystem::path>{std::filesystem::path(SOLOPOOL_BUILD_DIR) / "assets"}));
    f.scene().device().dpi = s.dpi;
    f.stepFrames(1);
    pool::Constroler& layers = *f.engine().find("Menu")->getComponent<pool::Constroler>();
    const std::pair<const char*, int> shown[] = {{"layers: main", pool::ConstOfMenu::MainID},
                                                 {"layers: type", pool::ConstOfMenu::ChoiceID},
                                                 {"layers: mode", pool::ConstOfMenu::ModeChoiceID},
                                                 {"layers: sound", pool::ConstOfMenu::SoundID},
                                                 {"layers: leaderboard", pool::ConstOfMenu::RankID}};
    for (const auto& [name, id] : shown) {
        layers.ChangeScrip(layers.currentID, id);
        // The buttons slide in; and a pass's neighbours are the last pass's.
        f.stepFrames(150);
        immediateButtons(f.engine(), name, out);
    }
    return out;
}

std::vector<Control> everyControl(const Screen& s)
{
    std::vector<Control> all = gameControls(s);
    for (auto* more : {&startMenuControls, &layeredMenuControls}) {
        std::vector<Control> part = more(s);
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

float mm(float pixels, float dpi) { return pixels / dpi * 25.4f; }

// Two areas share presses: they overlap by more than a float's rounding (areas that meet half
// way between their pictures share an edge).
bool overlap(const platform::GuiRect& a, const platform::GuiRect& b)
{
    constexpr float kEdge = 0.01f;
    return a.x + kEdge < b.x + b.width && b.x + kEdge < a.x + a.width && a.y + kEdge < b.y + b.height &&
           b.y + kEdge < a.y + a.height;
}

TEST(PhoneFit, EveryControlTakesAFingerAndNoTwoTouchAreasOverlap)
{
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(testing::Message() << s.w << " x " << s.h << " at " << s.dpi << " dpi");
        const std::vector<Control> controls = everyControl(s);
        ASSERT_GT(controls.size(), 30u) << "the scenes lost their controls";
        std::ostringstream table;
        table << "| screen | control | width mm | height mm |\n|---|---|---|---|\n";
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const Control& c = controls[i];
            const float w = mm(c.pixels.width, s.dpi), h = mm(c.pixels.height, s.dpi);
            char row[160];
            std::snprintf(row, sizeof row, "| %s | %s | %.1f | %.1f |\n", c.screen.c_str(), c.name.c_str(), w, h);
            table << row;
            EXPECT_GE(std::min(w, h), pool::ScreenFit::kMinTouchMm - 0.01f) << c.screen << ": " << c.name;
            for (std::size_t j = i + 1; j < controls.size(); ++j) {
                if (controls[j].screen != c.screen) continue;
                EXPECT_FALSE(overlap(c.pixels, controls[j].pixels))
                    << c.screen << ": " << c.name << " and " << controls[j].name << " share presses";
            }
        }
        if (s.w == kPhone.w && s.h == kPhone.h && s.dpi == kPhone.dpi) {
            std::cout << "Touch areas on the 6.1-inch phone (2400 x 1080 at 400 dpi):\n" << table.str();
            if (const char* path = std::getenv("SOLOPOOL_TOUCH_TABLE")) std::ofstream(path) << table.str();
        }
    }
}

// The capitals of every text shown, the HUD's, its windows', the start menu's, stand at least
// 2 mm on every screen, in all three languages.
TEST(PhoneFit, EveryTextsCapitalsStandTwoMillimetres)
{
    for (const Screen& s : kScreens) {
        for (platform::SystemLanguage language :
             {platform::SystemLanguage::English, platform::SystemLanguage::ChineseSimplified,
              platform::SystemLanguage::ChineseTraditional}) {
            SCOPED_TRACE(testing::Message()
                         << s.w << " x " << s.h << " at " << s.dpi << ", language " << static_cast<int>(language));
            std::vector<platform::UiDrawCommand> texts;
            auto collect = [&](const platform::Engine& engine) {
                for (const platform::UiDrawCommand& cmd : platform::UiCanvas::collect(engine)) {
                    if (cmd.kind == platform::UiDrawCommand::Kind::Text) texts.push_back(cmd);
                }
            };
            {
                GameFixture game(8);
                game.scene().device().language = language;
                setScreen(game.scene().device(), s);
                game.start();
                game.stepFrames(1);
                collect(game.engine());
                game.hud().win();
                game.stepFrames(1);
                collect(game.engine());
            }
            {
                MenuFixture f(MenuFrontEnd::Start, nullptr, s.w, s.h, language);
                f.scene().device().dpi = s.dpi;
                f.stepFrames(1);
                pool::StartControl& menu = *f.engine().find("StartMenu")->getComponent<pool::StartControl>();
                for (void (pool::StartControl::*show)() : {&pool::StartControl::goStart, &pool::StartControl::goSelect,
                                                           &pool::StartControl::goMode, &pool::StartControl::goRank}) {
                    (menu.*show)();
                    f.stepFrames(1);
                    collect(f.engine());
                }
            }
            ASSERT_GT(texts.size(), 20u);
            for (const platform::UiDrawCommand& text : texts) {
                const float capitals = mm(text.fontSize * platform::UiCanvas::kCapitalShare, s.dpi);
                EXPECT_GE(capitals, pool::ScreenFit::kMinCapitalMm - 0.01f) << "\"" << text.text << "\"";
            }
        }
    }
}

}  // namespace
