#pragma once

#include "assetgen/Color.h"

namespace assetgen {

/// Colour of ball `number` (0 to 15): the cue ball white, 1 to 8 the solids and the black,
/// 9 to 15 the band colour of the stripes (the colour of number − 8).
Rgba ballColor(int number);
/// Whether the ball has a coloured band on white (9 to 15).
bool isStripe(int number);

/// Colours shared by the interface pictures.
namespace ui {
inline const Rgba kInk = hex(0x1b1b1f);  // dark text on light ground
inline const Rgba kWhite = hex(0xffffff);
inline const Rgba kFeltLight = hex(0x2a8c58);
inline const Rgba kFeltDark = hex(0x0b3a24);
inline const Rgba kGold = hex(0xffd24a);
inline const Rgba kGoldDeep = hex(0xe08a12);
inline const Rgba kBrown = hex(0x4a2508);
inline const Rgba kGlassTop = hex(0x3b4a5e);
inline const Rgba kGlassBottom = hex(0x161c26);
inline const Rgba kPanelTop = hex(0x24344a);
inline const Rgba kPanelBottom = hex(0x111a27);
inline const Rgba kOrange = hex(0xff9a2e);
inline const Rgba kOrangeDeep = hex(0xd9480f);
inline const Rgba kBlue = hex(0x3fa4ff);
inline const Rgba kBlueDeep = hex(0x1656c2);
inline const Rgba kGreen = hex(0x5fdc5a);
inline const Rgba kGreenDeep = hex(0x1f8f2e);
inline const Rgba kPurple = hex(0xb46cff);
inline const Rgba kPurpleDeep = hex(0x5b2bb8);
inline const Rgba kRed = hex(0xff5a4e);
inline const Rgba kRedDeep = hex(0xb3161b);
inline const Rgba kGrey = hex(0xa7b0bd);
inline const Rgba kGreyDeep = hex(0x4c5563);
}  // namespace ui

}  // namespace assetgen
