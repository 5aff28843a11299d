#pragma once
#include "platform/render/RenderBackend.h"

#include <cstddef>
#include <memory>
#include <string>

namespace platform {

/// The OpenGL 3.3 / OpenGL ES 3.0 renderer: every active camera in increasing depth, in its pixel
/// rectangle, with the enabled renderers and particle systems; then the GUI pass's drawing and the
/// retained UI through Dear ImGui's draw lists. A frame whose signature (FrameSignature.h) equals
/// the one on the screen, with no particle in flight, is not drawn. Of a single view, the leading
/// draws that hold still from frame to frame (viewPrefixSignatures) are drawn once into an
/// offscreen copy of the screen (colour and depth); later frames copy that to the screen and make
/// only the draws after them, the particles and the GUI. Needs a current GL context for its whole
/// life.
class GlRender : public RenderBackend {
public:
    /// Loads the GL entry points and builds the shaders; null and `error` set when the context
    /// lacks something.
    static std::unique_ptr<GlRender> create(bool es, std::string& error);
    ~GlRender() override;

    void renderFrame(Engine& engine) override;
    bool drewLastFrame() const override;
    void invalidate() override;
    /// With it, a frame drawn over the still copy is shown by areas and the back buffer kept; the
    /// next such frame redraws and shows only the areas where a draw, a particle or the GUI
    /// changed (blit of the copy, then the draws over it, clipped to each area).
    void setPartialPresent(bool on) override;
    const std::vector<ScreenArea>& presentAreas() const override;

    /// How many of its view's draws the last frame drawn took from the still copy instead of
    /// making them again (0: it was drawn in full).
    std::size_t drawsCopiedInLastFrame() const;
    /// How many pixels the last frame drawn redrew: all of the screen, or the areas it showed.
    long pixelsDrawnInLastFrame() const;
    /// The last frame drawn took the GUI from the still copy too (it held still, and nothing
    /// drawn over the copy came near it).
    bool guiCopiedInLastFrame() const;
    /// Switches the still copy on (the default, unless SOLOPOOL_STILL_COPY=0) or off: off, every
    /// frame that is drawn is drawn in full.
    void setStillCopy(bool on);
    /// The screen's formats let the still copy be made (false: every frame is drawn in full).
    bool stillCopyPossible() const;

    /// The renderer and version string of the context, for the log.
    std::string description() const;

private:
    struct State;
    explicit GlRender(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
};

}  // namespace platform
