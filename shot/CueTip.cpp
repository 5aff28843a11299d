/*
 * Turns a press on the cue ball's picture into a tip offset and draws the dot from that offset.
 * The update takes the pointer from screen pixels to design units and settles at the press whether
 * the drag counts.
 */
#include "shot/CueTip.h"
#include "foundation/ConstOfMenu.h"
#include "match/Match.h"
#include "match/Stroke.h"
#include "shot/PowerBar.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/math/Transform.h"

namespace pool {

glm::vec2 CueTip::tipAt(glm::vec2 guiPoint)
{
    const glm::vec2 centre{kArea.x + 0.5f * kArea.width, kArea.y + 0.5f * kArea.height};
    // For example, (61, 367) lies 15 right of and 15 above the centre (46, 382), so with radius 30
    // it gives (0.5, 0.5) before the clamp.
    const float radius = 0.5f * kArea.width;
    // The GUI counts y down; the tip's y is up the ball.
    const glm::vec2 offset{(guiPoint.x - centre.x) / radius, (centre.y - guiPoint.y) / radius};
    return clampTip(offset);
}

void CueTip::update()
{
    const platform::Input& input = engine().input();
    const Match& match = Match::of(*this);
    const glm::vec3 pointer =
        platform::transformPoint(ConstOfMenu::getInvertMatrix(engine().device()), input.mousePosition());
    // Pointer pixels count y up from the bottom; the design area counts it down from the top.
    const glm::vec2 gui{pointer.x, ConstOfMenu::desiginHeight - pointer.y};
    if (input.getMouseButtonDown(0)) {
        const PowerBar* bar = getComponent<PowerBar>();
        // The bar judges a press in its own update, which must therefore run before this one in
        // the frame.
        m_placing = match.TOTAL_FLAG() && (!bar || bar->pressForAiming()) && kArea.contains(gui);
    }
    if (!match.TOTAL_FLAG()) m_placing = false;
    // The finger may slide off the picture; the clamp keeps the tip within reach.
    if (m_placing && input.getMouseButton(0)) tip = tipAt(gui);
    if (input.getMouseButtonUp(0)) m_placing = false;
}

void CueTip::onGUI()
{
    platform::Gui& gui = engine().gui();
    gui.setMatrix(ConstOfMenu::getMatrix(engine().device()));
    gui.drawTexture(kArea, ball);
    const float radius = 0.5f * kArea.width;
    constexpr float kDot = 12.0f;
    // Undoes tipAt's mapping, flipping y back.
    const glm::vec2 at{kArea.x + radius + tip.x * radius, kArea.y + radius - tip.y * radius};
    gui.drawTexture({at.x - 0.5f * kDot, at.y - 0.5f * kDot, kDot, kDot}, dot);
}

}  // namespace pool
