#pragma once
#include "platform/render/GlApi.h"
#include "platform/render/GlHandle.h"
#include "platform/render/Mesh.h"
#include "platform/resources/Texture.h"

#include <memory>
#include <unordered_map>

namespace platform {

/// The GPU copies of textures and meshes, uploaded when first drawn. A texture not drawn for a
/// while is let go (it uploads again if it comes back); a mesh goes when its data is freed.
class GlCache {
public:
    struct GpuMesh {
        GlVertexArray vertexArray;
        GlBuffer vertices;
        GlBuffer indices;
        GLsizei indexCount = 0;
    };

    explicit GlCache(const GlApi& gl);
    ~GlCache();
    GlCache(const GlCache&) = delete;
    GlCache& operator=(const GlCache&) = delete;

    /// The texture's GL name; an empty texture gives a white one. Rows are stored bottom first,
    /// so v = 0 is the picture's bottom as the meshes and the GUI count it.
    GLuint texture(const Texture& texture);
    GLuint white() const { return m_white.get(); }
    /// The mesh on the GPU, or null for an empty mesh.
    const GpuMesh* mesh(const Mesh& mesh);
    /// Lets go of what has not been drawn for a while.
    void endFrame();

    std::size_t textureCount() const { return m_textures.size(); }
    std::size_t meshCount() const { return m_meshes.size(); }

private:
    struct TextureEntry {
        Texture texture;  // kept so that the data outlives its GL copy
        GlTexture name;
        int lastUsed = 0;
    };
    struct MeshEntry {
        std::weak_ptr<const MeshData> data;
        GpuMesh gpu;
    };
    GlTexture upload(const TextureData& data);
    static void forget(MeshEntry& entry);

    const GlApi& m_gl;
    GlTexture m_white;
    int m_frame = 0;
    std::unordered_map<const TextureData*, TextureEntry> m_textures;
    std::unordered_map<const MeshData*, MeshEntry> m_meshes;
};

}  // namespace platform
