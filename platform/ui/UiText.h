#pragma once
#include "platform/core/Component.h"
#include "platform/ui/UiCanvas.h"

#include <glm/glm.hpp>

#include <string>

namespace platform {

/// A text label of the retained UI; its text can be replaced every frame. Drawn in the rectangle
/// of its object's UiElement.
class UiText : public Copyable<UiText> {
public:
    std::string text;
    float fontSize = 20.0f;  // design pixels
    glm::vec4 color{1.0f};
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Breaks lines at the rectangle's width. Without it a text is meant for one line, but still
    /// breaks where it is wider than its rectangle (a text grown to its least size on a small screen).
    bool wrap = true;
    /// A label catches the pointer only if asked (it usually sits on a button or over the table).
    bool raycastTarget = false;
    /// A drop shadow keeps light text readable over the cloth; none while its alpha is 0.
    glm::vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.0f};
    glm::vec2 shadowOffset{1.5f, 1.5f};  // design pixels, right and down
};

}  // namespace platform
