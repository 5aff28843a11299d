// Temporary: replaced by the Bullet world.
#include "platform/physics/Physics.h"
#include "platform/core/Engine.h"

namespace platform {
struct RigidBody::Native {};
struct Collider::Native {};
struct PhysicsWorld::Impl {};

RigidBody::RigidBody(const RigidBody& other)
    : Copyable(other), mass(other.mass), useGravity(other.useGravity), linearDamping(other.linearDamping),
      angularDamping(other.angularDamping), continuousCollision(other.continuousCollision),
      m_velocity(other.m_velocity), m_angularVelocity(other.m_angularVelocity)
{
}
RigidBody::RigidBody() = default;
RigidBody::~RigidBody() = default;
glm::vec3 RigidBody::velocity() const { return m_velocity; }
void RigidBody::setVelocity(glm::vec3 v) { m_velocity = v; }
glm::vec3 RigidBody::angularVelocity() const { return m_angularVelocity; }
void RigidBody::setAngularVelocity(glm::vec3 w) { m_angularVelocity = w; }
void RigidBody::onDestroy() {}
void RigidBody::setNative(std::unique_ptr<Native> n) { m_native = std::move(n); }

Collider::Collider(const Collider& other)
    : Copyable(other), shape(other.shape), radius(other.radius), halfExtents(other.halfExtents), mesh(other.mesh),
      center(other.center), isTrigger(other.isTrigger), m_material(other.m_material)
{
}
Collider::Collider() = default;
Collider::~Collider() = default;
void Collider::onDestroy() {}
void Collider::setNative(std::unique_ptr<Native> n) { m_native = std::move(n); }
Collider& Collider::sphere(GameObject& o, float r)
{
    auto& c = o.addComponent<Collider>();
    c.shape = ColliderShape::Sphere;
    c.radius = r;
    return c;
}
Collider& Collider::box(GameObject& o, glm::vec3 h, glm::vec3 center)
{
    auto& c = o.addComponent<Collider>();
    c.shape = ColliderShape::Box;
    c.halfExtents = h;
    c.center = center;
    return c;
}
Collider& Collider::triangles(GameObject& o, Mesh mesh)
{
    auto& c = o.addComponent<Collider>();
    c.shape = ColliderShape::Mesh;
    c.mesh = std::move(mesh);
    return c;
}

PhysicsWorld::PhysicsWorld(Engine&) {}
PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::step(float) {}
std::optional<RaycastHit> PhysicsWorld::raycast(glm::vec3, glm::vec3, float, std::uint32_t) { return {}; }
void PhysicsWorld::clear() {}
void PhysicsWorld::bodyVelocityChanged(RigidBody&) {}
void PhysicsWorld::forget(Collider&) {}
void PhysicsWorld::forget(RigidBody&) {}
}  // namespace platform
