#include "assetgen/Palette.h"

#include <array>

namespace assetgen {

namespace {

// The usual pool set: 1 yellow, 2 blue, 3 red, 4 purple, 5 orange, 6 green, 7 maroon, 8 black.
const std::array<Rgba, 9> kBallColors{
    hex(0xf7f4ea),  // cue ball: warm ivory white
    hex(0xf9c80e), hex(0x1749b8), hex(0xd7261e), hex(0x5b2a91),
    hex(0xf26b1d), hex(0x0f7a3d), hex(0x7a1a22), hex(0x16161a),
};

}  // namespace

Rgba ballColor(int number)
{
    if (number <= 0 || number > 15) {
        return kBallColors[0];
    }
    return kBallColors[static_cast<std::size_t>(number > 8 ? number - 8 : number)];
}

bool isStripe(int number) { return number >= 9 && number <= 15; }

}  // namespace assetgen
