#pragma once

namespace platform {
class Engine;
}

namespace pool {

class Constroler;
class StartControl;

/// The start menu: its canvases with their labels and buttons, and the StartControl that runs
/// them, on an object "StartMenu".
StartControl& buildStartMenu(platform::Engine& engine);

/// The layered menu: one object "Menu" carrying the switcher and the seven layers in the order
/// of their identifiers, the main layer alone enabled, every picture wired.
Constroler& buildLayerMenu(platform::Engine& engine);

}  // namespace pool
