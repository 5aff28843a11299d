#include "menu/HelpLayer.h"
#include "foundation/ConstOfMenu.h"
#include "menu/MenuGui.h"

#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/gui/Gui.h"
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace pool {
namespace {

constexpr float kFlipDistance = 150.0f;
// Design units at the bottom of the screen that the advert banner may take.
constexpr float kBannerRoom = 44.0f;
// The top of the last page.
constexpr float kLowest = -480.0f * (HelpLayer::kPages - 1);

}  // namespace

void HelpLayer::start()
{
    positionY = 0.0f;
    currentIndex = 0;
    currentDistance = 0.0f;
    isMoving = false;
    moveStep = 300.0f;
    touchPoint = prePositon = glm::vec2(0.0f);
    officerY = ConstOfMenu::desiginHeight;
    guiMatrix = ConstOfMenu::getMatrix(engine().device());
    scale = static_cast<float>(engine().device().screenHeight) / ConstOfMenu::desiginHeight;
}

// Dropping m_tracking means a finger still down from before the reset moves nothing until it lifts
// and touches again.
void HelpLayer::restData()
{
    positionY = 0.0f;
    currentIndex = 0;
    moveStep = 300.0f;
    currentDistance = 0.0f;
    isMoving = false;
    m_tracking = false;
}

// A step that leaves the range 0 to 7 is dropped whole: from page 7, a step of 1 gives 8 and
// returns before isMoving is set.
void HelpLayer::indexChange(int step)
{
    if (currentIndex + step < 0 || currentIndex + step >= kPages) return;
    isMoving = true;
    currentIndex += step;
}

void HelpLayer::update()
{
    const platform::Input& input = engine().input();
    if (isMoving || input.touchCount() == 0) return;
    // Taken on a screen without area, the scale is 0: take it again, and never divide by it.
    if (scale <= 0.0f) scale = static_cast<float>(engine().device().screenHeight) / ConstOfMenu::desiginHeight;
    if (scale <= 0.0f) return;
    const platform::Touch touch = input.getTouch(0);
    switch (touch.phase) {
    case platform::TouchPhase::Began:
        touchPoint = prePositon = touch.position;
        m_tracking = true;
        m_finger = touch.fingerId;
        break;
    case platform::TouchPhase::Moved:
        // A touch that began while the stack settled was never seen begin: it moves nothing.
        if (!m_tracking || touch.fingerId != m_finger) break;
        // Moving the finger up lowers positionY, which brings in later pages: with a scale of 2,
        // 40 pixels up take it from 0 to -20. The clamp stops the stack at its first and last
        // page.
        positionY = std::clamp(positionY - (touch.position.y - prePositon.y) / scale, kLowest, 0.0f);
        prePositon = touch.position;
        break;
    case platform::TouchPhase::Ended: {
        if (!m_tracking || touch.fingerId != m_finger) break;
        m_tracking = false;
        isMoving = true;
        currentDistance = (touch.position.y - touchPoint.y) / scale;
        const bool longSwipe = std::abs(currentDistance) > kFlipDistance;
        stepHao = !longSwipe ? 0 : (currentDistance > 0.0f ? 1 : -1);
        // A short swipe springs back to the page it left, a long one goes on to the next page.
        const bool up = currentDistance > 0.0f;
        // Up 200 units is a long swipe, so moveStep becomes negative and the stack goes on; up 100
        // units is short, so it becomes positive and undoes the drag.
        moveStep = (longSwipe ? !up : up) ? std::abs(moveStep) : -std::abs(moveStep);
        if (currentIndex + stepHao >= 0 && currentIndex + stepHao < kPages) currentIndex += stepHao;
        break;
    }
    case platform::TouchPhase::Canceled: m_tracking = false; break;
    default: break;
    }
}

void HelpLayer::onGUI()
{
    if (!menugui::begin(engine(), guiMatrix)) return;
    platform::Gui& gui = engine().gui();
    // The pages stand in the screen above the advert banner (the lowest 44 units), scaled down
    // about the top centre, so that their dots and the "swipe up" hint are never under it. The
    // swipes still count in whole pages of the design.
    constexpr float kShown = (ConstOfMenu::desiginHeight - kBannerRoom) / ConstOfMenu::desiginHeight;
    const float width = ConstOfMenu::desiginWidth * kShown, left = (ConstOfMenu::desiginWidth - width) * 0.5f;
    // Behind them the cloth of the page's own edge covers the rest of the screen.
    const std::size_t page = static_cast<std::size_t>(std::clamp(currentIndex, 0, kPages - 1));
    if (page < helpTexture.size()) menugui::drawCloth(engine(), helpTexture[page]);
    gui.beginGroup({0.0f, 0.0f, ConstOfMenu::desiginWidth, ConstOfMenu::desiginHeight - kBannerRoom});
    for (std::size_t i = 0; i < helpTexture.size(); ++i) {
        if (std::abs(currentIndex - static_cast<int>(i)) > 1) continue;
        const float top = (positionY + officerY * static_cast<float>(i)) * kShown;
        gui.drawTexture({left, top, width, officerY * kShown}, helpTexture[i]);
    }
    gui.endGroup();
    if (!isMoving) return;
    const float target = static_cast<float>(-480 * currentIndex);
    const float moved = positionY + moveStep * engine().device().deltaTime();
    if (stepHao == -1 || (stepHao == 0 && moveStep > 0.0f)) {
        positionY = std::min(moved, target);
    } else {
        positionY = std::max(moved, target);
    }
    if (positionY == target) isMoving = false;
}

}  // namespace pool
