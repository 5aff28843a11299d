#pragma once
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

/// Triangles with normals and texture coordinates, in the object's local units.
struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;
    /// Set by a renderer that has uploaded the mesh; 0 before.
    mutable std::uint32_t gpuHandle = 0;
};

using Mesh = std::shared_ptr<const MeshData>;

namespace meshes {
/// A UV sphere of the given radius; u runs once round the equator, v from pole to pole.
Mesh sphere(float radius, int slices = 32, int stacks = 16);
/// An axis-aligned box centred on the origin.
Mesh box(glm::vec3 halfExtents);
/// A unit quad in the x-y plane facing -z, u along +x, v along +y.
Mesh quad(float width = 1.0f, float height = 1.0f);
/// A cylinder along +z from z = 0 to z = length, radius r0 at 0 and r1 at the end.
Mesh cylinder(float length, float r0, float r1, int slices = 24);
}  // namespace meshes

}  // namespace platform
