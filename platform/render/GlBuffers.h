#pragma once
// Small pieces of buffer and texture set-up that several GL drawers share.
#include "platform/render/GlApi.h"
#include "platform/render/GlHandle.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace platform {

/// One attribute of an interleaved vertex; its location is its place in the list.
struct VertexAttribute {
    GLint size = 0;
    GLenum type = GL_FLOAT;
    GLboolean normalized = GL_FALSE;
    std::size_t offset = 0;  ///< bytes from the start of the vertex
};

/// Describes the buffer bound to GL_ARRAY_BUFFER to the bound vertex array: attribute i at location i.
void describeVertices(const GlApi& gl, GLsizei stride, std::initializer_list<VertexAttribute> attributes);

/// The next smaller mipmap level of RGBA8 pixels (each side halved, at least 1): every pixel the
/// mean of the 2 x 2 it covers. An odd side leaves its last row or column out, as a box filter
/// does; a side of one stays one.
void halveRgba(const std::uint8_t* source, int width, int height, std::vector<std::uint8_t>& out);

/// Uploads RGBA8 pixels to a new texture with mipmaps and trilinear filtering, wrapping as given.
/// Leaves the texture bound to GL_TEXTURE_2D.
GlTexture uploadMipmappedRgba(const GlApi& gl, GLsizei width, GLsizei height, const void* pixels, GLint wrap);

}  // namespace platform
