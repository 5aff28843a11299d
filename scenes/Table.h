#pragma once
#include "match/TableLayout.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace pool {

/// Builds the table under an object "Table": bed, cushions and rails tagged "table", six drop
/// holes, and below it all one catch collider "Cube" (tag "pocket") that marks every ball
/// reaching it, also one that somehow left the table. Returns the catch collider.
platform::GameObject& buildTable(platform::Engine& engine);

}  // namespace pool
