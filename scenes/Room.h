#pragma once

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace pool {

/// The room round the table, for the eye only (no colliders): a board floor, papered walls with
/// panelling below a rail and pictures above it, and the lamp over the table. Returns the lamp,
/// which the top view looks through.
platform::GameObject& buildRoom(platform::Engine& engine);

}  // namespace pool
