#pragma once
#include <glm/glm.hpp>

namespace pool {

/// The fixed numbers of the game scene.
struct ConstOfGame {
    static constexpr float btnSize = 60.0f;       // side of a game-screen button, design units
    static constexpr float btnPositonY = 420.0f;  // top of the button row
    static constexpr float rotationStep = 0.1f;   // degrees per GUI pass while Left/Right is held
    static constexpr float BALL_Y = 0.98f;        // a resting ball's centre above the floor of the world
    static const glm::vec3 CUEBALL_POSITION;      // (0, BALL_Y, -8)
    static constexpr float MAX_SPEED = 50.0f;     // stroke speed scale, world units per second
    static constexpr int POWER_STEPS = 22;        // steps of the power bar; 1 is the softest
    static constexpr int TIME_TRIAL_SECONDS = 720;
    /// A ball whose squared speed (units²/s²) is at most this rests: the referee waits for it
    /// and the ball script stills a slower one.
    static constexpr float REST_SQUARED_SPEED = 0.01f;
    static constexpr float miniMapScale = 2.0f;
    static constexpr float MAX_ROTATION_X = 77.0f;
    /// Pixels of drag per degree of camera turn and tilt (the match keeps them) for a screen of
    /// w × h pixels: (w × 4) / 800 and (h × 4) / 480.
    static glm::vec2 dragFactors(int w, int h);
};

}  // namespace pool
