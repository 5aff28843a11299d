#pragma once
#include "platform/core/Component.h"
#include "platform/resources/Texture.h"

#include <glm/glm.hpp>

namespace platform {

/// A picture of the retained UI, tinted by `color`, filling its object's UiElement. No sprite
/// draws a plain rectangle of the colour (a panel's background).
class UiImage : public Copyable<UiImage> {
public:
    Sprite sprite;
    glm::vec4 color{1.0f};
    /// Catches the pointer, so buttons under it get no press.
    bool raycastTarget = true;
    /// A backdrop: drawn unstretched in its rectangle, and where the canvas is wider, the bands
    /// beside it take the picture's left and right edges' middle (`sideCloth`, texture x from
    /// each edge, y from the bottom, width, height), so the screen is covered without bars.
    bool fillSides = false;
    glm::vec4 sideCloth{0.0f, 0.35f, 0.02f, 0.3f};
};

}  // namespace platform
