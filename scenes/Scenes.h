#pragma once

namespace platform { class Engine; }

namespace pool {

/// Which front end "MenuScene" shows: the start menu's canvases or the layered menu.
enum class MenuFrontEnd { Start, Layers };

/// Registers "MenuScene" (with the chosen front end) and "GameScene" with the engine.
void registerScenes(platform::Engine& engine, MenuFrontEnd menu = MenuFrontEnd::Start);

void buildMenuScene(platform::Engine& engine, MenuFrontEnd menu = MenuFrontEnd::Start);
void buildGameScene(platform::Engine& engine);

}  // namespace pool
