#pragma once
#include <cstdint>
#include <vector>

namespace platform {

/// The next smaller mipmap level of RGBA8 pixels (each side halved, at least 1): every pixel the
/// mean of the 2 x 2 it covers. An odd side leaves its last row or column out, as a box filter
/// does; a side of one stays one.
void halveRgba(const std::uint8_t* source, int width, int height, std::vector<std::uint8_t>& out);

/// Every mipmap level of a picture, as a GPU takes them: RGBA8, rows bottom first, from the full
/// size down to 1 x 1, each level halved from the one before.
struct MipChain {
    struct Level {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba;
    };
    std::vector<Level> levels;

    /// From pixels whose rows run from the top (`topFirst`) or already from the bottom.
    static MipChain make(const std::uint8_t* rgba, int width, int height, bool topFirst);
};

}  // namespace platform
