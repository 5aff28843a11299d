#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace pool {

/// The catch collider below the pockets: a ball that reaches it is marked for the referee.
class Cube : public platform::Copyable<Cube> {
public:
    platform::AudioClip BallinEffect;

    void onCollisionEnter(const platform::Collision& hit) override;
};

}  // namespace pool
