#pragma once
#include <array>

namespace platform {
class Engine;
}

namespace pool {

/// Which front end "MenuScene" shows: the start menu's canvases or the layered menu.
enum class MenuFrontEnd { Start, Layers };

/// The scenes `registerScenes` registers, for checking a scene name before any engine exists.
inline constexpr std::array<const char*, 2> sceneNames() { return {"MenuScene", "GameScene"}; }

/// Registers "MenuScene" (with the chosen front end) and "GameScene" with the engine.
void registerScenes(platform::Engine& engine, MenuFrontEnd menu = MenuFrontEnd::Start);

void buildMenuScene(platform::Engine& engine, MenuFrontEnd menu = MenuFrontEnd::Start);
void buildGameScene(platform::Engine& engine);

}  // namespace pool
