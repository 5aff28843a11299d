#pragma once
#include <glm/glm.hpp>

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace pool {

/// Gives `ball` what every ball has: a textured sphere, a body, a sphere collider with its own
/// material, an audio source, a BallScript, the tag "Balls" and a flat shadow child.
void dressBall(platform::Engine& engine, platform::GameObject& ball);

/// The template the rack copies.
platform::GameObject& makeBallTemplate(platform::Engine& engine);

/// The cue ball, "CueBall", on its spot.
platform::GameObject& makeCueBall(platform::Engine& engine);

}  // namespace pool
