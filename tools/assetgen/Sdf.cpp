/*
 * Builds shapes as functions from a point to a signed distance. Primitives capture their
 * measurements, and combinators take ownership of the shapes passed in, so results can be nested
 * freely and kept after their parts are gone. Evaluating a combined shape runs the functions
 * inside it for each point, so cost grows with nesting. Moves and turns change the queried point,
 * not the shape.
 */
#include "assetgen/Sdf.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace assetgen {

Sdf circle(glm::vec2 centre, float radius)
{
    return [=](glm::vec2 p) { return glm::length(p - centre) - radius; };
}

Sdf ellipse(glm::vec2 centre, glm::vec2 radii)
{
    // Scaled circle distance, corrected by the gradient length: exact on the edge, which is
    // all the anti-aliasing needs.
    return [=](glm::vec2 p) {
        const glm::vec2 q = (p - centre) / radii;
        const float k0 = glm::length(q);
        // At the centre k1 would be zero too, so the distance to the nearest edge is returned
        // directly.
        if (k0 < 1e-6f) {
            return -std::min(radii.x, radii.y);
        }
        const float k1 = glm::length(q / radii);
        // With radii (20, 10), a point 22 to the right has k0 = 1.1 and k1 = 0.055, giving 2
        // pixels.
        return k0 * (k0 - 1.0f) / k1;
    };
}

Sdf roundRect(float x, float y, float w, float h, float radius)
{
    const glm::vec2 centre{x + w * 0.5f, y + h * 0.5f};
    // Capped so the inner half size can't go negative: a 100 by 20 box with radius 40 gets 10.
    const float r = std::min({radius, w * 0.5f, h * 0.5f});
    const glm::vec2 half{w * 0.5f - r, h * 0.5f - r};
    return [=](glm::vec2 p) {
        const glm::vec2 d = glm::abs(p - centre) - half;
        const glm::vec2 outside = glm::max(d, glm::vec2(0.0f));
        // The first term measures outside points, including corners, and the second inside ones;
        // one of them is zero.
        return glm::length(outside) + std::min(std::max(d.x, d.y), 0.0f) - r;
    };
}

Sdf segment(glm::vec2 a, glm::vec2 b, float halfWidth)
{
    return [=](glm::vec2 p) {
        const glm::vec2 pa = p - a;
        const glm::vec2 ba = b - a;
        const float len2 = glm::dot(ba, ba);
        // Clamping to the ends gives round caps; equal end points give a disc.
        const float h = len2 > 0.0f ? std::clamp(glm::dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
        return glm::length(pa - ba * h) - halfWidth;
    };
}

Sdf polygon(std::vector<glm::vec2> points)
{
    return [pts = std::move(points)](glm::vec2 p) {
        const std::size_t n = pts.size();
        // Distances stay squared until the end, so one root suffices. At least one point is
        // needed.
        float d = glm::dot(p - pts[0], p - pts[0]);
        bool inside = false;
        // j trails i and starts at the last point, which brings in the closing edge.
        for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
            const glm::vec2 e = pts[j] - pts[i];
            const glm::vec2 w = p - pts[i];
            const float len2 = glm::dot(e, e);
            const float t = len2 > 0.0f ? std::clamp(glm::dot(w, e) / len2, 0.0f, 1.0f) : 0.0f;
            const glm::vec2 b = w - e * t;
            d = std::min(d, glm::dot(b, b));
            const bool c1 = p.y >= pts[i].y;
            const bool c2 = p.y < pts[j].y;
            const bool c3 = e.x * w.y > e.y * w.x;
            // Each edge includes one end's y but not the other's, so a ray through a shared corner
            // isn't counted twice. Each crossing flips the state.
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) {
                inside = !inside;
            }
        }
        return (inside ? -1.0f : 1.0f) * std::sqrt(d);
    };
}

Sdf arc(glm::vec2 centre, float radius, float a0, float a1, float halfWidth)
{
    constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
    if (a1 < a0) {
        std::swap(a0, a1);
    }
    const glm::vec2 end0 = centre + radius * glm::vec2(std::cos(a0), std::sin(a0));
    const glm::vec2 end1 = centre + radius * glm::vec2(std::cos(a1), std::sin(a1));
    return [=](glm::vec2 p) {
        const glm::vec2 d = p - centre;
        float angle = std::atan2(d.y, d.x);
        // atan2 gives -pi to pi, so an arc from 3 to 4 needs -2.5 raised to about 3.78 before
        // comparing.
        while (angle < a0) {
            angle += kTwoPi;
        }
        if (angle <= a1) {
            return std::abs(glm::length(d) - radius) - halfWidth;
        }
        // Outside the sweep the nearer end point decides, which rounds the ends.
        return std::min(glm::length(p - end0), glm::length(p - end1)) - halfWidth;
    };
}

Sdf unite(Sdf a, Sdf b)
{
    return [a = std::move(a), b = std::move(b)](glm::vec2 p) { return std::min(a(p), b(p)); };
}

Sdf intersect(Sdf a, Sdf b)
{
    return [a = std::move(a), b = std::move(b)](glm::vec2 p) { return std::max(a(p), b(p)); };
}

Sdf subtract(Sdf a, Sdf b)
{
    // Negating b swaps its inside and outside, so what remains is a without b; the argument order
    // matters.
    return [a = std::move(a), b = std::move(b)](glm::vec2 p) { return std::max(a(p), -b(p)); };
}

Sdf offset(Sdf a, float d)
{
    return [a = std::move(a), d](glm::vec2 p) { return a(p) - d; };
}

Sdf outline(Sdf a, float halfWidth)
{
    // Folding both sides of the edge together makes halfWidth 1.5 a 3-pixel band.
    return [a = std::move(a), halfWidth](glm::vec2 p) { return std::abs(a(p)) - halfWidth; };
}

Sdf translate(Sdf a, glm::vec2 delta)
{
    return [a = std::move(a), delta](glm::vec2 p) { return a(p - delta); };
}

Sdf rotate(Sdf a, glm::vec2 pivot, float radians)
{
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return [a = std::move(a), pivot, c, s](glm::vec2 p) {
        const glm::vec2 d = p - pivot;
        // Turns the point backwards so the shape appears turned forwards: at 90 degrees, a point
        // below the pivot reads the shape to its right, which is clockwise on screen.
        return a(pivot + glm::vec2(c * d.x + s * d.y, -s * d.x + c * d.y));
    };
}

}  // namespace assetgen
