#include "hud/UI.h"
#include "ads/AdControl.h"
#include "foundation/PrefKeys.h"
#include "foundation/ScreenFit.h"
#include "foundation/Settings.h"
#include "foundation/Texts.h"
#include "match/GameMode.h"
#include "match/Match.h"
#include "shot/CamControl.h"
#include "shot/PowerBar.h"
#include "table/BallScript.h"
#include "table/Logic.h"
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
#include <cstdio>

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
// The ball tray's top under the counter, and the notice plate's under the tip window's bottom
// with the clock between them.
constexpr float kTrayTop = 54.0f;
constexpr float kNoticeBelowWindow = 42.0f;
constexpr float kNoticeHeight = 40.0f;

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

// "07:05" for 425 seconds, as the countdown shows it.
std::string clockText(int seconds)
{
    if (seconds < 0) seconds = 0;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d", seconds / 60, seconds % 60);
    return buffer;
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
    // The ball tray ends 8 units left of the column, under the counter; a tip window grown over
    // its height pushes it down below the window. The notice plate keeps under the clock, which
    // sits under the window (at 86 under the design's 44-unit window).
    float trayBottom = 0.0f, trayLeftEdge = 800.0f;
    if (platform::GameObject* tray = BallTray.get()) {
        if (platform::UiElement* element = tray->getComponent<platform::UiElement>()) {
            const float trayWidth = element->size.x, trayHeight = element->size.y;
            const float trayRight = kSwitchX - 8.0f;
            const float trayLeft = ScreenFit::visibleX(device).y - (800.0f - (trayRight - trayWidth));
            const bool underWindow = 400.0f + width * 0.5f > trayLeft && height > kTrayTop - 4.0f;
            const float trayTop = underWindow ? height + 4.0f : kTrayTop;
            atRightEdge(tray, trayRight - trayWidth, trayTop, trayWidth, trayHeight);
            trayBottom = trayTop + trayHeight;
            trayLeftEdge = trayLeft;
        }
    }
    if (platform::GameObject* notice = NoticePanel.get()) {
        if (platform::UiElement* element = notice->getComponent<platform::UiElement>()) {
            // Without a clock (practice) the plate comes right under the window.
            // Read, not decoded: the match decodes its mode once, on its first frame.
            const bool clock = decodeTimeTrial(engine().prefs().getInt(prefkeys::isTime));
            float top = height + (clock ? kNoticeBelowWindow : 4.0f);
            // Below the tray too where it reaches over the plate's right end.
            if (trayLeftEdge < 600.0f) top = std::max(top, trayBottom + 4.0f);
            // Two lines of its text at their least size.
            const platform::UiText* words = NoticeText.get();
            const float noticeFont = words ? canvas->fontPixels(words->fontSize) / canvas->scale() : 0.0f;
            const float plate = std::max(kNoticeHeight, 2.0f * noticeFont + 4.0f);
            element->setDesignRect(200.0f, top, 400.0f, plate);
            if (words) {
                if (platform::UiElement* text = words->gameObject().getComponent<platform::UiElement>()) {
                    text->setRect(14.0f, 2.0f, 372.0f, plate - 4.0f);
                }
            }
        }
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
    showTableFeel();
    // The match's components send their news up here: the tip line, and the outcome's window.
    if (platform::GameObject* script = engine().find("AllScript")) {
        if (PowerBar* bar = script->getComponent<PowerBar>()) {
            bar->showTip.connect(*this, [this](const std::string& tip) { setText(tipText, tip); });
        }
        if (Result* result = script->getComponent<Result>()) {
            result->outcomeReady.connect(*this, [this](bool won) { won ? win() : lose(); });
        }
        if (Logic* referee = script->getComponent<Logic>()) {
            referee->noticed.connect(*this, [this](const Notice& notice) { showNotice(notice); });
        }
    }
    show(NoticePanel, false);
    updateTray();
}

void UI::update()
{
    const platform::Device& device = engine().device();
    if (m_screen != glm::ivec2(device.screenWidth, device.screenHeight)) fitScreen();
    setText(BallIn, std::to_string(Match::of(*this).ballInNum));
    updateNotice();
    updateTray();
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

void UI::clickTableFeel()
{
    Match& match = Match::of(*this);
    platform::Prefs& prefs = engine().prefs();
    const bool real = match.chosenTableFeel(prefs) == TableFeel::Real;
    match.chooseTableFeel(prefs, real ? TableFeel::Classic : TableFeel::Real);
    showTableFeel();
}

void UI::showTableFeel()
{
    Match& match = Match::of(*this);
    const platform::Prefs& prefs = engine().prefs();
    const TableFeel chosen = match.chosenTableFeel(prefs);
    const platform::SystemLanguage language = engine().device().language;
    setText(tableFeelLabel, text(chosen == TableFeel::Real ? Text::TableReal : Text::TableClassic, language));
    const bool waits = chosen != match.tableFeel(prefs);
    if (platform::UiText* note = tableFeelNote.get()) {
        note->text = waits ? text(Text::TableFromNextRack, language) : std::string();
    }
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

namespace {

Result* resultOf(const platform::Engine& engine)
{
    const platform::GameObject* script = engine.find("AllScript");
    return script ? script->getComponent<Result>() : nullptr;
}

}  // namespace

std::string UI::reasonText(EndReason reason, int ball) const
{
    const WordingColumn column = wordingColumn(engine().device().language);
    switch (reason) {
    case EndReason::Cleared: return text(Text::ReasonCleared, column);
    case EndReason::OtherGroup: return textWith(Text::ReasonOtherGroup, column, std::to_string(ball));
    case EndReason::EarlyEight: return text(Text::ReasonEarlyEight, column);
    case EndReason::EightNotLast: return text(Text::ReasonEightNotLast, column);
    case EndReason::TimeUp: return text(Text::ReasonTimeUp, column);
    case EndReason::None: break;
    }
    return "";
}

std::string UI::noticeText(const Notice& notice) const
{
    const WordingColumn column = wordingColumn(engine().device().language);
    const std::string ball = std::to_string(notice.ball);
    switch (notice.kind) {
    case NoticeKind::Rules: return text(notice.ball == 9 ? Text::NoticeRulesNine : Text::NoticeRulesEight, column);
    case NoticeKind::CueBallRespotted: return text(Text::NoticeCueBallRespotted, column);
    case NoticeKind::GroupSet:
        return text(notice.ball == 2 ? Text::NoticeGroupStripes : Text::NoticeGroupSolids, column);
    case NoticeKind::OtherGroupDropped: return textWith(Text::NoticeOtherGroupDropped, column, ball);
    case NoticeKind::WrongFirstContact: return textWith(Text::NoticeWrongFirstContact, column, ball);
    }
    return "";
}

void UI::showNotice(const Notice& notice)
{
    // A burst of news after one stroke shows in turn; more than a few at once is noise.
    if (m_notices.size() < 4) m_notices.push_back(notice);
    if (m_notices.size() == 1) m_noticeLeft = notice.kind == NoticeKind::Rules ? kRulesNoticeSeconds : kNoticeSeconds;
    setText(NoticeText, noticeText(m_notices.front()));
    show(NoticePanel, true);
}

std::string UI::currentNotice() const
{
    if (m_notices.empty()) return "";
    return noticeText(m_notices.front());
}

void UI::updateNotice()
{
    if (m_notices.empty()) return;
    // An outcome window says it all; the notices under it go.
    if (openWindow() != Window::None) {
        m_notices.clear();
        show(NoticePanel, false);
        return;
    }
    m_noticeLeft -= engine().device().deltaTime();
    // Frame times do not add up exactly in floats; a hair left is none.
    if (m_noticeLeft > 1e-4f) return;
    m_notices.pop_front();
    if (m_notices.empty()) {
        show(NoticePanel, false);
        return;
    }
    const Notice& next = m_notices.front();
    m_noticeLeft = next.kind == NoticeKind::Rules ? kRulesNoticeSeconds : kNoticeSeconds;
    setText(NoticeText, noticeText(next));
}

void UI::updateTray()
{
    Match& match = Match::of(*this);
    const bool eightBall = match.isEightBall(engine().prefs());
    std::array<bool, 16> onTable{};
    for (const auto& entry : match.BallGroup_TOTAL) {
        const platform::GameObject* ball = entry.get();
        const BallScript* script = ball ? ball->getComponent<BallScript>() : nullptr;
        if (script && script->ballId > 0 && script->ballId < 16)
            onTable[static_cast<std::size_t>(script->ballId)] = true;
    }
    const bool eightIsNext = match.tipIndex == 4;
    // The balls still to pocket close up from the left in number order; the 8 keeps its place
    // at the right end.
    float x = 0.0f;
    for (std::size_t n = 1; n < trayBalls.size(); ++n) {
        platform::GameObject* icon = trayBalls[n].get();
        if (!icon || n == 8) continue;
        bool wanted = onTable[n];
        // Eight-ball: before a group is set both groups count; after, only the player's.
        if (eightBall && match.kitBallNum != 0) wanted = wanted && (n < 8 ? 1 : 2) == match.kitBallNum;
        icon->setActive(wanted);
        if (!wanted) continue;
        if (auto* element = icon->getComponent<platform::UiElement>()) element->position.x = trayPad + x;
        x += trayStep;
    }
    if (platform::GameObject* eight = trayBalls[8].get()) {
        eight->setActive(onTable[8]);
        if (platform::UiImage* image = eight->getComponent<platform::UiImage>())
            image->color = eightIsNext ? glm::vec4(1.0f) : trayEightWaiting;
    }
    if (platform::UiImage* glow = trayEightGlow.get()) {
        glow->color = eightIsNext ? glm::vec4(0.3f, 1.0f, 0.4f, 0.9f) : glm::vec4(0.75f, 0.75f, 0.75f, 0.55f);
        glow->gameObject().setActive(onTable[8]);
    }
}

void UI::win()
{
    ++m_windowsOpened;
    setText(WinTitle, wordingOr(kWinWording, "Game Complete"));
    show(MsgWin, true);
    Match& match = Match::of(*this);
    const Result* result = resultOf(engine());
    const WordingColumn column = wordingColumn(engine().device().language);
    setText(WinReason, reasonText(result ? result->reason() : EndReason::Cleared, 8));
    std::string stats = textWith(Text::WinStrokes, column, std::to_string(match.strokesPlayed));
    if (match.isTimeTrial(engine().prefs()))
        stats += "    " + textWith(Text::WinTimeLeft, column, clockText(match.showTime));
    setText(WinStats, stats);
    // Only a time trial has a score.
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
    const Result* result = resultOf(engine());
    setText(LoseReason, result ? reasonText(result->reason(), result->reasonBall()) : "");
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
