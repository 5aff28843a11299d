#pragma once
#include "platform/render/GlApi.h"
#include "platform/render/GlHandle.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace platform {

/// A linked shader program from one source for both desktop GL 3.3 and GL ES 3.0: the version
/// line and the ES precision are put in front at run time.
class GlProgram {
public:
    GlProgram() = default;

    /// Compiles and links; false with the compiler's message in `error`.
    bool build(const GlApi& gl, const char* vertex, const char* fragment,
               std::initializer_list<std::pair<GLuint, const char*>> attributes, std::string& error);
    GLint uniform(const char* name) const { return m_gl->GetUniformLocation(m_id.get(), name); }
    void use() const { m_gl->UseProgram(m_id.get()); }
    GLuint id() const { return m_id.get(); }

private:
    const GlApi* m_gl = nullptr;
    GlProgramName m_id;
};

}  // namespace platform
