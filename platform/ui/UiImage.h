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
    /// Covers its rectangle at the picture's own aspect, centred, overhanging it on two sides
    /// rather than stretching (a backdrop on any screen shape).
    bool cover = false;
};

}  // namespace platform
