/*
 * Lays out, hit-tests and draws the canvases of the retained UI. Drawing and hit-testing share one
 * walk, visit(), and one canvas order, sortedCanvases(), so what is drawn last is also what a
 * press reaches first. Rectangles stay in design pixels until record() multiplies them by scale();
 * fromPointer() goes the other way for the pointer. update() follows a press from button down to
 * release through m_pressed, and record() shows the state it leaves in the button.
 */
#include "platform/ui/UiCanvas.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/gui/TouchArea.h"
#include "platform/input/Input.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

#include <algorithm>

namespace platform {

namespace {

template <class T>
const T* shown(const GameObject& object)
{
    const T* c = object.getComponent<T>();
    return c && c->isActiveAndEnabled() ? c : nullptr;
}

// Visits the shown objects of a canvas in drawing order (parents before children), with their
// rectangles in design pixels. Canvases nested inside draw themselves and are skipped.
template <class Fn>
void visit(const GameObject& object, const UiCanvas& canvas, Fn&& fn)
{
    // Returning before the children are reached makes a hidden or destroyed object take its whole
    // subtree out of both drawing and hit-testing.
    if (!object.activeInHierarchy() || object.isDestroyed()) return;
    if (const UiCanvas* other = object.getComponent<UiCanvas>(); other && other != &canvas) return;
    fn(object, UiElement::rectOf(object));
    for (const GameObject* child : object.children()) visit(*child, canvas, fn);
}

// Finds the nearest canvas, starting at the object itself, so a button inside a nested canvas
// belongs to the inner one.
const UiCanvas* canvasOf(const GameObject& object)
{
    for (const GameObject* o = &object; o; o = o->parent()) {
        if (const UiCanvas* canvas = o->getComponent<UiCanvas>()) return canvas;
    }
    return nullptr;
}

// Lowest sortOrder first. The sort is stable, so canvases of equal order keep the engine's order
// and do not swap between frames through the sort.
std::vector<const UiCanvas*> sortedCanvases(const Engine& engine)
{
    std::vector<const UiCanvas*> canvases;
    for (const UiCanvas* c : engine.componentsOfType<UiCanvas>()) canvases.push_back(c);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const UiCanvas* a, const UiCanvas* b) { return a->sortOrder < b->sortOrder; });
    return canvases;
}

// Images and texts opt in with raycastTarget; a shown button catches the pointer even with
// neither.
bool catchesPointer(const GameObject& object)
{
    if (const UiImage* image = shown<UiImage>(object); image && image->raycastTarget) return true;
    if (const UiText* text = shown<UiText>(object); text && text->raycastTarget) return true;
    return shown<UiButton>(object) != nullptr;
}

GuiRect toGui(const UiRect& r) { return {r.x, r.y, r.width, r.height}; }
UiRect toUi(const GuiRect& r) { return {r.x, r.y, r.width, r.height}; }

// The topmost object of the canvas that catches the pointer at a design point, or null. Buttons
// catch it over their whole touch area.
const GameObject* topmostHit(const UiCanvas& canvas, glm::vec2 design)
{
    const GameObject* hit = nullptr;
    visit(canvas.gameObject(), canvas, [&](const GameObject& object, const UiRect& rect) {
        if (!catchesPointer(object)) return;
        const bool button = shown<UiButton>(object) != nullptr;
        // Later objects are drawn over earlier ones, so each hit replaces the one before and the
        // last one left is the topmost.
        if ((button ? canvas.touchRect(object) : rect).contains(design)) hit = &object;
    });
    return hit;
}

}  // namespace

// Screen pixels per design pixel, taken from the height alone: a screen 1080 high with a
// referenceHeight of 720 gives 1.5.
float UiCanvas::scale() const
{
    const Device& device = engine().device();
    return referenceHeight > 0.0f ? static_cast<float>(device.screenHeight) / referenceHeight : 1.0f;
}

UiRect UiCanvas::rect() const
{
    const float s = scale();
    // The height is fixed and the width follows the screen's shape: 1920 x 1080 at scale 1.5 is
    // 1280 x 720 design pixels. A screen height of 0 makes the scale 0, and referenceWidth then
    // avoids the division.
    const float width = s > 0.0f ? static_cast<float>(engine().device().screenWidth) / s : referenceWidth;
    return {0.0f, 0.0f, width, referenceHeight};
}

// On a screen 1080 high at scale 1.5, the pointer (300, 930) lies 150 from the top and becomes
// (200, 100).
glm::vec2 UiCanvas::fromPointer(glm::vec3 pointer) const
{
    const float s = scale();
    // Pointer pixels count y from the bottom; the UI counts it from the top.
    const glm::vec2 screen(pointer.x, static_cast<float>(engine().device().screenHeight) - pointer.y);
    return s > 0.0f ? screen / s : screen;
}

UiButton* UiCanvas::buttonAt(const Engine& engine, glm::vec3 pointer)
{
    const std::vector<const UiCanvas*> canvases = sortedCanvases(engine);
    // Walks backwards, from the canvas drawn last to the one drawn first; the first canvas hit
    // settles the result.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        const GameObject* hit = topmostHit(**it, (*it)->fromPointer(pointer));
        if (!hit) continue;
        // The press goes to the nearest button at or above what was hit, as a label on a button
        // presses the button; a hit on anything else covers what lies below.
        for (const GameObject* o = hit; o; o = o->parent()) {
            if (UiButton* button = o->getComponent<UiButton>(); button && button->isActiveAndEnabled()) {
                // A button that is not interactable still swallows the press, so nothing beneath
                // it is pressed instead.
                return button->interactable ? button : nullptr;
            }
            // The climb ends at the canvas's own object, so a button further up the tree is not
            // pressed through it.
            if (o == &(*it)->gameObject()) break;
        }
        return nullptr;
    }
    return nullptr;
}

bool UiCanvas::pointerOverUi(const Engine& engine, glm::vec3 pointer)
{
    for (const UiCanvas* canvas : sortedCanvases(engine)) {
        if (topmostHit(*canvas, canvas->fromPointer(pointer))) return true;
    }
    return false;
}

UiRect UiCanvas::touchRect(const GameObject& button) const
{
    const UiRect own = UiElement::rectOf(button);
    const float s = scale();
    const float least = TouchArea::unitsOfMm(minTouchMm, engine().device().dpi, s);
    if (least <= own.width && least <= own.height) return own;
    std::vector<GuiRect> others;
    visit(gameObject(), *this, [&](const GameObject& object, const UiRect& rect) {
        // Neighbours count with their drawn rectangles; asking for their touch areas here would
        // recurse without end.
        if (&object != &button && shown<UiButton>(object)) others.push_back(toGui(rect));
    });
    return toUi(TouchArea::around(toGui(own), least, others));
}

float UiCanvas::fontPixels(float designSize) const
{
    // Millimetres become pixels through inches, and dividing by the capitals' share gives the font
    // size whose capitals are that tall: 2 mm at 254 dpi is 20 pixels, and a share of 0.8 would
    // ask for size 25. The result is in screen pixels.
    const float least = minCapitalMm / 25.4f * engine().device().dpi / kCapitalShare;
    return std::max(designSize * scale(), least);
}

void UiCanvas::awake() { m_builtFrame = engine().frameCount(); }

void UiCanvas::noteShown()
{
    const int frame = engine().frameCount();
    // A gap of more than one frame means the canvas was away: last seen in frame 10, it appears
    // anew in 12 but not in 11. A second call in the same frame changes nothing.
    if (m_seenFrame < frame - 1) {
        // Shown from the first frame after it was built, the canvas came with its scene, not with
        // a press.
        const bool withTheScene = m_seenFrame == kNeverSeen && frame <= m_builtFrame + 1;
        // These values let update() accept a press in this very frame; otherwise it waits for a
        // later frame and for tapGuard to pass.
        m_appearedFrame = withTheScene ? frame - 1 : frame;
        m_appearedAt = withTheScene ? -1e9 : engine().device().time();
    }
    m_seenFrame = frame;
}

void UiCanvas::onGUI() { noteShown(); }

void UiCanvas::update()
{
    // Must precede the press test below, which reads m_appearedFrame and m_appearedAt.
    noteShown();
    const Input& input = engine().input();
    const glm::vec3 pointer = input.mousePosition();
    if (input.getMouseButtonDown(0)) {
        // A press that began before this canvas was on the screen (the tap that showed it,
        // pressed and released in one frame) or the second tap of a double tap is not for it.
        const bool began = m_appearedFrame < engine().frameCount() &&
                           engine().device().time() - m_appearedAt >= static_cast<double>(tapGuard);
        UiButton* target = began ? buttonAt(engine(), pointer) : nullptr;
        // The search covers all canvases, so only the one that owns the button found keeps the
        // press.
        m_pressed = target && canvasOf(target->gameObject()) == this ? target : nullptr;
    }
    UiButton* button = m_pressed.get();
    if (!button) return;
    const bool usable = button->isActiveAndEnabled() && button->interactable;
    // Asked again each frame: sliding off the button, or something covering it, drops the pressed
    // look, and sliding back restores it. A click needs the release over the same button.
    const bool over = usable && buttonAt(engine(), pointer) == button;
    button->m_pressed = over && input.getMouseButton(0) && !input.getMouseButtonUp(0);
    if (input.getMouseButtonUp(0) || !input.getMouseButton(0)) {
        button->m_pressed = false;
        m_pressed = nullptr;
        // Last: the action may hide this canvas, destroy the button or load a scene.
        if (over && input.getMouseButtonUp(0) && button->onClick) button->onClick();
    }
}

void UiCanvas::record(std::vector<UiDrawCommand>& out) const
{
    const float s = scale();
    const float screenWidth = rect().width * s;
    visit(gameObject(), *this, [&](const GameObject& object, const UiRect& rect) {
        UiDrawCommand cmd;
        cmd.object = &object;
        cmd.min = glm::vec2(rect.x, rect.y) * s;
        cmd.max = glm::vec2(rect.x + rect.width, rect.y + rect.height) * s;
        if (const UiImage* image = shown<UiImage>(object)) {
            const UiButton* button = shown<UiButton>(object);
            const bool pressed = button && button->pressed();
            cmd.kind = UiDrawCommand::Kind::Image;
            cmd.pressed = pressed;
            cmd.texture = pressed && button->pressedSprite ? button->pressedSprite : image->sprite;
            // The tint multiplies the image's colour per channel, so 0.8 under a tint of 0.75
            // shows as 0.6.
            cmd.color = pressed && !button->pressedSprite ? image->color * button->pressedTint : image->color;
            if (image->fillSides && cmd.texture) {
                const glm::vec4 c = image->sideCloth;
                const float left = 0.0f, right = screenWidth;
                // The side bands keep the image's texture, colour and vertical extent, and run
                // from its edges to the screen's.
                UiDrawCommand band = cmd;
                band.min.x = left;
                band.max.x = cmd.min.x;
                band.uv = {c.x, c.y, c.x + c.z, c.y + c.w};
                if (band.max.x > band.min.x) out.push_back(band);
                band.min.x = cmd.max.x;
                band.max.x = right;
                // Takes the strip at the mirrored place in the texture: with x 0.1 and width 0.2
                // the left band uses 0.1 to 0.3, the right one 0.7 to 0.9.
                band.uv = {1.0f - c.x - c.z, c.y, 1.0f - c.x, c.y + c.w};
                if (band.max.x > band.min.x) out.push_back(band);
            }
            out.push_back(cmd);
        }
        // Text follows the image of the same object, so it lands on top. It reuses the command,
        // hence the texture and pressed state are reset.
        if (const UiText* text = shown<UiText>(object); text && !text->text.empty()) {
            cmd.kind = UiDrawCommand::Kind::Text;
            cmd.texture = Texture();
            cmd.color = text->color;
            cmd.text = text->text;
            cmd.fontSize = fontPixels(text->fontSize);
            cmd.alignment = text->alignment;
            cmd.wrap = text->wrap;
            cmd.shadowColor = text->shadowColor;
            cmd.shadowOffset = text->shadowOffset * s;
            cmd.pressed = false;
            out.push_back(std::move(cmd));
        }
    });
}

std::vector<UiDrawCommand> UiCanvas::collect(const Engine& engine)
{
    std::vector<UiDrawCommand> out;
    for (const UiCanvas* canvas : sortedCanvases(engine)) canvas->record(out);
    return out;
}

}  // namespace platform
