#pragma once
// Small pieces of buffer and texture set-up that several GL drawers share.
#include "platform/render/GlApi.h"
#include "platform/render/GlHandle.h"
#include "platform/resources/MipChain.h"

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

/// Uploads RGBA8 pixels to a new texture with mipmaps and trilinear filtering, wrapping as given.
/// Leaves the texture bound to GL_TEXTURE_2D.
GlTexture uploadMipmappedRgba(const GlApi& gl, GLsizei width, GLsizei height, const void* pixels, GLint wrap);
/// The same, for levels averaged already.
GlTexture uploadMipChain(const GlApi& gl, const MipChain& chain, GLint wrap);

}  // namespace platform
