/*
 * Draws Dear ImGui's triangle lists through one shader program, one vertex array and a pair of
 * buffers that are refilled for every list. Call build once before render, since it makes the
 * program and the vertex layout that render binds. Font pages travel separately: a texture name is
 * made first, then syncFont fills it with pixels, and a draw command carries that name back as its
 * texture id. render sets the GL state it needs on entry and undoes only part of it on return.
 */
#include "platform/render/GlImguiRenderer.h"
#include "platform/gui/ImguiPainter.h"
#include "platform/render/GlBuffers.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

namespace {

// No #version line stands here, because desktop OpenGL 3.3 and ES 3.0 need different ones.
const char* kVertex = R"(
in vec2 aPosition;
in vec2 aUv;
in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// Font texels read as white with the glyph's coverage as alpha, so the product is the vertex
// colour faded by coverage. Pictures are tinted by the same formula.
const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTexture, vUv);
}
)";

}  // namespace

GlImguiRenderer::GlImguiRenderer(const GlApi& gl) : m_gl(gl) {}

bool GlImguiRenderer::build(std::string& error)
{
    // These locations must match the order of the list given to describeVertices below, which
    // numbers attributes from 0.
    if (!m_program.build(m_gl, kVertex, kFragment, {{0, "aPosition"}, {1, "aUv"}, {2, "aColor"}}, error)) {
        error = "gui: " + error;
        return false;
    }
    m_projection = m_program.uniform("uProjection");
    m_program.use();
    // Sets a uniform of the program in use, hence the use() before it. The value stays with the
    // program, and render binds its textures to unit 0 to match.
    m_gl.Uniform1i(m_program.uniform("uTexture"), 0);
    m_vertexArray = GlVertexArray::create(m_gl);
    m_gl.BindVertexArray(m_vertexArray.get());
    m_vertices = GlBuffer::create(m_gl);
    m_indices = GlBuffer::create(m_gl);
    m_gl.BindBuffer(GL_ARRAY_BUFFER, m_vertices.get());
    m_gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indices.get());
    // The vertex array records the buffer now bound to GL_ARRAY_BUFFER, so both buffers are bound
    // first. Colours are four bytes, normalised so that 255 reaches the shader as 1.0.
    describeVertices(m_gl, sizeof(ImDrawVert),
                     {{2, GL_FLOAT, GL_FALSE, offsetof(ImDrawVert, pos)},
                      {2, GL_FLOAT, GL_FALSE, offsetof(ImDrawVert, uv)},
                      {4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(ImDrawVert, col)}});
    m_gl.BindVertexArray(0);
    return true;
}

ImTextureID GlImguiRenderer::newFontTexture()
{
    // The handle stays in m_fonts and owns the texture. Growth of the vector moves handles but not
    // GL names, so ids given out earlier remain valid.
    m_fonts.push_back(GlTexture::create(m_gl));
    return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(m_fonts.back().get()));
}

void GlImguiRenderer::syncFont(ImguiPainter& painter)
{
    if (!painter.fontChanged()) return;
    painter.uploadFonts([this](ImTextureID id, const unsigned char* pixels, int width, int height) {
        m_gl.BindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<std::uintptr_t>(id)));
        // Rows are tightly packed. With the default alignment of 4, a row of 5 one-byte pixels
        // would be read as 8 bytes and the page would come out skewed.
        m_gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
#ifdef __EMSCRIPTEN__
        // WebGL 2 has no texture swizzle: white with the coverage as alpha, in four bytes.
        std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * height * 4, 255);
        for (std::size_t i = 0, n = static_cast<std::size_t>(width) * height; i < n; ++i) rgba[i * 4 + 3] = pixels[i];
        m_gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
#else
        // Coverage in one channel, read as white with that alpha.
        m_gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
        m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
        m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
        m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
        m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
#endif
        m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Only level 0 is uploaded. Without this limit a sampler that filters between mipmaps
        // would find the texture incomplete.
        m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    });
}

void GlImguiRenderer::render(const ImDrawData& data, int width, int height, GLuint sampler, const int* within,
                             const std::vector<bool>* commands)
{
    std::size_t index = 0;
    if (data.CmdListsCount == 0 || width <= 0 || height <= 0) return;
    m_gl.Viewport(0, 0, width, height);
    m_gl.Enable(GL_BLEND);
    m_gl.BlendEquation(GL_FUNC_ADD);
    // Alpha has its own factors so that an opaque target stays opaque: 0.5 drawn over 1 gives 0.5
    // + 0.5 = 1, where the colour factors would give 0.75.
    m_gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    m_gl.Disable(GL_CULL_FACE);
    m_gl.Disable(GL_DEPTH_TEST);
    m_gl.Enable(GL_SCISSOR_TEST);
    m_program.use();
    // Screen pixels, y down, onto clip space.
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // Stored column by column. On an 800 by 600 screen, (0, 0) maps to (-1, 1) and (800, 600) to
    // (1, -1).
    const float projection[16] = {2.0f / w, 0, 0, 0, 0, -2.0f / h, 0, 0, 0, 0, -1, 0, -1, 1, 0, 1};
    m_gl.UniformMatrix4fv(m_projection, 1, GL_FALSE, projection);
    m_gl.BindVertexArray(m_vertexArray.get());
    m_gl.BindBuffer(GL_ARRAY_BUFFER, m_vertices.get());
    m_gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indices.get());
    m_gl.ActiveTexture(GL_TEXTURE0);
    m_gl.BindSampler(0, sampler);
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        m_gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.VtxBuffer.Size * sizeof(ImDrawVert)),
                        list.VtxBuffer.Data, GL_STREAM_DRAW);
        m_gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.IdxBuffer.Size * sizeof(ImDrawIdx)),
                        list.IdxBuffer.Data, GL_STREAM_DRAW);
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            // Counted before any skip and across all lists, so that entries in `commands` line up
            // with callbacks and empty commands included.
            const std::size_t n = index++;
            if (commands && (n >= commands->size() || !(*commands)[n])) continue;
            if (cmd.UserCallback || cmd.ElemCount == 0) continue;
            const float x0 = cmd.ClipRect.x, y0 = cmd.ClipRect.y, x1 = cmd.ClipRect.z, y1 = cmd.ClipRect.w;
            if (x1 <= x0 || y1 <= y0) continue;
            // The clip rectangle in the screen's pixels, y up.
            GLint sx0 = static_cast<GLint>(x0), sy0 = static_cast<GLint>(h - y1);
            // With a height of 600, a clip from y 100 to 150 gives sy0 = 450 and sy1 = 500.
            GLint sx1 = sx0 + static_cast<GLsizei>(x1 - x0), sy1 = sy0 + static_cast<GLsizei>(y1 - y0);
            if (within) {
                sx0 = std::max(sx0, within[0]);
                sy0 = std::max(sy0, within[1]);
                sx1 = std::min(sx1, within[2]);
                sy1 = std::min(sy1, within[3]);
            }
            // glScissor rejects a negative size and would keep the previous rectangle, so an empty
            // overlap must be skipped.
            if (sx1 <= sx0 || sy1 <= sy0) continue;
            m_gl.Scissor(sx0, sy0, sx1 - sx0, sy1 - sy0);
            m_gl.BindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<std::uintptr_t>(cmd.GetTexID())));
            // IdxOffset counts indices, while GL wants a byte offset into the bound index buffer.
            m_gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                              sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                              reinterpret_cast<void*>(cmd.IdxOffset * sizeof(ImDrawIdx)));
        }
    }
    // A bound sampler overrides the filtering and wrapping of whatever texture is on the unit, so
    // it must not linger for later drawers.
    m_gl.BindSampler(0, 0);
    m_gl.BindVertexArray(0);
    // The scissor would also limit later clears. Blending stays on, and culling and the depth test
    // stay off, so the next drawer has to set its own.
    m_gl.Disable(GL_SCISSOR_TEST);
}

}  // namespace platform
