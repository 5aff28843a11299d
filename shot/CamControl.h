#pragma once
#include "platform/core/Component.h"

#include <glm/glm.hpp>

namespace pool {

/// The camera rig: the top view, the view behind the cue and the free view.
class CamControl : public platform::Component {
public:
    static int curCam;               // 0 top view, 1 behind the cue, 2 free view
    static glm::vec3 prePosition;    // pointer pixels at the last step of the drag in progress
    static bool touchFlag;           // the press in progress may turn the camera

    /// Moves the active view nearer (+) or farther (-).
    void moveCame(float amount);
    /// Returns the cameras to their starting placement.
    void setFreeCame();
};

}  // namespace pool
