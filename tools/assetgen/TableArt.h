#pragma once

#include "assetgen/Image.h"

#include <glm/vec2.hpp>

namespace assetgen {

// The mini map draws the table picture over the design rectangle (0, 0, 141.5, 76.5) and a
// ball of world position (x, z) with its centre at design (72.5 + 5 z, 37.5 + 5 x): the long
// axis runs left to right, world +x downwards. The picture is made at four pixels per design
// unit, so one world unit is 20 pixels and the world origin lands on pixel (290, 150).
inline constexpr int kMiniTableWidth = 566;
inline constexpr int kMiniTableHeight = 306;
inline constexpr float kMiniTablePixelsPerUnit = 20.0f;
inline constexpr glm::vec2 kMiniTableOrigin{290.0f, 150.0f};

// The world table: ball centres stay within |x| <= 6.1 and |z| <= 12.3, so with a ball radius
// of 0.5 the cushion faces stand at 6.6 and 12.8. Outside them lie the cushion rubber and the
// wooden rail, whose outer edge is as wide as the picture allows around the centre.
inline constexpr float kCushionFaceX = 6.6f;
inline constexpr float kCushionFaceZ = 12.8f;
inline constexpr float kCushionDepth = 0.35f;
inline constexpr float kRailOuterX = 7.5f;
inline constexpr float kRailOuterZ = 13.8f;
// Pockets: four corners and the middle of both long sides (z = 0).
inline constexpr glm::vec2 kCornerPocket{6.75f, 12.95f};  // (|x|, |z|) of the centre
inline constexpr float kCornerPocketRadius = 0.7f;
inline constexpr float kSidePocketX = 6.85f;
inline constexpr float kSidePocketRadius = 0.62f;

/// Pixel of the mini table picture for the world point (x, z).
glm::vec2 miniTablePixel(float x, float z);

/// Top view of the table for the mini map.
Image miniTable();
/// The cue seen from above for the mini map: butt on the left, tip on the right.
Image cueMini();
/// Tiling green felt for the table's bed.
Image clothTexture();
/// Tiling rail wood, grain along the width.
Image woodTexture();
/// Dark leather of the pockets' caps; the liners' picture darkens towards the catch.
Image leatherTexture();
Image pocketLiner();
/// The room: striped wallpaper and oak floorboards.
Image wallpaper();
Image floorBoards();
/// Soft dark blob laid under each ball.
Image shadowBlob();
/// The cue-tip control's cue ball (128 × 128) and its tip mark (32 × 32).
Image cueTipBall();
Image cueTipDot();
/// Soft white glow for the contact marker's particles (tinted by the particle colour).
Image haloGlow();
/// The aim line's dashes. The line repeats its texture along v (down the picture), so the
/// dashes follow each other from top to bottom and the strip tiles vertically.
Image aimLineDashes();

}  // namespace assetgen
