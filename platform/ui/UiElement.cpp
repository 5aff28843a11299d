/*
 * Turns anchors, pivot, position and size into a rectangle in canvas design pixels. The setters
 * only store layout values; rect() works the result out on every call, climbing through rectOf()
 * until a canvas or the 800 x 480 fallback ends the recursion. Nothing is cached, so a changed
 * parent shows in the next call.
 */
#include "platform/ui/UiElement.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UiCanvas.h"

namespace platform {

namespace {

float designWidthAbove(const GameObject* object)
{
    for (; object; object = object->parent()) {
        if (const UiCanvas* canvas = object->getComponent<UiCanvas>()) return canvas->referenceWidth;
    }
    return 800.0f;
}

}  // namespace

void UiElement::setRect(float x, float y, float width, float height)
{
    anchorMin = anchorMax = pivot = glm::vec2(0.0f);
    position = {x, y};
    size = {width, height};
}

// Call this after parenting: the canvas width is read once here, and a later change of parent or
// width leaves the stored offset as it was.
void UiElement::setDesignRect(float x, float y, float width, float height)
{
    // Anchored at the middle of the canvas's width: the design area stays centred on any screen.
    const float half = designWidthAbove(gameObject().parent()) * 0.5f;
    anchorMin = anchorMax = {0.5f, 0.0f};
    pivot = glm::vec2(0.0f);
    position = {x - half, y};
    size = {width, height};
}

void UiElement::stretch(float margin)
{
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    pivot = glm::vec2(0.0f);
    position = glm::vec2(margin);
    // Takes the margin off both sides: in a parent 300 wide, margin 10 gives 300 - 20 = 280.
    size = glm::vec2(-2.0f * margin);
}

UiRect UiElement::rect() const
{
    const GameObject* parent = gameObject().parent();
    const UiRect p = parent ? rectOf(*parent) : UiRect{0.0f, 0.0f, 800.0f, 480.0f};
    const glm::vec2 origin(p.x, p.y), extent(p.width, p.height);
    const glm::vec2 a0 = origin + anchorMin * extent;
    const glm::vec2 span = (anchorMax - anchorMin) * extent;
    const glm::vec2 full = span + size;
    const glm::vec2 pivotPoint = a0 + span * pivot + position;
    const glm::vec2 topLeft = pivotPoint - full * pivot;
    return {topLeft.x, topLeft.y, full.x, full.y};
}

UiRect UiElement::rectOf(const GameObject& object)
{
    // The element is tried first, so it wins over a canvas on the same object.
    if (const UiElement* element = object.getComponent<UiElement>()) return element->rect();
    if (const UiCanvas* canvas = object.getComponent<UiCanvas>()) return canvas->rect();
    // A plain object in the tree (a grouping node) lays out like its parent.
    if (const GameObject* parent = object.parent()) return rectOf(*parent);
    return {0.0f, 0.0f, 800.0f, 480.0f};
}

}  // namespace platform
