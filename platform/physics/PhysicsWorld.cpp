#include "platform/core/Engine.h"
#include "platform/device/Log.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsContacts.h"
#include "platform/physics/PhysicsImpl.h"

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>
#include <vector>

namespace platform {

PhysicsWorld::Impl::Impl(PhysicsWorld& o, Engine& e)
    : owner(o),
      engine(e),
      configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher(std::make_unique<btCollisionDispatcher>(configuration.get())),
      sphereBox(std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>()),
      boxSphere(std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>()),
      broadphase(std::make_unique<btDbvtBroadphase>()),
      solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world(std::make_unique<SolvedWorld>(dispatcher.get(), broadphase.get(), solver.get(), configuration.get()))
{
    // Bullet's default configuration leaves a sphere against a box to the general convex test
    // (GJK), which costs a ball resting on the bed several times the exact closest point. The
    // box's face is where it was (its margin is taken into the closest point the same way).
    boxSphere->m_swapped = true;
    dispatcher->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, sphereBox.get());
    dispatcher->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, boxSphere.get());
    gContactAddedCallback = &combineContact;
    world->setInternalTickCallback(&preTick, this, true);
    world->setInternalTickCallback(&postTick, this, false);
    gravity = owner.gravity;
    world->setGravity(toBt(gravity));
    // Overlap is always pushed out by moving positions, never by adding speed: Bullet's default
    // turns shallow overlap into velocity, which made a break gain energy.
    world->getSolverInfo().m_splitImpulse = 1;
    world->getSolverInfo().m_splitImpulsePenetrationThreshold = 1e9f;
}

// Bullet calls this after collision detection has filled the manifolds, so settleContacts runs on
// this substep's contacts before the solver reads them.
void SolvedWorld::solveConstraints(btContactSolverInfo& info)
{
    static_cast<PhysicsWorld::Impl*>(getWorldUserInfo())->settleContacts();
    btDiscreteDynamicsWorld::solveConstraints(info);
}

PhysicsWorld::Impl::~Impl()
{
    while (!entries.empty()) destroyEntry(*entries.back());
    // The world holds raw pointers to the solver, broadphase and dispatcher, and the dispatcher to
    // the configuration, so users go before what they use.
    world.reset();
    solver.reset();
    broadphase.reset();
    dispatcher.reset();
    configuration.reset();
}

void PhysicsWorld::Impl::sync()
{
    assert(!stepping && "the physics world was changed from inside its own step");
    for (auto& e : entries) e->seen = false;
    gravity = owner.gravity;
    world->setGravity(toBt(gravity));

    for (GameObject* object : engine.objects()) {
        if (!object->activeInHierarchy()) continue;
        std::vector<Collider*> colliders;
        for (Collider* c : object->getComponents<Collider>()) {
            if (c->enabled()) colliders.push_back(c);
        }
        const auto found = byObject.find(object);
        PhysicsEntry* e = found == byObject.end() ? nullptr : found->second;
        if (colliders.empty()) continue;  // unseen: its entry, if any, goes below
        RigidBody* body = object->getComponent<RigidBody>();
        const glm::vec3 scale = object->transform().lossyScale();
        // Colliders are compared in component order, so a mere reordering rebuilds the entry as
        // well.
        if (e && !e->matches(colliders, body, scale)) {
            destroyEntry(*e);
            e = nullptr;
        }
        if (!e) e = createEntry(*object, colliders, body, scale);
        e->seen = true;
        syncPose(*e);
        if (e->rigid) syncBody(*e);
    }
    // Walking from the end keeps the indices still to visit valid while destroyEntry shrinks the
    // list.
    for (std::size_t i = entries.size(); i-- > 0;) {
        if (!entries[i]->seen) destroyEntry(*entries[i]);
    }
}

// Picks enough substeps that the fastest awake body moves at most maxTravelPerSubstep in each, up
// to maxSubsteps. At speed 10, dt 0.02 and travel 0.06, 0.2 / 0.06 rounds up to 4. The result is
// at least 1, so step can divide by it.
int PhysicsWorld::Impl::substepsFor(float dt) const
{
    float fastest = 0.0f;
    for (const auto& e : entries) {
        if (e->rigid && e->rigid->isActive()) fastest = std::max(fastest, e->rigid->getLinearVelocity().length());
    }
    const float travel = std::max(owner.maxTravelPerSubstep, 1e-4f);
    const int wanted = static_cast<int>(std::ceil(fastest * dt / travel));
    return std::clamp(wanted, 1, std::max(owner.maxSubsteps, 1));
}

// Sleeping bodies are skipped, so their transforms and seen poses stay as they were.
void PhysicsWorld::Impl::writeBack()
{
    for (auto& e : entries) {
        if (!e->rigid || !e->rigid->isActive()) continue;
        const btTransform& pose = e->rigid->getWorldTransform();
        Transform& t = e->object->transform();
        t.setPosition(toGlm(pose.getOrigin()));
        t.setRotation(toGlm(pose.getRotation()));
        // Read back rather than keep what was written: a parent's inverse may round it.
        e->seenPosition = t.position();
        e->seenRotation = t.rotation();
    }
}

// ----------------------------------------------------------------------------------------------

RigidBody::RigidBody() = default;

// Speeds come through the getters, so a copy of a simulated body starts with its current motion.
// The Bullet body itself is not copied.
RigidBody::RigidBody(const RigidBody& other)
    : Copyable(other),
      mass(other.mass),
      useGravity(other.useGravity),
      linearDamping(other.linearDamping),
      angularDamping(other.angularDamping),
      continuousCollision(other.continuousCollision),
      m_velocity(other.velocity()),
      m_angularVelocity(other.angularVelocity())
{}

RigidBody::~RigidBody()
{
    if (m_native) m_native->world->owner.forget(*this);
}

glm::vec3 RigidBody::velocity() const { return m_native ? toGlm(m_native->body->getLinearVelocity()) : m_velocity; }

namespace {
// Waking a sleeper only for a real change lets still balls, zeroed every frame, sleep on; and a
// speed the body would be put to sleep with does not wake it, nor keep it awake: a ball's spin,
// damped a little each frame by its script and never quite zero, would otherwise hold it (and
// every ball touching it) awake and creeping for ever.
void pushVelocity(btRigidBody& rigid, const btVector3& v, bool angular)
{
    if ((angular ? rigid.getAngularVelocity() : rigid.getLinearVelocity()) == v) return;
    if (angular) {
        rigid.setAngularVelocity(v);
    } else {
        rigid.setLinearVelocity(v);
    }
    const btScalar sleepy = angular ? rigid.getAngularSleepingThreshold() : rigid.getLinearSleepingThreshold();
    if (v.length2() > sleepy * sleepy) rigid.activate(true);
}
}  // namespace

void RigidBody::setVelocity(glm::vec3 v)
{
    // Kept even when there is a Bullet body, but velocity() reads it only when there is none.
    m_velocity = v;
    if (m_native) pushVelocity(*m_native->body, toBt(v), false);
}

glm::vec3 RigidBody::angularVelocity() const
{
    return m_native ? toGlm(m_native->body->getAngularVelocity()) : m_angularVelocity;
}

void RigidBody::setAngularVelocity(glm::vec3 w)
{
    m_angularVelocity = w;
    if (m_native) pushVelocity(*m_native->body, toBt(w), true);
}

void RigidBody::onDestroy()
{
    if (m_native) m_native->world->owner.forget(*this);
}

void RigidBody::setNative(std::unique_ptr<Native> n) { m_native = std::move(n); }

PhysicsWorld::PhysicsWorld(Engine& engine) : m_impl(std::make_unique<Impl>(*this, engine)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::step(float dt)
{
    if (!(dt > 0.0f)) return;
    Impl& w = *m_impl;
    w.sync();
    const int n = w.substepsFor(dt);
    const float h = dt / static_cast<float>(n);
    w.stepping = true;
    w.substep = h;
    // maxSubSteps 0: Bullet takes exactly one internal step of h, with no interpolation.
    for (int i = 0; i < n; ++i) w.world->stepSimulation(h, 0, h);
    w.stepping = false;
    w.lastSubsteps = n;
    w.totalSubsteps += n;
    w.writeBack();
    w.deliver();
}

void PhysicsWorld::clear()
{
    while (!m_impl->entries.empty()) m_impl->destroyEntry(*m_impl->entries.back());
    m_impl->touching.clear();
    m_impl->begins.clear();
}

// The whole entry goes, with the object's other colliders; the next sync builds it again from
// those still enabled.
void PhysicsWorld::forget(Collider& collider)
{
    if (Collider::Native* native = collider.native()) {
        if (native->entry) m_impl->destroyEntry(*native->entry);
    }
}

void PhysicsWorld::forget(RigidBody& body)
{
    if (RigidBody::Native* native = body.native()) {
        if (native->entry) m_impl->destroyEntry(*native->entry);
    }
}

}  // namespace platform
