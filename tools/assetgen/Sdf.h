#pragma once

#include <glm/vec2.hpp>

#include <functional>
#include <vector>

namespace assetgen {

/// A signed distance field in pixel units: negative inside the shape, positive outside. Shapes
/// are described this way so that every edge gets the same one-pixel anti-aliasing and shapes
/// combine with min/max.
using Sdf = std::function<float(glm::vec2)>;

Sdf circle(glm::vec2 centre, float radius);
Sdf ellipse(glm::vec2 centre, glm::vec2 radii);
/// Rectangle at (x, y) with size (w, h) and rounded corners of `radius`.
Sdf roundRect(float x, float y, float w, float h, float radius);
/// A capsule: the segment from `a` to `b` thickened by `halfWidth`.
Sdf segment(glm::vec2 a, glm::vec2 b, float halfWidth);
/// Closed polygon, any winding; self-intersections follow the even-odd rule.
Sdf polygon(std::vector<glm::vec2> points);
/// A circular arc of `radius` from angle a0 to a1 (radians, counter-clockwise in y-down
/// coordinates means clockwise on screen), thickened by `halfWidth`, with round ends.
Sdf arc(glm::vec2 centre, float radius, float a0, float a1, float halfWidth);

Sdf unite(Sdf a, Sdf b);
Sdf intersect(Sdf a, Sdf b);
Sdf subtract(Sdf a, Sdf b);
/// Grows the shape by `d` pixels (shrinks for negative d).
Sdf offset(Sdf a, float d);
/// The outline band of width 2 × halfWidth centred on the shape's edge.
Sdf outline(Sdf a, float halfWidth);
/// Moves the shape by `delta`.
Sdf translate(Sdf a, glm::vec2 delta);
/// Turns the shape by `radians` about `pivot`.
Sdf rotate(Sdf a, glm::vec2 pivot, float radians);

}  // namespace assetgen
