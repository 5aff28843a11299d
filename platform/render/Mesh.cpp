/*
 * Generates indexed triangle meshes for simple solids and surfaces, centred on the origin except
 * the cylinder, which runs from z = 0 to z = length. Each function fills a fresh MeshData with
 * parallel position, normal and uv arrays, and shares no state with the others. Triangles wind
 * counter-clockwise seen from the side their normals face, so index order must change together
 * with the normals.
 */
#include "platform/render/Mesh.h"

#include <glm/gtc/constants.hpp>

namespace platform::meshes {

Mesh sphere(float radius, int slices, int stacks)
{
    auto mesh = std::make_shared<MeshData>();
    for (int i = 0; i <= stacks; ++i) {
        const float v = static_cast<float>(i) / stacks;
        const float theta = v * glm::pi<float>();
        // The inclusive bound repeats the first column at u = 1, so the texture does not run
        // backwards across the seam. Both counts must be at least 1, as they are divisors.
        for (int j = 0; j <= slices; ++j) {
            const float u = static_cast<float>(j) / slices;
            const float phi = u * glm::two_pi<float>();
            const glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            mesh->positions.push_back(n * radius);
            mesh->normals.push_back(n);
            mesh->uvs.push_back({u, 1.0f - v});
        }
    }
    const auto row = static_cast<std::uint32_t>(slices + 1);
    for (int i = 0; i < stacks; ++i) {
        for (int j = 0; j < slices; ++j) {
            // With 4 slices a row holds 5 vertices, so i = 1, j = 2 gives a = 7, b = 12 and
            // triangles 7,8,12 and 8,13,12.
            const std::uint32_t a = static_cast<std::uint32_t>(i) * row + static_cast<std::uint32_t>(j);
            const std::uint32_t b = a + row;
            mesh->indices.insert(mesh->indices.end(), {a, a + 1, b, a + 1, b + 1, b});
        }
    }
    return mesh;
}

// h holds half extents: (0.5, 1, 2) makes a 1 by 2 by 4 box.
Mesh box(glm::vec3 h)
{
    auto mesh = std::make_shared<MeshData>();
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.0f, -1.0f}) {
            const glm::vec3 n = axes[axis] * sign;
            const glm::vec3 u = axes[(axis + 1) % 3];
            // Deriving v from n flips it with the sign, which keeps both opposite faces wound
            // outwards with one index pattern.
            const glm::vec3 v = glm::cross(n, u);
            // Faces share no vertices, since each corner needs three different normals.
            const auto base = static_cast<std::uint32_t>(mesh->positions.size());
            const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (const glm::vec2& c : corners) {
                mesh->positions.push_back((n + u * c.x + v * c.y) * h);
                mesh->normals.push_back(n);
                mesh->uvs.push_back((c + 1.0f) * 0.5f);
            }
            mesh->indices.insert(mesh->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }
    return mesh;
}

Mesh quad(float width, float height)
{
    auto mesh = std::make_shared<MeshData>();
    const float w = width * 0.5f, h = height * 0.5f;
    mesh->positions = {{-w, -h, 0}, {w, -h, 0}, {w, h, 0}, {-w, h, 0}};
    mesh->normals.assign(4, {0, 0, -1});
    mesh->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // The order 0,2,1 turns the front towards -z, matching the normals.
    mesh->indices = {0, 2, 1, 0, 3, 2};
    return mesh;
}

Mesh cylinder(float length, float r0, float r1, int slices)
{
    auto mesh = std::make_shared<MeshData>();
    for (int j = 0; j <= slices; ++j) {
        const float u = static_cast<float>(j) / slices;
        const float phi = u * glm::two_pi<float>();
        const glm::vec3 radial(std::cos(phi), std::sin(phi), 0.0f);
        mesh->positions.push_back(radial * r0);
        mesh->positions.push_back(radial * r1 + glm::vec3(0, 0, length));
        mesh->normals.push_back(radial);
        mesh->normals.push_back(radial);
        mesh->uvs.push_back({u, 0});
        mesh->uvs.push_back({u, 1});
    }
    for (int j = 0; j < slices; ++j) {
        // Vertices alternate between the r0 and r1 ends, so j = 1 gives 2,4,3 and 3,4,5. The ends
        // stay open.
        const auto a = static_cast<std::uint32_t>(j * 2);
        mesh->indices.insert(mesh->indices.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
    }
    return mesh;
}

}  // namespace platform::meshes
