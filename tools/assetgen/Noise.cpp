/*
 * Turns grid corners into repeatable pseudo-random heights and blends between them. Control runs
 * from fractal() through value(), which wraps the cell's corners, to four heights from lattice().
 * The seed is the only state and no call changes it, so results don't depend on call order.
 */
#include "assetgen/Noise.h"

#include <cmath>

namespace assetgen {

float Noise::lattice(int x, int y) const
{
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8da6b343u ^ static_cast<std::uint32_t>(y) * 0xd8163841u ^
                      m_seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // The low 16 bits map 0 to -1 and 65535 to 1.
    return static_cast<float>(h & 0xffffu) / 32767.5f - 1.0f;
}

float Noise::value(float x, float y, int periodX, int periodY) const
{
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    const float tx = x - fx;
    const float ty = y - fy;
    // C++ % keeps the dividend's sign: with period 4, cell -1 first gives -1, then 3.
    auto wrap = [](int v, int period) { return ((v % period) + period) % period; };
    const int x0 = wrap(ix, periodX);
    const int x1 = wrap(ix + 1, periodX);
    const int y0 = wrap(iy, periodY);
    const int y1 = wrap(iy + 1, periodY);
    auto fade = [](float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); };
    const float sx = fade(tx);
    const float sy = fade(ty);
    const float a = lattice(x0, y0) + (lattice(x1, y0) - lattice(x0, y0)) * sx;
    const float b = lattice(x0, y1) + (lattice(x1, y1) - lattice(x0, y1)) * sx;
    return a + (b - a) * sy;
}

float Noise::fractal(float x, float y, int octaves, int periodX, int periodY) const
{
    float sum = 0.0f;
    float amplitude = 0.5f;
    float norm = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        sum += value(x, y, periodX, periodY) * amplitude;
        norm += amplitude;
        x *= 2.0f;
        y *= 2.0f;
        // Periods double along with the coordinates, so the octaves all repeat over the same input
        // distance.
        periodX *= 2;
        periodY *= 2;
        amplitude *= 0.5f;
    }
    return sum / norm;
}

}  // namespace assetgen
