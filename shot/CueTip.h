#pragma once
#include "platform/core/Component.h"
#include "platform/gui/Gui.h"
#include "platform/resources/Texture.h"

#include <glm/glm.hpp>

namespace pool {

/// The cue-tip control: a small picture of the cue ball as the cue sees it. The player touches it
/// to place the tip (up to kTipReach from the centre); a dot shows the place. Go reads it into
/// the stroke, and the stroke puts it back in the centre.
class CueTip : public platform::Component {
public:
    platform::Texture ball;  // the cue ball from behind; set in the scene
    platform::Texture dot;   // the tip's mark; set in the scene
    glm::vec2 tip{0.0f};     // ball radii from the centre, x right, y up

    /// Where the control lies in the design area (fixed, whatever the screen).
    static constexpr platform::GuiRect kArea{16.0f, 352.0f, 60.0f, 60.0f};

    /// The tip's offset for a GUI point (design units, y down) over the control, held within
    /// reach of the centre.
    static glm::vec2 tipAt(glm::vec2 guiPoint);

    /// Back to the centre: a plain stroke.
    void reset() { tip = glm::vec2(0.0f); }

    void update() override;
    void onGUI() override;

private:
    bool m_placing = false;  // the press in progress began on the control, in the aiming phase
};

}  // namespace pool
