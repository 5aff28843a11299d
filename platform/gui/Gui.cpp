/*
 * Turns immediate-mode calls into draw commands in screen pixels and decides in the same call
 * whether a button was hit. Calls belong between beginPass() and endPass(); the matrix and the
 * innermost group in force at a call place and clip what it draws. Buttons are known only by their
 * order within the pass, and m_hotId carries a press from one pass to the next. endPass() keeps a
 * copy of the commands, which is also where touchArea() finds the neighbours of a small button.
 */
#include "platform/gui/Gui.h"
#include "platform/device/Device.h"
#include "platform/gui/TouchArea.h"
#include "platform/input/Input.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cassert>

namespace platform {

void Gui::beginPass()
{
    assert(!m_inPass && "a GUI pass began inside another");
    m_inPass = true;
    // The matrix starts over in each pass, so a setMatrix() made before beginPass() is lost.
    m_matrix = glm::mat4(1.0f);
    m_groups.clear();
    m_commands.clear();
    // Ids follow call order. If a button appears or vanishes ahead of the held one between two
    // passes, the held id then names a different control.
    m_nextId = 0;
    // A press that began on nothing, or a release, frees the hot control.
    if (m_input.getMouseButtonDown(0)) m_hotId = -1;
}

void Gui::endPass()
{
    assert(m_inPass && "a GUI pass ended that never began");
    assert(m_groups.empty() && "a GUI group was begun and never ended");
    m_inPass = false;
    // Clearing waits for the end of the pass, so that button() can still match m_hotId in the pass
    // that sees the release.
    if (!m_input.getMouseButton(0)) m_hotId = -1;
    m_lastPass = m_commands;
}

glm::vec2 Gui::toScreen(glm::vec2 gui) const
{
    const glm::vec4 p = m_matrix * glm::vec4(gui, 0.0f, 1.0f);
    return {p.x, p.y};
}

glm::vec4 Gui::clipInScreen() const
{
    // Without a group the limits lie so far out that they cut nothing on a screen.
    if (m_groups.empty()) return {-1e9f, -1e9f, 1e9f, 1e9f};
    const GuiRect& c = m_groups.back().clip;
    const glm::vec2 a = toScreen({c.x, c.y}), b = toScreen({c.x + c.width, c.y + c.height});
    // A mirroring matrix swaps the mapped corners; min and max restore the order that x0 < x1
    // tests rely on.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void Gui::record(GuiDrawCommand::Kind kind, GuiRect rect, const Texture& texture, glm::vec4 uv, const std::string& text,
                 bool pressed, glm::vec4 color)
{
    assert(m_inPass && "drew GUI outside a GUI pass");
    GuiDrawCommand cmd;
    cmd.kind = kind;
    cmd.texture = texture;
    const glm::vec2 o = groupOffset();
    cmd.corners[0] = toScreen(o + glm::vec2(rect.x, rect.y));
    cmd.corners[1] = toScreen(o + glm::vec2(rect.x + rect.width, rect.y));
    cmd.corners[2] = toScreen(o + glm::vec2(rect.x + rect.width, rect.y + rect.height));
    cmd.corners[3] = toScreen(o + glm::vec2(rect.x, rect.y + rect.height));
    cmd.uv = uv;
    cmd.clip = clipInScreen();
    cmd.rect = rect;
    cmd.text = text;
    cmd.pressed = pressed;
    cmd.color = color;
    // Millimetres become inches, then pixels, then a font size: 2 mm at 254 dpi is a capital of 20
    // pixels, and 20 / (2/3) asks for a font of 30.
    if (!text.empty()) cmd.minFontPixels = minCapitalMm / 25.4f * m_device.dpi / kCapitalShare;
    m_commands.push_back(std::move(cmd));
}

void Gui::drawTexture(GuiRect rect, const Texture& texture)
{
    record(GuiDrawCommand::Kind::Texture, rect, texture, {0, 0, 1, 1}, "", false, glm::vec4(1.0f));
}

void Gui::drawTextureWithTexCoords(GuiRect rect, const Texture& texture, GuiRect tc)
{
    // Width and height become the far edge: {0.5, 0.25, 0.25, 0.5} is recorded as u 0.5 to 0.75
    // and v 0.25 to 0.75.
    record(GuiDrawCommand::Kind::Texture, rect, texture, {tc.x, tc.y, tc.x + tc.width, tc.y + tc.height}, "", false,
           glm::vec4(1.0f));
}

void Gui::label(GuiRect rect, const std::string& text, glm::vec4 color)
{
    record(GuiDrawCommand::Kind::Label, rect, Texture(), {0, 0, 1, 1}, text, false, color);
}

bool Gui::pointerInGroup(glm::vec2& local) const
{
    const glm::vec3 pointer = m_input.mousePosition();
    // Pointer pixels count y from the bottom; the GUI counts it from the top.
    const glm::vec2 screen(pointer.x, static_cast<float>(m_device.screenHeight) - pointer.y);
    // Undoes the matrix to get back to GUI units, so the matrix must be invertible; a scale of
    // zero is not.
    const glm::vec4 gui = glm::inverse(m_matrix) * glm::vec4(screen, 0.0f, 1.0f);
    const glm::vec2 ungrouped(gui.x, gui.y);
    // Group clips are kept in ungrouped units, hence the test before the offset is taken off. On
    // false, `local` keeps its old value.
    if (!m_groups.empty() && !m_groups.back().clip.contains(ungrouped)) return false;
    local = ungrouped - groupOffset();
    return true;
}

GuiRect Gui::touchArea(GuiRect rect) const
{
    const glm::vec2 o = groupOffset();
    const glm::vec2 a = toScreen(o + glm::vec2(rect.x, rect.y));
    const glm::vec2 b = toScreen(o + glm::vec2(rect.x + rect.width, rect.y + rect.height));
    const glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
    const GuiRect picture{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    const float least = TouchArea::unitsOfMm(minTouchMm, m_device.dpi, 1.0f);
    // Both sides must reach the minimum; a wide but flat button still goes on to be enlarged.
    if (least <= picture.width && least <= picture.height) return picture;
    // Immediate mode knows this pass's buttons only up to this one: the last pass's stand in
    // for the neighbours.
    std::vector<GuiRect> others;
    // In the first pass this list is empty. Later it can also hold this same button as it was last
    // drawn.
    for (const GuiDrawCommand& drawn : m_lastPass) {
        if (drawn.kind != GuiDrawCommand::Kind::Button) continue;
        const glm::vec2 p = glm::min(drawn.corners[0], drawn.corners[2]),
                        q = glm::max(drawn.corners[0], drawn.corners[2]);
        others.push_back({p.x, p.y, q.x - p.x, q.y - p.y});
    }
    return TouchArea::around(picture, least, others);
}

// Tracks the press on the control with the next id; pressedNow is true while it is held on it.
bool Gui::press(GuiRect rect, bool& pressedNow, GuiRect& touch)
{
    // The id is taken even when nothing is pressed, which keeps the numbering the same from pass
    // to pass.
    const int id = m_nextId++;
    touch = touchArea(rect);
    const glm::vec3 pointer = m_input.mousePosition();
    const glm::vec2 screen(pointer.x, static_cast<float>(m_device.screenHeight) - pointer.y);
    const glm::vec4 clip = clipInScreen();
    // The clip also limits the enlarged touch area, so a button scrolled out of its group can't be
    // pressed. Right and bottom edges are exclusive, as in GuiRect::contains().
    const bool inClip = screen.x >= clip.x && screen.x < clip.z && screen.y >= clip.y && screen.y < clip.w;
    const bool over = inClip && touch.contains(screen);
    // Where touch areas overlap, the button called last in the pass keeps the press.
    if (m_input.getMouseButtonDown(0) && over) m_hotId = id;
    const bool hot = m_hotId == id;
    // Sliding off the button ends pressedNow but not m_hotId, so sliding back on with the press
    // still held resumes it.
    pressedNow = hot && over && m_input.getMouseButton(0);
    return hot && over;
}

bool Gui::button(GuiRect rect, const std::string& text, const GuiStyle& style, bool& held)
{
    bool pressedNow = false;
    GuiRect touch;
    const bool hotAndOver = press(rect, pressedNow, touch);
    const bool clicked = hotAndOver && m_input.getMouseButtonUp(0);
    record(GuiDrawCommand::Kind::Button, rect, pressedNow && style.active ? style.active : style.normal, {0, 0, 1, 1},
           text, pressedNow, style.textColor);
    // record() has just appended this button's command, so back() is the right one.
    m_commands.back().touch = touch;
    held = pressedNow;
    return clicked;
}

bool Gui::button(GuiRect rect, const std::string& text, const GuiStyle& style)
{
    bool held = false;
    return button(rect, text, style, held);
}

bool Gui::repeatButton(GuiRect rect, const std::string& text, const GuiStyle& style)
{
    bool held = false;
    button(rect, text, style, held);
    return held;
}

void Gui::beginGroup(GuiRect rect)
{
    const glm::vec2 o = groupOffset();
    GuiRect clip{o.x + rect.x, o.y + rect.y, rect.width, rect.height};
    if (!m_groups.empty()) {
        const GuiRect& outer = m_groups.back().clip;
        const float x0 = std::max(clip.x, outer.x), y0 = std::max(clip.y, outer.y);
        const float x1 = std::min(clip.x + clip.width, outer.x + outer.width);
        const float y1 = std::min(clip.y + clip.height, outer.y + outer.height);
        // An inner group at x 80, 50 wide, inside an outer one from 0 to 100 keeps 80 to 100, a
        // width of 20. Groups that don't meet get size 0, which contains no point.
        clip = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    // The offset is the corner as asked for, not the clipped one, so children don't shift when
    // part of the group is cut off.
    m_groups.push_back({o + glm::vec2(rect.x, rect.y), clip});
}

void Gui::endGroup()
{
    assert(!m_groups.empty() && "endGroup without beginGroup");
    m_groups.pop_back();
}

void Gui::rotateAroundPivot(float degrees, glm::vec2 pivot)
{
    // Callers work the pivot out in pixels (the mini map maps the cue ball's centre through the
    // design matrix), so the turn happens on the screen, after the matrix, not inside it.
    const glm::vec2 corner = toScreen(groupOffset()) - toScreen(glm::vec2(0.0f));
    // Subtracting the mapped origin removes the matrix's translation. Under a scale of 2, a group
    // at (10, 0) and a pivot of (5, 5) give p = (25, 5).
    const glm::vec3 p(pivot + corner, 0.0f);
    // With y pointing down, a positive turn about +z is clockwise on the screen.
    m_matrix = glm::translate(glm::mat4(1.0f), p) *
               glm::rotate(glm::mat4(1.0f), glm::radians(degrees), glm::vec3(0, 0, 1)) *
               glm::translate(glm::mat4(1.0f), -p) * m_matrix;
}

}  // namespace platform
