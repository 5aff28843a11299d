#pragma once

namespace platform { class Engine; }

namespace pool {

/// Registers "MenuScene" and "GameScene" with the engine.
void registerScenes(platform::Engine& engine);

void buildMenuScene(platform::Engine& engine);
void buildGameScene(platform::Engine& engine);

}  // namespace pool
