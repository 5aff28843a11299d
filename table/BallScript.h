#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace pool {

/// On every ball: its number, the per-frame damping, the stop when nearly still, the loss of
/// bounce in a pocket's mouth, the stop of a jumping ball and the click against another ball.
class BallScript : public platform::Copyable<BallScript> {
public:
    bool isAlowRemove = false;  // reached a pocket; waits for the referee
    int ballId = 0;             // 0 the cue ball, 1 to 15 the numbered balls
    platform::AudioClip BallHit;
    bool setData = true;  // on the bed, with full bounce

    /// Inside the bed: |x| <= 6.1 and |z| <= 12.3 (ball centre).
    static bool onBed(float x, float z);

    void update() override;
    void onCollisionEnter(const platform::Collision& hit) override;
};

}  // namespace pool
