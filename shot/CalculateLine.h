#pragma once
#include "foundation/ConstOfGame.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

#include <glm/glm.hpp>

#include <optional>

namespace platform {
class ParticleSystem;
}

namespace pool {

class CamControl;
class InitAllBalls;

/// The contact marker: each aiming frame finds the first ball on the heading, puts the marker
/// where the cue ball's centre will be when it touches that ball (or nears the cushion),
/// stretches the aim line up to it, and blinks the halo in the colour of what pocketing the
/// target would mean.
class CalculateLine : public platform::Component {
public:
    // Set in the scene.
    platform::Ref<platform::GameObject> line;
    platform::Ref<platform::GameObject> cueBall;
    platform::Ref<platform::GameObject> allScript;
    platform::Ref<InitAllBalls> initAllBalls;
    platform::Ref<CamControl> camControl;
    platform::Ref<platform::ParticleSystem> particle;  // set in the scene
    glm::vec4 c{0.0f, 1.0f, 0.0f, 1.0f};               // the halo colour of this frame
    int mode = 8;                                      // the match's game type, 8 or 9

    void start() override;
    void update() override;

    /// The ball the cue ball touches first on the heading (the shortest run to contact among
    /// those ahead within a ball's width of the aim line), or null.
    platform::GameObject* calculateBall();
    /// Places the marker and the line for the target (null: up to the cushion).
    void calculateUtil(platform::GameObject* tableBall_N);
    /// Where the aim ray meets the cushion (something tagged "table"), if it does.
    std::optional<glm::vec3> HitPoint();
    /// The marker's picture and the halo's colour for a target; nothing without one.
    void ParticalBlint(platform::GameObject* tableBall_N);
    void GreenColor();
    void RedColor();
    void FullColor();

    /// An object's place on the table plane: (z, -x) of its world position.
    static glm::vec2 tablePoint(glm::vec3 world) { return {world.z, -world.x}; }
    /// A table-plane point back in the world, at the height of the balls' centres.
    static glm::vec3 worldPoint(glm::vec2 p) { return {-p.y, ConstOfGame::BALL_Y, p.x}; }
    /// The aim direction on the table plane for a heading in degrees.
    static glm::vec2 aimDirection(float degrees);
    /// 0 to 1 and back over two seconds of the clock.
    static float pingPong(double seconds);

private:
    void placeAlong(glm::vec2 from, glm::vec2 direction, float length);
    void faceCamera();
    void setMarkerPicture(int ballId);
    void showColour();
    void blend(glm::vec4 from, glm::vec4 to);
};

}  // namespace pool
