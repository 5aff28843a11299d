// The world's record of one scene object in Bullet: its shapes, collision objects and the
// settings last given to them. Private to platform/physics.
#pragma once
#include "platform/physics/Physics.h"

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace platform {

// What a collider looked like when its Bullet shape was made; any change rebuilds the shape.
struct ColliderKey {
    Collider* collider = nullptr;
    ColliderShape shape = ColliderShape::Sphere;
    float radius = 0.0f;
    glm::vec3 halfExtents{0.0f};
    glm::vec3 center{0.0f};
    bool isTrigger = false;
    const MeshData* mesh = nullptr;

    explicit ColliderKey(Collider& c)
        : collider(&c),
          shape(c.shape),
          radius(c.radius),
          halfExtents(c.halfExtents),
          center(c.center),
          isTrigger(c.isTrigger),
          mesh(c.mesh.get())
    {}
    bool operator==(const ColliderKey& o) const
    {
        return collider == o.collider && shape == o.shape && radius == o.radius && halfExtents == o.halfExtents &&
               center == o.center && isTrigger == o.isTrigger && mesh == o.mesh;
    }
};

// One scene object in the Bullet world: a moving body with all its colliders as one shape, or
// one static collision object per collider.
struct PhysicsEntry {
    PhysicsWorld::Impl* world = nullptr;
    GameObject* object = nullptr;
    RigidBody* body = nullptr;
    std::vector<ColliderKey> keys;
    glm::vec3 scale{1.0f};

    // What a Bullet collision object stands for; its user pointer. `colliders` are in the
    // order of the compound's children.
    struct Part {
        PhysicsEntry* entry = nullptr;
        std::vector<Collider*> colliders;
        // Where each collider's shape sits in the collision object's frame. A static collider's
        // offset is put into its collision object's pose instead (no compound around it), so
        // its own is zero.
        std::vector<glm::vec3> offsets;
        glm::vec3 poseOffset{0.0f};
        Collider* collider(int index) const
        {
            if (colliders.size() == 1 || index < 0 || index >= static_cast<int>(colliders.size())) return colliders[0];
            return colliders[static_cast<std::size_t>(index)];
        }
    };

    // Bullet data in creation order; Impl::destroyEntry frees it in reverse.
    std::vector<Mesh> meshes;  // the triangles Bullet reads in place
    std::vector<std::unique_ptr<btTriangleIndexVertexArray>> meshArrays;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;  // children before the compound
    std::vector<std::unique_ptr<btTriangleInfoMap>> edgeInfos;
    std::vector<std::unique_ptr<Part>> parts;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    btRigidBody* rigid = nullptr;  // objects[0] when the entry moves

    // The transform as last taken in or written back: a difference means game code moved it.
    glm::vec3 seenPosition{0.0f};
    glm::quat seenRotation{1.0f, 0.0f, 0.0f, 0.0f};

    // Body settings as last given to Bullet.
    float mass = -1.0f;
    bool useGravity = true;
    glm::vec3 gravity{0.0f};
    float linearDamping = -1.0f;
    float angularDamping = -1.0f;
    int continuous = -1;  // -1: not set yet
    float boundingRadius = 0.5f;

    glm::vec3 velocityBeforeSubstep{0.0f};
    bool seen = false;

    bool matches(const std::vector<Collider*>& colliders, RigidBody* rb, glm::vec3 s) const
    {
        if (rb != body || s != scale || colliders.size() != keys.size()) return false;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (!(keys[i] == ColliderKey(*colliders[i]))) return false;
        }
        return true;
    }
};

using Part = PhysicsEntry::Part;

inline Part* partOf(const btCollisionObject* object) { return static_cast<Part*>(object->getUserPointer()); }

}  // namespace platform
