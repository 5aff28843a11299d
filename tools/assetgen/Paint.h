#pragma once

#include "assetgen/Color.h"

#include <glm/vec2.hpp>

#include <functional>
#include <vector>

namespace assetgen {

/// The colour that fills a shape at each pixel (pixel units, y down).
using Paint = std::function<Rgba(glm::vec2)>;

struct ColorStop {
    float at;
    Rgba color;
};

Paint solid(Rgba c);
/// Colours along the line from `from` to `to`; stops are positions in [0, 1] in ascending order.
Paint linear(glm::vec2 from, glm::vec2 to, std::vector<ColorStop> stops);
/// Shorthand for a two-colour vertical gradient from y0 to y1.
Paint vertical(float y0, Rgba top, float y1, Rgba bottom);
/// Colours by distance from `centre` (0 at the centre, 1 at `radius`).
Paint radial(glm::vec2 centre, float radius, std::vector<ColorStop> stops);

/// Looks a position up in a list of stops (clamped at both ends).
Rgba gradientAt(const std::vector<ColorStop>& stops, float t);

}  // namespace assetgen
