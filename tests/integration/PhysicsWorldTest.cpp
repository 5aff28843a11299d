// The Bullet world behind platform/physics, on small hand-built scenes.
#include "support/GlmPrint.h"

#include "match/Stroke.h"

#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using platform::Collider;
using platform::Engine;
using platform::GameObject;
using platform::RigidBody;

// Keeps every collision-begin event its object is told about.
class ContactLog : public platform::Component {
public:
    // Copied field by field, because the tests read the hits long after the callback has returned.
    // The pointers own nothing and hold only while the objects they name exist.
    struct Hit {
        GameObject* other;
        RigidBody* body;
        Collider* collider;
        glm::vec3 normal;
        float relativeSpeed;
    };
    // In the order of arrival. It is never cleared, so its size counts every begin since the
    // object was made.
    std::vector<Hit> hits;

    void onCollisionEnter(const platform::Collision& c) override
    {
        hits.push_back({c.gameObject, c.rigidbody, c.collider, c.normal, c.relativeSpeed});
    }
};

// A ball of radius 0.5, so two balls touch when their centres are 1 apart. Its bounciness is 1,
// which makes the other side's material and combine rule decide how much bounce is left. Tests
// that need a straight path at constant height pass `gravity` as false.
GameObject& ball(Engine& engine, glm::vec3 position, bool gravity = true)
{
    GameObject& b = engine.createObject("Ball");
    b.transform().setPosition(position);
    RigidBody& body = b.addComponent<RigidBody>();
    body.useGravity = gravity;
    Collider::sphere(b, 0.5f).material().bounciness = 1.0f;
    b.addComponent<ContactLog>();
    // Wakes the new components here, so that a test can use the ball before it runs a first frame.
    engine.flushAwake();
    return b;
}

// A static box whose top face is at `top`.
GameObject& floorBox(Engine& engine, float top = 0.0f, glm::vec3 half = {20.0f, 0.5f, 20.0f})
{
    GameObject& f = engine.createObject("Floor");
    // The transform holds the box's centre, so it sits half a height below the wanted face: top 0
    // and half height 0.5 put it at y = -0.5. With no RigidBody added, the box stays static.
    f.transform().setPosition({0.0f, top - half.y, 0.0f});
    Collider::box(f, half);
    f.addComponent<ContactLog>();
    engine.flushAwake();
    return f;
}

// Static like the floor, but placed by its centre, and without a ContactLog, so `hitsOf` must not
// be called on it.
GameObject& wallBox(Engine& engine, glm::vec3 centre, glm::vec3 half)
{
    GameObject& w = engine.createObject("Wall");
    w.transform().setPosition(centre);
    Collider::box(w, half);
    engine.flushAwake();
    return w;
}

// Needs an object that carries a ContactLog. The result refers to the live list, so take
// references to single hits only after the last frame has run, since a later hit may move the
// elements.
const std::vector<ContactLog::Hit>& hitsOf(const GameObject& o) { return o.getComponent<ContactLog>()->hits; }

}  // namespace

// The centres start 2 apart and touch at 1, so at 5 units a second the contact comes after about
// 0.2 s, or 12 frames. The other 48 frames would show a second event if the same contact were
// reported again.
TEST(PhysicsContacts, ABeginReachesBothSidesOnceWithTheOtherSide)
{
    Engine engine;
    GameObject& a = ball(engine, {-2.0f, 1.0f, 0.0f}, false);
    GameObject& b = ball(engine, {0.0f, 1.0f, 0.0f}, false);
    a.getComponent<RigidBody>()->setVelocity({5.0f, 0.0f, 0.0f});
    engine.runFrames(60);

    // ASSERT rather than EXPECT, because the lines below index element 0 of both lists.
    ASSERT_EQ(hitsOf(a).size(), 1u);
    ASSERT_EQ(hitsOf(b).size(), 1u);
    const ContactLog::Hit& toA = hitsOf(a)[0];
    const ContactLog::Hit& toB = hitsOf(b)[0];
    EXPECT_EQ(toA.other, &b);
    EXPECT_EQ(toA.body, b.getComponent<RigidBody>());
    EXPECT_EQ(toA.collider, b.getComponent<Collider>());
    EXPECT_EQ(toB.other, &a);
    EXPECT_EQ(toB.body, a.getComponent<RigidBody>());
    // The normal points from the other side towards the one told.
    EXPECT_LT(glm::distance(toA.normal, glm::vec3(-1, 0, 0)), 1e-3f) << platform::testing::show(toA.normal);
    EXPECT_LT(glm::distance(toB.normal, glm::vec3(1, 0, 0)), 1e-3f) << platform::testing::show(toB.normal);
    EXPECT_NEAR(toA.relativeSpeed, 5.0f, 0.05f);
    // Equal masses, full bounce: the speed passes over.
    EXPECT_NEAR(b.getComponent<RigidBody>()->velocity().x, 5.0f, 0.05f);
    // The striking ball stops dead, so the two do not meet again, which the count of one hit each
    // relies on.
    EXPECT_NEAR(a.getComponent<RigidBody>()->velocity().x, 0.0f, 0.05f);
}

TEST(PhysicsContacts, ARestingContactBeginsOnceAndAStaticSideHasNoBody)
{
    Engine engine;
    GameObject& ground = floorBox(engine);
    // The ball's own bounciness is 1. Minimum lets the floor's lower default win; otherwise the
    // ball would hop, and each landing would count as a new begin.
    ground.getComponent<Collider>()->material().bounceCombine = platform::PhysicCombine::Minimum;
    GameObject& b = ball(engine, {0.0f, 0.7f, 0.0f});
    engine.runFrames(300);  // falls 0.2, then rests for about five seconds

    ASSERT_EQ(hitsOf(b).size(), 1u);
    EXPECT_EQ(hitsOf(b)[0].other, &ground);
    // The floor has a collider but no RigidBody, so the ball is told of a null body. Handlers have
    // to check for that before using it.
    EXPECT_EQ(hitsOf(b)[0].body, nullptr);
    ASSERT_EQ(hitsOf(ground).size(), 1u);
    EXPECT_EQ(hitsOf(ground)[0].body, b.getComponent<RigidBody>());
    // At rest the centre lies one radius above the floor's face at 0.
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.01f);
}

// Gravity is off, so the velocity set is the only thing that moves the ball. Both cases must
// behave alike, whether the body has already been stepped or not.
TEST(PhysicsBodies, VelocityReachesBulletAtOnceAndReadsBack)
{
    struct Case {
        const char* name;
        int framesBefore;  // 0: the body is not in the world yet when its velocity is set
    };
    const Case cases[] = {{"new body", 0}, {"simulated body", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        GameObject& b = ball(engine, {0.0f, 5.0f, 0.0f}, false);
        engine.runFrames(c.framesBefore);
        RigidBody& body = *b.getComponent<RigidBody>();
        body.setVelocity({3.0f, 0.0f, -6.0f});
        body.setAngularVelocity({0.0f, 2.0f, 0.0f});
        // Compared exactly and before any frame runs: the values must come back as they were
        // given, not after a step has worked on them.
        EXPECT_EQ(body.velocity(), glm::vec3(3.0f, 0.0f, -6.0f));
        EXPECT_EQ(body.angularVelocity(), glm::vec3(0.0f, 2.0f, 0.0f));
        const glm::vec3 before = b.transform().position();
        engine.runFrame();
        const glm::vec3 moved = b.transform().position() - before;
        // One frame is 1/60 s, so the expected move is (0.05, 0, -0.1). A velocity that took hold
        // a frame late would leave the ball where it was and fail.
        EXPECT_LT(glm::distance(moved, glm::vec3(3.0f, 0.0f, -6.0f) / 60.0f), 1e-4f) << platform::testing::show(moved);
    }
}

TEST(PhysicsBodies, MovingTheTransformMovesTheBody)
{
    Engine engine;
    floorBox(engine);
    GameObject& b = ball(engine, {0.0f, 0.5f, 0.0f});
    // Lets the body enter the world and settle at the old place first, so that the move below
    // concerns a body already simulated.
    engine.runFrames(10);
    b.transform().setPosition({5.0f, 0.5f, -3.0f});
    // A ray cast in the same frame already finds it at its new place, and no longer at the old.
    auto here = engine.physics().raycast({5.0f, 3.0f, -3.0f}, {0, -1, 0}, 10.0f);
    ASSERT_TRUE(here.has_value());
    EXPECT_EQ(here->gameObject, &b);
    // The floor lies under the old place too, so this ray must still hit something, just not the
    // ball.
    auto there = engine.physics().raycast({0.0f, 3.0f, 0.0f}, {0, -1, 0}, 10.0f);
    ASSERT_TRUE(there.has_value());
    EXPECT_NE(there->gameObject, &b);
    // Further steps show that the body itself went along: one left behind would pull the transform
    // back to where it was.
    engine.runFrames(30);
    EXPECT_LT(glm::distance(b.transform().position(), glm::vec3(5.0f, 0.5f, -3.0f)), 0.01f)
        << platform::testing::show(b.transform().position());
}

TEST(PhysicsBodies, TemplatesAndInactiveObjectsAreNotSimulated)
{
    Engine engine;
    GameObject& prefab = engine.createPrefab("Template");
    prefab.transform().setPosition({0.0f, 5.0f, 0.0f});
    prefab.addComponent<RigidBody>();
    Collider::sphere(prefab, 0.5f);
    GameObject& sleeper = ball(engine, {3.0f, 5.0f, 0.0f});
    // Switched off before the first frame, so the ball has never been simulated when the checks
    // below run.
    sleeper.setActive(false);
    engine.runFrames(30);

    // Exact equality is right here, since no step may write to the transform of an object that is
    // not simulated.
    EXPECT_EQ(prefab.transform().position(), glm::vec3(0.0f, 5.0f, 0.0f));
    EXPECT_EQ(sleeper.transform().position(), glm::vec3(3.0f, 5.0f, 0.0f));
    EXPECT_FALSE(engine.physics().raycast({0.0f, 10.0f, 0.0f}, {0, -1, 0}, 20.0f).has_value());
    EXPECT_FALSE(engine.physics().raycast({3.0f, 10.0f, 0.0f}, {0, -1, 0}, 20.0f).has_value());
    EXPECT_EQ(engine.physics().stats().bodies, 0);

    // Switched on again, it falls from where it was, with the velocity it was given while off.
    sleeper.getComponent<RigidBody>()->setVelocity({1.0f, 0.0f, 0.0f});
    sleeper.setActive(true);
    engine.runFrames(30);
    // Only the woken ball counts; the template still has no body in the world.
    EXPECT_EQ(engine.physics().stats().bodies, 1);
    EXPECT_LT(sleeper.transform().position().y, 4.0f);
    // Half a second at 1 unit a second carries it from 3 to about 3.5. A velocity lost while the
    // ball was off would leave x at 3.
    EXPECT_GT(sleeper.transform().position().x, 3.4f);

    // A copy of the template is simulated; the template stays put.
    GameObject& copy = engine.instantiate(prefab, {-3.0f, 5.0f, 0.0f}, glm::quat(1, 0, 0, 0));
    engine.runFrames(30);
    EXPECT_LT(copy.transform().position().y, 4.0f);
    EXPECT_EQ(prefab.transform().position(), glm::vec3(0.0f, 5.0f, 0.0f));
}

// Removing the collider alone must have the same effect as destroying the object: a RigidBody left
// without a shape is not kept in the world.
TEST(PhysicsBodies, DestroyedObjectsAndCollidersLeaveTheWorldAtOnce)
{
    struct Case {
        const char* name;
        bool wholeObject;
    };
    for (const Case& c : {Case{"object", true}, Case{"collider only", false}}) {
        SCOPED_TRACE(c.name);
        Engine engine;
        GameObject& b = ball(engine, {0.0f, 1.0f, 0.0f}, false);
        // Puts the body into the world first, and the ray below proves it is there; otherwise its
        // absence later would show nothing.
        engine.runFrame();
        ASSERT_TRUE(engine.physics().raycast({-5.0f, 1.0f, 0.0f}, {1, 0, 0}, 10.0f).has_value());
        if (c.wholeObject) {
            engine.destroy(b);
        } else {
            engine.destroy(*b.getComponent<Collider>());
        }
        // No frame has run since the destroy call, so a removal put off to the end of the frame
        // would fail here.
        EXPECT_FALSE(engine.physics().raycast({-5.0f, 1.0f, 0.0f}, {1, 0, 0}, 10.0f).has_value());
        engine.runFrames(2);
        EXPECT_EQ(engine.physics().stats().bodies, 0);
    }
}

// Each load builds one falling ball and one static floor. Anything left over from the first load
// would raise the counts to two.
TEST(PhysicsBodies, AReloadedSceneStartsFromAnEmptyWorld)
{
    Engine engine;
    engine.registerScene("Drop", [](Engine& e) {
        floorBox(e);
        ball(e, {0.0f, 3.0f, 0.0f});
    });
    engine.loadScene("Drop");
    engine.runFrames(20);
    engine.loadScene("Drop");
    engine.runFrames(1);
    const auto stats = engine.physics().stats();
    EXPECT_EQ(stats.bodies, 1);
    EXPECT_EQ(stats.staticObjects, 1);
}

// When the two sides name different rules, the stronger one is applied to both values. The cases
// fix the order from weak to strong as Average, Minimum, Multiply, Maximum. For instance 0.2 with
// Minimum against 0.75 with Multiply gives the product 0.15, not 0.2.
TEST(PhysicsMaterials, CombineRulesPickTheStrongerRule)
{
    using platform::PhysicCombine;
    using platform::PhysicMaterial;
    struct Case {
        float a;
        PhysicCombine ra;
        float b;
        PhysicCombine rb;
        float expected;
    };
    const Case cases[] = {
        {1.0f, PhysicCombine::Average, 0.5f, PhysicCombine::Average, 0.75f},
        {1.0f, PhysicCombine::Average, 0.0f, PhysicCombine::Minimum, 0.0f},     // the cloth kills the bounce
        {1.0f, PhysicCombine::Average, 0.75f, PhysicCombine::Multiply, 0.75f},  // a cushion
        {0.2f, PhysicCombine::Minimum, 0.75f, PhysicCombine::Multiply, 0.15f},
        {0.2f, PhysicCombine::Maximum, 0.75f, PhysicCombine::Multiply, 0.75f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(PhysicMaterial::combine(c.a, c.ra, c.b, c.rb), c.expected);
        // The same pair with its sides swapped, as the result must not depend on which collider
        // comes first.
        EXPECT_FLOAT_EQ(PhysicMaterial::combine(c.b, c.rb, c.a, c.ra), c.expected);
    }
}

// Only the bounciness in force at the landing may count, so the last two cases change it in flight
// in opposite directions. A value fixed when the ball was created would fail both.
TEST(PhysicsMaterials, ABouncinessChangeTakesEffectAtOnce)
{
    struct Case {
        float atDrop;
        float inFlight;  // set a few frames before it lands
        bool bounces;
    };
    const Case cases[] = {{1.0f, 1.0f, true}, {1.0f, 0.0f, false}, {0.0f, 1.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.atDrop << " -> " << c.inFlight);
        Engine engine;
        GameObject& ground = floorBox(engine);
        ground.getComponent<Collider>()->material().bounciness = 1.0f;
        // With the floor at 1 and Multiply, the product is the ball's own bounciness, so the test
        // controls the bounce through the ball alone.
        ground.getComponent<Collider>()->material().bounceCombine = platform::PhysicCombine::Multiply;
        GameObject& b = ball(engine, {0.0f, 3.0f, 0.0f});
        Collider& collider = *b.getComponent<Collider>();
        collider.material().bounciness = c.atDrop;
        engine.runFrames(30);  // 1.1 of its 2.5 units of fall
        collider.material().bounciness = c.inFlight;
        // Stays 0 until the ball has landed, so that the height of the fall itself is not taken
        // for a bounce.
        float highestAfter = 0.0f;
        float lowest = 10.0f;
        for (int i = 0; i < 90; ++i) {
            engine.runFrame();
            const float y = b.transform().position().y;
            lowest = std::min(lowest, y);
            if (lowest < 0.65f) highestAfter = std::max(highestAfter, y);  // landed: frames sample 0.12 apart
        }
        if (c.bounces) {
            EXPECT_GT(highestAfter, 2.5f);
        } else {
            // The first sample that counts as landed may already be close to 0.65, and rest is at
            // 0.5, so 0.7 leaves room for a ball that does not bounce at all.
            EXPECT_LT(highestAfter, 0.7f);
        }
    }
}

// The thin wall is only 0.04 deep, far less than the ball's width, so a ball moved in plain jumps
// could be past it before an overlap is noticed.
TEST(PhysicsSpeed, AFullStrokeNeitherTunnelsNorSinksIn)
{
    const float kStroke = pool::kFullStrokeSpeed;
    struct Case {
        const char* name;
        glm::vec3 wallHalf;  // a static box at x = 3
    };
    const Case cases[] = {{"thick wall", {0.5f, 2.0f, 2.0f}}, {"thin wall", {0.02f, 2.0f, 2.0f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        GameObject& wall = wallBox(engine, {3.0f, 1.0f, 0.0f}, c.wallHalf);
        wall.getComponent<Collider>()->material().bounciness = 1.0f;
        GameObject& b = ball(engine, {-5.0f, 1.0f, 0.0f}, false);
        b.getComponent<RigidBody>()->setVelocity({kStroke, 0.0f, 0.0f});
        float farthest = -10.0f;
        for (int i = 0; i < 60; ++i) {
            engine.runFrame();
            farthest = std::max(farthest, b.transform().position().x);
        }
        const float face = 3.0f - c.wallHalf.x;
        // The centre may come within a radius of the face, plus 0.05 of overlap. For the thick
        // wall the face is at 2.5 and the limit 2.05; for the thin one 2.98 and 2.53.
        EXPECT_LT(farthest, face - 0.5f + 0.05f)
            << "the ball's surface went " << farthest + 0.5f - face << " into the wall";
        // Also proves that the ball reached the wall: one that stopped short would pass the
        // distance check above.
        EXPECT_LT(b.getComponent<RigidBody>()->velocity().x, 0.0f);
    }
}

TEST(PhysicsSpeed, AFullStrokeOnABallOverlapsItBarelyAndPassesItsSpeed)
{
    const float kStroke = pool::kFullStrokeSpeed;
    Engine engine;
    GameObject& cue = ball(engine, {0.0f, 1.0f, -8.0f}, false);
    GameObject& target = ball(engine, {0.0f, 1.0f, 0.0f}, false);
    cue.getComponent<RigidBody>()->setVelocity({0.0f, 0.0f, kStroke});
    float deepest = 0.0f;
    for (int i = 0; i < 30; ++i) {
        engine.runFrame();
        // The overlap is the ball width of 1 less the distance between centres. It is negative
        // while they are apart, and the start value of 0 keeps those samples out.
        deepest = std::max(deepest, 1.0f - glm::distance(cue.transform().position(), target.transform().position()));
    }
    EXPECT_LE(deepest, 0.05f);
    // Equal masses and full bounce hand over the whole speed, so the target leaves with the
    // stroke's speed and the cue ball stops, each within 1 % of it.
    EXPECT_NEAR(target.getComponent<RigidBody>()->velocity().z, kStroke, 0.01f * kStroke);
    EXPECT_NEAR(cue.getComponent<RigidBody>()->velocity().z, 0.0f, 0.01f * kStroke);
}

// All three colliders lie on one line along x at height 1: the cue ball from -4.5 to -3.5, the
// target from -0.5 to 0.5, the wall from 3.5 to 4.5. Each expected distance follows from these
// faces; from -2 it is 1.5 to the target and 5.5 to the wall.
TEST(PhysicsRaycast, FindsTheNearestColliderThatTheMaskAndLengthAllow)
{
    Engine engine;
    GameObject& cue = ball(engine, {-4.0f, 1.0f, 0.0f}, false);
    GameObject& target = ball(engine, {0.0f, 1.0f, 0.0f}, false);
    // Bit n of the mask admits layer n, so the target answers to `1u << 5` and the wall to `1u <<
    // 3`.
    target.layer = 5;
    GameObject& wall = wallBox(engine, {4.0f, 1.0f, 0.0f}, {0.5f, 2.0f, 2.0f});
    wall.layer = 3;
    const std::uint32_t all = 0xFFFFFFFFu;

    struct Case {
        const char* name;
        glm::vec3 origin;
        float maxDistance;
        std::uint32_t mask;
        const GameObject* expected;  // null: no hit
        float distance;
    };
    // A collider that holds the ray's origin is skipped, not reported at distance 0. That lets a
    // ray start at the cue ball's centre and find what lies ahead: from -4 the hit is the target
    // at 3.5. From inside the wall there is nothing further on, so the result is empty.
    const Case cases[] = {
        {"from outside, onto a ball", {-2.0f, 1.0f, 0.0f}, 100.0f, all, &target, 1.5f},
        {"from outside, onto the cue ball", {-6.0f, 1.0f, 0.0f}, 100.0f, all, &cue, 1.5f},
        {"from inside the cue ball, which is skipped", {-4.0f, 1.0f, 0.0f}, 100.0f, all, &target, 3.5f},
        {"from just inside the cue ball's surface", {-3.52f, 1.0f, 0.0f}, 100.0f, all, &target, 3.02f},
        {"the ball's layer masked out", {-2.0f, 1.0f, 0.0f}, 100.0f, all & ~(1u << 5), &wall, 5.5f},
        {"only the wall's layer", {-2.0f, 1.0f, 0.0f}, 100.0f, 1u << 3, &wall, 5.5f},
        {"nothing in the mask", {-2.0f, 1.0f, 0.0f}, 100.0f, 1u << 7, nullptr, 0.0f},
        {"too short", {-2.0f, 1.0f, 0.0f}, 1.4f, all, nullptr, 0.0f},
        {"just long enough", {-2.0f, 1.0f, 0.0f}, 1.6f, all, &target, 1.5f},
        {"from inside the wall, nothing beyond", {4.0f, 1.0f, 0.0f}, 100.0f, all, nullptr, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto hit = engine.physics().raycast(c.origin, {1.0f, 0.0f, 0.0f}, c.maxDistance, c.mask);
        if (!c.expected) {
            // The message reads the hit only when the check fails, and then there is one to read.
            EXPECT_FALSE(hit.has_value()) << "hit " << hit->gameObject->name << " at " << hit->distance;
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->gameObject, c.expected) << "hit " << hit->gameObject->name;
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
        EXPECT_LT(glm::distance(hit->point, c.origin + glm::vec3(c.distance, 0, 0)), 1e-3f);
        // The normal points back along the ray, out of the surface that was struck.
        EXPECT_LT(glm::distance(hit->normal, glm::vec3(-1, 0, 0)), 1e-3f) << platform::testing::show(hit->normal);
        EXPECT_EQ(hit->collider, c.expected->getComponent<Collider>());
    }
    // A zero vector cannot be normalised into a direction, so the result must be empty.
    EXPECT_FALSE(engine.physics().raycast({0, 1, 0}, {0, 0, 0}, 10.0f).has_value()) << "no direction";
}
