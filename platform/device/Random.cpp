#include "platform/device/Random.h"

#include <cmath>
#include <limits>

namespace platform {

namespace {

// Reals take 24 bits, a float's whole significand. They are worked out in double, where a
// 24-bit count times a float span is exact, so each result is rounded the same way by every
// IEEE 754 machine whatever its compiler fuses or reorders.
constexpr int kRealBits = 24;
constexpr std::uint32_t kRealSteps = 1u << kRealBits;

}  // namespace

int Random::intIn(int lo, int hi)
{
    if (hi <= lo) return lo;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
    if (span > std::numeric_limits<std::uint32_t>::max()) {
        return static_cast<int>(static_cast<std::int64_t>(lo) + bits());
    }
    // Draws at or above the last whole multiple of the span are thrown back, so that every
    // remainder is equally likely.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - (std::uint64_t{1} << 32) % span;
    std::uint64_t draw = bits();
    while (draw >= limit) draw = bits();
    return static_cast<int>(static_cast<std::int64_t>(lo) + static_cast<std::int64_t>(draw % span));
}

float Random::realIn(float lo, float hi)
{
    if (!(hi > lo)) return lo;
    const double steps = static_cast<double>(bits() >> (32 - kRealBits));
    const double span = static_cast<double>(hi) - static_cast<double>(lo);
    const float r = static_cast<float>(static_cast<double>(lo) + span * steps / kRealSteps);
    // Rounding to float can land on hi itself; the largest float below it stands in.
    return r < hi ? r : std::nextafter(hi, lo);
}

float Random::closedRealIn(float lo, float hi)
{
    if (!(hi > lo)) return lo;
    const double steps = static_cast<double>(bits() >> (32 - kRealBits));
    const double span = static_cast<double>(hi) - static_cast<double>(lo);
    const float r = static_cast<float>(static_cast<double>(lo) + span * steps / (kRealSteps - 1));
    return r < hi ? r : hi;
}

}  // namespace platform
