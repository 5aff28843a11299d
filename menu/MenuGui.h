#pragma once
#include <glm/glm.hpp>

namespace platform {
class Device;
class Engine;
}  // namespace platform

namespace pool::menugui {

/// The screen has pixels to draw on; a minimised window has none.
bool hasArea(const platform::Device& device);

/// Starts a menu layer's GUI pass: sets `guiMatrix` as the GUI transform and returns true, or
/// returns false on a screen without area, where the pass must draw nothing. A matrix taken on a
/// screen without area scales by 0 and is taken again once the screen has one.
bool begin(platform::Engine& engine, glm::mat4& guiMatrix);

/// Screen pixels per design unit of a GUI matrix: a pointer's movement in pixels divided by it
/// is the movement in design units, on every screen.
inline float pixelsPerUnit(const glm::mat4& guiMatrix) { return guiMatrix[0][0]; }

}  // namespace pool::menugui
