/*
 * Holds a float picture that masks, shapes and other pictures are painted onto, and writes it as
 * PNG. Colours come in and go out with straight alpha but are stored multiplied by alpha, so
 * blending, interpolation and clipping are plain weighted sums. The shape fills become a mask
 * fill, which like draw ends in blend for each touched pixel. When zlib is available, its
 * compressor is plugged into stb_image_write.
 */
#include "assetgen/Image.h"

#if ASSETGEN_HAVE_ZLIB
#include <zlib.h>

#include <cstdlib>

namespace {

// zlib packs the pictures smaller and faster than the writer's own deflate.
unsigned char* zlibCompress(unsigned char* data, int length, int* outLength, int /*quality*/)
{
    // The worst-case size, so the output always fits. compress2 then replaces it with the number
    // of bytes really written.
    uLongf size = compressBound(static_cast<uLong>(length));
    // The buffer passes to stb_image_write, which releases it with free, so it must come from
    // malloc.
    auto* out = static_cast<unsigned char*>(std::malloc(size));
    if (out == nullptr) {
        return nullptr;
    }
    if (compress2(out, &size, data, static_cast<uLong>(length), 4) != Z_OK) {
        std::free(out);
        // A null result makes the PNG writer fail, and savePng then returns false.
        return nullptr;
    }
    *outLength = static_cast<int>(size);
    return out;
}

}  // namespace

// Must be defined before the stb header is included, as the implementation picks its compressor
// there.
#define STBIW_ZLIB_COMPRESS zlibCompress
#endif

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>

namespace assetgen {

Image::Image(int width, int height, Rgba background)
    : m_width(width),
      m_height(height),
      m_px(static_cast<std::size_t>(width * height),
           Premul{background.r * background.a, background.g * background.a, background.b * background.a, background.a})
{}

Rgba Image::pixel(int x, int y) const
{
    // The clamp needs a picture of at least one pixel.
    const Premul& p = at(std::clamp(x, 0, m_width - 1), std::clamp(y, 0, m_height - 1));
    // A clear pixel has no colour to recover; this also avoids dividing by zero.
    if (p.a <= 0.0f) {
        return {0.0f, 0.0f, 0.0f, 0.0f};
    }
    return {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

Rgba Image::sample(float x, float y, bool wrapX) const
{
    // Moves pixel centres onto whole numbers. x = 2.5 gives x0 = 2 and tx = 0, exactly pixel 2; x
    // = 3.0 gives tx = 0.5, halfway between pixels 2 and 3.
    const float fx = x - 0.5f;
    const float fy = y - 0.5f;
    // floor and not a plain cast, which would round -0.3 to 0 and give a negative weight.
    const int x0 = static_cast<int>(std::floor(fx));
    const int y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(x0);
    const float ty = fy - static_cast<float>(y0);
    auto fetch = [&](int px, int py) {
        if (wrapX) {
            // The second modulo handles negative columns: with width 8, -1 becomes 7. Rows are
            // clamped in either mode.
            px = ((px % m_width) + m_width) % m_width;
        } else {
            px = std::clamp(px, 0, m_width - 1);
        }
        return at(px, std::clamp(py, 0, m_height - 1));
    };
    const Premul a = fetch(x0, y0);
    const Premul b = fetch(x0 + 1, y0);
    const Premul c = fetch(x0, y0 + 1);
    const Premul d = fetch(x0 + 1, y0 + 1);
    auto lerp2 = [&](float va, float vb, float vc, float vd) {
        return (va * (1 - tx) + vb * tx) * (1 - ty) + (vc * (1 - tx) + vd * tx) * ty;
    };
    // Mixing premultiplied values weights each colour by its alpha, so clear neighbours do not
    // darken an edge.
    const Premul p{lerp2(a.r, b.r, c.r, d.r), lerp2(a.g, b.g, c.g, d.g), lerp2(a.b, b.b, c.b, d.b),
                   lerp2(a.a, b.a, c.a, d.a)};
    if (p.a <= 0.0f) {
        return {0.0f, 0.0f, 0.0f, 0.0f};
    }
    return {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

void Image::set(int x, int y, Rgba c)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return;
    }
    at(x, y) = {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
}

void Image::generate(const std::function<Rgba(int, int)>& colorAt)
{
    // Goes through set, so the returned colour replaces the old pixel, alpha included, instead of
    // being blended over it.
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            set(x, y, colorAt(x, y));
        }
    }
}

void Image::blend(int x, int y, Rgba c, float coverage)
{
    // Source-over blending with a straight colour c. Half-covered opaque white on opaque black
    // gives 0.5 in each colour and alpha 0.5 + 1 × 0.5 = 1. There is no bounds check, so callers
    // must clip x and y first, as fill and draw do.
    const float a = c.a * coverage;
    if (a <= 0.0f) {
        return;
    }
    Premul& d = at(x, y);
    const float keep = 1.0f - a;
    d.r = c.r * a + d.r * keep;
    d.g = c.g * a + d.g * keep;
    d.b = c.b * a + d.b * keep;
    d.a = a + d.a * keep;
}

void Image::fill(const Mask& mask, const Paint& paint, float opacity)
{
    const Box& area = mask.area();
    // The mask may reach beyond the picture; only the common part is visited.
    const int x0 = std::max(area.x, 0);
    const int y0 = std::max(area.y, 0);
    const int x1 = std::min(area.x + area.w, m_width);
    const int y1 = std::min(area.y + area.h, m_height);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // local counts from the mask area's corner, whereas the paint is asked at the pixel's
            // centre in picture coordinates.
            const float cov = mask.local(x - area.x, y - area.y) * opacity;
            if (cov > 0.0f) {
                blend(x, y, paint({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}), cov);
            }
        }
    }
}

void Image::fill(const Sdf& shape, const Paint& paint, Box area) { fill(Mask::fromSdf(area, shape), paint); }

void Image::fill(const Sdf& shape, const Paint& paint) { fill(shape, paint, bounds()); }

void Image::shadow(const Mask& mask, float dx, float dy, float blur, Rgba color)
{
    // blurred returns a larger mask, so the soft edge is not cut off at the old border. Without
    // blur the shadow is a hard copy.
    const Mask soft = blur > 0.0f ? mask.blurred(blur) : mask;
    // The offset is rounded because a mask can only move by whole pixels.
    fill(soft.shifted(static_cast<int>(std::lround(dx)), static_cast<int>(std::lround(dy))), solid(color));
}

void Image::draw(const Image& src, float x, float y, float w, float h, float opacity)
{
    if (w <= 0.0f || h <= 0.0f || src.m_width == 0) {
        return;
    }
    // Source pixels per destination pixel: 800 pixels drawn 200 wide give 4, hence 4 taps across.
    // The cap of 6 limits the work to 36 taps a pixel.
    const float sx = static_cast<float>(src.m_width) / w;
    const float sy = static_cast<float>(src.m_height) / h;
    // Several taps per destination pixel when shrinking, so small copies stay smooth.
    const int nx = std::clamp(static_cast<int>(std::ceil(sx)), 1, 6);
    const int ny = std::clamp(static_cast<int>(std::ceil(sy)), 1, 6);
    const int px0 = std::max(0, static_cast<int>(std::floor(x)));
    const int py0 = std::max(0, static_cast<int>(std::floor(y)));
    const int px1 = std::min(m_width, static_cast<int>(std::ceil(x + w)));
    const int py1 = std::min(m_height, static_cast<int>(std::ceil(y + h)));
    for (int py = py0; py < py1; ++py) {
        for (int px = px0; px < px1; ++px) {
            Premul sum{0, 0, 0, 0};
            int count = 0;
            for (int j = 0; j < ny; ++j) {
                for (int i = 0; i < nx; ++i) {
                    const float dxp = static_cast<float>(px) + (static_cast<float>(i) + 0.5f) / static_cast<float>(nx);
                    const float dyp = static_cast<float>(py) + (static_cast<float>(j) + 0.5f) / static_cast<float>(ny);
                    // Taps outside the target rectangle add nothing, which matters where its edges
                    // fall between pixels.
                    if (dxp < x || dyp < y || dxp >= x + w || dyp >= y + h) {
                        continue;
                    }
                    const Rgba c = src.sample((dxp - x) * sx, (dyp - y) * sy);
                    sum.r += c.r * c.a;
                    sum.g += c.g * c.a;
                    sum.b += c.b * c.a;
                    sum.a += c.a;
                    ++count;
                }
            }
            if (count == 0 || sum.a <= 0.0f) {
                continue;
            }
            // Divides by all taps, not by count, so border pixels fade by their covered share.
            // With x = 10.5 and two taps across, only the tap at 10.75 counts in column 10, giving
            // half the alpha.
            const float total = static_cast<float>(nx * ny);
            const float a = sum.a / total;
            // The colour is divided by the summed alpha because blend expects straight alpha and
            // multiplies again.
            blend(px, py, {sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, a}, opacity);
        }
    }
}

Image Image::cropped(Box area) const
{
    Image out(area.w, area.h);
    for (int y = 0; y < area.h; ++y) {
        for (int x = 0; x < area.w; ++x) {
            // Parts of the area outside the picture repeat the nearest edge pixel, so the result
            // always has the requested size.
            out.at(x, y) = at(std::clamp(area.x + x, 0, m_width - 1), std::clamp(area.y + y, 0, m_height - 1));
        }
    }
    return out;
}

void Image::clip(const Mask& mask)
{
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            // Mask::at gives 0 outside the mask's area, which clears those pixels. All four
            // channels are scaled together to keep the premultiplied colour consistent.
            const float k = mask.at(x, y);
            Premul& p = at(x, y);
            p.r *= k;
            p.g *= k;
            p.b *= k;
            p.a *= k;
        }
    }
}

bool Image::savePng(const std::filesystem::path& path) const
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(m_width * m_height * 4));
    // Adding 0.5 rounds to the nearest step: 0.5 becomes 128.
    auto toByte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    std::uint8_t* out = bytes.data();
    for (const Premul& p : m_px) {
        if (p.a <= 0.0f) {
            out[0] = out[1] = out[2] = out[3] = 0;
        } else {
            const float inv = 1.0f / p.a;
            out[0] = toByte(p.r * inv);
            out[1] = toByte(p.g * inv);
            out[2] = toByte(p.b * inv);
            out[3] = toByte(p.a);
        }
        out += 4;
    }
    // Rows unfiltered: zlib packs these painted pictures as small as with Paeth (6.1 against
    // 6.2 MB for the whole set), and the game decodes them in less than half the time, which
    // its start waits for. Trying every filter on every row costs more than it saves.
    static std::once_flag filterChosen;
    // The filter setting is a global of the writer, so call_once keeps simultaneous saves from
    // racing to set it.
    std::call_once(filterChosen, [] { stbi_write_force_png_filter = 0; });
    // The last argument is the row length in bytes; a zero result means the write failed.
    return stbi_write_png(path.string().c_str(), m_width, m_height, 4, bytes.data(), m_width * 4) != 0;
}

}  // namespace assetgen
