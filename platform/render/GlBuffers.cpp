#include "platform/render/GlBuffers.h"

#include <algorithm>
#include <cstdint>
#include <vector>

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
    return uploadMipChain(gl, MipChain::make(static_cast<const std::uint8_t*>(pixels), width, height, false), wrap);
}

GlTexture uploadMipChain(const GlApi& gl, const MipChain& chain, GLint wrap)
{
    GlTexture texture = GlTexture::create(gl);
    gl.BindTexture(GL_TEXTURE_2D, texture.get());
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The smaller levels are averaged by the CPU rather than by glGenerateMipmap: a software
    // rasteriser compiles a blit program for it on first use (a tenth of a second each, for
    // square, other and thin pictures), where the averaging costs a millisecond, and a picture
    // read from a file has them averaged on the thread that decoded it.
    GLint n = 0;
    for (const MipChain::Level& level : chain.levels) {
        gl.TexImage2D(GL_TEXTURE_2D, n++, GL_RGBA8, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                      level.rgba.data());
    }
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return texture;
}

}  // namespace platform
