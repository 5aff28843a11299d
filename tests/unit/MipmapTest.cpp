// The mipmap levels the renderer averages itself before uploading a picture, and the chain of them
// that a picture read from a file gets beside its decoding.
#include "platform/resources/MipChain.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

// The pixels field needs width * height * 4 bytes. The expected field holds the halved size, where
// each side is divided by two, rounded down and kept at one or more.
struct HalveCase {
    const char* name;
    int width, height;
    std::vector<std::uint8_t> pixels;  // RGBA, rows from the top
    std::vector<std::uint8_t> expected;
};

TEST(Mipmap, EachLevelIsTheMeanOfTheBlockItCovers)
{
    // In the 2x2 case the four red bytes sum to 0 + 255 + 10 + 11 = 276, and 276 / 4 gives 69. In
    // the 3x1 case red is (100 + 200) / 2 = 150, and the 250 of the third column leaves no trace
    // in blue.
    const std::vector<HalveCase> cases = {
        {"2x2 to one mean pixel, rounded",
         2,
         2,
         {0, 0, 0, 0, 255, 255, 255, 255, 10, 20, 30, 40, 11, 21, 31, 41},
         {69, 74, 79, 84}},
        {"1x1 stays itself", 1, 1, {9, 8, 7, 6}, {9, 8, 7, 6}},
        {"3x1 drops its last column, keeps its one row",
         3,
         1,
         {100, 0, 0, 255, 200, 0, 0, 255, 0, 0, 250, 255},
         {150, 0, 0, 255}},
        {"1x4 halves only its height",
         1,
         4,
         {0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 16, 16, 16, 16},
         {2, 2, 2, 2, 12, 12, 12, 12}},
    };
    for (const HalveCase& c : cases) {
        std::vector<std::uint8_t> out;
        platform::halveRgba(c.pixels.data(), c.width, c.height, out);
        // Comparing whole vectors checks the output's length as well as its bytes.
        EXPECT_EQ(out, c.expected) << c.name;
    }
}

// A picture whose every byte tells its row, column and channel.
std::vector<std::uint8_t> numbered(int width, int height)
{
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The cast wraps at 256, but the largest value the chain cases reach is 5 * 37 + 3 * 3
            // = 194, in the 1x6 picture.
            for (int c = 0; c < 4; ++c) pixels.push_back(static_cast<std::uint8_t>(y * 37 + x * 11 + c * 3));
        }
    }
    return pixels;
}

TEST(Mipmap, ChainRunsBottomFirstDownToOnePixel)
{
    struct ChainCase {
        int width, height;
        // Pairs of width and height, largest level first: 5x3 gives 2x1, then 1x1.
        std::vector<std::pair<int, int>> sizes;  // of every level
    };
    const std::vector<ChainCase> cases = {
        {1, 1, {{1, 1}}},
        {4, 4, {{4, 4}, {2, 2}, {1, 1}}},
        {5, 3, {{5, 3}, {2, 1}, {1, 1}}},
        {1, 6, {{1, 6}, {1, 3}, {1, 1}}},
        {8, 2, {{8, 2}, {4, 1}, {2, 1}, {1, 1}}},
    };
    for (const ChainCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const std::vector<std::uint8_t> top = numbered(c.width, c.height);
        std::vector<std::uint8_t> bottom;
        const std::size_t row = static_cast<std::size_t>(c.width) * 4;
        // Copies the rows last to first, so bottom is the same picture flipped. The signed y lets
        // the loop end at -1.
        for (int y = c.height - 1; y >= 0; --y)
            bottom.insert(bottom.end(), top.begin() + y * row, top.begin() + (y + 1) * row);

        // The last argument says whether the given rows start at the top. Both calls must yield
        // the same chain, stored bottom row first.
        const platform::MipChain fromTop = platform::MipChain::make(top.data(), c.width, c.height, true);
        const platform::MipChain fromBottom = platform::MipChain::make(bottom.data(), c.width, c.height, false);
        // A wrong count has to end the test here, because the loop below indexes the levels by
        // c.sizes.
        ASSERT_EQ(fromTop.levels.size(), c.sizes.size());
        ASSERT_EQ(fromBottom.levels.size(), c.sizes.size());
        EXPECT_EQ(fromTop.levels[0].rgba, bottom) << "the first level is the picture, rows from the bottom";
        for (std::size_t n = 0; n < c.sizes.size(); ++n) {
            EXPECT_EQ(fromTop.levels[n].width, c.sizes[n].first) << "level " << n;
            EXPECT_EQ(fromTop.levels[n].height, c.sizes[n].second) << "level " << n;
            EXPECT_EQ(fromTop.levels[n].rgba, fromBottom.levels[n].rgba) << "level " << n;
            if (n == 0) continue;
            // Halved from the level before, rows already from the bottom.
            std::vector<std::uint8_t> halved;
            const platform::MipChain::Level& last = fromTop.levels[n - 1];
            // An odd height makes the order of flipping and halving matter: 3 rows become 1, and a
            // flip after halving could leave out a different row.
            platform::halveRgba(last.rgba.data(), last.width, last.height, halved);
            EXPECT_EQ(fromTop.levels[n].rgba, halved) << "level " << n;
        }
    }
    EXPECT_TRUE(platform::MipChain::make(nullptr, 0, 4, true).levels.empty()) << "no pixels, no levels";
}

}  // namespace
