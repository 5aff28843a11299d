/*
 * Makes colour functions that hold their own copies of colours and stops, so a Paint outlives the
 * arguments it was built from. Linear and radial paints reduce a pixel to one position and leave
 * the colour to gradientAt().
 */
#include "assetgen/Paint.h"

#include <glm/geometric.hpp>

#include <utility>

namespace assetgen {

Rgba gradientAt(const std::vector<ColorStop>& stops, float t)
{
    if (stops.empty()) {
        return {};
    }
    if (t <= stops.front().at) {
        return stops.front().color;
    }
    for (std::size_t i = 1; i < stops.size(); ++i) {
        // Earlier tests failed, so t lies above the previous stop: between 0.3 and 1, t = 0.65
        // gives k = 0.5.
        if (t <= stops[i].at) {
            const float span = stops[i].at - stops[i - 1].at;
            const float k = span > 0.0f ? (t - stops[i - 1].at) / span : 1.0f;
            return mix(stops[i - 1].color, stops[i].color, k);
        }
    }
    return stops.back().color;
}

Paint solid(Rgba c)
{
    return [c](glm::vec2) { return c; };
}

Paint linear(glm::vec2 from, glm::vec2 to, std::vector<ColorStop> stops)
{
    const glm::vec2 axis = to - from;
    const float len2 = glm::dot(axis, axis);
    return [from, axis, len2, stops = std::move(stops)](glm::vec2 p) {
        // Projects onto the axis: from y 10 to 54, y 32 gives 22 * 44 / 1936 = 0.5.
        const float t = len2 > 0.0f ? glm::dot(p - from, axis) / len2 : 0.0f;
        return gradientAt(stops, t);
    };
}

Paint vertical(float y0, Rgba top, float y1, Rgba bottom)
{
    return linear({0.0f, y0}, {0.0f, y1}, {{0.0f, top}, {1.0f, bottom}});
}

Paint radial(glm::vec2 centre, float radius, std::vector<ColorStop> stops)
{
    return [centre, radius, stops = std::move(stops)](glm::vec2 p) {
        return gradientAt(stops, glm::length(p - centre) / radius);
    };
}

}  // namespace assetgen
