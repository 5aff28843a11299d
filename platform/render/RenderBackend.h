#pragma once

namespace platform {

class Engine;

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
};

class HeadlessRender : public RenderBackend {
public:
    void renderFrame(Engine&) override { ++m_frames; }
    int frames() const { return m_frames; }

private:
    int m_frames = 0;
};

}  // namespace platform
