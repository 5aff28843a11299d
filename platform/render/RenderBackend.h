#pragma once
#include <vector>

namespace platform {

class Engine;

/// A rectangle of the screen in pixels, counted from its bottom left corner (as GL counts).
struct ScreenArea {
    int x = 0, y = 0, width = 0, height = 0;
};

/// Draws the active cameras' views of the scene. The headless one draws nothing.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    /// Called once per frame after the GUI pass; the GUI's recorded drawing goes on top.
    virtual void renderFrame(Engine& engine) = 0;
    /// False when the last renderFrame drew nothing because nothing on the screen changed: the
    /// picture shown is still right, and the window must not present its (stale) back buffer.
    virtual bool drewLastFrame() const { return true; }
    /// The next frame is drawn even if nothing changed (the window lost its contents, or a
    /// screenshot is due).
    virtual void invalidate() {}
    /// The window can show parts of its back buffer on the screen without a swap, and the back
    /// buffer then keeps its pixels: the renderer may redraw only what changed.
    virtual void setPartialPresent(bool) {}
    /// Where the last frame drawn is to be shown: empty, the whole frame by a swap; else only
    /// these areas, copied to the screen, the back buffer kept for the next frame.
    virtual const std::vector<ScreenArea>& presentAreas() const
    {
        static const std::vector<ScreenArea> kWhole;
        return kWhole;
    }
};

class HeadlessRender : public RenderBackend {
public:
    void renderFrame(Engine&) override { ++m_frames; }
    int frames() const { return m_frames; }

private:
    int m_frames = 0;
};

}  // namespace platform
