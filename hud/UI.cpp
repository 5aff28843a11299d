#include "hud/UI.h"
#include "ads/AdControl.h"
#include "foundation/PrefKeys.h"
#include "foundation/ScreenFit.h"
#include "foundation/Settings.h"
#include "match/Match.h"
#include "shot/CamControl.h"
#include "shot/PowerBar.h"
#include "table/Result.h"

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

#include <algorithm>
#include <cmath>

namespace pool {
namespace {

// Wording indices of the outcome windows.
constexpr int kScoreWording = 5;
constexpr int kWinWording = 15;
constexpr int kLoseWording = 16;
// The desktop key of the free view switch.
constexpr char kFreeViewKey = 'f';

// The right edge's column and the ball counter beside it, in design units of the 800-wide area.
constexpr float kSwitchX = 730.0f;
constexpr float kSwitchSize = 30.0f;
constexpr float kCounterX = 612.0f;
constexpr float kCounterWidth = 110.0f;
constexpr float kCounterHeight = 42.0f;
// The tip window: the design's size, the widest it may grow, and the tip's inset across it.
constexpr float kTipWidth = 264.0f;
constexpr float kTipWidthMost = 420.0f;
constexpr float kTipHeight = 44.0f;
constexpr float kTipInset = 40.0f;
constexpr float kTipLeft = 33.0f;

// How wide a text runs in ems of its font: about half an em a Latin letter, a whole one a
// Chinese character (three bytes of UTF-8).
float textEms(const std::string& text)
{
    float ems = 0.0f;
    for (unsigned char c : text) {
        if (c < 0x80) {
            ems += 0.5f;
        } else if ((c & 0xC0) != 0x80) {
            ems += 1.0f;
        }
    }
    return ems;
}

std::string wordingOr(int index, const std::string& fallback)
{
    const Settings* settings = Settings::control.get();
    return settings ? settings->getWording(index) : fallback;
}

void show(const platform::Ref<platform::GameObject>& panel, bool shown)
{
    if (platform::GameObject* object = panel.get()) object->setActive(shown);
}

bool shown(const platform::Ref<platform::GameObject>& panel)
{
    const platform::GameObject* object = panel.get();
    return object && object->activeSelf();
}

void setSprite(const platform::Ref<platform::UiImage>& image, const platform::Sprite& sprite)
{
    if (platform::UiImage* target = image.get()) target->sprite = sprite;
}

void setText(const platform::Ref<platform::UiText>& label, std::string text)
{
    if (platform::UiText* target = label.get()) target->text = std::move(text);
}

}  // namespace

platform::Ref<UI> UI::control;

void UI::awake()
{
    UI* registered = control.get();
    if (!registered) {
        control = this;
    } else if (&registered->gameObject() != &gameObject()) {
        engine().destroy(gameObject());
    }
}

std::array<float, 7> UI::edgeColumn(float pitch)
{
    // The design's column: the settings button at 10, the switches 38 apart under it, the zoom
    // pair at 300 and 338. A finger's pitch spreads it; the zoom pair then follows the switches.
    const float p = std::max(pitch, 38.0f);
    std::array<float, 7> tops{};
    for (int k = 0; k < 5; ++k) tops[static_cast<std::size_t>(k)] = 10.0f + static_cast<float>(k) * p;
    tops[5] = std::max(300.0f, tops[4] + p);
    tops[6] = tops[5] + p;
    return tops;
}

void UI::fitScreen()
{
    const platform::Device& device = engine().device();
    m_screen = {device.screenWidth, device.screenHeight};
    // Anchored at the canvas's right edge, 70 units in as on the design's 800: on every screen
    // shape the column stands at the screen's edge, and on 4:3 nothing is cut off.
    auto atRightEdge = [](platform::GameObject* object, float x, float y, float w, float h) {
        platform::UiElement* element = object ? object->getComponent<platform::UiElement>() : nullptr;
        if (!element) return;
        element->anchorMin = element->anchorMax = {1.0f, 0.0f};
        element->pivot = glm::vec2(0.0f);
        element->position = {x - 800.0f, y};
        element->size = {w, h};
    };
    auto objectOf = [](const auto& ref) -> platform::GameObject* {
        auto* component = ref.get();
        return component ? &component->gameObject() : nullptr;
    };
    const std::array<float, 7> tops = edgeColumn(ScreenFit::touchUnits(device));
    platform::GameObject* column[7] = {objectOf(settingsButton), objectOf(switchMap),      objectOf(switchMessage),
                                       objectOf(switch3D),       objectOf(freeViewButton), objectOf(nearButton),
                                       objectOf(farButton)};
    for (std::size_t i = 0; i < 7; ++i) atRightEdge(column[i], kSwitchX, tops[i], kSwitchSize, kSwitchSize);
    atRightEdge(BallCounter.get(), kCounterX, 8.0f, kCounterWidth, kCounterHeight);

    // The tip window stays centred between the counters' edges, as wide as that room allows,
    // and high enough for the longest tip at the text's least size.
    platform::GameObject* window = MessageWindow.get();
    platform::UiText* tip = tipText.get();
    const platform::UiCanvas* canvas = gameObject().getComponent<platform::UiCanvas>();
    if (!window || !tip || !canvas || canvas->scale() <= 0.0f) return;
    const float counterLeft = ScreenFit::visibleX(device).y - (800.0f - kCounterX);
    const float width = std::clamp(2.0f * (counterLeft - 400.0f - 6.0f), kTipWidth, kTipWidthMost);
    const float font = canvas->fontPixels(tip->fontSize) / canvas->scale();
    float longest = 0.0f;
    for (int i = 0; i <= 4; ++i) longest = std::max(longest, textEms(wordingOr(i, "")));
    const float lines = std::clamp(std::ceil(longest * font / (width - kTipInset * width / kTipWidth)), 1.0f, 4.0f);
    const float height = std::max(kTipHeight, lines * font + 8.0f);
    if (platform::UiElement* element = window->getComponent<platform::UiElement>()) {
        element->setDesignRect(400.0f - width * 0.5f, 0.0f, width, height);
    }
    // The window's picture stretches, and its "i" with it: the tip starts right of it.
    const float inset = kTipLeft * width / kTipWidth;
    if (platform::UiElement* element = tip->gameObject().getComponent<platform::UiElement>()) {
        element->setRect(inset, 3.0f, width - inset - (kTipInset - kTipLeft), height - 6.0f);
    }
}

void UI::start()
{
    fitScreen();
    checkSoundSetting();
    changeMapIcon();
    // The match's components send their news up here: the tip line, and the outcome's window.
    if (platform::GameObject* script = engine().find("AllScript")) {
        if (PowerBar* bar = script->getComponent<PowerBar>()) {
            bar->showTip.connect(*this, [this](const std::string& tip) { setText(tipText, tip); });
        }
        if (Result* result = script->getComponent<Result>()) {
            result->outcomeReady.connect(*this, [this](bool won) { won ? win() : lose(); });
        }
    }
}

void UI::update()
{
    const platform::Device& device = engine().device();
    if (m_screen != glm::ivec2(device.screenWidth, device.screenHeight)) fitScreen();
    setText(BallIn, std::to_string(Match::of(*this).ballInNum));
    const platform::Input& input = engine().input();
    // Phones' back key opens the settings menu and closes it again; over an outcome window it
    // has nothing to close, and the window's own buttons lead on.
    if (input.backKeyDown() && openWindow() == Window::None) {
        shown(SettingMenu) ? closeSettingMenu() : openSettingMenu();
    }
    // The desktop's F key is a view switch like the one on the screen: not under the menu.
    if (input.getKeyDown(kFreeViewKey) && !shown(SettingMenu) && openWindow() == Window::None) freeView();
    const platform::UiButton* nearer = nearButton.get();
    const platform::UiButton* farther = farButton.get();
    if (nearer && nearer->pressed()) near();
    if (farther && farther->pressed()) far();
}

void UI::openSettingMenu()
{
    if (Settings* settings = Settings::control.get()) settings->isPause = true;
    show(SettingMenu, true);
}

void UI::closeSettingMenu()
{
    show(SettingMenu, false);
    if (Settings* settings = Settings::control.get()) settings->isPause = false;
}

void UI::clickSoundIcon()
{
    Settings* settings = Settings::control.get();
    if (!settings) return;
    settings->IsSoundEnable = !settings->IsSoundEnable;
    // The key is named for "on" but stores 1 while the sound is off.
    engine().prefs().setInt(prefkeys::IsSoundOn, settings->IsSoundEnable ? 0 : 1);
    checkSoundSetting();
}

void UI::checkSoundSetting()
{
    const Settings* settings = Settings::control.get();
    const bool soundOn = !settings || settings->IsSoundEnable;
    engine().audio().setMasterVolume(soundOn ? 1.0f : 0.0f);
}

void UI::leaveMatch(const std::string& scene)
{
    // The interstitial comes first, before the match state is reset. It never holds the player
    // up: with none loaded, or no controller, the scene changes at once.
    if (AdControl* ads = AdControl::control.get()) ads->showGoogleAd();
    Match::of(*this).resetAllStaticData();
    engine().loadScene(scene);
    if (Settings* settings = Settings::control.get()) settings->isPause = false;
}

void UI::reloadGame()
{
    const std::string& active = engine().activeSceneName();
    leaveMatch(active.empty() ? std::string("GameScene") : active);
}

void UI::menu()
{
    if (Settings* settings = Settings::control.get()) settings->isFromGame = true;
    leaveMatch("MenuScene");
}

void UI::miniMap()
{
    // The map only changes between strokes, never while the balls it shows are rolling.
    Match& match = Match::of(*this);
    if (!match.TOTAL_FLAG()) return;
    match.isMiniMap = !match.isMiniMap;
    changeMapIcon();
}

void UI::changeMapIcon() { setSprite(switchMap, Match::of(*this).isMiniMap ? onMap : offMap); }

void UI::Message()
{
    const bool wasShown = shown(MessageWindow);
    show(MessageWindow, !wasShown);
    setSprite(switchMessage, wasShown ? offMessage : onMessage);
}

CamControl* UI::camRig() const
{
    platform::GameObject* script = engine().find("AllScript");
    return script ? script->getComponent<CamControl>() : nullptr;
}

void UI::switch2D3D()
{
    if (!Match::of(*this).TOTAL_FLAG()) return;
    CamControl* rig = camRig();
    if (!rig) return;
    // By the view shown now, not by the last drag: every press switches.
    const bool fromTop = Match::of(*this).curCam == CamControl::TopView;
    showView(*rig, fromTop ? CamControl::BehindCue : CamControl::TopView);
}

void UI::freeView()
{
    if (!Match::of(*this).TOTAL_FLAG()) return;
    CamControl* rig = camRig();
    if (!rig) return;
    const bool inFree = Match::of(*this).curCam == CamControl::FreeView;
    showView(*rig, inFree ? CamControl::BehindCue : CamControl::FreeView);
}

void UI::showView(CamControl& rig, int view)
{
    rig.ChangeCam(view);
    const bool threeD = view != CamControl::TopView;
    if (Settings* settings = Settings::control.get()) settings->is3D = threeD;
    setSprite(switch3D, threeD ? on3D : off3D);
}

void UI::near()
{
    if (!Match::of(*this).TOTAL_FLAG()) return;
    if (CamControl* rig = camRig()) rig->moveCame(5);
}

void UI::far()
{
    if (!Match::of(*this).TOTAL_FLAG()) return;
    if (CamControl* rig = camRig()) rig->moveCame(-5);
}

void UI::win()
{
    ++m_windowsOpened;
    setText(WinTitle, wordingOr(kWinWording, "Game Complete"));
    show(MsgWin, true);
    // Only a time trial has a score.
    Match& match = Match::of(*this);
    if (match.isTimeTrial(engine().prefs())) {
        show(TimeScore, true);
        setText(Score, wordingOr(kScoreWording, "Score") + " : " + std::to_string(match.showTime));
    } else {
        show(TimeScore, false);
        setText(Score, "");
    }
}

void UI::lose()
{
    ++m_windowsOpened;
    setText(LoseTitle, wordingOr(kLoseWording, "Game Fail"));
    show(MsgLose, true);
}

bool UI::IsTablet(const platform::Device& device)
{
    return isTabletScreen(device.screenWidth, device.screenHeight, device.dpi, device.platform);
}

UI::Window UI::openWindow() const
{
    if (shown(MsgLose)) return Window::Lose;
    if (shown(MsgWin)) return Window::Win;
    return Window::None;
}

}  // namespace pool
