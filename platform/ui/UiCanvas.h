#pragma once
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/resources/Texture.h"
#include "platform/ui/UiElement.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace platform {

class UiButton;
class UiText;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// One thing the retained UI draws, in screen pixels (y down), for the renderer or a test to read.
struct UiDrawCommand {
    enum class Kind { Image, Text } kind = Kind::Image;
    const GameObject* object = nullptr;    // valid for the frame it was collected in
    glm::vec2 min{0.0f};                   // top left
    glm::vec2 max{0.0f};                   // bottom right
    Texture texture;                       // images: empty draws a plain rectangle of the colour
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};  // images: u0, v0 (bottom), u1, v1 (top) of the texture
    glm::vec4 color{1.0f};
    std::string text;
    float fontSize = 0.0f;  // pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    glm::vec4 shadowColor{0.0f};  // texts: drawn first, offset by shadowOffset pixels, if not clear
    glm::vec2 shadowOffset{0.0f};
    bool pressed = false;  // a button held down
};

/// The root of a retained-UI tree. Shown while its object is active; its children (panels, labels,
/// images, buttons) are shown while they and their parents are active. The canvas spans the whole
/// screen, scaled by the screen height so that `referenceHeight` design pixels fill it, like the
/// immediate-mode GUI matrix; elements placed with UiElement::setDesignRect land where that matrix
/// would put the same rectangle.
class UiCanvas : public Copyable<UiCanvas> {
public:
    float referenceWidth = 800.0f;
    float referenceHeight = 480.0f;
    /// Higher orders draw on top and take the pointer first.
    int sortOrder = 0;
    /// A canvas takes only presses that begin after it appears, and none sooner than this many
    /// seconds after: the second tap of a double tap is not a press on what the first one showed.
    float tapGuard = 0.0f;
    /// Least short side of a button's touch area, in millimetres of the screen (at the device's
    /// dpi): a small picture takes presses around it up to half way to the next button.
    float minTouchMm = 0.0f;
    /// Least height of a capital letter of its texts, in millimetres; smaller texts grow.
    float minCapitalMm = 0.0f;
    /// Capitals of the game's fonts stand this share of the font size.
    static constexpr float kCapitalShare = 2.0f / 3.0f;

    /// Screen pixels per design pixel.
    float scale() const;
    /// The screen in design pixels: (0, 0) to (screen width ÷ scale, referenceHeight).
    UiRect rect() const;
    glm::vec2 toScreen(glm::vec2 design) const { return design * scale(); }
    /// A pointer position (pixels, origin bottom left) in design pixels.
    glm::vec2 fromPointer(glm::vec3 pointer) const;

    void awake() override;
    /// Presses and clicks of this canvas's buttons, from this frame's input.
    void update() override;
    /// Notes that the canvas is on the screen this frame.
    void onGUI() override;

    /// Appends what this canvas draws now, back to front.
    void record(std::vector<UiDrawCommand>& out) const;
    /// Everything the shown canvases of the engine draw now, back to front.
    static std::vector<UiDrawCommand> collect(const Engine& engine);
    /// The topmost button under a pointer position (pixels, origin bottom left), or null; an image
    /// that catches the pointer covers the buttons below it.
    static UiButton* buttonAt(const Engine& engine, glm::vec3 pointer);
    /// True when the pointer is over an element that catches it (a button or an image).
    static bool pointerOverUi(const Engine& engine, glm::vec3 pointer);

    /// Where a finger presses a shown button of this canvas, in design pixels: its rectangle
    /// grown to `minTouchMm`, up to half way to the canvas's other shown buttons.
    UiRect touchRect(const GameObject& button) const;
    /// The font size in screen pixels that a text of `designSize` is drawn at.
    float fontPixels(float designSize) const;

private:
    /// Called in every frame the canvas is shown; notes the frame and time it appeared.
    void noteShown();

    Ref<UiButton> m_pressed;
    static constexpr int kNeverSeen = -2;
    int m_seenFrame = kNeverSeen;
    int m_builtFrame = 0;
    int m_appearedFrame = -1;
    double m_appearedAt = 0.0;
};

}  // namespace platform
