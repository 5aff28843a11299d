/*
 * Does arithmetic on float colours; shade and smoothstep limit values through clamp01, whereas
 * mix, lighten and withAlpha pass out-of-range input straight through.
 */
#include "assetgen/Color.h"

#include <algorithm>

namespace assetgen {

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float smoothstep(float edge0, float edge1, float x)
{
    // The edges must differ, as their difference is the divisor. With edge0 above edge1 the ramp
    // falls instead of rising.
    const float t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

Rgba hex(unsigned rgb, float alpha)
{
    return {static_cast<float>((rgb >> 16) & 0xffu) / 255.0f, static_cast<float>((rgb >> 8) & 0xffu) / 255.0f,
            static_cast<float>(rgb & 0xffu) / 255.0f, alpha};
}

Rgba mix(Rgba from, Rgba to, float t)
{
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

Rgba shade(Rgba c, float k) { return {clamp01(c.r * k), clamp01(c.g * k), clamp01(c.b * k), c.a}; }

Rgba withAlpha(Rgba c, float alpha)
{
    c.a = alpha;
    return c;
}

Rgba lighten(Rgba c, float t) { return mix(c, Rgba{1.0f, 1.0f, 1.0f, c.a}, t); }

}  // namespace assetgen
