// Prints draws of the shared generator's distributions, and of the standard library's own for
// comparison; tests/stdlib/compare.sh builds it against two standard libraries.
#include "platform/device/Random.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <random>
#include <string_view>
#include <vector>

// Writes one line of numbers per seed, so two builds' outputs can be compared as text. Each line
// has its own freshly seeded generator and draws from it in a fixed order, so adding or moving a
// draw can change what follows on that line but not the next seed's.
int main(int argc, char** argv)
{
    const bool standard = argc > 1 && std::string_view(argv[1]) == "--standard";
    for (std::uint32_t seed : {1u, 4u, 42u, 20240501u}) {
        if (standard) {
            // The standard fixes this engine's output for a seed but not the algorithms of the
            // distributions or of shuffle, so these rows may differ between libraries.
            std::mt19937 engine(seed);
            std::uniform_int_distribution<int> dice(1, 6);
            std::uniform_real_distribution<float> unit(0.0f, 1.0f);
            for (int i = 0; i < 8; ++i) std::printf("%d ", dice(engine));
            for (int i = 0; i < 4; ++i) std::printf("%a ", unit(engine));
            std::vector<int> cards(15);
            std::iota(cards.begin(), cards.end(), 0);
            std::shuffle(cards.begin(), cards.end(), engine);
            for (int c : cards) std::printf("%d ", c);
            std::printf("\n");
            continue;
        }
        platform::Random random(seed);
        for (int i = 0; i < 8; ++i) std::printf("%d ", random.intIn(1, 6));
        for (int i = 0; i < 4; ++i) std::printf("%d ", random.intIn(-1000000, 1000000));
        // Hexadecimal floats show the exact value, so even a last-bit difference is seen.
        for (int i = 0; i < 4; ++i) std::printf("%a ", random.realIn(0.0f, 1.0f));
        for (int i = 0; i < 4; ++i) std::printf("%a ", random.closedRealIn(-6.1f, 6.1f));
        for (int i = 0; i < 4; ++i) std::printf("%a ", random.closedRealIn(0.0f, 13.9f));
        std::vector<int> cards(15);
        std::iota(cards.begin(), cards.end(), 0);
        random.shuffle(cards.begin(), cards.end());
        for (int c : cards) std::printf("%d ", c);
        std::printf("\n");
    }
    return 0;
}
