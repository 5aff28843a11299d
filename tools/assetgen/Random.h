#pragma once

#include <cstdint>

namespace assetgen {

/// A small seeded generator (xorshift32), so that every build paints and sounds the same.
class Random {
public:
    explicit Random(std::uint32_t seed) : m_state(seed == 0 ? 0x9e3779b9u : seed) {}

    std::uint32_t next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    /// Uniform in [0, 1).
    float unit() { return static_cast<float>(next() >> 8) / 16777216.0f; }
    /// Uniform in [lo, hi).
    float range(float lo, float hi) { return lo + (hi - lo) * unit(); }
    /// Uniform in [-1, 1).
    float signedUnit() { return unit() * 2.0f - 1.0f; }

private:
    std::uint32_t m_state;
};

}  // namespace assetgen
