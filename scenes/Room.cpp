/*
 * Builds a backdrop of five plain quads, a floor and four walls with no ceiling, under one "Room"
 * object. buildRoom works out each part's pose and size, and the surface helper turns them into a
 * coloured child object with a mesh.
 */
#include "scenes/Room.h"

#include "platform/core/Engine.h"
#include "platform/math/Transform.h"
#include "platform/render/Renderer.h"

namespace pool {
namespace {

constexpr float kFloorY = -6.0f;  // where the table's legs stand
// Half extents about the origin: the floor is 64 wide in x and 92 long in z.
constexpr float kHalfWidth = 32.0f;
constexpr float kHalfLength = 46.0f;
constexpr float kHeight = 34.0f;

void surface(platform::Engine& engine, platform::GameObject& room, const char* name, glm::vec3 position,
             glm::quat rotation, float width, float height, glm::vec4 colour)
{
    platform::GameObject& part = engine.createObject(name);
    part.setParent(&room, false);
    part.transform().localPosition = position;
    part.transform().localRotation = rotation;
    auto& look = part.addComponent<platform::Renderer>();
    // The quad faces -z until turned: each part is turned to face into the room.
    look.mesh = platform::meshes::quad(width, height);
    look.material().color = colour;
}

}  // namespace

void buildRoom(platform::Engine& engine)
{
    platform::GameObject& room = engine.createObject("Room");
    const glm::vec4 carpet{0.20f, 0.09f, 0.08f, 1.0f};
    const glm::vec4 wall{0.30f, 0.25f, 0.20f, 1.0f};
    // Walls are placed by their centre: -6 + 17 = 11, so they run from the floor at -6 up to 28.
    const float wallY = kFloorY + kHeight * 0.5f;
    surface(engine, room, "Floor", {0.0f, kFloorY, 0.0f}, platform::angleAxis(90.0f, {1, 0, 0}), 2 * kHalfWidth,
            2 * kHalfLength, carpet);
    surface(engine, room, "FarWall", {0.0f, wallY, kHalfLength}, glm::quat(1, 0, 0, 0), 2 * kHalfWidth, kHeight, wall);
    surface(engine, room, "NearWall", {0.0f, wallY, -kHalfLength}, platform::angleAxis(180.0f, {0, 1, 0}),
            2 * kHalfWidth, kHeight, wall);
    // After the quarter turn about y the quad's width runs along z, so the side walls take the
    // room's length as their width.
    surface(engine, room, "RightWall", {kHalfWidth, wallY, 0.0f}, platform::angleAxis(90.0f, {0, 1, 0}),
            2 * kHalfLength, kHeight, wall);
    surface(engine, room, "LeftWall", {-kHalfWidth, wallY, 0.0f}, platform::angleAxis(-90.0f, {0, 1, 0}),
            2 * kHalfLength, kHeight, wall);
}

}  // namespace pool
