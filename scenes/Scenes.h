#pragma once
#include <array>

namespace platform { class Engine; }

namespace pool {

/// The scenes `registerScenes` registers, for checking a scene name before any engine exists.
inline constexpr std::array<const char*, 2> sceneNames() { return {"MenuScene", "GameScene"}; }

/// Registers "MenuScene" and "GameScene" with the engine.
void registerScenes(platform::Engine& engine);

void buildMenuScene(platform::Engine& engine);
void buildGameScene(platform::Engine& engine);

}  // namespace pool
