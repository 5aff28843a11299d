#pragma once

#include "assetgen/Image.h"

#include "foundation/ConstOfGame.h"

namespace assetgen {

// The power bar group is 100 × 230 design units with the fill at (5, 5, 40, 220); both pictures
// are made at two pixels per design unit.
inline constexpr int kPowerBarBgWidth = 200;
inline constexpr int kPowerBarBgHeight = 460;
inline constexpr int kPowerBarFillWidth = 80;
inline constexpr int kPowerBarFillHeight = 440;
/// Power steps shown by the fill, one per level of the bar.
inline constexpr int kPowerSteps = pool::ConstOfGame::POWER_STEPS;
/// Side of one countdown clock glyph (drawn at 32 design units).
inline constexpr int kClockGlyphSize = 64;

/// The bar's frame: a dark glass tube with a scale beside it.
Image powerBarBackground();
/// The fill: 22 segments from green at the bottom through yellow to red at the top, with clear
/// gaps between them. The bar shows its lowest part, so the bottom is the weakest stroke.
Image powerBarFill();
/// A digit 0 to 9 of the countdown clock.
Image clockDigit(int digit);
/// The clock's separator between minutes and seconds.
Image clockColon();

}  // namespace assetgen
