#pragma once

#include "assetgen/Image.h"
#include "assetgen/MenuTexts.h"

namespace assetgen {

/// Number of help pages, swiped through from top to bottom.
inline constexpr int kHelpPages = 8;
inline constexpr int kAboutWidth = 1008;
inline constexpr int kAboutHeight = 598;

/// Help page `index` (0 to 7), 800 × 480: the goal, the two levels' rules, the time trial,
/// aiming, power, camera views and the aim line's colours.
Image helpPage(int index, Column column);

/// The about picture (504 × 299 design units, drawn at twice that): title, version and a few
/// words about the game.
/// Both are lettered in the language of `column`.
Image aboutPicture(Column column);

}  // namespace assetgen
