#pragma once

namespace platform {

class Engine;

/// Draws the active cameras' views of the scene. The headless one draws nothing.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    /// Called once per frame after the GUI pass; the GUI's recorded drawing goes on top.
    virtual void renderFrame(Engine& engine) = 0;
};

class HeadlessRender : public RenderBackend {
public:
    void renderFrame(Engine&) override { ++m_frames; }
    int frames() const { return m_frames; }

private:
    int m_frames = 0;
};

}  // namespace platform
