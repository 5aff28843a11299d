#pragma once

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace pool {

/// What makes the table a furnished one and is only seen, never touched: the diamonds on the
/// rails, the head string and the spots on the cloth, and the leather round the pockets' jaws.
void dressTable(platform::Engine& engine, platform::GameObject& table);

}  // namespace pool
