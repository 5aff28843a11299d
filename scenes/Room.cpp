#include "scenes/Room.h"
#include "match/TableLayout.h"
#include "scenes/TableMeshes.h"

#include "platform/core/Engine.h"
#include "platform/math/Transform.h"
#include "platform/render/Renderer.h"
#include "platform/resources/Resources.h"

#include <memory>
#include <vector>

namespace pool {
namespace {

constexpr float kFloorY = TableLayout::kFloorY;  // where the table's legs stand
constexpr float kHalfWidth = 32.0f;
constexpr float kHalfLength = 46.0f;
constexpr float kHeight = 34.0f;
// Panelling up to a rail at this height over the floor.
constexpr float kPanelHeight = 14.0f;
// The lamp's lit underside hangs this high, and is this big (half sizes across and along the
// table); the balls' shader mirrors the same panel.
constexpr float kLampY = 11.0f;
constexpr float kLampHalfX = 1.3f;
constexpr float kLampHalfZ = 6.5f;

platform::GameObject& piece(platform::Engine& engine, platform::GameObject& parent, const char* name,
                            platform::Mesh mesh, glm::vec3 position, glm::quat rotation,
                            const platform::Material& material)
{
    platform::GameObject& part = engine.createObject(name);
    part.setParent(&parent, false);
    part.transform().localPosition = position;
    part.transform().localRotation = rotation;
    auto& look = part.addComponent<platform::Renderer>();
    look.mesh = std::move(mesh);
    look.material() = material;
    return part;
}

// A copy of the mesh moved by `offset`: the room's repeated pieces are drawn as one mesh a wall.
platform::Mesh shifted(const platform::Mesh& mesh, glm::vec3 offset)
{
    auto moved = std::make_shared<platform::MeshData>(*mesh);
    moved->gpuHandle = 0;
    for (glm::vec3& p : moved->positions) p += offset;
    return moved;
}

platform::Material painted(glm::vec4 colour, float specular = 0.0f)
{
    platform::Material m;
    m.color = colour;
    m.specular = specular;
    return m;
}

// A picture repeated every `tile` world units over a width x height surface.
platform::Material tiled(platform::Resources& resources, const char* name, glm::vec4 fallback, float width,
                         float height, float tile)
{
    platform::Material m;
    m.mainTexture = resources.texture(name);
    m.color = m.mainTexture ? glm::vec4(1.0f) : fallback;
    m.mainTextureScale = {width / tile, height / tile};
    return m;
}

// One wall facing into the room: paper above the rail, dark panels below, a rail and a skirting
// board, and two framed pictures. `rotation` turns the quad (facing -z) to face the room; `at`
// is the wall's foot in the middle.
void wall(platform::Engine& engine, platform::GameObject& room, const char* name, glm::vec3 at, glm::quat rotation,
          float width, bool pictures)
{
    platform::Resources& resources = engine.resources();
    platform::GameObject& side = engine.createObject(name);
    side.setParent(&room, false);
    side.transform().localPosition = at;
    side.transform().localRotation = rotation;
    const float paper = kHeight - kPanelHeight;
    piece(engine, side, "Paper", platform::meshes::quad(width, paper), {0.0f, kPanelHeight + paper * 0.5f, 0.0f},
          glm::quat(1, 0, 0, 0), tiled(resources, "wallpaper", {0.36f, 0.12f, 0.12f, 1.0f}, width, paper, 8.0f));
    piece(engine, side, "Wainscot", platform::meshes::quad(width, kPanelHeight), {0.0f, kPanelHeight * 0.5f, 0.0f},
          glm::quat(1, 0, 0, 0), tiled(resources, "wood", {0.30f, 0.16f, 0.07f, 1.0f}, width, kPanelHeight, 10.0f));
    const platform::Material trim = painted({0.22f, 0.11f, 0.05f, 1.0f}, 16.0f);
    piece(engine, side, "Rail", platform::meshes::box({width * 0.5f, 0.35f, 0.3f}), {0.0f, kPanelHeight, -0.3f},
          glm::quat(1, 0, 0, 0), trim);
    piece(engine, side, "Skirting", platform::meshes::box({width * 0.5f, 0.6f, 0.25f}), {0.0f, 0.6f, -0.25f},
          glm::quat(1, 0, 0, 0), trim);
    // Raised panels below the rail, a little darker than the boards round them.
    const int panels = static_cast<int>(width / 9.0f);
    const platform::Mesh panel = platform::meshes::box({3.3f, 4.6f, 0.12f});
    std::vector<platform::Mesh> raised;
    for (int i = 0; i < panels; ++i) {
        const float x = (static_cast<float>(i) + 0.5f) * width / static_cast<float>(panels) - width * 0.5f;
        raised.push_back(shifted(panel, {x, kPanelHeight * 0.5f + 0.3f, -0.12f}));
    }
    piece(engine, side, "Panels", tablemesh::merge(raised), glm::vec3(0.0f), glm::quat(1, 0, 0, 0),
          painted({0.20f, 0.10f, 0.045f, 1.0f}, 10.0f));
    if (!pictures) return;
    const platform::Mesh frame = platform::meshes::box({3.6f, 2.7f, 0.15f});
    const platform::Mesh canvas = platform::meshes::quad(6.2f, 4.4f);
    std::vector<platform::Mesh> frames;
    std::vector<platform::Mesh> canvases;
    for (float x : {-width * 0.22f, width * 0.22f}) {
        frames.push_back(shifted(frame, {x, kPanelHeight + 8.0f, -0.15f}));
        canvases.push_back(shifted(canvas, {x, kPanelHeight + 8.0f, -0.32f}));
    }
    piece(engine, side, "Frames", tablemesh::merge(frames), glm::vec3(0.0f), glm::quat(1, 0, 0, 0),
          painted({0.55f, 0.40f, 0.16f, 1.0f}, 30.0f));
    piece(engine, side, "Pictures", tablemesh::merge(canvases), glm::vec3(0.0f), glm::quat(1, 0, 0, 0),
          painted({0.16f, 0.24f, 0.20f, 1.0f}));
}

}  // namespace

platform::GameObject& buildRoom(platform::Engine& engine)
{
    platform::Resources& resources = engine.resources();
    platform::GameObject& room = engine.createObject("Room");
    piece(engine, room, "Floor", platform::meshes::quad(2 * kHalfWidth, 2 * kHalfLength), {0.0f, kFloorY, 0.0f},
          platform::angleAxis(90.0f, {1, 0, 0}),
          tiled(resources, "floorBoards", {0.30f, 0.18f, 0.10f, 1.0f}, 2 * kHalfWidth, 2 * kHalfLength, 12.0f));
    wall(engine, room, "FarWall", {0.0f, kFloorY, kHalfLength}, glm::quat(1, 0, 0, 0), 2 * kHalfWidth, true);
    wall(engine, room, "NearWall", {0.0f, kFloorY, -kHalfLength}, platform::angleAxis(180.0f, {0, 1, 0}),
         2 * kHalfWidth, true);
    wall(engine, room, "RightWall", {kHalfWidth, kFloorY, 0.0f}, platform::angleAxis(90.0f, {0, 1, 0}), 2 * kHalfLength,
         true);
    wall(engine, room, "LeftWall", {-kHalfWidth, kFloorY, 0.0f}, platform::angleAxis(-90.0f, {0, 1, 0}),
         2 * kHalfLength, true);

    // The lamp: a long dark-green shade on two rods, its underside a warm lit panel.
    platform::GameObject& lamp = engine.createObject("Lamp");
    lamp.setParent(&room, false);
    const float shadeHalfY = 0.45f;
    piece(engine, lamp, "Shade", platform::meshes::box({kLampHalfX + 0.15f, shadeHalfY, kLampHalfZ + 0.15f}),
          {0.0f, kLampY + shadeHalfY + 0.02f, 0.0f}, glm::quat(1, 0, 0, 0),
          painted({0.06f, 0.22f, 0.12f, 1.0f}, 40.0f));
    platform::Material glow = painted({1.0f, 0.95f, 0.82f, 1.0f});
    glow.lit = false;
    // Facing down: the quad faces -z until turned.
    piece(engine, lamp, "Glow", platform::meshes::quad(2 * kLampHalfX, 2 * kLampHalfZ), {0.0f, kLampY, 0.0f},
          platform::angleAxis(-90.0f, {1, 0, 0}), glow);
    const float rodTop = kFloorY + kHeight;
    const float rodBottom = kLampY + 2.0f * shadeHalfY;
    for (float z : {-kLampHalfZ * 0.6f, kLampHalfZ * 0.6f}) {
        piece(engine, lamp, "Rod", platform::meshes::box({0.05f, 0.5f * (rodTop - rodBottom), 0.05f}),
              {0.0f, 0.5f * (rodTop + rodBottom), z}, glm::quat(1, 0, 0, 0),
              painted({0.12f, 0.12f, 0.12f, 1.0f}, 30.0f));
    }
    return lamp;
}

}  // namespace pool
