#pragma once
#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <optional>

namespace platform {

class GameObject;
class RigidBody;
class Collider;

/// How the values of two touching materials make the value of the contact. When the two
/// materials ask for different rules, the later one in this list wins.
enum class PhysicCombine { Average, Minimum, Multiply, Maximum };

/// Surface response of one collider. Each collider holds its own copy; changes apply at once.
struct PhysicMaterial {
    float bounciness = 0.0f;  // restitution, 0 to 1
    float friction = 0.2f;
    float rollingFriction = 0.0f;
    PhysicCombine frictionCombine = PhysicCombine::Average;
    PhysicCombine bounceCombine = PhysicCombine::Average;
    /// The share of the combined bounciness a contact keeps; a contact takes the smaller of its
    /// two materials' values. A ball of 0.95 meets another at 0.95 x (its bounciness rule).
    float restitutionScale = 1.0f;
    /// How the bounce falls with the approach speed: the contact keeps 1 − bounceFade × speed
    /// (speed in units per second) of it, at least half; a contact takes the larger value.
    float bounceFade = 0.0f;
    /// Friction that falls with the sliding speed v (units/s) at the contact: the contact's
    /// friction is the combined `friction` + `slowFriction` × e^(−slowFrictionFade × v), both
    /// combined by the friction rule (the larger fade wins). 0: a constant friction.
    float slowFriction = 0.0f;
    float slowFrictionFade = 0.0f;
    /// A cushion's nose: Coulomb friction of this coefficient against the ball's horizontal
    /// slip only, at a point `noseHeight` radii above the ball's centre. Spin about the vertical
    /// then changes how the ball leaves, while the roll's spin lifts nothing. 0: none.
    float noseGrip = 0.0f;
    float noseHeight = 0.0f;
    /// The nose grips only the slip that the spin about the vertical (side spin) makes, and only
    /// on a ball whose material feels it (`feelsNose`).
    bool noseGripsSideSpinOnly = false;
    /// A ball's material: a nose that grips side spin only grips this ball.
    bool feelsNose = true;

    /// The contact value of two materials' values under their combine rules.
    static float combine(float a, PhysicCombine ruleA, float b, PhysicCombine ruleB);
    /// The friction of a contact of `a` and `b` sliding over each other at `slideSpeed` (units/s).
    static float slidingFriction(const PhysicMaterial& a, const PhysicMaterial& b, float slideSpeed);
    /// The restitution of a contact of `a` and `b` closing at `approachSpeed` (units/s).
    static float restitution(const PhysicMaterial& a, const PhysicMaterial& b, float approachSpeed);
};

/// What a collision-begin callback is told about the other side. Borrowed for the call only.
struct Collision {
    GameObject* gameObject = nullptr;  // the other object
    RigidBody* rigidbody = nullptr;    // the other object's body, null for static colliders
    Collider* collider = nullptr;      // the other collider
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // from the other collider towards this one
    float relativeSpeed = 0.0f;
};

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    GameObject* gameObject = nullptr;
    Collider* collider = nullptr;
};

/// Makes the object's colliders a moving body. Moving the object's transform moves the body.
class RigidBody : public Copyable<RigidBody> {
public:
    RigidBody();
    RigidBody(const RigidBody& other);
    ~RigidBody() override;

    float mass = 1.0f;
    bool useGravity = true;
    float linearDamping = 0.0f;  // fraction of speed lost per second
    float angularDamping = 0.0f;
    bool continuousCollision = true;

    glm::vec3 velocity() const;
    void setVelocity(glm::vec3 v);
    glm::vec3 angularVelocity() const;  // radians per second
    void setAngularVelocity(glm::vec3 w);

    void onDestroy() override;

    struct Native;  // the physics world's data for this body
    Native* native() const { return m_native.get(); }
    void setNative(std::unique_ptr<Native> native);

private:
    glm::vec3 m_velocity{0.0f};
    glm::vec3 m_angularVelocity{0.0f};
    std::unique_ptr<Native> m_native;
};

enum class ColliderShape { Sphere, Box, Mesh };

/// A collision shape on an object, static unless the object has a RigidBody.
class Collider : public Copyable<Collider> {
public:
    Collider();
    Collider(const Collider& other);
    ~Collider() override;

    ColliderShape shape = ColliderShape::Sphere;
    float radius = 0.5f;          // Sphere
    glm::vec3 halfExtents{0.5f};  // Box
    Mesh mesh;                    // Mesh: static triangles in local units
    glm::vec3 center{0.0f};       // local offset of the shape
    /// A trigger reports contacts but does not push back.
    bool isTrigger = false;

    PhysicMaterial& material() { return m_material; }
    const PhysicMaterial& material() const { return m_material; }

    void onDestroy() override;

    struct Native;
    Native* native() const { return m_native.get(); }
    void setNative(std::unique_ptr<Native> native);

    static Collider& sphere(GameObject& object, float radius);
    static Collider& box(GameObject& object, glm::vec3 halfExtents, glm::vec3 center = glm::vec3(0.0f));
    static Collider& triangles(GameObject& object, Mesh mesh);

private:
    PhysicMaterial m_material;
    std::unique_ptr<Native> m_native;
};

/// The rigid-body world of the scene (Bullet). The engine steps it at a fixed rate; collision
/// begin events go to the components of both objects.
class PhysicsWorld {
public:
    explicit PhysicsWorld(class Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    glm::vec3 gravity{0.0f, -9.81f, 0.0f};

    /// Advances by dt: takes in new, moved and removed colliders, simulates, reports contacts.
    void step(float dt);

    /// The first collider hit along the ray within maxDistance whose object's layer is in
    /// layerMask. A collider the ray starts inside is not reported.
    std::optional<RaycastHit> raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                      std::uint32_t layerMask = 0xFFFFFFFFu);

    /// Drops everything (scene unload).
    void clear();

    /// What the last step simulated (benchmarks and tests).
    struct Stats {
        int bodies = 0;               // moving bodies in the world
        int staticObjects = 0;        // static colliders in the world
        int substeps = 0;             // internal steps of the last step()
        long long totalSubsteps = 0;  // internal steps of every step() since the world was made
    };
    Stats stats() const;

    /// Longest distance a body may travel in one internal step; step() cuts its dt finer when
    /// the fastest body would go farther (world units).
    float maxTravelPerSubstep = 0.03f;
    /// Upper bound on internal steps per step() call.
    int maxSubsteps = 16;

    // Calls from RigidBody and Collider.
    void forget(Collider& collider);
    void forget(RigidBody& body);

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform
