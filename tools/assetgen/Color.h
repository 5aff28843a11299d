#pragma once

namespace assetgen {

/// A colour with straight (not premultiplied) alpha; every channel is in [0, 1], sRGB encoded.
struct Rgba {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;
};

/// Builds a colour from 0xRRGGBB.
Rgba hex(unsigned rgb, float alpha = 1.0f);

/// Linear blend from `from` (t = 0) to `to` (t = 1), alpha included.
Rgba mix(Rgba from, Rgba to, float t);

/// Multiplies the colour channels by `k` (above 1 brightens), clamped; alpha is kept.
Rgba shade(Rgba c, float k);

/// The same colour with another alpha.
Rgba withAlpha(Rgba c, float alpha);

/// Blends towards white by `t`.
Rgba lighten(Rgba c, float t);

float clamp01(float v);

/// Hermite ease between the edges, as in shading languages.
float smoothstep(float edge0, float edge1, float x);

}  // namespace assetgen
