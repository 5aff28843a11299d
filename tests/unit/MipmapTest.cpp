// The mipmap levels the renderer averages itself before uploading a picture.
#include "platform/render/GlBuffers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

struct HalveCase {
    const char* name;
    int width, height;
    std::vector<std::uint8_t> pixels;  // RGBA, rows from the top
    std::vector<std::uint8_t> expected;
};

TEST(Mipmap, EachLevelIsTheMeanOfTheBlockItCovers)
{
    const std::vector<HalveCase> cases = {
        {"2x2 to one mean pixel, rounded", 2, 2,
         {0, 0, 0, 0, 255, 255, 255, 255, 10, 20, 30, 40, 11, 21, 31, 41},
         {69, 74, 79, 84}},
        {"1x1 stays itself", 1, 1, {9, 8, 7, 6}, {9, 8, 7, 6}},
        {"3x1 drops its last column, keeps its one row", 3, 1,
         {100, 0, 0, 255, 200, 0, 0, 255, 0, 0, 250, 255},
         {150, 0, 0, 255}},
        {"1x4 halves only its height", 1, 4,
         {0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 16, 16, 16, 16},
         {2, 2, 2, 2, 12, 12, 12, 12}},
    };
    for (const HalveCase& c : cases) {
        std::vector<std::uint8_t> out;
        platform::halveRgba(c.pixels.data(), c.width, c.height, out);
        EXPECT_EQ(out, c.expected) << c.name;
    }
}

}  // namespace
