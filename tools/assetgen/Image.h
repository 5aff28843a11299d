#pragma once

#include "assetgen/Color.h"
#include "assetgen/Mask.h"
#include "assetgen/Paint.h"
#include "assetgen/Sdf.h"

#include <filesystem>
#include <functional>
#include <vector>

namespace assetgen {

/// An RGBA picture held as premultiplied floats while it is painted, written out as an 8-bit
/// PNG with straight alpha.
class Image {
public:
    Image() = default;
    Image(int width, int height, Rgba background = {0.0f, 0.0f, 0.0f, 0.0f});

    int width() const { return m_width; }
    int height() const { return m_height; }
    Box bounds() const { return {0, 0, m_width, m_height}; }

    /// Straight-alpha colour of a pixel (clamped to the picture).
    Rgba pixel(int x, int y) const;
    /// Bilinear look-up at pixel coordinates (pixel centres at +0.5); `wrapX` tiles horizontally.
    Rgba sample(float x, float y, bool wrapX = false) const;
    /// Overwrites a pixel.
    void set(int x, int y, Rgba c);

    /// Sets every pixel from a function of its position.
    void generate(const std::function<Rgba(int, int)>& colorAt);

    /// Paints `paint` over the picture through the coverage of `mask`.
    void fill(const Mask& mask, const Paint& paint, float opacity = 1.0f);
    /// Fills a shape; `area` limits the work to the pixels the shape can touch.
    void fill(const Sdf& shape, const Paint& paint, Box area);
    void fill(const Sdf& shape, const Paint& paint);
    /// A soft shadow of the mask, moved by (dx, dy) and blurred by `blur` pixels.
    void shadow(const Mask& mask, float dx, float dy, float blur, Rgba color);

    /// Draws another picture over this one, scaled into the rectangle (x, y, w, h).
    void draw(const Image& src, float x, float y, float w, float h, float opacity = 1.0f);

    /// A copy of the pixels inside `area`.
    Image cropped(Box area) const;

    /// Multiplies the alpha of every pixel by the mask (pixels outside it become clear).
    void clip(const Mask& mask);

    bool savePng(const std::filesystem::path& path) const;

private:
    struct Premul {
        float r, g, b, a;
    };
    Premul& at(int x, int y) { return m_px[static_cast<std::size_t>(y * m_width + x)]; }
    const Premul& at(int x, int y) const { return m_px[static_cast<std::size_t>(y * m_width + x)]; }
    void blend(int x, int y, Rgba c, float coverage);

    int m_width = 0;
    int m_height = 0;
    std::vector<Premul> m_px;
};

}  // namespace assetgen
