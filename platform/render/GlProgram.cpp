/*
 * Builds a program in stages: each shader is compiled behind a header that suits the context, then
 * both are linked. The new program replaces the held one only after the link succeeds, so a failed
 * build leaves the earlier one in place. Failures come back as false with the GL log in `error`.
 */
#include "platform/render/GlProgram.h"

#include <vector>

namespace platform {

namespace {

// GLSL wants the version line before any other code, so shader bodies must not carry their own. ES
// fragment shaders have no default float precision, hence the extra lines.
const char* header(const GlApi& gl)
{
    return gl.es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

GlShader compile(const GlApi& gl, GLenum kind, const char* body, std::string& error)
{
    GlShader shader = createShader(gl, kind);
    const char* parts[2] = {header(gl), body};
    // Null lengths mean both strings end at their terminating zero.
    gl.ShaderSource(shader.get(), 2, parts, nullptr);
    gl.CompileShader(shader.get());
    GLint ok = 0;
    gl.GetShaderiv(shader.get(), GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        gl.GetShaderiv(shader.get(), GL_INFO_LOG_LENGTH, &length);
        // At least one zero byte, so a missing log reads as an empty string.
        std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
        gl.GetShaderInfoLog(shader.get(), static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log.data();
        // An empty handle tests false in `build`; the failed shader is deleted with its local
        // owner.
        return {};
    }
    return shader;
}

}  // namespace

bool GlProgram::build(const GlApi& gl, const char* vertex, const char* fragment,
                      std::initializer_list<std::pair<GLuint, const char*>> attributes, std::string& error)
{
    m_gl = &gl;
    const GlShader vs = compile(gl, GL_VERTEX_SHADER, vertex, error);
    if (!vs) return false;
    const GlShader fs = compile(gl, GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) return false;
    GlProgramName program = GlProgramName::create(gl);
    const GLuint id = program.get();
    gl.AttachShader(id, vs.get());
    gl.AttachShader(id, fs.get());
    // Locations bound by name take effect only at the next link, so this has to come before it.
    for (const auto& [location, name] : attributes) gl.BindAttribLocation(id, location, name);
    gl.LinkProgram(id);
    // The linked program keeps what it needs; the shaders go when this returns.
    GLint ok = 0;
    gl.GetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        gl.GetProgramiv(id, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
        gl.GetProgramInfoLog(id, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string("link: ") + log.data();
        return false;
    }
    // The move deletes any program held before, so uniform locations looked up in it have to be
    // fetched again.
    m_id = std::move(program);
    return true;
}

}  // namespace platform
