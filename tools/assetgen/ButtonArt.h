#pragma once

#include "assetgen/Image.h"

namespace assetgen {

/// The game screen's shot buttons, in the order of the screen's button styles.
enum class ShotButton { Go, Far, Near, Left, Right };
inline constexpr int kShotButtonSize = 120;

/// A shot button (strike, camera farther, camera nearer, aim left, aim right), up or pressed.
Image shotButton(ShotButton which, bool pressed);

/// The round icon buttons of the game HUD.
enum class HudIcon {
    Settings,
    Reload,
    Menu,
    Resume,
    ZoomIn,
    ZoomOut,
    SoundOn,
    SoundOff,
    View3D,
    View2D,
    MessageOn,
    MessageOff,
    MiniMapOn,
    MiniMapOff,
    FreeView,
};
inline constexpr int kHudIconSize = 96;

/// A HUD button; the "off" states show a dimmed, struck-through icon.
Image hudButton(HudIcon which);

}  // namespace assetgen
