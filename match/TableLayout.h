#pragma once
#include "foundation/ConstOfGame.h"
#include "match/TableFeel.h"

#include <glm/glm.hpp>

#include <array>
#include <cmath>

namespace pool {

/// The table's measurements in world units: y up, the long axis z, the centre at the origin.
/// The ball script, the referee, the aim line and the scene builder all read them here.
struct TableLayout {
    static constexpr float kBallRadius = 0.5f;
    // One unit is one ball width: a real pool ball is 57.15 mm across.
    static constexpr float kMetresPerUnit = 0.05715f;
    // Earth's 9.81 m/s² in units per second squared. Friction and rolling scale with it, so a
    // struck ball starts to roll within about two ball widths, as a real one does.
    static constexpr float kGravity = 9.81f / kMetresPerUnit;
    static constexpr float kBallY = ConstOfGame::BALL_Y;  // a resting ball's centre
    static constexpr float kBedY = 0.48f;                 // the cloth's surface
    // The bed's bound for a ball centre: beyond it the ball is in a pocket's mouth or falling.
    static constexpr float kBedHalfX = 6.1f;
    static constexpr float kBedHalfZ = 12.3f;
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
    // The Real table's side mouth is 2.2 ball widths across, as a real one's (2.2-2.25).
    static constexpr float kRealSideJawZ = 1.1f;
    static constexpr float sideJawZ(TableFeel feel) { return feel == TableFeel::Real ? kRealSideJawZ : kSideJawZ; }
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
    static constexpr std::array<Pocket, 6> pockets()
    {
        const glm::vec2 c = kCornerPocket, s = kSidePocket;
        return {{{{c.x, c.y}, kCornerPocketRadius},
                 {{-c.x, c.y}, kCornerPocketRadius},
                 {{c.x, -c.y}, kCornerPocketRadius},
                 {{-c.x, -c.y}, kCornerPocketRadius},
                 {{s.x, 0.0f}, kSidePocketRadius},
                 {{-s.x, 0.0f}, kSidePocketRadius}}};
    }
    /// A ball centre inside the bed: |x| <= 6.1 and |z| <= 12.3 (the bound itself is on it).
    static bool onBed(float x, float z) { return !(std::abs(z) > kBedHalfZ || std::abs(x) > kBedHalfX); }
    static bool onBed(glm::vec3 p) { return onBed(p.x, p.z); }
};

}  // namespace pool
