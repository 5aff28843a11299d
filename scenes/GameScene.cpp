#include "scenes/Scenes.h"

#include "platform/core/Engine.h"

namespace pool {

void buildGameScene(platform::Engine& engine)
{
    engine.createObject("AllScript");
}

}  // namespace pool
