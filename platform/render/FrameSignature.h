#pragma once
#include "platform/gui/Gui.h"
#include "platform/ui/UiCanvas.h"

#include <cstdint>
#include <vector>

namespace platform {

class Camera;
class Device;
class Engine;
class Renderer;

/// A hash of all that a frame draws: the screen size, every active camera (view, projection,
/// pixel rectangle, background), every enabled renderer (mesh, transform, material, order), the
/// particle systems (each one's place and look), the GUI pass's drawing and the retained UI's.
/// Two frames with the same signature put the same picture on the screen, so the second need
/// not be drawn; particles in flight move every frame, which the renderer adds itself. A new
/// kind of drawing (an overlay) must add what it draws here, or it would not be redrawn.
std::uint64_t frameSignature(Engine& engine, const std::vector<GuiDrawCommand>& gui,
                             const std::vector<UiDrawCommand>& ui);

/// A hash of the GUI pass's drawing and the retained UI's: while it holds, the GUI draws the same.
std::uint64_t guiSignature(const std::vector<GuiDrawCommand>& gui, const std::vector<UiDrawCommand>& ui);

/// A hash of the still 3D part of a frame: the screen size, the cameras and the renderers, but
/// not the particles nor the GUI. While it stays the same, the views' pixels and depths before
/// their particles are drawn stay the same too.
std::uint64_t sceneSignature(Engine& engine);

/// What one view shows after each of its draws, in the order they are drawn: entry i is a hash of
/// the screen's size, the camera and the first i draws (which renderer, its mesh, transform and
/// material), so it stays the same for as long as all of those do, whatever the later draws do.
/// `draws.size() + 1` entries.
/// A hash of one draw alone: which renderer, its mesh, transform and material. While it holds,
/// the draw puts the same pixels where it did.
std::uint64_t drawSignature(const Renderer& renderer);

std::vector<std::uint64_t> viewPrefixSignatures(const Device& device, const Camera& camera,
                                                const std::vector<Renderer*>& draws);

}  // namespace platform
