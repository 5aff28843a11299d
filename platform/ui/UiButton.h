#pragma once
#include "platform/core/Component.h"
#include "platform/resources/Texture.h"

#include <glm/glm.hpp>

#include <functional>

namespace platform {

/// A button of the retained UI: a press and a release over it is one click, which calls
/// `onClick`. Its look is the UiImage on the same object: while held it shows `pressedSprite`,
/// or the image tinted by `pressedTint` when there is none. Hit-tested on its UiElement.
class UiButton : public Copyable<UiButton> {
public:
    std::function<void()> onClick;
    bool interactable = true;
    Sprite pressedSprite;
    glm::vec4 pressedTint{0.75f, 0.75f, 0.75f, 1.0f};

    /// Held down by the pointer, which is over it.
    bool pressed() const { return m_pressed; }

private:
    friend class UiCanvas;
    bool m_pressed = false;
};

}  // namespace platform
