#include "shot/PowerBar.h"
#include "foundation/ConstOfGame.h"
#include "foundation/ConstOfMenu.h"
#include "foundation/PrefKeys.h"
#include "foundation/ScreenFit.h"
#include "foundation/Settings.h"
#include "match/Match.h"
#include "shot/CueTip.h"
#include "table/Result.h"

#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/gui/TouchArea.h"
#include "platform/input/Input.h"
#include "platform/math/Transform.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElement.h"

#include <algorithm>
#include <cmath>

namespace pool {
namespace {

// The design area is 480 units high; press positions are kept with y up, the GUI counts down.
glm::vec2 guiPoint(glm::vec3 designUp) { return {designUp.x, ConstOfMenu::desiginHeight - designUp.y}; }

// Where the game screen's buttons lie, and the HUD's corner button: fixed, whatever the screen.
constexpr platform::GuiRect kBottomStrip{0.0f, 420.0f, 800.0f, 60.0f};

constexpr platform::GuiRect kCornerSquare{730.0f, 10.0f, 30.0f, 30.0f};

}  // namespace

float PowerBar::offsetFor(int w, int h)
{
    // A screen without area has no aspect (and one without height an infinite one): no shift.
    if (w <= 0 || h <= 0) return 0.0f;
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    const float offset = (1.7f - aspect) * 240.0f;
    if (offset > 0.0f) return offset;
    // Wider than 1.7 the bar keeps to the screen's left edge as it does at 1.7, 8 units in,
    // instead of to the centred design area's.
    if (aspect > 1.7f) return -(aspect - 1.7f) * 240.0f;
    return 0.0f;
}

int PowerBar::barsAt(float guiY) const
{
    // Truncation toward zero on both steps: a few units above the bar still read as the top step.
    const int g = static_cast<int>(guiY - static_cast<float>(barY) - static_cast<float>(groupY));
    const int step = barWidth > 0 ? g / barWidth : 0;
    return std::clamp(totalBars - step, 1, ConstOfGame::POWER_STEPS);
}

void PowerBar::fitScreen()
{
    const platform::Device& device = engine().device();
    m_screen = {device.screenWidth, device.screenHeight};
    xOffset = offsetFor(device.screenWidth, device.screenHeight);
    invertMatrix = ConstOfMenu::getInvertMatrix(device);
    // The group reaches 100 units below the frame's picture.
    groupRect = {static_cast<float>(groupX) + xOffset, static_cast<float>(groupY), static_cast<float>(groupWidth),
                 static_cast<float>(groupHeight + 100)};
}

void PowerBar::start()
{
    const platform::Device& device = engine().device();
    fitScreen();
    result = getComponent<Result>();
    if (Result* outcome = result.get()) outcome->matchEnding.connect(*this, [this] { isStartTime = false; });
    Match& match = Match::of(*this);
    platform::Prefs& prefs = engine().prefs();
    match.tipIndex = match.isEightBall(prefs) ? 0 : 3;
    startTime = static_cast<int>(device.time());
    totalTime = ConstOfGame::TIME_TRIAL_SECONDS;
    countTime = 0;
    isStartTime = match.isTimeTrial(prefs);
    startPositon = glm::vec3(0.0f);
    movePosition = glm::vec3(0.0f);
    barWidth = barH / totalBars;
}

void PowerBar::update()
{
    Match& match = Match::of(*this);
    // A phone that turns, a window resized: the bar and the pointer's mapping follow.
    const platform::Device& device = engine().device();
    if (m_screen != glm::ivec2(device.screenWidth, device.screenHeight)) fitScreen();
    if (isStartTime) {
        countTime = static_cast<int>(engine().device().time()) - startTime;
        match.showTime = totalTime - countTime;
        if (match.showTime <= 0) {
            if (Result* outcome = result.get()) outcome->goLoseScene(EndReason::TimeUp);
            // The result clears it too; without a result the loss must still be said only once.
            isStartTime = false;
        }
    }

    const platform::Input& input = engine().input();
    const glm::vec3 pointer = input.mousePosition();
    // A press released last frame has had its frame: its release counted there, for the buttons
    // and for a top-view tap.
    if (m_released) {
        m_released = false;
        m_pressInAiming = false;
        match.touchFlag = false;
    }
    if (input.getMouseButtonDown(0)) {
        match.touchFlag = false;
        m_pressForGame = !pressBlocked(pointer);
        // A press that began while the balls rolled, or on the HUD, stays the HUD's or the
        // finger's from the last stroke: it must not swing the aim when aiming begins.
        m_pressInAiming = m_pressForGame && match.TOTAL_FLAG();
        if (m_pressInAiming) {
            match.prePosition = pointer;
            startPositon = platform::transformPoint(invertMatrix, pointer);
            movePosition = startPositon;
        }
    }
    if (m_pressInAiming && (input.getMouseButton(0) || input.getMouseButtonUp(0))) {
        movePosition = platform::transformPoint(invertMatrix, pointer);
    }
    // The match ended, or a window opened over it, under the finger: the press is spent.
    if (!match.TOTAL_FLAG() || overlayOpen()) m_pressInAiming = false;
    placePress();
    // A press and its release are one tap however few frames apart, one frame included: the
    // press stays this frame's, so the bar, the buttons and the camera all see it once.
    if (input.getMouseButtonUp(0)) m_released = true;
}

platform::GuiRect PowerBar::barTouchArea() const
{
    const platform::GuiRect column{xOffset + static_cast<float>(groupX + barX), static_cast<float>(groupY + barY),
                                   static_cast<float>(barW), static_cast<float>(barH)};
    // As wide as a finger, also where the 40-unit column is narrower than that; the nearest
    // control is the Far button below it.
    return platform::TouchArea::around(column, ScreenFit::touchUnits(engine().device()), {kBottomStrip});
}

platform::GuiRect PowerBar::touchPixels() const
{
    const platform::GuiRect area = barTouchArea();
    const glm::mat4 m = ConstOfMenu::getMatrix(engine().device());
    const glm::vec3 a = platform::transformPoint(m, {area.x, area.y, 0.0f});
    const glm::vec3 b = platform::transformPoint(m, {area.x + area.width, area.y + area.height, 0.0f});
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

void PowerBar::placePress()
{
    Match& match = Match::of(*this);
    if (!m_pressInAiming) {
        match.touchFlag = false;
        return;
    }
    const platform::GuiRect touchArea = barTouchArea();
    const glm::vec2 start = guiPoint(startPositon);
    const glm::vec2 now = guiPoint(movePosition);
    if (touchArea.contains(start)) {
        // Only where the press began counts: the finger may then slide anywhere.
        match.touchFlag = false;
        match.restBars = barsAt(now.y);
        return;
    }
    if (CueTip::kArea.contains(start)) {
        // The cue-tip control places the tip with it.
        match.touchFlag = false;
        return;
    }
    // A press that began on the buttons keeps the camera still while it stays there; one that
    // slid onto them from the table keeps turning it.
    if (kBottomStrip.contains(now)) {
        if (kBottomStrip.contains(start)) match.touchFlag = false;
    } else if (kCornerSquare.contains(now)) {
        if (kCornerSquare.contains(start)) match.touchFlag = false;
    } else {
        match.touchFlag = true;
    }
}

bool PowerBar::pressForGame() const { return m_pressForGame && !overlayOpen(); }

bool PowerBar::pressForAiming() const { return m_pressInAiming && pressForGame(); }

bool PowerBar::overlayOpen() const
{
    const Settings* settings = Settings::control.get();
    return (settings && settings->isPause) || Match::of(*this).isOver();
}

bool PowerBar::pressBlocked(glm::vec3 pointer) const
{
    // The HUD's controls and its windows lie over the game screen: what they take is theirs.
    return overlayOpen() || platform::UiCanvas::pointerOverUi(engine(), pointer);
}

void PowerBar::onGUI()
{
    platform::Gui& gui = engine().gui();
    gui.setMatrix(ConstOfMenu::getMatrix(engine().device()));
    Match& match = Match::of(*this);
    if (const Settings* settings = Settings::control.get(); settings && !showTip.empty()) {
        showTip.emit(settings->getWording(match.tipIndex));
    }
    if (isStartTime) DrawTime(match.showTime);

    gui.beginGroup(groupRect);
    gui.drawTexture({0.0f, 0.0f, static_cast<float>(groupWidth), static_cast<float>(groupHeight)}, bg);
    const float step = static_cast<float>(barWidth);
    const platform::GuiRect fill{static_cast<float>(barX),
                                 static_cast<float>(barY) + step * static_cast<float>(totalBars - match.restBars),
                                 static_cast<float>(barW), step * static_cast<float>(match.restBars)};
    // Texture y counts from the bottom, so the lit steps show the lowest part of the picture.
    const platform::GuiRect fillTex{texX, texY, texW,
                                    texH * static_cast<float>(match.restBars) / static_cast<float>(totalBars)};
    gui.drawTextureWithTexCoords(fill, bar, fillTex);
    gui.endGroup();
}

const platform::Texture& PowerBar::glyph(int index) const
{
    static const platform::Texture kNone;
    if (index < 0 || index >= static_cast<int>(textures.size())) return kNone;
    return textures[static_cast<std::size_t>(index)];
}

void PowerBar::DrawTime(int time)
{
    // Under the message window while it is shown (at 40 under the design's 44 units), whatever
    // height the window has grown to for its text; else at the top.
    const platform::GameObject* window = MessageWindow.get();
    const platform::UiElement* frame = window ? window->getComponent<platform::UiElement>() : nullptr;
    if (window && window->activeSelf()) {
        y = frame ? static_cast<int>(std::lround(frame->rect().y + frame->rect().height)) - 4 : 40;
    } else {
        y = 8;
    }
    platform::Gui& gui = engine().gui();
    const int pitch = numWidth + span;
    gui.beginGroup(
        {static_cast<float>(x), static_cast<float>(y), static_cast<float>(5 * pitch), static_cast<float>(numHeight)});
    const int separator = static_cast<int>(textures.size()) - 1;
    const int digits[5] = {time / 600, (time / 60) % 10, separator, (time % 60) / 10, (time % 60) % 10};
    for (int k = 0; k < 5; ++k) {
        gui.drawTexture(
            {static_cast<float>(k * pitch), 0.0f, static_cast<float>(numWidth), static_cast<float>(numHeight)},
            glyph(digits[k]));
    }
    gui.endGroup();
}

}  // namespace pool
