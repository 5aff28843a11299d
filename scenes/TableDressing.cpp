#include "scenes/TableDressing.h"
#include "match/TableLayout.h"
#include "scenes/TableMeshes.h"
#include "table/InitAllBalls.h"

#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/resources/Resources.h"

#include <glm/glm.hpp>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace pool {
namespace {

using L = TableLayout;

// Inlays sit a hair above the surface they lie on, so the depth test never lets it through.
constexpr float kLift = 0.004f;
constexpr glm::vec4 kPearl{0.94f, 0.91f, 0.82f, 1.0f};
constexpr glm::vec4 kLeather{0.23f, 0.12f, 0.06f, 1.0f};
// The head string runs across the bed a quarter of its length from the head rail.
constexpr float kHeadStringZ = -L::kBedHalfZ * 0.5f;
// How far the leather caps reach out from each hole's edge over the rail.
constexpr float kRimWidth = 0.26f;

platform::GameObject& inlay(platform::Engine& engine, platform::GameObject& table, const char* name,
                            platform::Mesh mesh, const platform::Material& material)
{
    platform::GameObject& object = engine.createObject(name);
    object.setParent(&table, false);
    auto& look = object.addComponent<platform::Renderer>();
    look.mesh = std::move(mesh);
    look.material() = material;
    return object;
}

// A diamond (rhombus) at (x, z), its long axis along the rail: along z on the side rails.
std::vector<glm::vec2> diamond(glm::vec2 at, bool alongZ)
{
    const glm::vec2 a = alongZ ? glm::vec2(0.0f, 0.17f) : glm::vec2(0.17f, 0.0f);
    const glm::vec2 b = alongZ ? glm::vec2(0.075f, 0.0f) : glm::vec2(0.0f, 0.075f);
    return {at - a, at + b, at + a, at - b};
}

std::vector<glm::vec2> disc(glm::vec2 at, float radius)
{
    std::vector<glm::vec2> points = tablemesh::arc(at, radius, 0.0f, 360.0f, 20.0f);
    points.pop_back();
    return points;
}

// Beyond the bed's rail edge, where a hole's edge runs over the wood rather than the cloth.
bool overRail(glm::vec2 p, bool corner)
{
    const glm::vec2 a = glm::abs(p);
    return corner ? (a.x >= L::kRailInnerX - 0.02f || a.y >= L::kRailInnerZ - 0.02f) : a.x >= L::kRailInnerX - 0.02f;
}

// A leather cap on the rail round the back of a hole: a ring from the hole's edge outwards,
// over the part of the edge that lies on the rail, cut off at the table's outer edge.
platform::Mesh rimCap(const L::Pocket& pocket, bool corner)
{
    auto mesh = std::make_shared<platform::MeshData>();
    const float y = L::kRailTop + kLift;
    auto clampOuter = [](glm::vec2 p) {
        return glm::vec2(glm::clamp(p.x, -L::kRailOuterX, L::kRailOuterX),
                         glm::clamp(p.y, -L::kRailOuterZ, L::kRailOuterZ));
    };
    constexpr int kSteps = 72;
    bool previous = false;
    for (int i = 0; i <= kSteps; ++i) {
        const float angle = glm::radians(360.0f * static_cast<float>(i) / kSteps);
        const glm::vec2 dir(std::cos(angle), std::sin(angle));
        const glm::vec2 inner = pocket.centre + dir * pocket.radius;
        const glm::vec2 outer = clampOuter(pocket.centre + dir * (pocket.radius + kRimWidth));
        const bool on = overRail(inner, corner);
        const auto base = static_cast<std::uint32_t>(mesh->positions.size());
        mesh->positions.push_back({inner.x, y, inner.y});
        mesh->positions.push_back({outer.x, y, outer.y});
        mesh->normals.insert(mesh->normals.end(), 2, glm::vec3(0.0f, 1.0f, 0.0f));
        const float u = static_cast<float>(i) / 12.0f;
        mesh->uvs.push_back({u, 0.0f});
        mesh->uvs.push_back({u, 0.25f});
        if (on && previous) {
            // Counter-clockwise seen from above, so the strip faces up.
            mesh->indices.insert(mesh->indices.end(), {base - 2, base, base + 1, base - 2, base + 1, base - 1});
        }
        previous = on;
    }
    return mesh;
}

}  // namespace

void dressTable(platform::Engine& engine, platform::GameObject& table)
{
    platform::Resources& resources = engine.resources();

    // Diamonds: three between each pair of pockets, an eighth of the bed's length (a quarter of
    // its width) apart, down the middle of the rails.
    platform::Material pearl;
    pearl.color = kPearl;
    pearl.specular = 40.0f;
    std::vector<platform::Mesh> diamonds;
    const float railX = 0.5f * (L::kRailInnerX + L::kRailOuterX);
    const float railZ = 0.5f * (L::kRailInnerZ + L::kRailOuterZ);
    const float stepZ = 2.0f * L::kBedHalfZ / 8.0f;
    const float stepX = 2.0f * L::kBedHalfX / 4.0f;
    for (int k : {-3, -2, -1, 1, 2, 3}) {
        for (float side : {-1.0f, 1.0f}) {
            diamonds.push_back(tablemesh::flat(diamond({side * railX, stepZ * static_cast<float>(k)}, true),
                                               L::kRailTop + kLift, true));
        }
    }
    for (int k : {-1, 0, 1}) {
        for (float end : {-1.0f, 1.0f}) {
            diamonds.push_back(tablemesh::flat(diamond({stepX * static_cast<float>(k), end * railZ}, false),
                                               L::kRailTop + kLift, true));
        }
    }
    inlay(engine, table, "Diamonds", tablemesh::merge(diamonds), pearl);

    // The head string across the bed and the two spots: pale chalk lines on the cloth. Opaque,
    // so they belong to the still picture of a table at rest like the cloth under them.
    platform::Material chalk;
    chalk.color = {0.50f, 0.72f, 0.56f, 1.0f};
    const float y = L::kBedY + 0.003f;
    const std::vector<glm::vec2> string{{-L::kBedHalfX, kHeadStringZ - 0.025f},
                                        {L::kBedHalfX, kHeadStringZ - 0.025f},
                                        {L::kBedHalfX, kHeadStringZ + 0.025f},
                                        {-L::kBedHalfX, kHeadStringZ + 0.025f}};
    const glm::vec3 footSpot = InitAllBalls::rackPosition(0, false);
    platform::Mesh marks =
        tablemesh::merge({tablemesh::flat(string, y, true), tablemesh::flat(disc({0.0f, kHeadStringZ}, 0.09f), y, true),
                          tablemesh::flat(disc({footSpot.x, footSpot.z}, 0.09f), y, true)});
    inlay(engine, table, "HeadString", marks, chalk);

    // Leather caps round the holes' jaws, over the rail.
    platform::Material leather;
    leather.mainTexture = resources.texture("leather");
    leather.color = leather.mainTexture ? glm::vec4(1.0f) : kLeather;
    leather.specular = 20.0f;
    std::vector<platform::Mesh> caps;
    const auto pockets = L::pockets();
    for (std::size_t i = 0; i < pockets.size(); ++i) caps.push_back(rimCap(pockets[i], i < 4));
    inlay(engine, table, "PocketLeather", tablemesh::merge(caps), leather);
}

}  // namespace pool
