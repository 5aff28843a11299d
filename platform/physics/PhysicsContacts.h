// What Bullet calls back while it steps: contact materials and the ends of internal steps.
// Private to platform/physics.
#pragma once
#include <btBulletDynamicsCommon.h>

namespace platform {

/// Bullet's contact-added callback: the colliders' materials make the contact's grip.
bool combineContact(btManifoldPoint& cp, const btCollisionObjectWrapper* wrap0, int part0, int index0,
                    const btCollisionObjectWrapper* wrap1, int part1, int index1);
/// Internal tick callbacks; the world's user info is its PhysicsWorld::Impl.
void preTick(btDynamicsWorld* world, btScalar);
void postTick(btDynamicsWorld* world, btScalar);

}  // namespace platform
