#pragma once
#include "platform/resources/Texture.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace platform {

class Device;
class Input;

/// A rectangle of the immediate-mode GUI: x right, y down, in the units of the GUI matrix.
struct GuiRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    bool contains(glm::vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

/// The pictures of a button: `normal`, and `active` while it is pressed.
struct GuiStyle {
    Texture normal;
    Texture active;
    glm::vec4 textColor{1.0f};
};

/// One thing a GUI pass drew, in screen pixels (y down), for the renderer or a test to read.
struct GuiDrawCommand {
    enum class Kind { Texture, Button, Label } kind = Kind::Texture;
    Texture texture;
    glm::vec2 corners[4];                      // top-left, top-right, bottom-right, bottom-left
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};      // u0, v0 (bottom), u1, v1 (top)
    glm::vec4 clip{-1e9f, -1e9f, 1e9f, 1e9f};  // x0, y0, x1, y1 in screen pixels, y down
    GuiRect rect;                              // as given, in GUI units
    GuiRect touch;                             // buttons: where a finger presses it, screen pixels
    float minFontPixels = 0.0f;                // texts: drawn at least this large
    std::string text;
    bool pressed = false;
    glm::vec4 color{1.0f};
};

/// The immediate-mode GUI: a transform matrix, textures, buttons, clipping groups and pivot
/// rotation. Buttons decide their hits from this frame's input; the drawing is recorded and
/// handed to the renderer after the pass.
class Gui {
public:
    Gui(Input& input, Device& device) : m_input(input), m_device(device) {}

    void beginPass();
    void endPass();
    /// True while a pass runs; drawing outside a pass is a bug.
    bool inPass() const { return m_inPass; }

    void setMatrix(const glm::mat4& m) { m_matrix = m; }
    const glm::mat4& matrix() const { return m_matrix; }

    void drawTexture(GuiRect rect, const Texture& texture);
    /// texCoords: x, y (bottom), width, height of the texture part, in 0..1.
    void drawTextureWithTexCoords(GuiRect rect, const Texture& texture, GuiRect texCoords);
    void label(GuiRect rect, const std::string& text, glm::vec4 color = glm::vec4(1.0f));

    /// Least short side of a button's touch area, in millimetres of the screen: a finger presses a
    /// smaller picture also around it, up to half way to the buttons of the last pass (TouchArea).
    float minTouchMm = 0.0f;
    /// Least height of a capital letter of its texts, in millimetres of the screen.
    float minCapitalMm = 0.0f;
    /// Capitals of the game's fonts stand this share of the font size.
    static constexpr float kCapitalShare = 2.0f / 3.0f;

    /// True once per click: released over the button after being pressed on it.
    bool button(GuiRect rect, const std::string& text, const GuiStyle& style);
    /// True in every pass while held after being pressed on it.
    bool repeatButton(GuiRect rect, const std::string& text, const GuiStyle& style);

    /// Children are offset by the group's corner and clipped to it.
    void beginGroup(GuiRect rect);
    void endGroup();
    /// Turns what follows by `degrees` (clockwise on screen) about the screen pixel `pivot` (y down;
    /// inside a group, counted from the group's corner on the screen). The turn is applied after
    /// the current matrix, so under a scaling matrix it still turns about that very pixel.
    void rotateAroundPivot(float degrees, glm::vec2 pivot);

    /// The pointer in the current group's coordinates, or nothing if it is outside the group.
    bool pointerInGroup(glm::vec2& local) const;

    const std::vector<GuiDrawCommand>& commands() const { return m_commands; }
    /// The drawing of the last finished pass (what the renderer draws).
    const std::vector<GuiDrawCommand>& lastPass() const { return m_lastPass; }

private:
    struct Group {
        glm::vec2 offset;
        GuiRect clip;  // in ungrouped GUI units
    };
    glm::vec2 groupOffset() const { return m_groups.empty() ? glm::vec2(0.0f) : m_groups.back().offset; }
    glm::vec2 toScreen(glm::vec2 gui) const;
    glm::vec4 clipInScreen() const;
    void record(GuiDrawCommand::Kind kind, GuiRect rect, const Texture& texture, glm::vec4 uv, const std::string& text,
                bool pressed, glm::vec4 color);
    /// The screen rectangle (pixels, y down) a finger presses a button of this picture in.
    GuiRect touchArea(GuiRect rect) const;
    bool press(GuiRect rect, bool& pressedNow, GuiRect& touch);
    bool button(GuiRect rect, const std::string& text, const GuiStyle& style, bool& held);

    Input& m_input;
    Device& m_device;
    glm::mat4 m_matrix{1.0f};
    std::vector<Group> m_groups;
    std::vector<GuiDrawCommand> m_commands;
    std::vector<GuiDrawCommand> m_lastPass;
    bool m_inPass = false;
    int m_nextId = 0;
    int m_hotId = -1;  // the control the current press began on
};

}  // namespace platform
