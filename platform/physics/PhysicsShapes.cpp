/*
 * Builds, updates and frees the Bullet side of scene objects that have colliders. PhysicsWorld's
 * sync calls createEntry for an object that is new or whose colliders, body or scale changed, then
 * syncPose and syncBody to pass on later changes by comparing them with the values last seen.
 * destroyEntry undoes createEntry and hands a body's motion back to its component. Colliders and
 * bodies hold a Native that points to their entry, which is how a dying component finds the entry
 * to remove.
 */
#include "platform/physics/PhysicsShapes.h"
#include "platform/physics/PhysicsImpl.h"

#include "platform/core/Engine.h"
#include "platform/device/Log.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <algorithm>
#include <cassert>
#include <cmath>

namespace platform {

namespace {

// Bodies slower than this (units/s, rad/s) for two seconds go to sleep. Bullet's defaults suit
// metres; a ball creeping the last few centimetres of a roll must stay awake.
constexpr float kSleepLinear = 0.05f;
constexpr float kSleepAngular = 0.1f;

}  // namespace

// Builds the shapes, puts the collision objects into the world, then links the components and the
// maps to the entry. An entry is stored even if no shape could be built: its keys match at the
// next sync, so the failed build and its warning are not repeated every step. The object must not
// have an entry already, since byObject holds one per object.
PhysicsEntry* PhysicsWorld::Impl::createEntry(GameObject& object, const std::vector<Collider*>& colliders,
                                              RigidBody* body, glm::vec3 scale)
{
    auto made = std::make_unique<PhysicsEntry>();
    PhysicsEntry& e = *made;
    e.world = this;
    e.object = &object;
    e.body = body;
    e.scale = scale;
    for (Collider* c : colliders) e.keys.emplace_back(*c);
    // Bullet's sphere has a single radius, so a non-uniform scale is reduced to its largest axis.
    const float uniform = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});

    // One Bullet shape per collider; null for one that cannot be built here.
    auto makeShape = [&](Collider& c) -> btCollisionShape* {
        switch (c.shape) {
        case ColliderShape::Sphere: {
            // The negated test also catches NaN, here and in the box case.
            if (!(c.radius > 0.0f)) {
                log::warn("physics: '" + object.name +
                          "' has a sphere collider of radius <= 0; it collides with nothing");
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
            // The margin is taken from inside, so h stays the outer size. Its cap follows the
            // thinnest side: half extents (1, 0.002, 1) get a margin of 0.0004 instead of 0.001.
            auto box = std::make_unique<btBoxShape>(toBt(h));
            // Bullet rounds a box's edges by its margin. The bed's box meets the triangle strips of
            // the pockets' mouths edge to edge, and a rounded edge there tilts the cloth under a
            // ball on the seam: the tilted push, with the strip still bearing the ball, sped it
            // on. A sphere against a box needs no margin for its contact.
            box->setMargin(std::min(0.001f, 0.2f * std::min({h.x, h.y, h.z})));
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
            // Bullet reads the arrays through raw pointers without checking indices, so an index
            // out of range would read past the vertices.
            const bool indicesOk = m && !m->indices.empty() && m->indices.size() % 3 == 0 &&
                                   std::all_of(m->indices.begin(), m->indices.end(),
                                               [&](std::uint32_t i) { return i < m->positions.size(); });
            if (!indicesOk) {
                log::warn("physics: '" + object.name +
                          "' has a triangle collider with no triangles or bad indices; it collides with nothing");
                return nullptr;
            }
            // Held for as long as the entry lives, because the btIndexedMesh below only points
            // into the mesh's arrays.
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
            // Scaling comes before the edge info, which is measured on the scaled triangles.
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
    // The user pointer is what partOf reads in callbacks and ray casts. Without the custom
    // material flag Bullet would not call combineContact for this object's contacts. A trigger
    // still reports contacts but is not pushed by them.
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
        // The flag belongs to the one collision object, so a body is a trigger only if all its
        // usable colliders are; one solid collider makes the whole body solid.
        bool trigger = true;
        for (Collider* c : colliders) {
            // Colliders without a shape are left out of all three lists, which keeps them in step.
            // If the second of three fails, child 1 of the compound is the third collider, and
            // part->colliders[1] names it.
            if (btCollisionShape* s = makeShape(*c)) {
                children.emplace_back(s, c->center * scale);
                part->colliders.push_back(c);
                part->offsets.push_back(c->center * scale);
                trigger = trigger && c->isTrigger;
            }
        }
        if (!children.empty()) {
            btCollisionShape* shape = children[0].first;
            // A body's frame is its object's pose, so an offset needs a compound to hold it. A
            // lone centred shape stays bare, which also lets raycast recognise a box and use its
            // exact entry.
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
            // Bullet takes this radius from half the diagonal of the bounding box, so a sphere of
            // radius 0.5 gives about 0.87.
            shape->getBoundingSphere(centre, radius);
            e.boundingRadius = radius;
            // A placeholder mass above zero: with zero, Bullet would add the body as a static one.
            // syncBody sets the real mass and inertia below.
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape);
            auto rigid = std::make_unique<btRigidBody>(info);
            configure(*rigid, *part, trigger);
            rigid->setSleepingThresholds(kSleepLinear, kSleepAngular);
            // Otherwise the setGravity call in each sync would give world gravity back to bodies
            // with useGravity off. syncBody hands out gravity per body instead.
            rigid->setFlags(rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            e.rigid = rigid.get();
            world->addRigidBody(rigid.get());
            e.objects.push_back(std::move(rigid));
            e.parts.push_back(std::move(part));
            syncBody(e);
            // Must come before setNative: until then velocity() returns the component's stored
            // value, afterwards it would read Bullet's own, still zero.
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
            // The offset turns with the object: a centre of (0, 1, 0) under scale 2 sits 2 units
            // along the object's own y axis.
            co->setWorldTransform(pose * btTransform(btQuaternion::getIdentity(), toBt(part->poseOffset)));
            co->setInterpolationWorldTransform(co->getWorldTransform());
            // Asleep, as Bullet puts a static body: its bounds are not recomputed every substep
            // (syncPose does when game code moves it), and it is tested only against bodies that
            // are awake, not against every ball resting on it.
            co->setActivationState(ISLAND_SLEEPING);
            // The mask leaves out the static group, so static objects never form pairs with each
            // other.
            world->addCollisionObject(co.get(), btBroadphaseProxy::StaticFilter,
                                      btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            e.objects.push_back(std::move(co));
            e.parts.push_back(std::move(part));
        }
    }

    // Colliders without a shape get a Native as well, since the entry's keys point to them and
    // forget must find the entry when they go.
    for (Collider* c : colliders) {
        auto native = std::make_unique<Collider::Native>();
        native->world = this;
        native->entry = &e;
        c->setNative(std::move(native));
    }
    // Recorded as seen, so the syncPose that follows in sync finds nothing to move.
    e.seenPosition = object.transform().position();
    e.seenRotation = object.transform().rotation();
    byObject[&object] = &e;
    entries.push_back(std::move(made));
    return &e;
}

// The reference is dead on return, because erasing from entries frees the record. Safe to call in
// a loop over entries only if the loop goes by index from the back or takes the last one, as the
// callers do.
void PhysicsWorld::Impl::destroyEntry(PhysicsEntry& e)
{
    if (e.body) {
        // The component keeps the motion while it is out of the world (inactive, rebuilt).
        const glm::vec3 v = e.body->velocity();
        // Both speeds are read while the Native is attached, as they live in Bullet until then.
        // Once it is gone, the setters only store them in the component, and createEntry picks
        // them up from there.
        const glm::vec3 w = e.body->angularVelocity();
        e.body->setNative(nullptr);
        e.body->setVelocity(v);
        e.body->setAngularVelocity(w);
    }
    for (ColliderKey& key : e.keys) key.collider->setNative(nullptr);
    // The pairs hold bare pointers to objects about to be freed. remove_if keeps the order of the
    // rest, so the list stays sorted.
    touching.erase(std::remove_if(touching.begin(), touching.end(),
                                  [&](const Pair& pair) {
                                      return std::any_of(e.objects.begin(), e.objects.end(), [&](const auto& co) {
                                          return pair.first == co.get() || pair.second == co.get();
                                      });
                                  }),
                   touching.end());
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

// Works from a comparison with the pose last taken in or written back by writeBack, so motion that
// came from Bullet itself does not count as a move. The test is exact equality, which is why
// writeBack stores what the transform returns.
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
            // A sleeping body would stay hanging where it was put, and writeBack passes over
            // inactive bodies.
            rigid->activate(true);
        } else {
            const btTransform placed =
                pose * btTransform(btQuaternion::getIdentity(), toBt(partOf(co.get())->poseOffset));
            co->setWorldTransform(placed);
            co->setInterpolationWorldTransform(placed);
        }
        // Needed for sleeping static objects above all, whose bounds no substep refreshes; without
        // it they would be hit at their old place.
        world->updateSingleAabb(co.get());
    }
    e.seenPosition = p;
    e.seenRotation = q;
}

// Passes a setting to Bullet only when it differs from the entry's record. The records for mass,
// damping and continuous start at -1, so a new body's first call normally sets them.
void PhysicsWorld::Impl::syncBody(PhysicsEntry& e)
{
    RigidBody& b = *e.body;
    btRigidBody& rigid = *e.rigid;
    float mass = b.mass;
    if (!(mass > 0.0f)) mass = 1e-3f;  // Bullet would make it static; keep it a (very light) body
    if (mass != e.mass) {
        btVector3 inertia(0, 0, 0);
        // Inertia depends on mass and shape together, so it is worked out again here; the tensor
        // in world axes is then refreshed for the current rotation.
        rigid.getCollisionShape()->calculateLocalInertia(mass, inertia);
        rigid.setMassProps(mass, inertia);
        rigid.updateInertiaTensor();
        e.mass = mass;
    }
    // The body ignores world gravity, so a change of it must be passed on here. Only switching
    // useGravity wakes a sleeper.
    if (b.useGravity != e.useGravity || gravity != e.gravity) {
        rigid.setGravity(b.useGravity ? toBt(gravity) : btVector3(0, 0, 0));
        if (b.useGravity != e.useGravity) rigid.activate(true);
        e.useGravity = b.useGravity;
        e.gravity = gravity;
    }
    if (b.linearDamping != e.linearDamping || b.angularDamping != e.angularDamping) {
        // The record keeps the unclamped value: a damping of 1.5 reaches Bullet as 1, is stored as
        // 1.5, and so is not sent again at the next sync.
        rigid.setDamping(std::clamp(b.linearDamping, 0.0f, 1.0f), std::clamp(b.angularDamping, 0.0f, 1.0f));
        e.linearDamping = b.linearDamping;
        e.angularDamping = b.angularDamping;
    }
    // With a bounding radius of 1, the swept test begins once a substep moves the body more than
    // 0.4, using a sphere of radius 0.5. A threshold of 0 switches it off.
    if (static_cast<int>(b.continuousCollision) != e.continuous) {
        // A safety net only: the substeps keep travel far below this, so it never turns the
        // bounce of a normal hit into Bullet's dead predictive contact.
        rigid.setCcdMotionThreshold(b.continuousCollision ? e.boundingRadius * 0.4f : 0.0f);
        rigid.setCcdSweptSphereRadius(e.boundingRadius * 0.5f);
        e.continuous = static_cast<int>(b.continuousCollision);
    }
}

Collider::Collider() = default;

// The Native is left out: it ties one collider to one entry, and the copy gets its own at a later
// sync.
Collider::Collider(const Collider& other)
    : Copyable(other),
      shape(other.shape),
      radius(other.radius),
      halfExtents(other.halfExtents),
      mesh(other.mesh),
      center(other.center),
      isTrigger(other.isTrigger),
      m_material(other.m_material)
{}

// Removes the entry of the whole object, not just this collider; sync builds a new one from the
// colliders that remain. destroyEntry clears m_native, so after onDestroy has run there is nothing
// left to do here.
Collider::~Collider()
{
    if (m_native) m_native->world->owner.forget(*this);
}

void Collider::onDestroy()
{
    if (m_native) m_native->world->owner.forget(*this);
}

void Collider::setNative(std::unique_ptr<Native> n) { m_native = std::move(n); }

// The factories only fill in the component. Bullet learns of it at the next sync, which applies
// the object's scale to these sizes.
Collider& Collider::sphere(GameObject& o, float r)
{
    auto& c = o.addComponent<Collider>();
    c.shape = ColliderShape::Sphere;
    c.radius = r;
    return c;
}

// h is half the size: (1, 1, 1) makes a box 2 units wide. The centre is in the object's own frame,
// before scale.
Collider& Collider::box(GameObject& o, glm::vec3 h, glm::vec3 center)
{
    auto& c = o.addComponent<Collider>();
    c.shape = ColliderShape::Box;
    c.halfExtents = h;
    c.center = center;
    return c;
}

// For objects without a RigidBody: createEntry leaves a triangle collider out of a moving body and
// logs a warning.
Collider& Collider::triangles(GameObject& o, Mesh mesh)
{
    auto& c = o.addComponent<Collider>();
    c.shape = ColliderShape::Mesh;
    c.mesh = std::move(mesh);
    return c;
}

}  // namespace platform
