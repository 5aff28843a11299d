#include "scenes/Table.h"
#include "match/Match.h"
#include "scenes/TableDressing.h"
#include "scenes/TableMeshes.h"
#include "table/Cube.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Renderer.h"
#include "platform/resources/Resources.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace pool {
namespace {

using L = TableLayout;
using Outline = std::vector<glm::vec2>;
namespace geo = tablemesh;

constexpr glm::vec4 kCloth{0.08f, 0.46f, 0.22f, 1.0f};
constexpr glm::vec4 kCushionCloth{0.05f, 0.34f, 0.16f, 1.0f};
constexpr glm::vec4 kWood{0.42f, 0.23f, 0.10f, 1.0f};
constexpr glm::vec4 kHole{0.03f, 0.03f, 0.03f, 1.0f};

// The outline mirrored into another quadrant; mirroring once turns the winding, so such a
// copy is reversed to keep it.
Outline mirrored(const Outline& points, float sx, float sz)
{
    Outline out;
    for (glm::vec2 p : points) out.push_back({p.x * sx, p.y * sz});
    if (sx * sz < 0.0f) std::reverse(out.begin(), out.end());
    return out;
}

void append(Outline& to, const Outline& more) { to.insert(to.end(), more.begin(), more.end()); }

float degrees(float dz, float dx) { return glm::degrees(std::atan2(dz, dx)); }

// Where the (+, +) corner hole's circle crosses the rails' inner edges, as angles about its
// centre: on the side rail (x = kRailInnerX) and on the end rail (z = kRailInnerZ).
struct CornerAngles {
    float sideRail;
    float endRail;
};
CornerAngles cornerAngles()
{
    const glm::vec2 c = L::kCornerPocket;
    const float r = L::kCornerPocketRadius;
    const float dx = L::kRailInnerX - c.x;
    const float dz = L::kRailInnerZ - c.y;
    return {degrees(-std::sqrt(r * r - dx * dx), dx), degrees(dz, -std::sqrt(r * r - dz * dz))};
}

// Where the +x side hole's circle crosses the side rail's inner edge above z = 0.
float sideAngle()
{
    const glm::vec2 c = L::kSidePocket;
    const float r = L::kSidePocketRadius;
    const float dx = L::kRailInnerX - c.x;
    return degrees(std::sqrt(r * r - dx * dx), dx);
}

// The (+, +) corner hole's edge on the bed, walked with the bed on the left: from the side rail
// round the table's side of the hole to the end rail.
Outline bedCornerNotch()
{
    const CornerAngles a = cornerAngles();
    return geo::arc(L::kCornerPocket, L::kCornerPocketRadius, a.sideRail, a.endRail - 360.0f);
}

Outline bedSideNotch()
{
    const float a = sideAngle();
    return geo::arc(L::kSidePocket, L::kSidePocketRadius, -a, a - 360.0f);
}

// The cloth: the rectangle inside the rails with the six holes bitten out of its edges.
Outline bedOutline()
{
    Outline o;
    append(o, mirrored(bedCornerNotch(), 1, -1));
    append(o, bedSideNotch());
    append(o, bedCornerNotch());
    append(o, mirrored(bedCornerNotch(), -1, 1));
    append(o, mirrored(bedSideNotch(), -1, 1));
    append(o, mirrored(bedCornerNotch(), -1, -1));
    return o;
}

// The strip of cloth between the bed's bound (x = 6.1) and the +x rail, from the side hole to
// the (+, +) corner hole: the floor of those holes' mouths. Walked counter-clockwise.
Outline sideStrip()
{
    const glm::vec2 c = L::kCornerPocket, s = L::kSidePocket;
    Outline o = geo::arc(s, L::kSidePocketRadius, 180.0f, sideAngle());
    append(o, geo::arc(c, L::kCornerPocketRadius, cornerAngles().sideRail, -135.0f));
    // Both holes touch the bound at one point; start and end there exactly.
    o.front() = {L::kBedHalfX, 0.0f};
    o.back() = {L::kBedHalfX, L::kBedHalfZ};
    return o;
}

// The strip between the bed's bound (z = 12.3) and the +z rail, between the corner holes.
Outline endStrip()
{
    const glm::vec2 c = L::kCornerPocket;
    Outline o = geo::arc(c, L::kCornerPocketRadius, -135.0f, cornerAngles().endRail - 360.0f);
    o.front() = {L::kBedHalfX, L::kBedHalfZ};
    append(o, mirrored(o, -1, 1));
    return o;
}

// The (+, +) corner hole's back wall, walked clockwise about the hole (so it faces the hole on
// the walker's right): from the end rail round the far side to the side rail.
Outline cornerLinerArc()
{
    const CornerAngles a = cornerAngles();
    return geo::arc(L::kCornerPocket, L::kCornerPocketRadius, a.endRail, a.sideRail);
}

// The +x side hole's back wall above z = 0, from the rail's edge to the table's outer side.
Outline sideLinerArc() { return geo::arc(L::kSidePocket, L::kSidePocketRadius, sideAngle(), 0.0f); }

// The rail's quarter from the middle of the +z end to the middle of the +x side.
Outline railQuarter()
{
    Outline o{{L::kRailOuterX, 0.0f}, {L::kRailOuterX, L::kRailOuterZ}, {0.0f, L::kRailOuterZ}, {0.0f, L::kRailInnerZ}};
    append(o, cornerLinerArc());
    append(o, sideLinerArc());
    return o;
}

// The cushion along +x between the side hole and the (+, +) corner, with its angled jaws.
Outline sideCushion(TableFeel feel)
{
    const Outline corner = cornerLinerArc();
    const Outline side = sideLinerArc();
    return {{L::kCushionX, L::sideJawZ(feel)}, {L::kCushionX, L::kCornerJawZ}, corner.back(), side.front()};
}

Outline endCushion()
{
    const glm::vec2 jaw = cornerLinerArc().front();
    return {{-L::kCornerJawX, L::kCushionZ}, {L::kCornerJawX, L::kCushionZ}, jaw, {-jaw.x, jaw.y}};
}

// A cushion collides as a box behind its straight face, where nearly every cushion contact is
// (exact and cheap, as the bed's box), and as a wedge of triangles at each jaw. The outline is
// a cushion's four corners in order: face start, face end, back at the end, back at the start;
// both backs reach farther towards their holes than the face, so the box, face to back between
// the face's ends, lies inside the cushion and the two wedges fill the rest.
struct CushionParts {
    glm::vec2 boxMin, boxMax;  // (x, z)
    Outline jaws[2];
};
CushionParts cushionParts(const Outline& o)
{
    const glm::vec2 face = o[1] - o[0];
    // The face runs along x or along z; the back is parallel to it.
    const bool alongZ = std::abs(face.y) > std::abs(face.x);
    auto onBack = [&](glm::vec2 faceEnd, glm::vec2 back) {
        return alongZ ? glm::vec2(back.x, faceEnd.y) : glm::vec2(faceEnd.x, back.y);
    };
    const glm::vec2 backStart = onBack(o[0], o[3]), backEnd = onBack(o[1], o[2]);
    CushionParts parts;
    parts.boxMin = glm::min(glm::min(o[0], o[1]), glm::min(backStart, backEnd));
    parts.boxMax = glm::max(glm::max(o[0], o[1]), glm::max(backStart, backEnd));
    parts.jaws[0] = {o[1], o[2], backEnd};
    parts.jaws[1] = {o[3], o[0], backStart};
    return parts;
}

platform::Material look(platform::Resources& resources, const char* textureName, glm::vec4 colour, float specular)
{
    platform::Material m;
    m.mainTexture = resources.texture(textureName);
    // A picture carries its own colour; without one the part is painted plainly.
    m.color = m.mainTexture ? glm::vec4(1.0f) : colour;
    m.specular = specular;
    return m;
}

platform::GameObject& part(platform::Engine& engine, platform::GameObject& table, const std::string& name,
                           platform::Mesh mesh, const platform::Material& material)
{
    platform::GameObject& object = engine.createObject(name);
    object.tag = "table";
    object.setParent(&table, false);
    auto& renderer = object.addComponent<platform::Renderer>();
    renderer.mesh = std::move(mesh);
    renderer.material() = material;
    return object;
}

platform::PhysicMaterial surface(float bounciness, platform::PhysicCombine bounce, float friction,
                                 platform::PhysicCombine grip = platform::PhysicCombine::Average)
{
    platform::PhysicMaterial m;
    m.bounciness = bounciness;
    m.bounceCombine = bounce;
    m.friction = friction;
    m.frictionCombine = grip;
    return m;
}

void collide(platform::GameObject& object, platform::Mesh mesh, const platform::PhysicMaterial& material)
{
    platform::Collider::triangles(object, std::move(mesh)).material() = material;
}

}  // namespace

platform::GameObject& buildTable(platform::Engine& engine)
{
    platform::Resources& resources = engine.resources();
    platform::GameObject& table = engine.createObject("Table");
    table.tag = "table";

    engine.physics().gravity = {0.0f, -L::kGravity, 0.0f};
    const TableFeel feel = Match::of(engine).tableFeel(engine.prefs());
    const bool real = feel == TableFeel::Real;
    // A break on the Real table leaves at 9.5 m/s (166 units/s): at most 0.03 units per internal
    // step takes up to 93 of them in a frame. Classic keeps its 16 (its strongest stroke would
    // ask for 27 and moves 0.05 a step for its first frames).
    engine.physics().maxSubsteps = real ? 100 : 16;
    // The cloth gives no bounce whatever the ball's material says, so balls never hop on it.
    // Ball on cloth slides at mu 0.2 (measured 0.15-0.4 on new to worn baize; 0.2 is the usual
    // figure), so a ball struck at 1 m/s rolls after 2v / (7 mu g) = 0.15 s, two ball widths on.
    // Maximum: the cloth's grip wins over the ball's slick surface, which only sets ball against
    // ball. No rolling or spinning resistance in the physics: on the Classic table the balls'
    // per-frame damping already slows a rolling ball by 0.1 m/s² at 0.15 m/s (the real cloth's
    // whole figure) and by more above; on the Real table the ball script gives the cloth's
    // constant 0.01 g instead.
    const platform::PhysicMaterial cloth =
        surface(0.0f, platform::PhysicCombine::Minimum, 0.2f, platform::PhysicCombine::Maximum);
    // Cushions: restitution 0.85 for a gentle hit falling to 0.65 at a full Classic stroke
    // (2.7 m/s), as rubber cushions are measured (0.6-0.9, lower at speed). With the ball's 0.95
    // scale and bounciness 1 on the bed: 0.895 x 0.95 x (1 - 0.0049 x speed). On the Real table,
    // whose break is 9.5 m/s, the fall is a quarter as steep: 0.84 gently, 0.68 at the break.
    // The face meets the ball at its equator, where grip would turn a rolling ball's spin into
    // lift, so it is slick; the nose above it (a real one stands at 0.27 radii above the
    // centre) grips the ball's horizontal slip at mu 0.2, on the Classic table only the slip of
    // side spin, so that its rebounds without spin stay as they were.
    platform::PhysicMaterial rubber =
        surface(0.895f, platform::PhysicCombine::Multiply, 0.0f, platform::PhysicCombine::Minimum);
    rubber.bounceFade = real ? 0.0012f : 0.0049f;
    rubber.noseGrip = 0.2f;
    rubber.noseHeight = 0.27f;
    rubber.noseGripsSideSpinOnly = !real;
    // Pocket walls swallow the ball's speed so that it drops, and are slick for the same reason.
    const platform::PhysicMaterial leather =
        surface(0.0f, platform::PhysicCombine::Minimum, 0.0f, platform::PhysicCombine::Minimum);

    const platform::Material clothLook = look(resources, "cloth", kCloth, 0.0f);
    platform::Material cushionLook = clothLook;
    cushionLook.color = clothLook.mainTexture ? glm::vec4(0.72f, 0.72f, 0.72f, 1.0f) : kCushionCloth;
    const platform::Material woodLook = look(resources, "wood", kWood, 16.0f);
    platform::Material holeLook;
    holeLook.color = kHole;
    // Leather liners that darken down the shaft, so a hole shows its depth. The picture runs from
    // black at the catch (v 0) to leather at the cloth and above.
    platform::Material linerLook = look(resources, "pocketLiner", kHole, 12.0f);
    linerLook.mainTextureOffset = {0.0f, -L::kCatchTop / 4.0f};

    // The cloth is drawn as one sheet. It collides as a box under the bed's bound, where every
    // ball on the bed stands (cheap, and without triangle seams), and as four strips of
    // triangles round it that floor the pockets' mouths.
    platform::GameObject& bed = part(engine, table, "Bed", geo::flat(bedOutline(), L::kBedY, true), clothLook);
    platform::Collider::box(bed, {L::kBedHalfX, 0.25f, L::kBedHalfZ}, {0.0f, L::kBedY - 0.25f, 0.0f}).material() =
        cloth;
    const Outline strips[] = {
        sideStrip(), mirrored(sideStrip(), 1, -1), mirrored(sideStrip(), -1, 1), mirrored(sideStrip(), -1, -1),
        endStrip(),  mirrored(endStrip(), 1, -1)};
    for (const Outline& strip : strips) collide(bed, geo::flat(strip, L::kBedY, true), cloth);

    struct Placed {
        Outline outline;
        float sx, sz;
    };
    const Outline side = sideCushion(feel);
    const Placed cushions[] = {{side, 1, 1}, {side, 1, -1}, {side, -1, 1}, {side, -1, -1}, {endCushion(), 1, 1},
                               {endCushion(), 1, -1}};
    for (const Placed& c : cushions) {
        const Outline outline = mirrored(c.outline, c.sx, c.sz);
        platform::GameObject& cushion =
            part(engine, table, "Cushion", geo::prism(outline, L::kBedY, L::kCushionTop), cushionLook);
        const CushionParts parts = cushionParts(c.outline);
        const glm::vec2 half = 0.5f * (parts.boxMax - parts.boxMin);
        const glm::vec2 mid = 0.5f * (parts.boxMax + parts.boxMin) * glm::vec2(c.sx, c.sz);
        const float halfY = 0.5f * (L::kCushionTop - L::kBedY);
        platform::Collider::box(cushion, {half.x, halfY, half.y}, {mid.x, L::kBedY + halfY, mid.y}).material() = rubber;
        for (const Outline& jaw : parts.jaws) {
            collide(cushion, geo::prism(mirrored(jaw, c.sx, c.sz), L::kBedY, L::kCushionTop), rubber);
        }
    }

    // Rails: the top, the strip above the cushions, the pocket liners above the cloth.
    const glm::vec2 quadrants[] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    for (glm::vec2 q : quadrants) {
        const Outline rail = mirrored(railQuarter(), q.x, q.y);
        const Outline sideEdge = mirrored({sideLinerArc().front(), cornerLinerArc().back()}, q.x, q.y);
        const Outline endEdge = mirrored({cornerLinerArc().front(), {0.0f, L::kRailInnerZ}}, q.x, q.y);
        platform::Mesh mesh =
            geo::merge({geo::flat(rail, L::kRailTop, true), geo::wall(sideEdge, L::kCushionTop, L::kRailTop, true),
                        geo::wall(endEdge, L::kCushionTop, L::kRailTop, true)});
        part(engine, table, "Rail", mesh, woodLook);
    }

    // Each hole: a liner round its back from the cloth to the rail top, a shaft down to the
    // catch collider, and a dark floor for the eye.
    const Outline liners[] = {cornerLinerArc(), mirrored(cornerLinerArc(), -1, 1), mirrored(cornerLinerArc(), 1, -1),
                              mirrored(cornerLinerArc(), -1, -1)};
    const Outline sideLiners[] = {sideLinerArc(), mirrored(sideLinerArc(), 1, -1), mirrored(sideLinerArc(), -1, 1),
                                  mirrored(sideLinerArc(), -1, -1)};
    const auto pockets = L::pockets();
    for (std::size_t i = 0; i < pockets.size(); ++i) {
        const L::Pocket& p = pockets[i];
        Outline circle = geo::arc(p.centre, p.radius, 0.0f, -360.0f);
        circle.pop_back();  // the closed wall joins the ends itself
        std::vector<platform::Mesh> walls{geo::wall(circle, L::kCatchTop, L::kBedY, false, true)};
        if (i < 4) {
            walls.push_back(geo::wall(liners[i], L::kBedY, L::kRailTop, false));
        } else {
            // A side hole's liner is two quarter arcs meeting at the table's outer side.
            const std::size_t first = i == 4 ? 0 : 2;
            walls.push_back(geo::wall(sideLiners[first], L::kBedY, L::kRailTop, false));
            walls.push_back(geo::wall(sideLiners[first + 1], L::kBedY, L::kRailTop, false));
        }
        platform::Mesh mesh = geo::merge(walls);
        platform::GameObject& pocket = part(engine, table, "Pocket", mesh, linerLook);
        collide(pocket, mesh, leather);
        platform::Mesh floor = geo::flat(circle, L::kCatchTop + 0.01f, true);
        part(engine, table, "PocketFloor", floor, holeLook).tag.clear();
    }

    // The body below the rails and the legs: only seen, never touched.
    const Outline outer{{-L::kRailOuterX, -L::kRailOuterZ},
                        {L::kRailOuterX, -L::kRailOuterZ},
                        {L::kRailOuterX, L::kRailOuterZ},
                        {-L::kRailOuterX, L::kRailOuterZ}};
    part(engine, table, "TableBody",
         geo::merge(
             {geo::wall(outer, L::kBodyBottom, L::kRailTop, false, true), geo::flat(outer, L::kBodyBottom, false)}),
         woodLook);
    const platform::Mesh leg = platform::meshes::box({0.45f, 0.5f * (L::kBodyBottom - L::kFloorY), 0.45f});
    const glm::vec2 legSpots[] = {{6.9f, 13.1f},   {-6.9f, 13.1f}, {6.9f, -13.1f},
                                  {-6.9f, -13.1f}, {6.9f, 0},      {-6.9f, 0}};
    for (glm::vec2 spot : legSpots) {
        platform::GameObject& object = part(engine, table, "Leg", leg, woodLook);
        object.transform().localPosition = {spot.x, 0.5f * (L::kBodyBottom + L::kFloorY), spot.y};
    }

    dressTable(engine, table);

    // One catch collider under the whole table: the pockets' balls land on it, and so would a
    // ball that got off the table any other way, so no ball is ever lost in a fall.
    platform::GameObject& catcher = engine.createObject("Cube");
    catcher.tag = "pocket";
    catcher.transform().setPosition({0.0f, L::kCatchTop - 0.5f, 0.0f});
    platform::Collider::box(catcher, {3.0f * L::kRailOuterX, 0.5f, 2.0f * L::kRailOuterZ}).material() =
        surface(0.0f, platform::PhysicCombine::Minimum, 0.6f);
    catcher.addComponent<platform::AudioSource>();
    catcher.addComponent<Cube>().BallinEffect = resources.clip("ballIn");
    return catcher;
}

}  // namespace pool
