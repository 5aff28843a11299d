#pragma once
#include "platform/core/Component.h"

#include <glm/glm.hpp>

namespace platform {

/// A rectangle of the retained UI in the design pixels of its canvas: x right, y down.
struct UiRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    bool contains(glm::vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

/// Where a UI element sits in its parent: anchors in the parent (0..1, (0, 0) its top left), a
/// pivot in itself, the pivot's offset from the anchors and a size, all in canvas design pixels.
/// Anchors that are apart stretch the element with its parent.
class UiElement : public Copyable<UiElement> {
public:
    glm::vec2 anchorMin{0.0f};
    glm::vec2 anchorMax{0.0f};
    glm::vec2 pivot{0.0f};
    glm::vec2 position{0.0f};
    /// Added to the span of the anchors (the size itself when both anchors are one point).
    glm::vec2 size{100.0f, 30.0f};

    /// x, y (top left) and size in the parent, anchored at the parent's top left.
    void setRect(float x, float y, float width, float height);
    /// A rectangle of the 800 × 480 design area, which the canvas centres across the screen as the
    /// immediate-mode GUI matrix does; for children of a canvas.
    void setDesignRect(float x, float y, float width, float height);
    /// Fills the parent, inset by `margin` on every side.
    void stretch(float margin = 0.0f);

    /// The rectangle in the design pixels of the canvas it is drawn on.
    UiRect rect() const;
    /// The rectangle this element lays its children out in: its own.
    static UiRect rectOf(const GameObject& object);
};

}  // namespace platform
