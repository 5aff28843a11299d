#include "platform/physics/Physics.h"
#include "platform/core/Engine.h"
#include "platform/device/Log.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {

namespace {

btVector3 toBt(glm::vec3 v) { return {v.x, v.y, v.z}; }
glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion toBt(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
glm::quat toGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

// Bodies slower than this (units/s, rad/s) for two seconds go to sleep. Bullet's defaults suit
// metres; a ball creeping the last few centimetres of a roll must stay awake.
constexpr float kSleepLinear = 0.05f;
constexpr float kSleepAngular = 0.1f;
// A pair has begun to touch once a contact point is this close (units); it keeps touching while
// Bullet keeps any point for it, so a resting contact that breathes gives no second event.
constexpr float kTouchDistance = 0.001f;

}  // namespace

struct RigidBody::Native {
    PhysicsWorld::Impl* world = nullptr;
    struct PhysicsEntry* entry = nullptr;
    btRigidBody* body = nullptr;
};

struct Collider::Native {
    PhysicsWorld::Impl* world = nullptr;
    struct PhysicsEntry* entry = nullptr;
};

namespace {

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
        : collider(&c), shape(c.shape), radius(c.radius), halfExtents(c.halfExtents), center(c.center),
          isTrigger(c.isTrigger), mesh(c.mesh.get())
    {
    }
    bool operator==(const ColliderKey& o) const
    {
        return collider == o.collider && shape == o.shape && radius == o.radius && halfExtents == o.halfExtents &&
               center == o.center && isTrigger == o.isTrigger && mesh == o.mesh;
    }
};

}  // namespace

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

struct PhysicsWorld::Impl {
    Impl(PhysicsWorld& owner, Engine& engine);
    ~Impl();

    void sync();
    PhysicsEntry* createEntry(GameObject& object, const std::vector<Collider*>& colliders, RigidBody* body, glm::vec3 scale);
    void destroyEntry(PhysicsEntry& entry);
    void syncPose(PhysicsEntry& entry);
    void syncBody(PhysicsEntry& entry);
    int substepsFor(float dt) const;
    void writeBack();
    void deliver();
    void beforeSubstep();
    void afterSubstep();

    PhysicsWorld& owner;
    Engine& engine;

    // Bullet's core, in creation order; the destructor frees it in reverse.
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;

    // Creation order, so that every run inserts into Bullet in the same order.
    std::vector<std::unique_ptr<PhysicsEntry>> entries;
    std::unordered_map<const GameObject*, PhysicsEntry*> byObject;
    glm::vec3 gravity{0.0f};

    using Pair = std::pair<const btCollisionObject*, const btCollisionObject*>;
    std::set<Pair> touching;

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
    float substep = 1.0f / 120.0f;  // seconds of the internal step under way
    bool stepping = false;
};

namespace {

Part* partOf(const btCollisionObject* object) { return static_cast<Part*>(object->getUserPointer()); }

btVector3 velocityAt(const btCollisionObject* object, const btVector3& point)
{
    const btRigidBody* body = btRigidBody::upcast(object);
    return body ? body->getVelocityInLocalPoint(point - body->getCenterOfMassPosition()) : btVector3(0, 0, 0);
}

// Bullet makes contact points a little before two shapes touch, and its solver then takes the
// remaining gap off the bounce: a ball dropped on a box came back at less than half its speed.
// For such a point the bounce is raised so that the ball leaves at restitution x its speed, as
// it would after closing the gap; a point the body will not reach this step gets no bounce.
void compensateSpeculativeBounce(btManifoldPoint& cp, const PhysicsWorld::Impl& world, const btCollisionObject* a,
                                 const btCollisionObject* b)
{
    const btScalar gap = cp.getDistance();
    if (gap <= 0 || cp.m_combinedRestitution <= 0) return;
    const btScalar approach =
        -(velocityAt(a, cp.getPositionWorldOnA()) - velocityAt(b, cp.getPositionWorldOnB())).dot(cp.m_normalWorldOnB);
    const btScalar h = world.substep;
    cp.m_combinedRestitution = approach * h > gap ? cp.m_combinedRestitution + gap / (h * approach) : 0;
}

// Bullet asks for every contact point it makes or refreshes, so the colliders' current materials
// (a ball's bounce changes while it rolls) apply from the next internal step on.
bool combineContact(btManifoldPoint& cp, const btCollisionObjectWrapper* wrap0, int part0, int index0,
                    const btCollisionObjectWrapper* wrap1, int part1, int index1)
{
    const Part* p0 = partOf(wrap0->getCollisionObject());
    const Part* p1 = partOf(wrap1->getCollisionObject());
    if (p0 && p1) {
        const PhysicMaterial& m0 = p0->collider(index0)->material();
        const PhysicMaterial& m1 = p1->collider(index1)->material();
        cp.m_combinedFriction = PhysicMaterial::combine(m0.friction, m0.frictionCombine, m1.friction, m1.frictionCombine);
        cp.m_combinedRestitution =
            PhysicMaterial::combine(m0.bounciness, m0.bounceCombine, m1.bounciness, m1.bounceCombine);
        cp.m_combinedRollingFriction = PhysicMaterial::combine(m0.rollingFriction, m0.frictionCombine,
                                                               m1.rollingFriction, m1.frictionCombine);
        cp.m_combinedSpinningFriction = cp.m_combinedRollingFriction;
        compensateSpeculativeBounce(cp, *p0->entry->world, wrap0->getCollisionObject(), wrap1->getCollisionObject());
    }
    // A ball rolling across the seam of two flat triangles must not hop on the shared edge.
    const int flags = BT_TRIANGLE_CONVEX_DOUBLE_SIDED | BT_TRIANGLE_CONCAVE_DOUBLE_SIDED;
    btAdjustInternalEdgeContacts(cp, wrap1, wrap0, part1, index1, flags);
    btAdjustInternalEdgeContacts(cp, wrap0, wrap1, part0, index0, flags);
    return true;
}

void preTick(btDynamicsWorld* world, btScalar)
{
    static_cast<PhysicsWorld::Impl*>(world->getWorldUserInfo())->beforeSubstep();
}

void postTick(btDynamicsWorld* world, btScalar)
{
    static_cast<PhysicsWorld::Impl*>(world->getWorldUserInfo())->afterSubstep();
}

// The origin lies inside the collider (sphere or box; triangles have no inside).
bool contains(const btCollisionObject& object, const Part& part, const btVector3& point, glm::vec3 scale)
{
    const btTransform& pose = object.getWorldTransform();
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

}  // namespace

PhysicsWorld::Impl::Impl(PhysicsWorld& o, Engine& e)
    : owner(o),
      engine(e),
      configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher(std::make_unique<btCollisionDispatcher>(configuration.get())),
      broadphase(std::make_unique<btDbvtBroadphase>()),
      solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world(std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                      configuration.get()))
{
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

PhysicsWorld::Impl::~Impl()
{
    while (!entries.empty()) destroyEntry(*entries.back());
    world.reset();
    solver.reset();
    broadphase.reset();
    dispatcher.reset();
    configuration.reset();
}

PhysicsEntry* PhysicsWorld::Impl::createEntry(GameObject& object, const std::vector<Collider*>& colliders, RigidBody* body,
                                       glm::vec3 scale)
{
    auto made = std::make_unique<PhysicsEntry>();
    PhysicsEntry& e = *made;
    e.world = this;
    e.object = &object;
    e.body = body;
    e.scale = scale;
    for (Collider* c : colliders) e.keys.emplace_back(*c);
    const float uniform = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});

    // One Bullet shape per collider; null for one that cannot be built here.
    auto makeShape = [&](Collider& c) -> btCollisionShape* {
        switch (c.shape) {
        case ColliderShape::Sphere: {
            if (!(c.radius > 0.0f)) {
                log::warn("physics: '" + object.name + "' has a sphere collider of radius <= 0; it collides with nothing");
                return nullptr;
            }
            e.shapes.push_back(std::make_unique<btSphereShape>(c.radius * uniform));
            return e.shapes.back().get();
        }
        case ColliderShape::Box: {
            const glm::vec3 h = glm::abs(c.halfExtents * scale);
            if (!(h.x > 0.0f && h.y > 0.0f && h.z > 0.0f)) {
                log::warn("physics: '" + object.name + "' has a box collider without volume; it collides with nothing");
                return nullptr;
            }
            auto box = std::make_unique<btBoxShape>(toBt(h));
            // Bullet rounds box edges by the margin; keep that small against thin boxes.
            box->setMargin(std::min(0.04f, 0.2f * std::min({h.x, h.y, h.z})));
            e.shapes.push_back(std::move(box));
            return e.shapes.back().get();
        }
        case ColliderShape::Mesh: {
            if (body) {
                log::warn("physics: '" + object.name +
                          "' has a triangle collider on a moving body; triangles are static only, it is left out");
                return nullptr;
            }
            const MeshData* m = c.mesh.get();
            const bool indicesOk = m && !m->indices.empty() && m->indices.size() % 3 == 0 &&
                                   std::all_of(m->indices.begin(), m->indices.end(),
                                               [&](std::uint32_t i) { return i < m->positions.size(); });
            if (!indicesOk) {
                log::warn("physics: '" + object.name +
                          "' has a triangle collider with no triangles or bad indices; it collides with nothing");
                return nullptr;
            }
            e.meshes.push_back(c.mesh);
            btIndexedMesh part;
            part.m_numTriangles = static_cast<int>(m->indices.size() / 3);
            part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(m->indices.data());
            part.m_triangleIndexStride = 3 * sizeof(std::uint32_t);
            part.m_numVertices = static_cast<int>(m->positions.size());
            part.m_vertexBase = reinterpret_cast<const unsigned char*>(m->positions.data());
            part.m_vertexStride = sizeof(glm::vec3);
            part.m_indexType = PHY_INTEGER;
            part.m_vertexType = PHY_FLOAT;
            auto array = std::make_unique<btTriangleIndexVertexArray>();
            array->addIndexedMesh(part, PHY_INTEGER);
            auto shape = std::make_unique<btBvhTriangleMeshShape>(array.get(), true, true);
            if (scale != glm::vec3(1.0f)) shape->setLocalScaling(toBt(scale));
            auto edges = std::make_unique<btTriangleInfoMap>();
            btGenerateInternalEdgeInfo(shape.get(), edges.get());
            e.meshArrays.push_back(std::move(array));
            e.edgeInfos.push_back(std::move(edges));
            e.shapes.push_back(std::move(shape));
            return e.shapes.back().get();
        }
        }
        return nullptr;
    };

    const btTransform pose(toBt(object.transform().rotation()), toBt(object.transform().position()));
    auto configure = [&](btCollisionObject& co, Part& part, bool trigger) {
        co.setUserPointer(&part);
        int flags = co.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
        if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        co.setCollisionFlags(flags);
        co.setWorldTransform(pose);
        co.setInterpolationWorldTransform(pose);
    };

    if (body) {
        auto part = std::make_unique<Part>();
        part->entry = &e;
        std::vector<std::pair<btCollisionShape*, glm::vec3>> children;
        bool trigger = true;
        for (Collider* c : colliders) {
            if (btCollisionShape* s = makeShape(*c)) {
                children.emplace_back(s, c->center * scale);
                part->colliders.push_back(c);
                part->offsets.push_back(c->center * scale);
                trigger = trigger && c->isTrigger;
            }
        }
        if (!children.empty()) {
            btCollisionShape* shape = children[0].first;
            if (children.size() > 1 || children[0].second != glm::vec3(0.0f)) {
                auto compound = std::make_unique<btCompoundShape>();
                for (auto& [child, offset] : children) {
                    compound->addChildShape(btTransform(btQuaternion::getIdentity(), toBt(offset)), child);
                }
                e.shapes.push_back(std::move(compound));
                shape = e.shapes.back().get();
            }
            btVector3 centre;
            btScalar radius = 0.5f;
            shape->getBoundingSphere(centre, radius);
            e.boundingRadius = radius;
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape);
            auto rigid = std::make_unique<btRigidBody>(info);
            configure(*rigid, *part, trigger);
            rigid->setSleepingThresholds(kSleepLinear, kSleepAngular);
            rigid->setFlags(rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            e.rigid = rigid.get();
            world->addRigidBody(rigid.get());
            e.objects.push_back(std::move(rigid));
            e.parts.push_back(std::move(part));
            syncBody(e);
            e.rigid->setLinearVelocity(toBt(body->velocity()));
            e.rigid->setAngularVelocity(toBt(body->angularVelocity()));
            auto native = std::make_unique<RigidBody::Native>();
            native->world = this;
            native->entry = &e;
            native->body = e.rigid;
            body->setNative(std::move(native));
        }
    } else {
        for (Collider* c : colliders) {
            btCollisionShape* shape = makeShape(*c);
            if (!shape) continue;
            auto part = std::make_unique<Part>();
            part->entry = &e;
            part->colliders.push_back(c);
            part->offsets.push_back(glm::vec3(0.0f));
            part->poseOffset = c->center * scale;
            auto co = std::make_unique<btCollisionObject>();
            co->setCollisionShape(shape);
            configure(*co, *part, c->isTrigger);
            co->setWorldTransform(pose * btTransform(btQuaternion::getIdentity(), toBt(part->poseOffset)));
            co->setInterpolationWorldTransform(co->getWorldTransform());
            world->addCollisionObject(co.get(), btBroadphaseProxy::StaticFilter,
                                      btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            e.objects.push_back(std::move(co));
            e.parts.push_back(std::move(part));
        }
    }

    for (Collider* c : colliders) {
        auto native = std::make_unique<Collider::Native>();
        native->world = this;
        native->entry = &e;
        c->setNative(std::move(native));
    }
    e.seenPosition = object.transform().position();
    e.seenRotation = object.transform().rotation();
    byObject[&object] = &e;
    entries.push_back(std::move(made));
    return &e;
}

void PhysicsWorld::Impl::destroyEntry(PhysicsEntry& e)
{
    if (e.body) {
        // The component keeps the motion while it is out of the world (inactive, rebuilt).
        const glm::vec3 v = e.body->velocity();
        const glm::vec3 w = e.body->angularVelocity();
        e.body->setNative(nullptr);
        e.body->setVelocity(v);
        e.body->setAngularVelocity(w);
    }
    for (ColliderKey& key : e.keys) key.collider->setNative(nullptr);
    for (auto it = touching.begin(); it != touching.end();) {
        const bool mine = std::any_of(e.objects.begin(), e.objects.end(), [&](const auto& co) {
            return it->first == co.get() || it->second == co.get();
        });
        it = mine ? touching.erase(it) : std::next(it);
    }
    // Bullet's objects refer to shapes, shapes to triangle arrays, arrays to the meshes: free in
    // that order, after taking the objects out of the world.
    for (auto it = e.objects.rbegin(); it != e.objects.rend(); ++it) {
        if (btRigidBody* rigid = btRigidBody::upcast(it->get())) {
            world->removeRigidBody(rigid);
        } else {
            world->removeCollisionObject(it->get());
        }
    }
    e.objects.clear();
    e.rigid = nullptr;
    e.parts.clear();
    while (!e.shapes.empty()) e.shapes.pop_back();
    e.edgeInfos.clear();
    e.meshArrays.clear();
    e.meshes.clear();

    byObject.erase(e.object);
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const auto& p) { return p.get() == &e; });
    assert(found != entries.end() && "destroyed a physics entry that is not in the world");
    entries.erase(found);
}

void PhysicsWorld::Impl::syncPose(PhysicsEntry& e)
{
    Transform& t = e.object->transform();
    const glm::vec3 p = t.position();
    const glm::quat q = t.rotation();
    if (p == e.seenPosition && q == e.seenRotation) return;
    // Game code moved it (a re-spot, a placed copy): the body jumps there, keeping its motion.
    const btTransform pose(toBt(q), toBt(p));
    for (auto& co : e.objects) {
        if (btRigidBody* rigid = btRigidBody::upcast(co.get())) {
            rigid->setCenterOfMassTransform(pose);
            rigid->activate(true);
        } else {
            const btTransform placed = pose * btTransform(btQuaternion::getIdentity(), toBt(partOf(co.get())->poseOffset));
            co->setWorldTransform(placed);
            co->setInterpolationWorldTransform(placed);
        }
        world->updateSingleAabb(co.get());
    }
    e.seenPosition = p;
    e.seenRotation = q;
}

void PhysicsWorld::Impl::syncBody(PhysicsEntry& e)
{
    RigidBody& b = *e.body;
    btRigidBody& rigid = *e.rigid;
    float mass = b.mass;
    if (!(mass > 0.0f)) mass = 1e-3f;  // Bullet would make it static; keep it a (very light) body
    if (mass != e.mass) {
        btVector3 inertia(0, 0, 0);
        rigid.getCollisionShape()->calculateLocalInertia(mass, inertia);
        rigid.setMassProps(mass, inertia);
        rigid.updateInertiaTensor();
        e.mass = mass;
    }
    if (b.useGravity != e.useGravity || gravity != e.gravity) {
        rigid.setGravity(b.useGravity ? toBt(gravity) : btVector3(0, 0, 0));
        if (b.useGravity != e.useGravity) rigid.activate(true);
        e.useGravity = b.useGravity;
        e.gravity = gravity;
    }
    if (b.linearDamping != e.linearDamping || b.angularDamping != e.angularDamping) {
        rigid.setDamping(std::clamp(b.linearDamping, 0.0f, 1.0f), std::clamp(b.angularDamping, 0.0f, 1.0f));
        e.linearDamping = b.linearDamping;
        e.angularDamping = b.angularDamping;
    }
    if (static_cast<int>(b.continuousCollision) != e.continuous) {
        // A safety net only: the substeps keep travel far below this, so it never turns the
        // bounce of a normal hit into Bullet's dead predictive contact.
        rigid.setCcdMotionThreshold(b.continuousCollision ? e.boundingRadius * 0.4f : 0.0f);
        rigid.setCcdSweptSphereRadius(e.boundingRadius * 0.5f);
        e.continuous = static_cast<int>(b.continuousCollision);
    }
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
        if (e && !e->matches(colliders, body, scale)) {
            destroyEntry(*e);
            e = nullptr;
        }
        if (!e) e = createEntry(*object, colliders, body, scale);
        e->seen = true;
        syncPose(*e);
        if (e->rigid) syncBody(*e);
    }
    for (std::size_t i = entries.size(); i-- > 0;) {
        if (!entries[i]->seen) destroyEntry(*entries[i]);
    }
}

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
    std::set<Pair> now;
    const int count = dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        const Pair key = a < b ? Pair(a, b) : Pair(b, a);
        if (now.count(key)) continue;  // a second manifold of the same pair
        if (touching.count(key)) {
            now.insert(key);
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
        now.insert(key);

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
    touching.swap(now);
}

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

// ----------------------------------------------------------------------------------------------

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

RigidBody::RigidBody() = default;

RigidBody::RigidBody(const RigidBody& other)
    : Copyable(other), mass(other.mass), useGravity(other.useGravity), linearDamping(other.linearDamping),
      angularDamping(other.angularDamping), continuousCollision(other.continuousCollision),
      m_velocity(other.velocity()), m_angularVelocity(other.angularVelocity())
{
}

RigidBody::~RigidBody()
{
    if (m_native) m_native->world->owner.forget(*this);
}

glm::vec3 RigidBody::velocity() const { return m_native ? toGlm(m_native->body->getLinearVelocity()) : m_velocity; }

namespace {
// Waking a sleeper only for a real change lets still balls, zeroed every frame, sleep on.
void pushVelocity(btRigidBody& rigid, const btVector3& v, bool angular)
{
    if ((angular ? rigid.getAngularVelocity() : rigid.getLinearVelocity()) == v) return;
    if (angular) {
        rigid.setAngularVelocity(v);
    } else {
        rigid.setLinearVelocity(v);
    }
    if (!v.fuzzyZero()) rigid.activate(true);
}
}  // namespace

void RigidBody::setVelocity(glm::vec3 v)
{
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

Collider::Collider() = default;

Collider::Collider(const Collider& other)
    : Copyable(other), shape(other.shape), radius(other.radius), halfExtents(other.halfExtents), mesh(other.mesh),
      center(other.center), isTrigger(other.isTrigger), m_material(other.m_material)
{
}

Collider::~Collider()
{
    if (m_native) m_native->world->owner.forget(*this);
}

void Collider::onDestroy()
{
    if (m_native) m_native->world->owner.forget(*this);
}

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
    w.writeBack();
    w.deliver();
}

std::optional<RaycastHit> PhysicsWorld::raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                std::uint32_t layerMask)
{
    const float length = glm::length(direction);
    if (!(length > 1e-6f) || !(maxDistance > 0.0f)) return std::nullopt;
    maxDistance = std::min(maxDistance, 1e5f);
    Impl& w = *m_impl;
    if (!w.stepping) w.sync();  // objects placed since the last step are hit where they are now

    struct Closest : btCollisionWorld::RayResultCallback {
        btVector3 from;
        std::uint32_t mask = 0;
        btVector3 normal{0, 0, 0};
        int childIndex = -1;

        bool needsCollision(btBroadphaseProxy* proxy) const override
        {
            const auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const Part* part = partOf(co);
            if (!part) return false;
            const int layer = part->entry->object->layer;
            const std::uint32_t bit = layer >= 0 && layer < 32 ? (1u << layer) : 1u;
            return (mask & bit) != 0;
        }

        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override
        {
            const Part* part = partOf(r.m_collisionObject);
            if (contains(*r.m_collisionObject, *part, from, part->entry->scale)) return m_closestHitFraction;
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            normal = normalInWorldSpace ? r.m_hitNormalLocal
                                        : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            return r.m_hitFraction;
        }
    };

    const glm::vec3 dir = direction / length;
    const btVector3 from = toBt(origin);
    const btVector3 to = toBt(origin + dir * maxDistance);
    Closest result;
    result.from = from;
    result.mask = layerMask;
    w.world->updateAabbs();
    w.world->rayTest(from, to, result);
    if (!result.hasHit()) return std::nullopt;

    const Part* part = partOf(result.m_collisionObject);
    RaycastHit hit;
    hit.distance = result.m_closestHitFraction * maxDistance;
    hit.point = origin + dir * hit.distance;
    glm::vec3 n = toGlm(result.normal);
    if (glm::length(n) > 1e-6f) n = glm::normalize(n);
    if (glm::dot(n, dir) > 0.0f) n = -n;  // triangles are two-sided: face the ray
    hit.normal = n;
    hit.gameObject = part->entry->object;
    hit.collider = part->collider(part->colliders.size() > 1 ? result.childIndex : 0);
    return hit;
}

void PhysicsWorld::clear()
{
    while (!m_impl->entries.empty()) m_impl->destroyEntry(*m_impl->entries.back());
    m_impl->touching.clear();
    m_impl->begins.clear();
}

PhysicsWorld::Stats PhysicsWorld::stats() const
{
    Stats s;
    for (const auto& e : m_impl->entries) {
        if (e->rigid) {
            ++s.bodies;
        } else {
            s.staticObjects += static_cast<int>(e->objects.size());
        }
    }
    s.substeps = m_impl->lastSubsteps;
    return s;
}

void PhysicsWorld::bodyVelocityChanged(RigidBody& body)
{
    if (RigidBody::Native* native = body.native()) native->body->activate(true);
}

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
