/*
 * Keeps the GPU copies of textures and meshes, made when first asked for and found again by the
 * address of their CPU data. The lookups return what a draw binds; endFrame, meant to run once per
 * frame, counts frames and drops textures left idle and meshes whose data is gone. The data's
 * gpuHandle mirrors the cached GL name and is set back to 0 when the entry goes while the data
 * lives. The GL context must be current, from construction on.
 */
#include "platform/render/GlCache.h"
#include "platform/render/GlBuffers.h"

#include <cstring>
#include <vector>

namespace platform {

namespace {

// A texture not drawn for this many frames (ten seconds) gives its GPU memory back.
constexpr int kTextureIdleFrames = 600;

}  // namespace

GlCache::GlCache(const GlApi& gl) : m_gl(gl)
{
    TextureData white;
    white.width = white.height = 1;
    // One white pixel, returned by texture() when there is no data or no usable pixels, so a draw
    // still has something to bind.
    white.rgba = {255, 255, 255, 255};
    m_white = upload(white);
}

GlCache::~GlCache()
{
    for (auto& [data, entry] : m_textures) {
        if (entry.texture.data()) entry.texture.data()->gpuHandle = 0;
    }
    for (auto& [data, entry] : m_meshes) forget(entry);
}

GlTexture GlCache::upload(const TextureData& data)
{
    const auto w = static_cast<std::size_t>(data.width), h = static_cast<std::size_t>(data.height);
    const std::vector<std::uint8_t>& rgba = data.pixels();
    // The size is checked before any row is read: a 2 by 2 picture needs 16 bytes, and one with
    // fewer yields an empty handle.
    if (w == 0 || h == 0 || rgba.size() < w * h * 4) return {};
    // The aim line's dashes scroll by moving the texture offset: textures repeat in the scene.
    if (const std::unique_ptr<MipChain> chain = data.takeMipChain()) return uploadMipChain(m_gl, *chain, GL_REPEAT);
    std::vector<std::uint8_t> flipped(w * h * 4);
    for (std::size_t row = 0; row < h; ++row) {
        // Reverses the rows, as GL takes the first one as the bottom: with 3 rows, row 0 comes
        // from source row 2.
        std::memcpy(&flipped[row * w * 4], &rgba[(h - 1 - row) * w * 4], w * 4);
    }
    // The aim line's dashes scroll by moving the texture offset: textures repeat in the scene.
    return uploadMipmappedRgba(m_gl, data.width, data.height, flipped.data(), GL_REPEAT);
}

GLuint GlCache::texture(const Texture& texture)
{
    const TextureData* data = texture.data();
    if (!data) return m_white.get();
    auto it = m_textures.find(data);
    if (it == m_textures.end()) {
        TextureEntry entry;
        entry.texture = texture;
        entry.name = upload(*data);
        if (!entry.name) return m_white.get();  // no pixels: drawn white, nothing to keep
        data->gpuHandle = entry.name.get();
        it = m_textures.emplace(data, std::move(entry)).first;
    }
    it->second.lastUsed = m_frame;
    return it->second.name.get();
}

const GlCache::GpuMesh* GlCache::mesh(const Mesh& mesh)
{
    if (!mesh || mesh->indices.empty() || mesh->positions.empty()) return nullptr;
    auto it = m_meshes.find(mesh.get());
    // The address alone proves nothing; the weak reference must still lead to this very mesh. A
    // hit returns the buffers as first built, so later edits to the same data are not uploaded.
    if (it != m_meshes.end() && it->second.data.lock() == mesh) return &it->second.gpu;
    if (it != m_meshes.end()) {
        // Freed, and a new mesh took its address.
        forget(it->second);
        m_meshes.erase(it);
    }
    const MeshData& m = *mesh;
    std::vector<float> vertices;
    vertices.reserve(m.positions.size() * 8);
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
        const glm::vec3 p = m.positions[i];
        // Missing normals point up and missing uvs are zero, which keeps every vertex at the 8
        // floats the layout below expects.
        const glm::vec3 n = i < m.normals.size() ? m.normals[i] : glm::vec3(0.0f, 1.0f, 0.0f);
        const glm::vec2 uv = i < m.uvs.size() ? m.uvs[i] : glm::vec2(0.0f);
        vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    // An index past the vertices would read outside the buffer on some drivers.
    std::vector<std::uint32_t> indices;
    indices.reserve(m.indices.size());
    const auto count = static_cast<std::uint32_t>(m.positions.size());
    // Triangles are kept or dropped whole: with 4 vertices, 0 1 4 goes. One or two left-over
    // indices at the end are ignored.
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        if (m.indices[i] < count && m.indices[i + 1] < count && m.indices[i + 2] < count) {
            indices.insert(indices.end(), {m.indices[i], m.indices[i + 1], m.indices[i + 2]});
        }
    }
    MeshEntry entry;
    entry.data = mesh;
    GpuMesh& gpu = entry.gpu;
    gpu.vertexArray = GlVertexArray::create(m_gl);
    m_gl.BindVertexArray(gpu.vertexArray.get());
    gpu.vertices = GlBuffer::create(m_gl);
    m_gl.BindBuffer(GL_ARRAY_BUFFER, gpu.vertices.get());
    m_gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                    GL_STATIC_DRAW);
    gpu.indices = GlBuffer::create(m_gl);
    // The vertex array records this binding, so it must be bound beforehand and unbound before
    // another index buffer is bound.
    m_gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices.get());
    m_gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                    indices.data(), GL_STATIC_DRAW);
    describeVertices(m_gl, 8 * sizeof(float),
                     {{3, GL_FLOAT, GL_FALSE, 0},
                      {3, GL_FLOAT, GL_FALSE, 3 * sizeof(float)},
                      {2, GL_FLOAT, GL_FALSE, 6 * sizeof(float)}});
    m_gl.BindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(indices.size());
    m.gpuHandle = gpu.vertexArray.get();
    // The result points into the cache entry; ask again each frame, as endFrame may erase it.
    return &m_meshes.emplace(mesh.get(), std::move(entry)).first->second.gpu;
}

// The GL objects go with the entry; the mesh data, if still alive, forgets its handle.
void GlCache::forget(MeshEntry& entry)
{
    if (auto data = entry.data.lock()) data->gpuHandle = 0;
}

void GlCache::endFrame()
{
    ++m_frame;
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        // The count has just gone up, so a texture last used in frame 100 goes when it reaches
        // 701.
        if (m_frame - it->second.lastUsed > kTextureIdleFrames) {
            it->second.texture.data()->gpuHandle = 0;
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_meshes.begin(); it != m_meshes.end();) {
        // No handle to clear here: the mesh data that held it no longer exists.
        if (it->second.data.expired()) {
            it = m_meshes.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform
