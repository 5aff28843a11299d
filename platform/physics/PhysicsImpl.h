// The Bullet world behind PhysicsWorld, shared by its source files (world, shapes, contacts,
// queries). Private to platform/physics.
#pragma once
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsShapes.h"

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {

class Engine;

inline btVector3 toBt(glm::vec3 v) { return {v.x, v.y, v.z}; }
inline glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat toGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

struct RigidBody::Native {
    PhysicsWorld::Impl* world = nullptr;
    struct PhysicsEntry* entry = nullptr;
    btRigidBody* body = nullptr;
};

struct Collider::Native {
    PhysicsWorld::Impl* world = nullptr;
    struct PhysicsEntry* entry = nullptr;
};

// Bullet's world with our pass over the contacts between its collision detection and its
// solver (the world's user info is its PhysicsWorld::Impl).
class SolvedWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void solveConstraints(btContactSolverInfo& info) override;
};

struct PhysicsWorld::Impl {
    Impl(PhysicsWorld& owner, Engine& engine);
    ~Impl();

    void sync();
    PhysicsEntry* createEntry(GameObject& object, const std::vector<Collider*>& colliders, RigidBody* body,
                              glm::vec3 scale);
    void destroyEntry(PhysicsEntry& entry);
    void syncPose(PhysicsEntry& entry);
    void syncBody(PhysicsEntry& entry);
    int substepsFor(float dt) const;
    void writeBack();
    void deliver();
    void beforeSubstep();
    /// Between collision detection and the solver: a sphere's points on the line through its
    /// centre, one per face, and each point's bounce for this internal step.
    void settleContacts();
    void afterSubstep();
    /// After the solver: the grip of cushion noses on the balls' horizontal slip.
    void gripAtNoses();

    PhysicsWorld& owner;
    Engine& engine;

    // Bullet's core, in creation order; the destructor frees it in reverse.
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    // Sphere against box by its closest point, not the general convex test (the balls on the
    // bed, the cushions and the catch box): both orders of the pair.
    std::unique_ptr<btCollisionAlgorithmCreateFunc> sphereBox, boxSphere;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;

    // Creation order, so that every run inserts into Bullet in the same order.
    std::vector<std::unique_ptr<PhysicsEntry>> entries;
    std::unordered_map<const GameObject*, PhysicsEntry*> byObject;
    glm::vec3 gravity{0.0f};

    using Pair = std::pair<const btCollisionObject*, const btCollisionObject*>;
    // The pairs touching after the last substep, sorted; `now` is the next substep's, kept to
    // reuse its room.
    std::vector<Pair> touching, now;

    struct Begin {
        Ref<GameObject> objectA, objectB;
        Ref<Collider> colliderA, colliderB;
        Ref<RigidBody> bodyA, bodyB;
        glm::vec3 point{0.0f};
        glm::vec3 normalOnB{0.0f};  // from B towards A
        float relativeSpeed = 0.0f;
    };
    std::vector<Begin> begins;
    int lastSubsteps = 0;
    long long totalSubsteps = 0;
    float substep = 1.0f / 120.0f;  // seconds of the internal step under way
    bool stepping = false;
};

}  // namespace platform
