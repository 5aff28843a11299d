#include "platform/render/GlBuffers.h"

#include <cstdint>

namespace platform {

void describeVertices(const GlApi& gl, GLsizei stride, std::initializer_list<VertexAttribute> attributes)
{
    GLuint location = 0;
    for (const VertexAttribute& a : attributes) {
        gl.EnableVertexAttribArray(location);
        gl.VertexAttribPointer(location, a.size, a.type, a.normalized, stride,
                               reinterpret_cast<void*>(static_cast<std::uintptr_t>(a.offset)));
        ++location;
    }
}

GlTexture uploadMipmappedRgba(const GlApi& gl, GLsizei width, GLsizei height, const void* pixels, GLint wrap)
{
    GlTexture texture = GlTexture::create(gl);
    gl.BindTexture(GL_TEXTURE_2D, texture.get());
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    gl.GenerateMipmap(GL_TEXTURE_2D);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return texture;
}

}  // namespace platform
