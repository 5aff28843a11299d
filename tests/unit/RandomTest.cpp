// The shared generator's draws: the same numbers from one seed with every standard library, and
// distributions that are what they say.
#include "platform/device/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <map>
#include <numeric>
#include <vector>

namespace {

using platform::Random;

// Pearson's statistic of counts against equal shares. With k - 1 degrees of freedom it has mean
// k - 1 and spread sqrt(2 (k - 1)); six spreads above the mean is far beyond chance.
double chiSquare(const std::vector<int>& counts)
{
    const double total = std::accumulate(counts.begin(), counts.end(), 0.0);
    const double expected = total / static_cast<double>(counts.size());
    double sum = 0.0;
    for (int c : counts) sum += (c - expected) * (c - expected) / expected;
    return sum;
}

double chiSquareBound(std::size_t cells)
{
    const double freedom = static_cast<double>(cells) - 1.0;
    return freedom + 6.0 * std::sqrt(2.0 * freedom);
}

// The engine's output is fixed by the standard (its 10,000th number from the default seed is the
// standard's own check); the values drawn from seed 42 were worked out by hand from that output
// with the rules of Random.cpp: an integer is lo + bits mod span, a real takes the top 24 bits.
// No standard library distribution is involved, so these hold under libstdc++, libc++ and MSVC.
TEST(Random, GivesTheSameNumbersFromASeedEverywhere)
{
    {
        Random r;
        EXPECT_EQ(r.bits(), 3499211612u);
        for (int i = 0; i < 9998; ++i) r.bits();
        EXPECT_EQ(r.bits(), 4123659995u);
    }
    Random r(42);
    EXPECT_EQ(r.bits(), 1608637542u);
    EXPECT_EQ(r.bits(), 3421126067u);

    r.seed(42);
    std::vector<int> dice;
    for (int i = 0; i < 10; ++i) dice.push_back(r.intIn(1, 6));
    EXPECT_EQ(dice, (std::vector<int>{1, 6, 5, 5, 1, 6, 5, 3, 5, 6}));

    r.seed(42);
    std::vector<int> wide;
    for (int i = 0; i < 4; ++i) wide.push_back(r.intIn(-1000000, 1000000));
    EXPECT_EQ(wide, (std::vector<int>{-363262, 124357, 284835, 846021}));

    r.seed(42);
    const float unit[] = {0.3745400905609131f, 0.7965429425239563f, 0.9507142901420593f, 0.18343478441238403f};
    for (float expected : unit) EXPECT_EQ(r.realIn(0.0f, 1.0f), expected);

    r.seed(42);
    const float closed[] = {-1.5306105613708496f, 3.6178243160247803f, 5.498714923858643f, -3.862095355987549f};
    for (float expected : closed) EXPECT_EQ(r.closedRealIn(-6.1f, 6.1f), expected);

    r.seed(42);
    std::vector<int> cards(10);
    std::iota(cards.begin(), cards.end(), 0);
    r.shuffle(cards.begin(), cards.end());
    EXPECT_EQ(cards, (std::vector<int>{1, 3, 9, 7, 6, 0, 8, 4, 5, 2}));
}

TEST(Random, IntegersStayInTheirRangeAndReachBothEnds)
{
    struct Case {
        int lo, hi;
    };
    const Case cases[] = {{0, 1}, {1, 6}, {-3, 3}, {12, 17}, {0, 900}, {-1000000, 1000000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lo << ".." << c.hi);
        Random r(7);
        int low = c.hi, high = c.lo;
        for (int i = 0; i < 100000; ++i) {
            const int v = r.intIn(c.lo, c.hi);
            ASSERT_GE(v, c.lo);
            ASSERT_LE(v, c.hi);
            low = std::min(low, v);
            high = std::max(high, v);
        }
        if (c.hi - c.lo < 1000) {
            EXPECT_EQ(low, c.lo);
            EXPECT_EQ(high, c.hi);
        }
    }
    Random r(7);
    for (int v : {0, -5, INT_MAX, INT_MIN}) EXPECT_EQ(r.intIn(v, v), v);
    EXPECT_EQ(r.intIn(5, 2), 5) << "a reversed range gives its lower bound";
    // The whole range of int: both signs come.
    int negative = 0;
    for (int i = 0; i < 1000; ++i) negative += r.intIn(INT_MIN, INT_MAX) < 0;
    EXPECT_GT(negative, 400);
    EXPECT_LT(negative, 600);
}

TEST(Random, IntegersAreEquallyLikely)
{
    for (int values : {2, 6, 15, 23}) {
        SCOPED_TRACE(values);
        Random r(20240601);
        std::vector<int> counts(static_cast<std::size_t>(values), 0);
        for (int i = 0; i < 60000; ++i) ++counts[static_cast<std::size_t>(r.intIn(0, values - 1))];
        EXPECT_LT(chiSquare(counts), chiSquareBound(counts.size()));
    }
    // A span of three quarters of 2^32: taken as bits mod span, the lowest third of the range would
    // come twice as often as the rest (half the draws instead of a third).
    Random r(3);
    const int lo = INT_MIN, hi = (1 << 30) - 1;  // 3 * 2^30 values
    const long long third = 1ll << 30;
    int inLowThird = 0;
    constexpr int kDraws = 60000;
    for (int i = 0; i < kDraws; ++i) inLowThird += static_cast<long long>(r.intIn(lo, hi)) - lo < third;
    EXPECT_NEAR(static_cast<double>(inLowThird) / kDraws, 1.0 / 3.0, 0.01);
}

TEST(Random, RealsFillTheirRangeAndKeepTheirEnds)
{
    struct Case {
        float lo, hi;
    };
    const Case cases[] = {{0.0f, 1.0f}, {-1.0f, 1.0f}, {0.0f, 0.02f}, {-6.1f, 6.1f}, {0.0f, 360.0f}, {10.0f, 10.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lo << ".." << c.hi);
        Random r(11);
        constexpr int kBins = 20;
        std::vector<int> open(kBins, 0), closed(kBins, 0);
        for (int i = 0; i < 100000; ++i) {
            const float a = r.realIn(c.lo, c.hi);
            ASSERT_GE(a, c.lo);
            ASSERT_LT(a, c.hi);
            const float b = r.closedRealIn(c.lo, c.hi);
            ASSERT_GE(b, c.lo);
            ASSERT_LE(b, c.hi);
            auto bin = [&c](float v) {
                return std::min(kBins - 1, static_cast<int>((v - c.lo) / (c.hi - c.lo) * kBins));
            };
            ++open[static_cast<std::size_t>(bin(a))];
            ++closed[static_cast<std::size_t>(bin(b))];
        }
        EXPECT_LT(chiSquare(open), chiSquareBound(open.size()));
        EXPECT_LT(chiSquare(closed), chiSquareBound(closed.size()));
    }

    // A range one float wide: rounding lands half the draws on the upper end, which the half-open
    // draw must not give and the closed one must.
    const float lo = 1.0f, hi = std::nextafter(1.0f, 2.0f);
    Random r(5);
    int openHigh = 0, closedHigh = 0;
    for (int i = 0; i < 1000; ++i) {
        openHigh += r.realIn(lo, hi) == hi;
        closedHigh += r.closedRealIn(lo, hi) == hi;
    }
    EXPECT_EQ(openHigh, 0);
    EXPECT_GT(closedHigh, 300);
    EXPECT_LT(closedHigh, 700);

    // A range of one value gives that value.
    EXPECT_EQ(r.realIn(3.0f, 3.0f), 3.0f);
    EXPECT_EQ(r.closedRealIn(3.0f, 3.0f), 3.0f);
    EXPECT_EQ(r.realIn(2.0f, 1.0f), 2.0f) << "a reversed range gives its lower bound";
}

// Fisher and Yates with the swap partner drawn from the whole untouched part, the current place
// included: every order of three comes as often. Drawn from the places before it only, the
// shuffle could never leave an element where it was.
TEST(Random, ShufflesGiveEveryOrderAlike)
{
    Random r(99);
    std::map<std::array<int, 3>, int> seen;
    for (int i = 0; i < 60000; ++i) {
        std::array<int, 3> v{0, 1, 2};
        r.shuffle(v.begin(), v.end());
        ++seen[v];
    }
    ASSERT_EQ(seen.size(), 6u) << "some orders never came";
    std::vector<int> counts;
    for (const auto& [order, count] : seen) counts.push_back(count);
    EXPECT_LT(chiSquare(counts), chiSquareBound(counts.size()));

    // Larger lists: a permutation of what went in, each element as likely in the first place.
    std::vector<int> first(15, 0);
    for (int i = 0; i < 30000; ++i) {
        std::vector<int> v(15);
        std::iota(v.begin(), v.end(), 0);
        r.shuffle(v.begin(), v.end());
        ++first[static_cast<std::size_t>(v[0])];
        std::sort(v.begin(), v.end());
        for (int k = 0; k < 15; ++k) ASSERT_EQ(v[static_cast<std::size_t>(k)], k);
    }
    EXPECT_LT(chiSquare(first), chiSquareBound(first.size()));

    std::vector<int> none, one{4};
    r.shuffle(none.begin(), none.end());
    r.shuffle(one.begin(), one.end());
    EXPECT_EQ(one, std::vector<int>{4});
}

}  // namespace
