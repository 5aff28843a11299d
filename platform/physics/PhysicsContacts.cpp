#include "platform/physics/PhysicsContacts.h"
#include "platform/physics/PhysicsImpl.h"

#include "platform/core/Engine.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace platform {

namespace {

// A pair has begun to touch once a contact point is this close (units); it keeps touching while
// Bullet keeps any point for it, so a resting contact that breathes gives no second event.
constexpr float kTouchDistance = 0.001f;

btVector3 velocityAt(const btCollisionObject* object, const btVector3& point)
{
    const btRigidBody* body = btRigidBody::upcast(object);
    return body ? body->getVelocityInLocalPoint(point - body->getCenterOfMassPosition()) : btVector3(0, 0, 0);
}

// Bullet makes contact points a little before two shapes touch, and its solver then takes the
// remaining gap off the bounce: a ball dropped on a box came back at less than half its speed.
// For such a point the bounce is raised so that the ball leaves at restitution x its speed, as
// it would after closing the gap; a point the body will not reach this step gets no bounce.
btScalar approachSpeed(const btManifoldPoint& cp, const btCollisionObject* a, const btCollisionObject* b)
{
    return -(velocityAt(a, cp.getPositionWorldOnA()) - velocityAt(b, cp.getPositionWorldOnB()))
                .dot(cp.m_normalWorldOnB);
}

void compensateSpeculativeBounce(btManifoldPoint& cp, const PhysicsWorld::Impl& world, btScalar approach)
{
    const btScalar gap = cp.getDistance();
    if (gap <= 0 || cp.m_combinedRestitution <= 0) return;
    const btScalar h = world.substep;
    cp.m_combinedRestitution = approach * h > gap ? cp.m_combinedRestitution + gap / (h * approach) : 0;
}

// The radius of a body that is one plain sphere, else 0.
btScalar sphereRadius(const btCollisionObject* object)
{
    const btCollisionShape* shape = object->getCollisionShape();
    return shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE ? static_cast<const btSphereShape*>(shape)->getRadius()
                                                           : btScalar(0);
}

bool isBox(const btCollisionObject* object)
{
    return object->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
}

// A sphere touches a surface only at the foot of the normal through its centre, and a push
// there cannot turn it. The points a manifold keeps from earlier steps sit elsewhere: material
// points that a rolling ball carried round behind its foot. The solver's push on them turned the
// ball, and the cloth's grip turned that into speed: a lone ball rolling on the bed gained up to
// 1.7 % of its energy in one step. Against a sphere or a box (whose point Bullet finds exactly)
// each point is put back on the line through the centre, at its distance from the other
// side's surface; the old ones then repeat the new one and go.
void seatOnSphere(btManifoldPoint& cp, const btCollisionObject* a, btScalar ra, const btCollisionObject* b, btScalar rb)
{
    const btVector3 ca = a->getWorldTransform().getOrigin();
    const btVector3 cb = b->getWorldTransform().getOrigin();
    btVector3 pa = cp.getPositionWorldOnA();
    btVector3 pb = cp.getPositionWorldOnB();
    if (ra > 0 && rb > 0) {
        const btVector3 line = ca - cb;
        if (line.length2() > SIMD_EPSILON) cp.m_normalWorldOnB = line.normalized();
    }
    const btVector3& n = cp.m_normalWorldOnB;  // from B towards A
    if (ra > 0) pa = ca - n * ra;
    if (rb > 0) pb = cb + n * rb;
    if (ra > 0 && rb <= 0) pb = pa - n * ((ca - pb).dot(n) - ra);
    if (rb > 0 && ra <= 0) pa = pb + n * ((pa - cb).dot(n) - rb);
    cp.m_positionWorldOnA = pa;
    cp.m_positionWorldOnB = pb;
    cp.m_distance1 = (pa - pb).dot(n);
    cp.m_localPointA = a->getWorldTransform().invXform(pa);
    cp.m_localPointB = b->getWorldTransform().invXform(pb);
}

}  // namespace

// Bullet asks for every contact point it makes or refreshes, so the colliders' current grip
// applies from the next internal step on (the bounce is set just before each solve).
bool combineContact(btManifoldPoint& cp, const btCollisionObjectWrapper* wrap0, int part0, int index0,
                    const btCollisionObjectWrapper* wrap1, int part1, int index1)
{
    const Part* p0 = partOf(wrap0->getCollisionObject());
    const Part* p1 = partOf(wrap1->getCollisionObject());
    if (p0 && p1) {
        const PhysicMaterial& m0 = p0->collider(index0)->material();
        const PhysicMaterial& m1 = p1->collider(index1)->material();
        cp.m_combinedFriction =
            PhysicMaterial::combine(m0.friction, m0.frictionCombine, m1.friction, m1.frictionCombine);
        cp.m_combinedRollingFriction =
            PhysicMaterial::combine(m0.rollingFriction, m0.frictionCombine, m1.rollingFriction, m1.frictionCombine);
        cp.m_combinedSpinningFriction = cp.m_combinedRollingFriction;
    }
    // A ball rolling across the seam of two flat triangles must not hop on the shared edge.
    const int flags = BT_TRIANGLE_CONVEX_DOUBLE_SIDED | BT_TRIANGLE_CONCAVE_DOUBLE_SIDED;
    btAdjustInternalEdgeContacts(cp, wrap1, wrap0, part1, index1, flags);
    btAdjustInternalEdgeContacts(cp, wrap0, wrap1, part0, index0, flags);
    return true;
}

void PhysicsWorld::Impl::settleContacts()
{
    const int count = dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold& m = *dispatcher->getManifoldByIndexInternal(i);
        if (m.getNumContacts() == 0) continue;
        const btCollisionObject* a = m.getBody0();
        const btCollisionObject* b = m.getBody1();
        const btScalar ra = sphereRadius(a);
        const btScalar rb = sphereRadius(b);
        if (ra > 0 || rb > 0) {
            // A sphere meets another sphere or a box at one point, the deepest. Against
            // triangles it may touch several faces, but each plane once: the internal-edge fix
            // turns a point on the seam of two coplanar triangles to the face's normal but
            // leaves it where it was, up to a sixth of a ball above a cushion's equator and
            // nearer than the face (a ball bounced off such a point with 7 % more energy). The
            // face's own point, at the foot, is the deeper one and stays. Points on a mesh are
            // not moved: an edge's point, pushed to the foot of its turned normal, would stand
            // in the air before a pocket's jaw.
            const bool convex = (ra > 0 || isBox(a)) && (rb > 0 || isBox(b));
            if (convex) {
                for (int p = 0; p < m.getNumContacts(); ++p) seatOnSphere(m.getContactPoint(p), a, ra, b, rb);
            }
            const btScalar sameFace = convex ? btScalar(-2) : btCos(btRadians(3));
            for (int p = m.getNumContacts(); p-- > 0;) {
                for (int q = 0; q < m.getNumContacts(); ++q) {
                    if (q == p) continue;
                    const btManifoldPoint& kept = m.getContactPoint(q);
                    const btManifoldPoint& other = m.getContactPoint(p);
                    if (kept.m_normalWorldOnB.dot(other.m_normalWorldOnB) < sameFace) continue;
                    if (kept.getDistance() < other.getDistance() ||
                        (kept.getDistance() == other.getDistance() && q < p)) {
                        m.removeContactPoint(p);  // moves the last point into p, which was looked at
                        break;
                    }
                }
            }
        }
        const Part* pa = partOf(a);
        const Part* pb = partOf(b);
        if (!pa || !pb) continue;
        for (int p = 0; p < m.getNumContacts(); ++p) {
            btManifoldPoint& cp = m.getContactPoint(p);
            const PhysicMaterial& ma = pa->collider(cp.m_index0)->material();
            const PhysicMaterial& mb = pb->collider(cp.m_index1)->material();
            const btScalar approach = approachSpeed(cp, a, b);
            cp.m_combinedRestitution = PhysicMaterial::restitution(ma, mb, std::max<btScalar>(approach, 0));
            compensateSpeculativeBounce(cp, *this, approach);
            if (ma.slowFriction > 0 || mb.slowFriction > 0) {
                btVector3 slide = velocityAt(a, cp.getPositionWorldOnA()) - velocityAt(b, cp.getPositionWorldOnB());
                slide -= cp.m_normalWorldOnB * slide.dot(cp.m_normalWorldOnB);
                cp.m_combinedFriction = PhysicMaterial::slidingFriction(ma, mb, slide.length());
            }
        }
    }
}

void preTick(btDynamicsWorld* world, btScalar)
{
    static_cast<PhysicsWorld::Impl*>(world->getWorldUserInfo())->beforeSubstep();
}

void postTick(btDynamicsWorld* world, btScalar)
{
    auto* impl = static_cast<PhysicsWorld::Impl*>(world->getWorldUserInfo());
    impl->gripAtNoses();
    impl->afterSubstep();
}

void PhysicsWorld::Impl::gripAtNoses()
{
    const int count = dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold& m = *dispatcher->getManifoldByIndexInternal(i);
        if (m.getNumContacts() == 0) continue;
        const Part* pa = partOf(m.getBody0());
        const Part* pb = partOf(m.getBody1());
        if (!pa || !pb) continue;
        for (int p = 0; p < m.getNumContacts(); ++p) {
            const btManifoldPoint& cp = m.getContactPoint(p);
            if (cp.getAppliedImpulse() <= 0) continue;
            const PhysicMaterial& ma = pa->collider(cp.m_index0)->material();
            const PhysicMaterial& mb = pb->collider(cp.m_index1)->material();
            // The ball is the moving sphere; the nose is the other side's material.
            const bool ballIsA = mb.noseGrip > 0 && sphereRadius(m.getBody0()) > 0;
            const bool ballIsB = ma.noseGrip > 0 && sphereRadius(m.getBody1()) > 0;
            if (!ballIsA && !ballIsB) continue;
            btRigidBody* ball =
                btRigidBody::upcast(const_cast<btCollisionObject*>(ballIsA ? m.getBody0() : m.getBody1()));
            if (!ball || ball->getInvMass() <= 0) continue;
            const PhysicMaterial& nose = ballIsA ? mb : ma;
            if (nose.noseGripsSideSpinOnly && !(ballIsA ? ma : mb).feelsNose) continue;
            const btScalar radius = sphereRadius(ball);
            // The normal from the nose towards the ball's centre, level.
            btVector3 n = ballIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
            n.setY(0);
            if (n.length2() < SIMD_EPSILON) continue;
            n.normalize();
            const btVector3 up(0, 1, 0);
            const btScalar h = nose.noseHeight;
            const btVector3 r = (-n * btSqrt(std::max<btScalar>(0, 1 - h * h)) + up * h) * radius;
            const btVector3 spin = ball->getAngularVelocity();
            // The slip along the nose: level and across the normal.
            const auto alongNose = [&n](btVector3 u) {
                u -= n * u.dot(n);
                u.setY(0);
                return u;
            };
            const btVector3 slipping = alongNose(ball->getLinearVelocity() + spin.cross(r));
            // Gripping only the side spin's share, the grip acts along that share's slip, and no
            // more than the whole slip has along it, so that it never adds energy.
            btVector3 t = nose.noseGripsSideSpinOnly ? alongNose(btVector3(0, spin.y(), 0).cross(r)) : slipping;
            const btScalar share = t.length();
            if (share < SIMD_EPSILON) continue;
            t /= share;
            const btScalar slip = std::min(slipping.dot(t), share);
            if (slip <= 0) continue;
            // A solid ball's contact point moves 1/m + R²/I = 3.5/m per unit of impulse across
            // its radius; the grip stops the slip or gives μ times the push, whichever is less.
            const btScalar mass = 1 / ball->getInvMass();
            const btScalar impulse = std::min(slip * mass / btScalar(3.5), nose.noseGrip * cp.getAppliedImpulse());
            ball->applyImpulse(-t * impulse, r);
        }
    }
}

void PhysicsWorld::Impl::beforeSubstep()
{
    for (auto& e : entries) {
        if (e->rigid) e->velocityBeforeSubstep = toGlm(e->rigid->getLinearVelocity());
    }
}

void PhysicsWorld::Impl::afterSubstep()
{
    // A pair touches from its first close (or pushing) point until Bullet drops its manifold,
    // which it does once the two bounding boxes part: a rolling or resting contact whose points
    // come and go in between begins only once.
    now.clear();
    const int count = dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        const Pair key = a < b ? Pair(a, b) : Pair(b, a);
        // A second manifold of the same pair (a compound body's other child).
        if (std::find(now.begin(), now.end(), key) != now.end()) continue;
        if (std::binary_search(touching.begin(), touching.end(), key)) {
            now.push_back(key);
            continue;
        }
        // A point still short of touching counts once the solver has pushed on it: a fast ball
        // turns back off such a point before the shapes meet.
        int begun = -1;
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            if (pt.getDistance() > kTouchDistance && pt.getAppliedImpulse() <= 0) continue;
            if (begun < 0 || pt.getDistance() < m->getContactPoint(begun).getDistance()) begun = p;
        }
        if (begun < 0) continue;
        now.push_back(key);

        Part* pa = partOf(a);
        Part* pb = partOf(b);
        if (!pa || !pb) continue;
        const btManifoldPoint& pt = m->getContactPoint(begun);
        Begin begin;
        begin.objectA = pa->entry->object;
        begin.objectB = pb->entry->object;
        begin.colliderA = pa->collider(pt.m_index0);
        begin.colliderB = pb->collider(pt.m_index1);
        begin.bodyA = pa->entry->body;
        begin.bodyB = pb->entry->body;
        begin.point = toGlm(pt.getPositionWorldOnB());
        begin.normalOnB = toGlm(pt.m_normalWorldOnB);
        const glm::vec3 va = pa->entry->rigid ? pa->entry->velocityBeforeSubstep : glm::vec3(0.0f);
        const glm::vec3 vb = pb->entry->rigid ? pb->entry->velocityBeforeSubstep : glm::vec3(0.0f);
        begin.relativeSpeed = glm::length(va - vb);
        begins.push_back(begin);
    }
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());
    touching.swap(now);
}

void PhysicsWorld::Impl::deliver()
{
    std::vector<Begin> batch;
    batch.swap(begins);
    for (const Begin& b : batch) {
        // An earlier callback of this batch may have destroyed either side.
        GameObject* a = b.objectA.get();
        GameObject* other = b.objectB.get();
        if (!a || !other) continue;
        Collision toA;
        toA.gameObject = other;
        toA.rigidbody = b.bodyB.get();
        toA.collider = b.colliderB.get();
        toA.point = b.point;
        toA.normal = b.normalOnB;
        toA.relativeSpeed = b.relativeSpeed;
        engine.sendCollision(*a, toA);

        a = b.objectA.get();
        other = b.objectB.get();
        if (!a || !other) continue;
        Collision toB;
        toB.gameObject = a;
        toB.rigidbody = b.bodyA.get();
        toB.collider = b.colliderA.get();
        toB.point = b.point;
        toB.normal = -b.normalOnB;
        toB.relativeSpeed = b.relativeSpeed;
        engine.sendCollision(*other, toB);
    }
}

float PhysicMaterial::combine(float a, PhysicCombine ruleA, float b, PhysicCombine ruleB)
{
    switch (std::max(ruleA, ruleB)) {
    case PhysicCombine::Average: return (a + b) * 0.5f;
    case PhysicCombine::Minimum: return std::min(a, b);
    case PhysicCombine::Multiply: return a * b;
    case PhysicCombine::Maximum: return std::max(a, b);
    }
    return (a + b) * 0.5f;
}

float PhysicMaterial::slidingFriction(const PhysicMaterial& a, const PhysicMaterial& b, float slideSpeed)
{
    const float base = combine(a.friction, a.frictionCombine, b.friction, b.frictionCombine);
    const float slow = combine(a.slowFriction, a.frictionCombine, b.slowFriction, b.frictionCombine);
    const float fade = std::max(a.slowFrictionFade, b.slowFrictionFade);
    return base + slow * std::exp(-fade * std::max(slideSpeed, 0.0f));
}

float PhysicMaterial::restitution(const PhysicMaterial& a, const PhysicMaterial& b, float approachSpeed)
{
    const float bounce = combine(a.bounciness, a.bounceCombine, b.bounciness, b.bounceCombine);
    const float fade = std::max(a.bounceFade, b.bounceFade);
    const float kept = std::max(0.5f, 1.0f - fade * std::max(approachSpeed, 0.0f));
    return bounce * std::min(a.restitutionScale, b.restitutionScale) * kept;
}

}  // namespace platform
