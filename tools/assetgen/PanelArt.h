#pragma once

#include "assetgen/Image.h"

namespace assetgen {

// Backgrounds of the game HUD's panels. They carry no lettering: the HUD's own labels write
// the titles and texts over them in the player's language.

/// The settings menu's panel, with a cog emblem in its header.
Image hudPanel();
/// The win window: gold frame, trophy emblem and a ribbon for the title.
Image winWindow();
/// The loss window: steel frame, a red emblem and a ribbon for the title.
Image loseWindow();
/// The message window behind the tip line.
Image messageWindow();
/// The strip behind the time trial's score line in the win window.
Image scoreStrip();
/// The plate behind the count of pocketed balls.
Image ballCounter();
/// Plates behind the ball tray and the notices.
Image ballTray();
Image noticePlate();

}  // namespace assetgen
