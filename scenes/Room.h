#pragma once

namespace platform {
class Engine;
}

namespace pool {

/// The room round the table: a floor and four walls for the eye, with no colliders.
void buildRoom(platform::Engine& engine);

}  // namespace pool
