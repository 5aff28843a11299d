#pragma once
#include "platform/core/Component.h"
#include "platform/resources/Texture.h"

#include <glm/glm.hpp>

namespace pool {

/// The about layer: one picture over a background; the back key leaves it.
class AboutLayer : public platform::Component {
public:
    platform::Texture backgroundOfAboutLayer;
    platform::Texture aboutOfAboutLayer;
    glm::mat4 guiMatrix{0.0f};

    void start() override;
    void onGUI() override;
};

}  // namespace pool
