#pragma once
#include "platform/core/Component.h"

#include <glm/glm.hpp>

namespace pool {

/// On a child of each ball: keeps the shadow flat on the cloth, below and behind the ball,
/// whatever the ball's spin, and hidden while the ball is.
class Shadow : public platform::Copyable<Shadow> {
public:
    glm::vec3 parentPosition{0.0f};

    void update() override;
};

}  // namespace pool
