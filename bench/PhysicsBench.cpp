// The physics a frame costs on the real table, with the game's ball components, held against
// bare Bullet doing the same work: the ratio is printed in the same run.
#include "support/TableFixture.h"

#include "match/Stroke.h"
#include "match/TableLayout.h"

#include "platform/core/GameObject.h"
#include "platform/device/Random.h"
#include "platform/physics/Physics.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

using pool::TableLayout;
using pool::testing::TableFixture;

namespace {

using Clock = std::chrono::steady_clock;

// Sixteen spheres on a plane bed inside four plane cushions, in a plain Bullet world with nothing
// of the game: no materials, contact callbacks, collision events, components or sync; the
// cheapest shapes Bullet has for a flat table. It takes the
// same steps as the engine (two of 1/120 s a frame) and cuts them by the same rule (no ball
// travels more than the world's maxTravelPerSubstep in one internal step).
class BareBullet {
public:
    BareBullet(const std::vector<glm::vec3>& spots, const platform::PhysicsWorld& rules)
        : m_dispatcher(&m_configuration),
          m_world(&m_dispatcher, &m_broadphase, &m_solver, &m_configuration),
          m_ball(TableLayout::kBallRadius),
          m_travel(rules.maxTravelPerSubstep),
          m_most(rules.maxSubsteps)
    {
        m_world.setGravity(btVector3(0, -TableLayout::kGravity, 0));
        using L = TableLayout;
        addStatic(btVector3(0, 1, 0), L::kBedY);
        addStatic(btVector3(-1, 0, 0), -L::kCushionX);
        addStatic(btVector3(1, 0, 0), -L::kCushionX);
        addStatic(btVector3(0, 0, -1), -L::kCushionZ);
        addStatic(btVector3(0, 0, 1), -L::kCushionZ);
        btVector3 inertia(0, 0, 0);
        m_ball.calculateLocalInertia(1.0f, inertia);
        for (glm::vec3 spot : spots) {
            btDefaultMotionState* motion = nullptr;
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, motion, &m_ball, inertia);
            info.m_startWorldTransform.setOrigin(btVector3(spot.x, spot.y, spot.z));
            info.m_friction = 0.2f;
            info.m_restitution = 0.9f;
            m_bodies.push_back(std::make_unique<btRigidBody>(info));
            m_world.addRigidBody(m_bodies.back().get());
        }
    }
    BareBullet(const BareBullet&) = delete;
    BareBullet& operator=(const BareBullet&) = delete;
    ~BareBullet()
    {
        for (auto& body : m_bodies) m_world.removeRigidBody(body.get());
        for (auto& object : m_statics) m_world.removeCollisionObject(object.get());
    }

    // A ball that got over a cushion goes back to its spot, as the game's do.
    void keepOnTable(std::size_t ball, glm::vec3 spot)
    {
        btRigidBody& body = *m_bodies[ball];
        const btVector3 p = body.getWorldTransform().getOrigin();
        if (TableLayout::onBed(p.x(), p.z()) && p.y() > TableLayout::kBedY) return;
        body.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(spot.x, spot.y, spot.z)));
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    }

    void strike(std::size_t ball, float headingDegrees, float speed)
    {
        const float a = glm::radians(headingDegrees);
        m_bodies[ball]->setLinearVelocity(btVector3(std::sin(a), 0, std::cos(a)) * speed);
        m_bodies[ball]->activate(true);
    }

    // One frame: two steps, each cut into substeps by the fastest ball.
    int frame()
    {
        int substeps = 0;
        for (int step = 0; step < 2; ++step) {
            const float dt = 1.0f / 120.0f;
            btScalar fastest = 0;
            for (auto& body : m_bodies) fastest = std::max(fastest, body->getLinearVelocity().length());
            const int n = std::clamp(static_cast<int>(std::ceil(fastest * dt / m_travel)), 1, m_most);
            for (int i = 0; i < n; ++i) m_world.stepSimulation(dt / n, 0, dt / n);
            substeps += n;
        }
        return substeps;
    }

private:
    // The plane n . x = offset, solid on the far side of n.
    void addStatic(btVector3 normal, btScalar offset)
    {
        m_shapes.push_back(std::make_unique<btStaticPlaneShape>(normal, offset));
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(m_shapes.back().get());
        object->setFriction(0.2f);
        object->setRestitution(0.9f);
        m_world.addCollisionObject(object.get());
        m_statics.push_back(std::move(object));
    }

    btDefaultCollisionConfiguration m_configuration;
    btCollisionDispatcher m_dispatcher;
    btDbvtBroadphase m_broadphase;
    btSequentialImpulseConstraintSolver m_solver;
    btDiscreteDynamicsWorld m_world;
    btSphereShape m_ball;
    float m_travel;
    int m_most;
    std::vector<std::unique_ptr<btStaticPlaneShape>> m_shapes;
    std::vector<std::unique_ptr<btCollisionObject>> m_statics;
    std::vector<std::unique_ptr<btRigidBody>> m_bodies;
};

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// One frame (two physics steps, the balls' damping, shadows and clicks) while all sixteen balls
// roll at speed 20 in random directions; they are sent off again before every frame, and a ball
// that left the bed (into a pocket's mouth or down a hole) is first put back on its rack spot, so
// that every frame measures sixteen balls on the table (left in the holes, more and more of them
// would rattle round the holes' walls, and the figure would grow with the run's length). Each
// iteration also runs one frame of bare Bullet from the same rack with the same headings, timed
// apart: "bare us" is its frame, "x bare" the game's frame over it.
void BM_FrameWithSixteenBallsMoving(benchmark::State& state)
{
    TableFixture t(5);
    t.rack(8);
    t.engine.runFrame();
    std::vector<glm::vec3> spots;
    for (platform::GameObject* ball : t.balls()) spots.push_back(ball->transform().position());
    BareBullet bare(spots, t.engine.physics());
    platform::Random random(7), bareRandom(7);
    long long substeps = 0, bareSubsteps = 0;
    double game = 0.0, baseline = 0.0;
    for (auto _ : state) {
        const long long before = t.engine.physics().stats().totalSubsteps;
        const Clock::time_point t0 = Clock::now();
        const std::vector<platform::GameObject*> balls = t.balls();
        for (std::size_t i = 0; i < balls.size(); ++i) {
            if (!TableLayout::onBed(balls[i]->transform().position())) TableFixture::place(*balls[i], spots[i]);
            TableFixture::strike(*balls[i], random.realIn(0.0f, 360.0f), 20.0f);
        }
        t.engine.runFrame();
        const Clock::time_point t1 = Clock::now();
        for (std::size_t i = 0; i < spots.size(); ++i) {
            bare.keepOnTable(i, spots[i]);
            bare.strike(i, bareRandom.realIn(0.0f, 360.0f), 20.0f);
        }
        bareSubsteps += bare.frame();
        const Clock::time_point t2 = Clock::now();
        substeps += t.engine.physics().stats().totalSubsteps - before;
        game += seconds(t1 - t0);
        baseline += seconds(t2 - t1);
        state.SetIterationTime(seconds(t1 - t0));
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["substeps/step"] = static_cast<double>(substeps) / (2.0 * frames);
    state.counters["bare substeps/step"] = static_cast<double>(bareSubsteps) / (2.0 * frames);
    state.counters["bare us"] = baseline / frames * 1e6;
    state.counters["x bare"] = baseline > 0.0 ? game / baseline : 0.0;
}
BENCHMARK(BM_FrameWithSixteenBallsMoving)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A full-power break from the cue ball's spot into the racked triangle, until every ball rests.
void BM_BreakUntilRest(benchmark::State& state)
{
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto t = std::make_unique<TableFixture>(3);
        t->rack(8);
        TableFixture::strike(t->cueBall(), 0.0f, pool::kFullStrokeSpeed);
        state.ResumeTiming();
        frames = t->runUntilRest().frames;
        state.PauseTiming();
        t.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_BreakUntilRest)->Unit(benchmark::kMillisecond);

}  // namespace
