#pragma once

#include <cstdint>

namespace assetgen {

/// Smooth value noise on a unit lattice that repeats after `periodX` × `periodY` cells, so
/// that textures built from it tile without seams.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : m_seed(seed) {}

    /// In [-1, 1].
    float value(float x, float y, int periodX, int periodY) const;
    /// Sum of `octaves` layers, each twice as fine and half as strong; about [-1, 1].
    float fractal(float x, float y, int octaves, int periodX, int periodY) const;

private:
    float lattice(int x, int y) const;

    std::uint32_t m_seed;
};

}  // namespace assetgen
