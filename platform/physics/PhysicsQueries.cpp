/*
 * Casts rays against the Bullet world, reports the nearest hit in scene terms, and counts what
 * that world holds. raycast first syncs the scene into Bullet, then hands ClosestRayInLayers to
 * Bullet's rayTest, which consults it by layer before testing an object and again when the ray
 * hits one. The Part behind a collision object's user pointer leads back to the game object and
 * collider. Distances pass through Bullet as fractions of the ray's length and become world units
 * at the end.
 */
#include "platform/physics/PhysicsQueries.h"
#include "platform/physics/PhysicsImpl.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// The origin lies inside the collider (sphere or box; triangles have no inside).
bool contains(const btCollisionObject& object, const Part& part, const btVector3& point, glm::vec3 scale)
{
    const btTransform& pose = object.getWorldTransform();
    // Same rule as createEntry's spheres: the largest axis counts, so radius 0.5 under scale (1,
    // 2, 1) is tested as 1.0.
    const float s = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    for (std::size_t i = 0; i < part.colliders.size(); ++i) {
        const Collider* c = part.colliders[i];
        const btVector3 local = pose.invXform(point) - toBt(part.offsets[i]);
        if (c->shape == ColliderShape::Sphere) {
            if (local.length() < c->radius * s) return true;
        } else if (c->shape == ColliderShape::Box) {
            const glm::vec3 h = glm::abs(c->halfExtents * scale);
            if (std::abs(local.x()) < h.x && std::abs(local.y()) < h.y && std::abs(local.z()) < h.z) return true;
        }
    }
    return false;
}

// Where the ray first enters a lone box, exactly: Bullet's ray against a convex shape is a
// convex cast that stops a little short (2.5 thousandths of a ball at a cushion's face, seen
// from the cue ball). False when it misses the box after all.
bool enterBox(const btCollisionObject& object, const btVector3& from, const btVector3& dir, btScalar& distance,
              btVector3& normal)
{
    const auto& box = *static_cast<const btBoxShape*>(object.getCollisionShape());
    const btVector3 h = box.getHalfExtentsWithMargin();
    const btTransform& pose = object.getWorldTransform();
    const btVector3 o = pose.invXform(from);
    const btVector3 d = pose.getBasis().transpose() * dir;
    // The ray is inside the box from its last entry between two faces to its first exit. With half
    // extents 1, origin (-3, 0.5, 0) and direction (1, 0, 0), x gives 2 and 4, y and z are
    // parallel and in range, so the entry is 2 and the normal (-1, 0, 0).
    btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
    int axis = -1;
    for (int k = 0; k < 3; ++k) {
        if (std::abs(d[k]) < 1e-9f) {
            if (std::abs(o[k]) > h[k]) return false;
            continue;
        }
        btScalar t0 = (-h[k] - o[k]) / d[k], t1 = (h[k] - o[k]) / d[k];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            axis = k;
        }
        leave = std::min(leave, t1);
    }
    // A negative entry means the origin is inside the box or past it; raycast then keeps Bullet's
    // own distance and normal.
    if (axis < 0 || enter > leave || enter < 0) return false;
    distance = enter;
    btVector3 local(0, 0, 0);
    local[axis] = d[axis] > 0 ? -1 : 1;
    normal = pose.getBasis() * local;
    return true;
}

}  // namespace

// Stands in for Bullet's filter groups, so static and moving objects alike answer to the layer
// mask alone.
bool ClosestRayInLayers::needsCollision(btBroadphaseProxy* proxy) const
{
    const auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const Part* part = partOf(co);
    if (!part) return false;
    const int layer = part->entry->object->layer;
    // A layer outside 0 to 31 counts as layer 0, since shifting by it would be undefined.
    const std::uint32_t bit = layer >= 0 && layer < 32 ? (1u << layer) : 1u;
    return (mask & bit) != 0;
}

btScalar ClosestRayInLayers::addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace)
{
    const Part* part = partOf(r.m_collisionObject);
    // Returning the fraction so far leaves the earlier hit and the ray's reach unchanged, so the
    // search goes on past this object. One collider around the origin skips all the colliders of a
    // body.
    if (contains(*r.m_collisionObject, *part, from, part->entry->scale)) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return r.m_hitFraction;
}

std::optional<RaycastHit> PhysicsWorld::raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                std::uint32_t layerMask)
{
    const float length = glm::length(direction);
    // Written as negations so that NaN is refused too.
    if (!(length > 1e-6f) || !(maxDistance > 0.0f)) return std::nullopt;
    maxDistance = std::min(maxDistance, 1e5f);
    Impl& w = *m_impl;
    if (!w.stepping) w.sync();  // objects placed since the last step are hit where they are now

    const glm::vec3 dir = direction / length;
    const btVector3 from = toBt(origin);
    const btVector3 to = toBt(origin + dir * maxDistance);
    ClosestRayInLayers result;
    result.from = from;
    result.mask = layerMask;
    // rayTest picks candidates by their bounds, and a substep computes those before it moves the
    // bodies.
    w.world->updateAabbs();
    w.world->rayTest(from, to, result);
    if (!result.hasHit()) return std::nullopt;

    const Part* part = partOf(result.m_collisionObject);
    RaycastHit hit;
    hit.distance = result.m_closestHitFraction * maxDistance;
    btScalar exact = 0;
    btVector3 boxNormal;
    if (result.m_collisionObject->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE &&
        enterBox(*result.m_collisionObject, from, toBt(dir), exact, boxNormal)) {
        hit.distance = exact;
        result.normal = boxNormal;
    }
    hit.point = origin + dir * hit.distance;
    glm::vec3 n = toGlm(result.normal);
    if (glm::length(n) > 1e-6f) n = glm::normalize(n);
    if (glm::dot(n, dir) > 0.0f) n = -n;  // triangles are two-sided: face the ray
    hit.normal = n;
    hit.gameObject = part->entry->object;
    // The index is a compound's child for a body with several colliders, but a triangle's number
    // for a mesh, so a lone collider ignores it.
    hit.collider = part->collider(part->colliders.size() > 1 ? result.childIndex : 0);
    return hit;
}

PhysicsWorld::Stats PhysicsWorld::stats() const
{
    Stats s;
    for (const auto& e : m_impl->entries) {
        if (e->rigid) {
            ++s.bodies;
        } else {
            // Counts collision objects, not scene objects: a static object with three usable
            // colliders adds three.
            s.staticObjects += static_cast<int>(e->objects.size());
        }
    }
    s.substeps = m_impl->lastSubsteps;
    s.totalSubsteps = m_impl->totalSubsteps;
    return s;
}

}  // namespace platform
