// Ray casts against the Bullet world. Private to platform/physics.
#pragma once
#include <btBulletDynamicsCommon.h>

#include <cstdint>

namespace platform {

/// The nearest hit among colliders whose object's layer is in `mask`, skipping a collider the
/// ray starts inside.
struct ClosestRayInLayers : btCollisionWorld::RayResultCallback {
    btVector3 from;
    std::uint32_t mask = 0;
    btVector3 normal{0, 0, 0};
    int childIndex = -1;

    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override;
};

}  // namespace platform
