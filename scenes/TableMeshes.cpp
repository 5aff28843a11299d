/*
 * Turns 2D outlines in the ground plane into triangle meshes, with a vec2's x and y becoming world
 * x and z and height given separately. Flat faces are cut into ears, walls are strips of quads,
 * and the prisms join both kinds through merge. The winding of an outline, read from the sign of
 * its area, decides which side of a wall is outside, while triangle winding is settled one
 * triangle at a time against a wanted facing. The functions share no state and return a newly
 * built mesh or point list.
 */
#include "scenes/TableMeshes.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <memory>

namespace pool::tablemesh {
namespace {

// Positive when b lies counter-clockwise of a on paper, with x to the right and y up; zero when
// they are parallel.
float cross2(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

// Appends a triangle whose front (counter-clockwise, as the renderer and Bullet read it) faces
// `facing`.
void addTriangle(platform::MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, glm::vec3 facing)
{
    const glm::vec3 n = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    // Counter-clockwise in (x, z) faces down in 3D: (0,0), (1,0), (0,1) gives the normal (0,-1,0),
    // so an upward face needs this swap. Callers can therefore pass corners in either order.
    if (glm::dot(n, facing) < 0.0f) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// The sign is that of the outline's area; it flips the three edge tests so that clockwise outlines
// work as well.
bool insideTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c, float sign)
{
    // Points on an edge count as inside, so that a vertex touching an ear keeps it from being cut.
    return sign * cross2(b - a, p - a) >= 0.0f && sign * cross2(c - b, p - b) >= 0.0f &&
           sign * cross2(a - c, p - c) >= 0.0f;
}

}  // namespace

// Twice the enclosed area, positive for a counter-clockwise outline: a unit square gives 2 or -2.
// An empty outline gives 0.
float signedArea2(const std::vector<glm::vec2>& outline)
{
    float area = 0.0f;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        area += cross2(outline[i], outline[(i + 1) % outline.size()]);
    }
    return area;
}

// Both ends are included, so a full circle repeats its first point at the end; a caller wanting a
// closed outline must drop it. A negative sweep runs clockwise.
std::vector<glm::vec2> arc(glm::vec2 centre, float radius, float fromDegrees, float toDegrees, float maxStepDegrees)
{
    const float sweep = toDegrees - fromDegrees;
    // Rounding up keeps each step within the limit: 90 degrees at 20 gives 5 steps of 18. The
    // floor of 0.5 avoids dividing by zero, and at least one step keeps the division below valid.
    const int steps = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / std::max(maxStepDegrees, 0.5f))));
    std::vector<glm::vec2> points;
    for (int i = 0; i <= steps; ++i) {
        const float a = glm::radians(fromDegrees + sweep * static_cast<float>(i) / static_cast<float>(steps));
        points.push_back(centre + radius * glm::vec2(std::cos(a), std::sin(a)));
    }
    return points;
}

platform::Mesh flat(const std::vector<glm::vec2>& outline, float y, bool up, float uvSize)
{
    auto mesh = std::make_shared<platform::MeshData>();
    const glm::vec3 normal(0.0f, up ? 1.0f : -1.0f, 0.0f);
    for (glm::vec2 p : outline) {
        // Vertices keep the outline's order, so an outline index is also a mesh index and the
        // clipping below can use one for both.
        mesh->positions.push_back({p.x, y, p.y});
        mesh->normals.push_back(normal);
        mesh->uvs.push_back(p / uvSize);
    }
    // Ear clipping: O(n^2), fine for the few hundred points of a table part.
    const float sign = signedArea2(outline) >= 0.0f ? 1.0f : -1.0f;
    std::vector<std::uint32_t> left(outline.size());
    for (std::size_t i = 0; i < left.size(); ++i) left[i] = static_cast<std::uint32_t>(i);
    // Each pass removes one point or ends the loop, so it always terminates. Fewer than three
    // points yield vertices but no triangles.
    while (left.size() > 3) {
        const std::size_t n = left.size();
        bool cut = false;
        for (std::size_t i = 0; i < n && !cut; ++i) {
            const std::uint32_t ia = left[(i + n - 1) % n], ib = left[i], ic = left[(i + 1) % n];
            const glm::vec2 a = outline[ia], b = outline[ib], c = outline[ic];
            const float turn = sign * cross2(b - a, c - b);
            if (turn < 0.0f) continue;  // a reflex corner is no ear
            if (turn == 0.0f) {
                // A point on a straight edge adds nothing; drop it.
                left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
                cut = true;
                break;
            }
            bool empty = true;
            for (std::size_t j = 0; j < n && empty; ++j) {
                const std::uint32_t k = left[j];
                if (k == ia || k == ib || k == ic) continue;
                // Where an outline touches itself, a point can share a corner's place under
                // another index. The edge rule would count it as inside and block the ear.
                if (outline[k] == a || outline[k] == b || outline[k] == c) continue;
                empty = !insideTriangle(outline[k], a, b, c, sign);
            }
            if (!empty) continue;
            addTriangle(*mesh, ia, ib, ic, normal);
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            cut = true;
        }
        if (!cut) break;  // not a simple polygon: keep what was filled rather than loop
    }
    if (left.size() == 3) addTriangle(*mesh, left[0], left[1], left[2], normal);
    return mesh;
}

// Consecutive points must differ, as a segment of no length has no direction; a closed path must
// not repeat its first point at the end.
platform::Mesh wall(const std::vector<glm::vec2>& path, float y0, float y1, bool faceLeft, bool closed, float uvSize)
{
    auto mesh = std::make_shared<platform::MeshData>();
    const std::size_t n = path.size();
    if (n < 2) return mesh;
    const std::size_t segments = closed ? n : n - 1;
    auto segmentNormal = [&](std::size_t s) {
        const glm::vec2 d = glm::normalize(path[(s + 1) % n] - path[s]);
        const glm::vec2 leftSide(-d.y, d.x);
        const glm::vec2 out = faceLeft ? leftSide : -leftSide;
        return glm::vec3(out.x, 0.0f, out.y);
    };
    // Curved walls shade smoothly; a sharp corner keeps its edge.
    auto endNormal = [&](std::size_t s, bool atStart) {
        const glm::vec3 own = segmentNormal(s);
        // On an open path the first start and the last end have no neighbour to blend with.
        const bool hasNeighbour = closed || (atStart ? s > 0 : s + 1 < segments);
        if (!hasNeighbour) return own;
        const std::size_t other = atStart ? (s + segments - 1) % segments : (s + 1) % segments;
        const glm::vec3 next = segmentNormal(other);
        // The dot product of unit normals is the cosine of the turn, so a 20 degree bend is
        // averaged and a 90 degree corner is not. Both segments at a joint reach the same average,
        // which leaves no visible seam.
        return glm::dot(own, next) > std::cos(glm::radians(30.0f)) ? glm::normalize(own + next) : own;
    };
    float u = 0.0f;
    for (std::size_t s = 0; s < segments; ++s) {
        const glm::vec2 a = path[s], b = path[(s + 1) % n];
        const float length = glm::length(b - a);
        const auto base = static_cast<std::uint32_t>(mesh->positions.size());
        const glm::vec3 na = endNormal(s, true), nb = endNormal(s, false);
        // Four vertices per segment, none shared, so that the two sides of a sharp corner can
        // carry different normals.
        mesh->positions.insert(mesh->positions.end(), {{a.x, y0, a.y}, {b.x, y0, b.y}, {b.x, y1, b.y}, {a.x, y1, a.y}});
        mesh->normals.insert(mesh->normals.end(), {na, nb, nb, na});
        // u follows the length walked so far and v the absolute height, so the texture runs on
        // across joints and between walls stacked on the same path.
        mesh->uvs.insert(mesh->uvs.end(), {{u / uvSize, y0 / uvSize},
                                           {(u + length) / uvSize, y0 / uvSize},
                                           {(u + length) / uvSize, y1 / uvSize},
                                           {u / uvSize, y1 / uvSize}});
        const glm::vec3 facing = segmentNormal(s);
        addTriangle(*mesh, base, base + 1, base + 2, facing);
        addTriangle(*mesh, base, base + 2, base + 3, facing);
        u += length;
    }
    return mesh;
}

// Sides and top only; there is no bottom face.
platform::Mesh prism(const std::vector<glm::vec2>& outline, float y0, float y1, float uvSize)
{
    // Counter-clockwise on paper keeps the inside on the left, so the sides face right.
    const bool faceLeft = signedArea2(outline) < 0.0f;
    return merge({wall(outline, y0, y1, faceLeft, true, uvSize), flat(outline, y1, true, uvSize)});
}

// Rounds the top of one edge only, the one from outline[0] to outline[1], so the order of points
// matters. The radius must not exceed y1 - y0, or the face below the round would end beneath y0.
platform::Mesh roundedPrism(const std::vector<glm::vec2>& outline, float y0, float y1, float radius, float uvSize)
{
    if (outline.size() < 3) return prism(outline, y0, y1, uvSize);
    glm::vec2 centroid(0.0f);
    for (glm::vec2 p : outline) centroid += p;
    centroid /= static_cast<float>(outline.size());
    const glm::vec2 a = outline[0], b = outline[1];
    const glm::vec2 along = glm::normalize(b - a);
    glm::vec2 out(-along.y, along.x);
    // The perpendicular may point either way; the mean of the points tells which side is inside.
    if (glm::dot(out, a - centroid) < 0.0f) out = -out;

    // The body stands back from the nose by the radius; the quarter round and the face below it
    // make up the difference.
    std::vector<glm::vec2> body = outline;
    body[0] -= out * radius;
    body[1] -= out * radius;
    auto mesh = std::make_shared<platform::MeshData>();
    constexpr int kSteps = 6;
    const float length = glm::length(b - a);
    for (int i = 0; i <= kSteps; ++i) {
        const float phi = glm::radians(90.0f) * static_cast<float>(i) / kSteps;
        // At phi 0 the row lies on the original edge at y1 - radius, meeting the face below; at 90
        // degrees it is set back by the radius at y1, meeting the body's top.
        const glm::vec2 h = out * (radius * std::cos(phi) - radius);
        const float y = y1 - radius + radius * std::sin(phi);
        const glm::vec3 normal(out.x * std::cos(phi), std::sin(phi), out.y * std::cos(phi));
        // Radius times phi is the arc length, so v continues from the face below without
        // stretching.
        const float v = (y1 - radius + radius * phi) / uvSize;
        mesh->positions.insert(mesh->positions.end(), {{a.x + h.x, y, a.y + h.y}, {b.x + h.x, y, b.y + h.y}});
        mesh->normals.insert(mesh->normals.end(), {normal, normal});
        mesh->uvs.insert(mesh->uvs.end(), {{0.0f, v}, {length / uvSize, v}});
        if (i == 0) continue;
        // The last four vertices are the previous row, then this one; the first row has nothing to
        // join to.
        const auto base = static_cast<std::uint32_t>(mesh->positions.size()) - 4;
        addTriangle(*mesh, base, base + 1, base + 3, normal);
        addTriangle(*mesh, base, base + 3, base + 2, normal);
    }
    // Taken from the whole outline, since a path of two points has no winding of its own.
    const bool faceLeft = signedArea2(outline) < 0.0f;
    return merge({prism(body, y0, y1, uvSize), wall({a, b}, y0, y1 - radius, faceLeft, false, uvSize), mesh});
}

// Copies the parts in order and leaves them unchanged. Null parts are skipped, and an empty list
// gives an empty mesh, not null.
platform::Mesh merge(const std::vector<platform::Mesh>& parts)
{
    auto mesh = std::make_shared<platform::MeshData>();
    for (const platform::Mesh& part : parts) {
        if (!part) continue;
        const auto base = static_cast<std::uint32_t>(mesh->positions.size());
        mesh->positions.insert(mesh->positions.end(), part->positions.begin(), part->positions.end());
        mesh->normals.insert(mesh->normals.end(), part->normals.begin(), part->normals.end());
        mesh->uvs.insert(mesh->uvs.end(), part->uvs.begin(), part->uvs.end());
        // Indices count from the part's own start: after a part with 4 vertices, index 0 of the
        // next becomes 4.
        for (std::uint32_t i : part->indices) mesh->indices.push_back(base + i);
    }
    return mesh;
}

}  // namespace pool::tablemesh
