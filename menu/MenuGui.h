#pragma once
#include "platform/gui/Gui.h"

#include <glm/glm.hpp>

namespace platform {
class Device;
class Engine;
}  // namespace platform

namespace pool::menugui {

/// The screen has pixels to draw on; a minimised window has none.
bool hasArea(const platform::Device& device);

/// Starts a menu layer's GUI pass: takes `guiMatrix` for the screen as it is now, sets it as the
/// GUI transform and returns true, or returns false on a screen without area, where the pass
/// must draw nothing.
bool begin(platform::Engine& engine, glm::mat4& guiMatrix);

/// Draws a layer's 5:3 backdrop over the design area, unstretched, and beside it on wider
/// screens the cloth of its edges, so that it covers the whole screen.
void drawBackdrop(platform::Engine& engine, const platform::Texture& picture);
/// Covers the whole screen with the cloth of a backdrop's left edge alone (behind a picture
/// drawn smaller than the screen).
void drawCloth(platform::Engine& engine, const platform::Texture& picture);

/// Screen pixels per design unit of a GUI matrix: a pointer's movement in pixels divided by it
/// is the movement in design units, on every screen.
inline float pixelsPerUnit(const glm::mat4& guiMatrix) { return guiMatrix[0][0]; }

}  // namespace pool::menugui
