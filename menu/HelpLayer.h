#pragma once
#include "platform/core/Component.h"
#include "platform/resources/Texture.h"

#include <glm/glm.hpp>

#include <vector>

namespace pool {

/// The help layer: eight full-screen pages stacked top to bottom, swiped through vertically. A
/// swipe longer than 150 design units turns one page; a shorter one springs back.
class HelpLayer : public platform::Component {
public:
    static constexpr int kPages = 8;

    std::vector<platform::Texture> helpTexture;  // the pages in order
    float positionY = 0.0f;                      // design units: -480 × k shows page k
    float officerY = 480.0f;
    glm::mat4 guiMatrix{0.0f};
    int currentIndex = 0;
    glm::vec2 touchPoint{0.0f};    // pixels, where the current touch began
    float currentDistance = 0.0f;  // design units, positive upwards
    float scale = 0.0f;            // screen pixels per design unit
    bool isMoving = false;         // settling on a page; touches are ignored meanwhile
    float moveStep = 300.0f;       // design units per second; the sign is the direction
    int stepHao = 0;
    glm::vec2 prePositon{0.0f};

    void start() override;
    void update() override;
    void onGUI() override;

    /// Back to the first page, at rest.
    void restData();
    /// Settles `step` pages on, if that page exists.
    void indexChange(int step);

private:
    bool m_tracking = false;  // the current touch began while the stack was at rest
    int m_finger = -1;
};

}  // namespace pool
