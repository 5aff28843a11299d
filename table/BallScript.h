#pragma once
#include "match/TableFeel.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace platform {
class RigidBody;
}

namespace pool {

/// On every ball: its number, the cloth's slowing (Classic: the per-frame damping; Real: a
/// constant rolling resistance and the decay of side spin), the stop when nearly still, the loss
/// of bounce in a pocket's mouth, the stop of a jumping ball and the click against another ball.
class BallScript : public platform::Copyable<BallScript> {
public:
    bool isAlowRemove = false;  // reached a pocket; waits for the referee
    int ballId = 0;             // 0 the cue ball, 1 to 15 the numbered balls
    platform::AudioClip BallHit;
    bool setData = true;                  // on the bed, with full bounce
    TableFeel feel = TableFeel::Classic;  // set in the scene, from the match

    /// Real cloth slows a rolling ball by about 0.01 g whatever its speed (units/s²).
    static float rollingResistance();
    /// Real cloth takes side spin (about the vertical) off at about 10 rad/s².
    static constexpr float kSpinDecay = 10.0f;

    /// Inside the bed: |x| <= 6.1 and |z| <= 12.3 (ball centre).
    static bool onBed(float x, float z);

    void update() override;
    void onCollisionEnter(const platform::Collision& hit) override;

private:
    void slowOnRealCloth(platform::RigidBody& body);
};

}  // namespace pool
