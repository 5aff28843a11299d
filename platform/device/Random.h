#pragma once
#include <cstdint>
#include <random>
#include <utility>

namespace platform {

/// Seeded random draws that give the same numbers with every C++ standard library and on every
/// platform. The engine is std::mt19937, whose output the standard fixes bit for bit; the
/// distributions are ours, because the standard leaves theirs to each library (libstdc++,
/// libc++ and MSVC's draw other numbers from one seed), and a seed must replay the same match
/// on the desktop, on phones and in a browser.
class Random {
public:
    Random() = default;
    explicit Random(std::uint32_t seed) : m_engine(seed) {}

    void seed(std::uint32_t seed) { m_engine.seed(seed); }

    /// The engine's next 32 bits.
    std::uint32_t bits() { return static_cast<std::uint32_t>(m_engine()); }

    /// An integer in [lo, hi], both ends included, every value as likely (no modulo bias).
    /// A reversed range gives lo.
    int intIn(int lo, int hi);

    /// A real number in [lo, hi): lo can come, hi never does. An empty or reversed range gives lo.
    float realIn(float lo, float hi);

    /// A real number in [lo, hi], both ends included. A reversed range gives lo.
    float closedRealIn(float lo, float hi);

    /// Puts the elements in a random order, each order as likely (Fisher and Yates).
    template <typename RandomIt>
    void shuffle(RandomIt first, RandomIt last)
    {
        const auto n = last - first;
        for (auto i = n - 1; i > 0; --i) {
            const auto j = intIn(0, static_cast<int>(i));
            using std::swap;
            swap(first[i], first[j]);
        }
    }

private:
    std::mt19937 m_engine;  // default seed 5489, as the standard fixes it
};

}  // namespace platform
