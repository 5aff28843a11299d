#include "scenes/Hud.h"
#include "foundation/ScreenFit.h"
#include "hud/UI.h"
#include "hud/changeSoundIcon.h"

#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/resources/Resources.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

#include <functional>
#include <string>

namespace pool {
namespace {

// Everything stands clear of the game screen: the mini map at the top left, the power bar down
// the left edge, the shot buttons along the bottom (420 to 480) and the clock under the tip
// window. The right edge's column (the settings button, the switches, the zoom pair) and the
// ball counter are placed by UI::fitScreen, for the screen as it is.

// Light text on dark panels, with a shadow so it also reads over the cloth.
constexpr glm::vec4 kTextColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kTitleColor{0.25f, 0.13f, 0.02f, 1.0f};
constexpr glm::vec4 kShadow{0.0f, 0.0f, 0.0f, 0.6f};
// Behind a window the table dims, so the window reads as the one thing to act on.
constexpr glm::vec4 kDim{0.0f, 0.0f, 0.0f, 0.45f};

platform::GameObject& child(platform::Engine& engine, platform::GameObject& parent, const char* name)
{
    platform::GameObject& object = engine.createObject(name);
    object.setParent(&parent, false);
    return object;
}

platform::GameObject& picture(platform::Engine& engine, platform::GameObject& parent, const char* name,
                              const platform::Sprite& sprite)
{
    platform::GameObject& object = child(engine, parent, name);
    object.addComponent<platform::UiElement>();
    platform::UiImage& image = object.addComponent<platform::UiImage>();
    image.sprite = sprite;
    // Plates and windows show things; only buttons and backdrops take presses.
    image.raycastTarget = false;
    return object;
}

platform::UiText& label(platform::Engine& engine, platform::GameObject& parent, const char* name, float fontSize,
                        platform::TextAnchor alignment)
{
    platform::GameObject& object = child(engine, parent, name);
    object.addComponent<platform::UiElement>();
    platform::UiText& text = object.addComponent<platform::UiText>();
    text.fontSize = fontSize;
    text.color = kTextColor;
    text.alignment = alignment;
    text.shadowColor = kShadow;
    text.shadowOffset = {1.0f, 1.0f};
    return text;
}

platform::UiButton& button(platform::Engine& engine, platform::GameObject& parent, const char* name,
                           const platform::Sprite& sprite, std::function<void()> onClick)
{
    platform::GameObject& object = picture(engine, parent, name, sprite);
    object.getComponent<platform::UiImage>()->raycastTarget = true;
    platform::UiButton& pressable = object.addComponent<platform::UiButton>();
    pressable.onClick = std::move(onClick);
    return pressable;
}

platform::Sprite art(platform::Engine& engine, const char* name) { return engine.resources().sprite(name); }

platform::UiElement& element(platform::GameObject& object) { return *object.getComponent<platform::UiElement>(); }
platform::UiElement& element(platform::Component& component) { return element(component.gameObject()); }

// A hidden layer over the whole screen that dims the game and keeps presses off the HUD under it.
platform::GameObject& modalLayer(platform::Engine& engine, platform::GameObject& canvas, const char* name)
{
    platform::GameObject& layer = child(engine, canvas, name);
    layer.addComponent<platform::UiElement>().stretch();
    layer.addComponent<platform::UiImage>().color = kDim;
    layer.setActive(false);
    return layer;
}

// Reload and back-to-menu side by side, centred at the bottom of a 320 x 240 window.
void leaveButtons(platform::Engine& engine, platform::GameObject& window, UI& hud)
{
    platform::UiButton& reload =
        button(engine, window, "Reload", art(engine, "btnReload"), [&hud] { hud.reloadGame(); });
    element(reload).setRect(100.0f, 172.0f, 48.0f, 48.0f);
    platform::UiButton& toMenu = button(engine, window, "Menu", art(engine, "btnMenu"), [&hud] { hud.menu(); });
    element(toMenu).setRect(172.0f, 172.0f, 48.0f, 48.0f);
}

void buildOutcomeWindow(platform::Engine& engine, platform::GameObject& canvas, UI& hud, bool won)
{
    platform::GameObject& layer = modalLayer(engine, canvas, won ? "MsgWin" : "MsgLose");
    platform::GameObject& window = picture(engine, layer, "Window", art(engine, won ? "winWindow" : "loseWindow"));
    element(window).setDesignRect(240.0f, 100.0f, 320.0f, 240.0f);

    // The title sits on the window's ribbon.
    platform::UiText& title =
        label(engine, window, won ? "WinTitle" : "LoseTitle", 18.0f, platform::TextAnchor::MiddleCenter);
    element(title).setRect(50.0f, 70.0f, 220.0f, 36.0f);
    // Dark on the win window's gold ribbon; light with a shadow on the loss window's slate one.
    if (won) {
        title.color = kTitleColor;
        title.shadowColor = glm::vec4(0.0f);
    }
    title.wrap = false;
    leaveButtons(engine, window, hud);
    // Why it ended, under the ribbon: the ball and the rule, or the clock.
    platform::UiText& reason =
        label(engine, window, won ? "WinReason" : "LoseReason", 11.0f, platform::TextAnchor::MiddleCenter);
    element(reason).setRect(34.0f, 108.0f, 252.0f, won ? 26.0f : 52.0f);
    if (!won) {
        hud.MsgLose = &layer;
        hud.LoseTitle = &title;
        hud.LoseReason = &reason;
        return;
    }
    hud.MsgWin = &layer;
    hud.WinTitle = &title;
    hud.WinReason = &reason;
    platform::UiText& stats = label(engine, window, "WinStats", 11.0f, platform::TextAnchor::MiddleCenter);
    element(stats).setRect(34.0f, 134.0f, 252.0f, 18.0f);
    stats.wrap = false;
    hud.WinStats = &stats;

    platform::GameObject& timeScore = picture(engine, window, "TimeScore", art(engine, "scoreStrip"));
    element(timeScore).setRect(70.0f, 152.0f, 180.0f, 22.0f);
    platform::UiText& score = label(engine, timeScore, "Score", 12.0f, platform::TextAnchor::MiddleCenter);
    element(score).stretch();
    score.wrap = false;
    timeScore.setActive(false);
    hud.TimeScore = &timeScore;
    hud.Score = &score;
}

// A notice in a slim plate under the tip line and the clock, clear of the table's middle and of
// every control. It only shows: presses pass through it.
void buildNotice(platform::Engine& engine, platform::GameObject& canvas, UI& hud)
{
    platform::GameObject& panel = picture(engine, canvas, "Notice", art(engine, "noticePlate"));
    element(panel).setDesignRect(200.0f, 86.0f, 400.0f, 40.0f);
    platform::UiText& words = label(engine, panel, "NoticeText", 11.0f, platform::TextAnchor::MiddleCenter);
    element(words).setRect(14.0f, 2.0f, 372.0f, 36.0f);
    panel.setActive(false);
    hud.NoticePanel = &panel;
    hud.NoticeText = &words;
}

// The balls still to pocket, in a row under the pocketed-ball count, the 8 apart at the right
// end on a glow that tells whether it may drop yet. Shown only: it takes no press, so a press
// over it aims as anywhere on the table.
void buildBallTray(platform::Engine& engine, platform::GameObject& canvas, UI& hud, float right)
{
    // Small enough that the tray ends right of the time trial's clock (x 300 to 500).
    constexpr float kIcon = 13.5f;
    constexpr float kPad = 4.0f;
    constexpr float kEightGap = 10.0f;
    constexpr float kWidth = 14.0f * kIcon + kEightGap + kIcon + 2.0f * kPad;
    platform::GameObject& tray = picture(engine, canvas, "BallTray", art(engine, "ballTray"));
    element(tray).setDesignRect(right - kWidth, 54.0f, kWidth, kIcon + 2.0f * kPad);
    const float eightX = kWidth - kPad - kIcon;
    platform::GameObject& glow = picture(engine, tray, "TrayEightGlow", art(engine, "halo"));
    element(glow).setRect(eightX - 5.0f, kPad - 5.0f, kIcon + 10.0f, kIcon + 10.0f);
    hud.trayEightGlow = glow.getComponent<platform::UiImage>();
    for (int n = 1; n <= 15; ++n) {
        const std::string name = "TrayBall" + std::to_string(n);
        platform::GameObject& icon =
            picture(engine, tray, name.c_str(), art(engine, ("minimap" + std::to_string(n)).c_str()));
        const float x = n == 8 ? eightX : kPad + static_cast<float>(n < 8 ? n - 1 : n - 2) * kIcon;
        element(icon).setRect(x, kPad, kIcon, kIcon);
        hud.trayBalls[static_cast<std::size_t>(n)] = &icon;
    }
    hud.trayStep = kIcon;
    hud.trayPad = kPad;
    hud.BallTray = &tray;
}

void buildSettingMenu(platform::Engine& engine, platform::GameObject& canvas, UI& hud)
{
    platform::GameObject& layer = modalLayer(engine, canvas, "SettingMenu");
    platform::GameObject& panel = picture(engine, layer, "Panel", art(engine, "hudPanel"));
    element(panel).setDesignRect(250.0f, 120.0f, 300.0f, 210.0f);

    // Below the panel's gear: sound, reload, back to the menu, and back to the game.
    constexpr float kSize = 52.0f;
    constexpr float kGap = 16.0f;
    constexpr float kLeft = (300.0f - 4.0f * kSize - 3.0f * kGap) * 0.5f;
    auto place = [&](platform::UiButton& b, int slot) {
        element(b).setRect(kLeft + static_cast<float>(slot) * (kSize + kGap), 100.0f, kSize, kSize);
    };
    platform::UiButton& sound =
        button(engine, panel, "Sound", art(engine, "SoundOn"), [&hud] { hud.clickSoundIcon(); });
    sound.gameObject().addComponent<changeSoundIcon>();
    place(sound, 0);
    place(button(engine, panel, "Reload", art(engine, "btnReload"), [&hud] { hud.reloadGame(); }), 1);
    place(button(engine, panel, "Menu", art(engine, "btnMenu"), [&hud] { hud.menu(); }), 2);
    place(button(engine, panel, "Resume", art(engine, "btnResume"), [&hud] { hud.closeSettingMenu(); }), 3);

    // Under the panel the table switch, Classic or Real, which says so while a new choice waits
    // for the next rack: clear of the buttons above, so that each keeps a finger's width.
    constexpr float kSwitchWidth = 200.0f;
    platform::UiButton& feel =
        button(engine, layer, "TableFeel", art(engine, "btnPlainBlue"), [&hud] { hud.clickTableFeel(); });
    element(feel).setDesignRect(400.0f - 0.5f * kSwitchWidth, 346.0f, kSwitchWidth, kSize);
    platform::UiText& feelLabel = label(engine, feel.gameObject(), "Label", 15.0f, platform::TextAnchor::MiddleCenter);
    element(feelLabel).setRect(0.0f, 6.0f, kSwitchWidth, 24.0f);
    feelLabel.wrap = false;
    platform::UiText& note =
        label(engine, feel.gameObject(), "TableFeelNote", 11.0f, platform::TextAnchor::MiddleCenter);
    element(note).setRect(0.0f, 30.0f, kSwitchWidth, 16.0f);
    note.wrap = false;
    hud.tableFeelLabel = &feelLabel;
    hud.tableFeelNote = &note;
    hud.SettingMenu = &layer;
}

}  // namespace

UI& buildHud(platform::Engine& engine)
{
    platform::Resources& resources = engine.resources();
    platform::GameObject& canvas = engine.createObject("UI");
    auto& surface = canvas.addComponent<platform::UiCanvas>();
    surface.minTouchMm = ScreenFit::kMinTouchMm;
    surface.minCapitalMm = ScreenFit::kMinCapitalMm;
    UI& hud = canvas.addComponent<UI>();
    hud.on3D = resources.sprite("view3D");
    hud.off3D = resources.sprite("view2D");
    hud.onMessage = resources.sprite("messageOn");
    hud.offMessage = resources.sprite("messageOff");
    hud.onMap = resources.sprite("miniMapOn");
    hud.offMap = resources.sprite("miniMapOff");

    // The count of pocketed balls beside the plate's 8 ball, left of the settings button.
    platform::GameObject& counter = picture(engine, canvas, "BallCounter", art(engine, "ballCounter"));
    // The counter and the tip window lie over the table: a press on them is the HUD's, and
    // neither turns the aim nor aims in the top view.
    counter.getComponent<platform::UiImage>()->raycastTarget = true;
    platform::UiText& ballIn = label(engine, counter, "BallIn", 20.0f, platform::TextAnchor::MiddleCenter);
    element(ballIn).setRect(44.0f, 0.0f, 60.0f, 42.0f);
    ballIn.wrap = false;
    hud.BallIn = &ballIn;
    hud.BallCounter = &counter;

    // Top centre; shown from the start, since it carries the tip.
    platform::GameObject& message = picture(engine, canvas, "MessageWindow", art(engine, "messageWindow"));
    message.getComponent<platform::UiImage>()->raycastTarget = true;
    platform::UiText& tip = label(engine, message, "Tip", 12.0f, platform::TextAnchor::MiddleLeft);
    hud.MessageWindow = &message;
    hud.tipText = &tip;

    hud.settingsButton =
        &button(engine, canvas, "SettingsButton", art(engine, "btnSettings"), [&hud] { hud.openSettingMenu(); });
    auto switchAt = [&](const char* name, const platform::Sprite& sprite,
                        std::function<void()> onClick) -> platform::UiButton& {
        return button(engine, canvas, name, sprite, std::move(onClick));
    };
    hud.switchMap =
        switchAt("MapSwitch", hud.onMap, [&hud] { hud.miniMap(); }).gameObject().getComponent<platform::UiImage>();
    hud.switchMessage = switchAt("MessageSwitch", hud.onMessage, [&hud] { hud.Message(); })
                            .gameObject()
                            .getComponent<platform::UiImage>();
    hud.switch3D =
        switchAt("ViewSwitch", hud.on3D, [&hud] { hud.switch2D3D(); }).gameObject().getComponent<platform::UiImage>();
    hud.freeViewButton = &switchAt("FreeViewSwitch", art(engine, "btnFreeView"), [&hud] { hud.freeView(); });
    // Held, they zoom every frame (UI::update), so a click alone does nothing more.
    hud.nearButton = &switchAt("ZoomIn", art(engine, "btnZoomIn"), [] {});
    hud.farButton = &switchAt("ZoomOut", art(engine, "btnZoomOut"), [] {});

    buildNotice(engine, canvas, hud);
    // Placed under the counter by UI::fitScreen.
    buildBallTray(engine, canvas, hud, 722.0f);
    buildSettingMenu(engine, canvas, hud);
    buildOutcomeWindow(engine, canvas, hud, true);
    buildOutcomeWindow(engine, canvas, hud, false);
    // Placed at once, so that the HUD stands where it belongs before its first frame too.
    hud.fitScreen();
    return hud;
}

}  // namespace pool
