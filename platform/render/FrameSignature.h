#pragma once
#include "platform/gui/Gui.h"
#include "platform/ui/UiCanvas.h"

#include <cstdint>
#include <vector>

namespace platform {

class Engine;

/// A hash of all that a frame draws: the screen size, every active camera (view, projection,
/// pixel rectangle, background), every enabled renderer (mesh, transform, material, order), the
/// particle systems (each one's place and look), the GUI pass's drawing and the retained UI's.
/// Two frames with the same signature put the same picture on the screen, so the second need
/// not be drawn; particles in flight move every frame, which the renderer adds itself. A new
/// kind of drawing (an overlay) must add what it draws here, or it would not be redrawn.
std::uint64_t frameSignature(Engine& engine, const std::vector<GuiDrawCommand>& gui,
                             const std::vector<UiDrawCommand>& ui);

}  // namespace platform
