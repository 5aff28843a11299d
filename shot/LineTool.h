#pragma once
#include "platform/core/Component.h"

#include <glm/gtc/quaternion.hpp>

namespace pool {

/// Keeps the aim line turned along the heading: its first-frame rotation turned by
/// the match's heading `totalRotation` about the world's up axis.
class LineTool : public platform::Component {
public:
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // the base of every turn, taken on the first frame

    void start() override;
    void update() override;

private:
    bool m_turned = false;
    float m_heading = 0.0f;                      // the heading of the last turn written
    glm::quat m_result{1.0f, 0.0f, 0.0f, 0.0f};  // the world rotation it gave
};

}  // namespace pool
