#pragma once

#include "assetgen/Sdf.h"

#include <vector>

namespace assetgen {

/// A rectangle of whole pixels.
struct Box {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    Box grown(int margin) const { return {x - margin, y - margin, w + 2 * margin, h + 2 * margin}; }
};

/// Coverage in [0, 1] over a rectangle of an image. Keeping only the rectangle a shape needs
/// makes blurs and outlines on large pictures cheap.
class Mask {
public:
    Mask() = default;
    explicit Mask(Box area);

    /// Coverage of an anti-aliased shape, sampled at the pixel centres of `area`.
    static Mask fromSdf(Box area, const Sdf& shape);

    const Box& area() const { return m_area; }
    bool empty() const { return m_area.w <= 0 || m_area.h <= 0; }

    /// Coverage at image pixel (x, y); 0 outside the area.
    float at(int x, int y) const;
    /// Local access, (i, j) from the area's top-left corner.
    float& local(int i, int j) { return m_values[static_cast<std::size_t>(j * m_area.w + i)]; }
    float local(int i, int j) const { return m_values[static_cast<std::size_t>(j * m_area.w + i)]; }

    /// A copy over a larger area (the new border is empty).
    Mask grown(int margin) const;
    /// Gaussian-like blur (three box passes); the area grows to hold the spread.
    Mask blurred(float radius) const;
    /// Every pixel takes the highest coverage found within `radius`: a solid outline of text.
    Mask dilated(float radius) const;
    /// The same coverage moved by whole pixels.
    Mask shifted(int dx, int dy) const;
    /// The coverage multiplied by `k`, clamped to 1.
    Mask scaled(float k) const;

    /// Union (maximum) with another mask, within this mask's area.
    void unite(const Mask& other);
    /// Intersection (product) with another mask.
    void intersect(const Mask& other);
    /// Removes the other mask's coverage.
    void subtract(const Mask& other);

private:
    Box m_area;
    std::vector<float> m_values;
};

}  // namespace assetgen
