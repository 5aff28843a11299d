#pragma once

#include "assetgen/Image.h"
#include "assetgen/MenuTexts.h"

#include <string_view>

namespace assetgen {

// Menu pictures are drawn at the menus' design sizes: full-screen backgrounds at 800 × 480,
// every button and label at twice its design size for sharp edges on large screens. The lettered
// ones are drawn in the language of a column of the wording table.
inline constexpr int kScreenWidth = 800;
inline constexpr int kScreenHeight = 480;

/// Cloth lit by a lamp above the top middle, darker towards the corners (800 × 480).
Image feltBackdrop();
/// A ball lying on the cloth with its shadow, centred at (x, y), `size` pixels across.
void placeBall(Image& image, int number, float x, float y, float size, float u);

/// A felt backdrop with a lamp's light, a few balls in the corners and, unless empty, a title.
Image menuBackground(std::string_view title);
/// The main menu's backdrop with the game's logo.
Image mainMenuBackground(Column column);

/// The buttons of the main and mode menus (256 × 64 design units).
enum class MenuButton { Start, Sound, Help, About, TimeTrial, Practice, Rank };
inline constexpr int kMenuButtonWidth = 512;
inline constexpr int kMenuButtonHeight = 128;
Image menuButton(MenuButton which, bool pressed, Column column);
/// A caption-free menu button for menus that letter their buttons themselves.
Image plainButton(bool blue, bool pressed);
/// A round "back" button.
inline constexpr int kBackButtonSize = 96;
Image backButton(bool pressed);

/// The game type buttons (120 × 120 design units): eight-ball "Hard" and nine-ball "Easy".
inline constexpr int kTypeButtonSize = 240;
Image typeButton(bool eightBall, bool pressed, Column column);

/// The sound menu's switch labels (273 × 80 design units) and switch buttons (110 × 80).
inline constexpr int kSoundLabelWidth = 546;
inline constexpr int kSoundLabelHeight = 160;
inline constexpr int kSoundSwitchWidth = 220;
inline constexpr int kSoundSwitchHeight = 160;
Image soundLabel(bool music, bool on, Column column);
Image soundSwitch(bool on, bool pressed, Column column);

/// The leaderboard's frame (530 × 294 design units) with the list well where the rows scroll.
inline constexpr int kRankBoxWidth = 1060;
inline constexpr int kRankBoxHeight = 588;
Image rankBox();
/// The by-date and by-score buttons (130 × 40 design units).
inline constexpr int kSortButtonWidth = 260;
inline constexpr int kSortButtonHeight = 80;
Image sortButton(bool byScore, bool pressed, Column column);
/// One glyph of the leaderboard rows (19 design units): a digit, '-' or '/'.
inline constexpr int kRankGlyphSize = 38;
Image rankGlyph(char c);

}  // namespace assetgen
