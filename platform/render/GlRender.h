#pragma once
#include "platform/render/RenderBackend.h"

#include <memory>
#include <string>

namespace platform {

/// The OpenGL 3.3 / OpenGL ES 3.0 renderer: every active camera in increasing depth, in its pixel
/// rectangle, with the enabled renderers and particle systems; then the GUI pass's drawing and the
/// retained UI through Dear ImGui's draw lists. A frame whose signature (FrameSignature.h) equals
/// the one on the screen, with no particle in flight, is not drawn. Needs a current GL context for
/// its whole life.
class GlRender : public RenderBackend {
public:
    /// Loads the GL entry points and builds the shaders; null and `error` set when the context
    /// lacks something.
    static std::unique_ptr<GlRender> create(bool es, std::string& error);
    ~GlRender() override;

    void renderFrame(Engine& engine) override;
    bool drewLastFrame() const override;
    void invalidate() override;

    /// The renderer and version string of the context, for the log.
    std::string description() const;

private:
    struct State;
    explicit GlRender(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
};

}  // namespace platform
