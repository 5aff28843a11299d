#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cstdint>

namespace pool {

class Logic;

/// The camera rig: the top view, the view behind the cue and the free view. Follows drags and
/// zoom, and in the top view and the view behind the cue aims the cue from the drags.
class CamControl : public platform::Component {
public:
    /// The elements of `cameras`.
    enum Element { TopView = 0, BehindCue = 1, FreeView = 2, AimReference = 3, Home = 4 };

    /// Layers the top view's tap ray may hit.
    std::uint32_t mask = 0xFFFFFFFFu;
    platform::Ref<platform::GameObject> cueBall;  // set in the scene
    /// Tilt of the views behind the cue and free, degrees; kept strictly within (10, 90).
    float total_RotationX = 13.0f;
    platform::Ref<Logic> logic;
    /// The views and their helpers by Element; set in the scene.
    std::array<platform::Ref<platform::GameObject>, 5> cameras;
    glm::quat qua{1.0f, 0.0f, 0.0f, 0.0f};  // home rotation: element 4's on the first frame
    glm::vec3 vec{0.0f};                    // home position: element 4's on the first frame
    /// Hidden while the top view shows, which looks down through it (the lamp); set in the scene.
    platform::Ref<platform::GameObject> hiddenFromTop;

    void start() override;
    void update() override;

    /// Makes element `index` (0 to 2) the current view, from the home framing.
    void ChangeCam(int index);
    /// Returns the views behind the cue and free to the home framing, tilt 13.
    void setFreeCame();
    /// Moves the current view along its view axis: +5 nearer, -5 farther, per second of frame.
    void moveCame(int sign);

    /// What keeps the view behind the cue from showing the shot: a ball nearer the camera than
    /// this (it would fill a fifth of the view), a ball across the line to the cue ball, or the
    /// cue over the cue ball.
    static constexpr float kBallClearance = 3.5f;
    /// The view behind the cue hides part of the shot now.
    bool viewBlocked() const;

    /// The pixel rectangle of the 3D views on a w × h screen: the centred 5:3 band of the design
    /// area, which may start left of the screen on narrow ones.
    static glm::vec4 viewRect(int w, int h);
    /// Degrees a pixel of a slow sideways drag turns the aim by in the view behind the cue, on a
    /// screen of `dpi` (0.3 degrees a millimetre): 0.019 at 400 dpi, 0.048 at 160.
    static float fineDegreesPerPixel(float dpi);

private:
    /// The views' pixel rectangles and the drag factors for the screen as it is now.
    void fitScreen();
    /// What became of a drag step: taken (turned, or dropped at a tilt bound), or too small to
    /// turn anything, in which case it adds up with the next.
    enum class Step { Taken, TooSmall };
    /// A drag step in the view behind the cue: turns the aim, or tilts the view.
    Step firstFunction(float angleY, float angleX);
    /// A drag step in the free view: turns or tilts the view about the cue ball.
    Step freeFunction(float angleY, float angleX);
    /// This frame's move is a fine-aim one: mostly sideways and slower than 15 mm a second.
    bool isFineMove(glm::vec2 frameMove) const;
    /// Turns the aim by a fine drag of `pixels` sideways.
    void fineTurn(float pixels);
    /// A press in the top view: aims at the point of the table under the pointer.
    void mainFunction(glm::vec3 pos);
    platform::GameObject* element(int index) const;
    glm::vec3 cueBallPosition() const;

    glm::ivec2 m_screen{0};
    glm::vec3 m_lastPointer{0.0f};  // the pointer in the last frame of a press
    /// Rises (tilts up about the cue ball) a degree at a time until the view is clear.
    void keepShotInView();

    // The view is checked when the game moves it: as aiming begins, after a turn of the aim and
    // on a return to the home framing. The player's own zoom and tilt are left as they are.
    bool m_checkView = true;
    bool m_wasAiming = false;
};

}  // namespace pool
