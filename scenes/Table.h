#pragma once
#include <glm/glm.hpp>

#include <array>
#include <cmath>

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace pool {

/// The table's measurements in world units: y up, the long axis z, the centre at the origin.
/// Ball centres on the bed rest at y = 0.98 and stay within |x| <= 6.1, |z| <= 12.3.
struct TableLayout {
    static constexpr float kBallRadius = 0.5f;
    static constexpr float kBedY = 0.48f;  // the cloth's surface
    // Cushion faces, 0.05 inside where a touching ball's centre would be 6.1 / 12.3, so that a
    // hard hit pressing into a cushion never takes a centre off the bed.
    static constexpr float kCushionX = 6.55f;
    static constexpr float kCushionZ = 12.75f;
    static constexpr float kCushionTop = 1.2f;
    // The rails (wood) run from the cushions' backs to the outer edge.
    static constexpr float kRailInnerX = 6.95f;
    static constexpr float kRailInnerZ = 13.15f;
    static constexpr float kRailOuterX = 7.85f;
    static constexpr float kRailOuterZ = 14.05f;
    static constexpr float kRailTop = 1.3f;
    // The cushions stop short of the pockets: the side cushions at |z| = kCornerJawZ and
    // kSideJawZ, the end cushions at |x| = kCornerJawX.
    static constexpr float kCornerJawZ = 11.35f;
    static constexpr float kCornerJawX = 5.15f;
    static constexpr float kSideJawZ = 0.95f;
    // Drop holes. Each lies wholly outside the bed (it touches the bed's bound at one point), so
    // a ball whose centre is over a hole, and so one that falls, is already off the bed.
    static constexpr glm::vec2 kCornerPocket{6.7f, 12.9f};  // (x, z) of the (+, +) corner's hole
    static constexpr float kCornerPocketRadius = 0.845f;
    static constexpr glm::vec2 kSidePocket{6.9f, 0.0f};  // (x, z) of the +x side's hole
    static constexpr float kSidePocketRadius = 0.8f;
    // Pocketed balls fall onto the catch collider "Cube", whose top is here.
    static constexpr float kCatchTop = -1.0f;
    static constexpr float kBodyBottom = -1.2f;
    static constexpr float kFloorY = -6.0f;

    struct Pocket {
        glm::vec2 centre;  // (x, z)
        float radius;
    };
    /// The six holes: four corners, then the two sides.
    static std::array<Pocket, 6> pockets();
    /// The bed's bound for a ball centre.
    static bool onBed(glm::vec3 p) { return !(std::abs(p.x) > 6.1f || std::abs(p.z) > 12.3f); }
};

/// Builds the table under an object "Table": bed, cushions and rails tagged "table", six drop
/// holes, and below it all one catch collider "Cube" (tag "pocket") that marks every ball
/// reaching it, also one that somehow left the table. Returns the catch collider.
platform::GameObject& buildTable(platform::Engine& engine);

}  // namespace pool
