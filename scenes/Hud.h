#pragma once

namespace platform {
class Engine;
}

namespace pool {

class UI;

/// Builds the game scene's HUD: a canvas object "UI" carrying the UI component, its labels, the
/// message window, the switches, the settings menu and the outcome windows, all wired.
UI& buildHud(platform::Engine& engine);

}  // namespace pool
