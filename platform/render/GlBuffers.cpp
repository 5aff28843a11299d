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

void halveRgba(const std::uint8_t* source, int width, int height, std::vector<std::uint8_t>& out)
{
    const int w = std::max(width / 2, 1), h = std::max(height / 2, 1);
    out.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        // A side of one pixel stays one: both taps land on it.
        const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
        for (int x = 0; x < w; ++x) {
            const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
            const std::uint8_t* taps[4] = {source + (static_cast<std::size_t>(y0) * width + x0) * 4,
                                           source + (static_cast<std::size_t>(y0) * width + x1) * 4,
                                           source + (static_cast<std::size_t>(y1) * width + x0) * 4,
                                           source + (static_cast<std::size_t>(y1) * width + x1) * 4};
            std::uint8_t* p = &out[(static_cast<std::size_t>(y) * w + x) * 4];
            for (int c = 0; c < 4; ++c) p[c] = static_cast<std::uint8_t>((taps[0][c] + taps[1][c] + taps[2][c] + taps[3][c] + 2) / 4);
        }
    }
}

GlTexture uploadMipmappedRgba(const GlApi& gl, GLsizei width, GLsizei height, const void* pixels, GLint wrap)
{
    GlTexture texture = GlTexture::create(gl);
    gl.BindTexture(GL_TEXTURE_2D, texture.get());
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // The smaller levels are averaged here rather than by glGenerateMipmap: a software
    // rasteriser compiles a blit program for it on first use (a tenth of a second each, for
    // square, other and thin pictures), where the averaging costs a millisecond.
    std::vector<std::uint8_t> level, next;
    const auto* source = static_cast<const std::uint8_t*>(pixels);
    int w = width, h = height;
    for (GLint n = 1; w > 1 || h > 1; ++n) {
        halveRgba(source, w, h, next);
        w = std::max(w / 2, 1);
        h = std::max(h / 2, 1);
        level.swap(next);
        source = level.data();
        gl.TexImage2D(GL_TEXTURE_2D, n, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, source);
    }
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return texture;
}

}  // namespace platform
