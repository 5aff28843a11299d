#pragma once
// One owner for every GL object the renderer makes: the object is deleted with its owner, once,
// through the entry point that matches its kind, and a moved-from owner holds nothing.
#include "platform/render/GlApi.h"

#include <utility>

namespace platform {

enum class GlKind { Texture, Buffer, VertexArray, Sampler, Framebuffer, Renderbuffer, Program, Shader };

template <GlKind Kind>
class GlHandle {
public:
    GlHandle() = default;
    /// Takes ownership of a name made elsewhere (0 is none).
    GlHandle(const GlApi& gl, GLuint name) : m_gl(&gl), m_name(name) {}
    ~GlHandle() { reset(); }
    GlHandle(GlHandle&& other) noexcept : m_gl(other.m_gl), m_name(std::exchange(other.m_name, 0)) {}
    GlHandle& operator=(GlHandle&& other) noexcept
    {
        if (this != &other) {
            reset();
            m_gl = other.m_gl;
            m_name = std::exchange(other.m_name, 0);
        }
        return *this;
    }
    GlHandle(const GlHandle&) = delete;
    GlHandle& operator=(const GlHandle&) = delete;

    /// A new object of this kind (the Gen* call; programs through CreateProgram). Shaders are
    /// made with their stage by `createShader`.
    static GlHandle create(const GlApi& gl)
    {
        static_assert(Kind != GlKind::Shader, "a shader needs its stage: createShader(gl, stage)");
        GLuint name = 0;
        if constexpr (Kind == GlKind::Texture) gl.GenTextures(1, &name);
        if constexpr (Kind == GlKind::Buffer) gl.GenBuffers(1, &name);
        if constexpr (Kind == GlKind::VertexArray) gl.GenVertexArrays(1, &name);
        if constexpr (Kind == GlKind::Sampler) gl.GenSamplers(1, &name);
        if constexpr (Kind == GlKind::Framebuffer) gl.GenFramebuffers(1, &name);
        if constexpr (Kind == GlKind::Renderbuffer) gl.GenRenderbuffers(1, &name);
        if constexpr (Kind == GlKind::Program) name = gl.CreateProgram();
        return GlHandle(gl, name);
    }

    GLuint get() const { return m_name; }
    explicit operator bool() const { return m_name != 0; }

    /// Deletes the object now; the handle then holds nothing.
    void reset()
    {
        const GLuint name = std::exchange(m_name, 0);
        if (!name) return;
        if constexpr (Kind == GlKind::Texture) m_gl->DeleteTextures(1, &name);
        if constexpr (Kind == GlKind::Buffer) m_gl->DeleteBuffers(1, &name);
        if constexpr (Kind == GlKind::VertexArray) m_gl->DeleteVertexArrays(1, &name);
        if constexpr (Kind == GlKind::Sampler) m_gl->DeleteSamplers(1, &name);
        if constexpr (Kind == GlKind::Framebuffer) m_gl->DeleteFramebuffers(1, &name);
        if constexpr (Kind == GlKind::Renderbuffer) m_gl->DeleteRenderbuffers(1, &name);
        if constexpr (Kind == GlKind::Program) m_gl->DeleteProgram(name);
        if constexpr (Kind == GlKind::Shader) m_gl->DeleteShader(name);
    }

private:
    const GlApi* m_gl = nullptr;
    GLuint m_name = 0;
};

using GlTexture = GlHandle<GlKind::Texture>;
using GlBuffer = GlHandle<GlKind::Buffer>;
using GlVertexArray = GlHandle<GlKind::VertexArray>;
using GlSampler = GlHandle<GlKind::Sampler>;
using GlFramebuffer = GlHandle<GlKind::Framebuffer>;
using GlRenderbuffer = GlHandle<GlKind::Renderbuffer>;
using GlProgramName = GlHandle<GlKind::Program>;
using GlShader = GlHandle<GlKind::Shader>;

/// A new shader of the stage (GL_VERTEX_SHADER, GL_FRAGMENT_SHADER).
inline GlShader createShader(const GlApi& gl, GLenum stage) { return GlShader(gl, gl.CreateShader(stage)); }

}  // namespace platform
