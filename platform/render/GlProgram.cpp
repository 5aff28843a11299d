#include "platform/render/GlProgram.h"

#include <vector>

namespace platform {

namespace {

const char* header(const GlApi& gl)
{
    return gl.es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

GLuint compile(const GlApi& gl, GLenum kind, const char* body, std::string& error)
{
    const GLuint shader = gl.CreateShader(kind);
    const char* parts[2] = {header(gl), body};
    gl.ShaderSource(shader, 2, parts, nullptr);
    gl.CompileShader(shader);
    GLint ok = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        gl.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
        gl.GetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log.data();
        gl.DeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram()
{
    if (m_id) m_gl->DeleteProgram(m_id);
}

bool GlProgram::build(const GlApi& gl, const char* vertex, const char* fragment,
                      std::initializer_list<std::pair<GLuint, const char*>> attributes, std::string& error)
{
    m_gl = &gl;
    const GLuint vs = compile(gl, GL_VERTEX_SHADER, vertex, error);
    if (!vs) return false;
    const GLuint fs = compile(gl, GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        gl.DeleteShader(vs);
        return false;
    }
    m_id = gl.CreateProgram();
    gl.AttachShader(m_id, vs);
    gl.AttachShader(m_id, fs);
    for (const auto& [location, name] : attributes) gl.BindAttribLocation(m_id, location, name);
    gl.LinkProgram(m_id);
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint ok = 0;
    gl.GetProgramiv(m_id, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        gl.GetProgramiv(m_id, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
        gl.GetProgramInfoLog(m_id, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string("link: ") + log.data();
        gl.DeleteProgram(m_id);
        m_id = 0;
        return false;
    }
    return true;
}

}  // namespace platform
