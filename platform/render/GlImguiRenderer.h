#pragma once
#include "platform/render/GlApi.h"
#include "platform/render/GlHandle.h"
#include "platform/render/GlProgram.h"

#include <imgui.h>

#include <string>
#include <vector>

namespace platform {

class ImguiPainter;

/// Draws Dear ImGui draw data with OpenGL 3.3 or ES 3.0 (one shader source for both), and keeps
/// the painter's font atlas on the GPU.
class GlImguiRenderer {
public:
    explicit GlImguiRenderer(const GlApi& gl);
    GlImguiRenderer(const GlImguiRenderer&) = delete;
    GlImguiRenderer& operator=(const GlImguiRenderer&) = delete;

    bool build(std::string& error);
    /// A texture for one of the painter's font pages; its name never changes, its pixels do.
    ImTextureID newFontTexture();
    /// Uploads the pages the painter rasterised since their last upload.
    void syncFont(ImguiPainter& painter);
    /// Draws over the whole screen of `width` × `height` pixels; `sampler` clamps at the edges.
    /// With `within` (x0, y0, x1, y1 in the screen's pixels, y up), only inside that rectangle;
    /// with `commands` (one entry for each draw command, in order), only the commands marked.
    void render(const ImDrawData& data, int width, int height, GLuint sampler, const int* within = nullptr,
                const std::vector<bool>* commands = nullptr);

private:
    const GlApi& m_gl;
    GlProgram m_program;
    GLint m_projection = -1;
    GlVertexArray m_vertexArray;
    GlBuffer m_vertices;
    GlBuffer m_indices;
    std::vector<GlTexture> m_fonts;  // one for each font page
};

}  // namespace platform
