/*
 * Builds a picture's mipmap levels on the CPU. make copies the full-size pixels into the first
 * level, turning the rows over when they run from the top, then has halveRgba derive each smaller
 * level from the one just stored until both sides are one pixel.
 */
#include "platform/resources/MipChain.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace platform {

void halveRgba(const std::uint8_t* source, int width, int height, std::vector<std::uint8_t>& out)
{
    const int w = std::max(width / 2, 1), h = std::max(height / 2, 1);
    // `source` must not point into `out`: this resize may move or cut the pixels before they are
    // read.
    out.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        // A side of one pixel stays one: both taps land on it.
        const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
        for (int x = 0; x < w; ++x) {
            const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
            const std::uint8_t* taps[4] = {source + (static_cast<std::size_t>(y0) * width + x0) * 4,
                                           source + (static_cast<std::size_t>(y0) * width + x1) * 4,
                                           source + (static_cast<std::size_t>(y1) * width + x0) * 4,
                                           source + (static_cast<std::size_t>(y1) * width + x1) * 4};
            std::uint8_t* p = &out[(static_cast<std::size_t>(y) * w + x) * 4];
            // The 2 rounds to nearest: taps 0, 0, 1, 1 give (2 + 2) / 4 = 1, and four of 255 give
            // 1022 / 4 = 255, so the result fits a byte.
            for (int c = 0; c < 4; ++c)
                p[c] = static_cast<std::uint8_t>((taps[0][c] + taps[1][c] + taps[2][c] + taps[3][c] + 2) / 4);
        }
    }
}

MipChain MipChain::make(const std::uint8_t* rgba, int width, int height, bool topFirst)
{
    MipChain chain;
    if (width <= 0 || height <= 0) return chain;
    const auto w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
    Level base{width, height, std::vector<std::uint8_t>(w * h * 4)};
    if (topFirst) {
        for (std::size_t row = 0; row < h; ++row)
            std::memcpy(&base.rgba[row * w * 4], &rgba[(h - 1 - row) * w * 4], w * 4);
    } else {
        std::memcpy(base.rgba.data(), rgba, w * h * 4);
    }
    chain.levels.push_back(std::move(base));
    // Runs while either side exceeds one: a 5 x 2 picture gives 5 x 2, 2 x 1 and 1 x 1.
    while (chain.levels.back().width > 1 || chain.levels.back().height > 1) {
        // Valid only until the push_back below, which may move the levels.
        const Level& last = chain.levels.back();
        Level next{std::max(last.width / 2, 1), std::max(last.height / 2, 1), {}};
        halveRgba(last.rgba.data(), last.width, last.height, next.rgba);
        chain.levels.push_back(std::move(next));
    }
    return chain;
}

}  // namespace platform
