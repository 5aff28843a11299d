#include "support/TableFixture.h"
#include "match/Stroke.h"
#include "scenes/Balls.h"
#include "scenes/Table.h"
#include "match/Match.h"
#include "table/BallScript.h"
#include "table/InitAllBalls.h"

#include "platform/device/Device.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"

#include <algorithm>
#include <map>
#include <cmath>

namespace pool::testing {
namespace {

// Samples the balls' vertical speed after each physics step, before the balls' own update can
// stop a jumping one: it stands on an object made before any ball, so it is called first.
// It also sums the kinetic energy of the balls on the bed at each sample: between two samples
// lies either a physics step, which may only lose energy, or the balls' damping.
class BedWatch : public platform::Component {
public:
    float maxBedVerticalSpeed = 0.0f;
    float maxEnergyGain = 0.0f;

    void fixedUpdate() override { sample(); }
    void update() override { sample(); }
    void restart()
    {
        maxBedVerticalSpeed = 0.0f;
        maxEnergyGain = 0.0f;
        m_energy.clear();
    }

private:
    void sample()
    {
        std::map<const platform::GameObject*, float> energy;
        for (platform::GameObject* ball : engine().findAllWithTag("Balls")) {
            const glm::vec3 p = ball->transform().position();
            if (!TableLayout::onBed(p)) continue;
            const platform::RigidBody& body = *ball->getComponent<platform::RigidBody>();
            const float vy = std::abs(body.velocity().y);
            maxBedVerticalSpeed = std::max(maxBedVerticalSpeed, vy);
            // A solid ball: I = 2/5 m r², one mass unit each.
            const float inertia = 0.4f * TableLayout::kBallRadius * TableLayout::kBallRadius;
            const glm::vec3 v = body.velocity(), w = body.angularVelocity();
            energy[ball] = 0.5f * glm::dot(v, v) + 0.5f * inertia * glm::dot(w, w);
        }
        // Only balls on the bed at both samples: one that drops in a pocket takes its energy
        // out of the sum, and one that is re-spotted brings none.
        float before = 0.0f, after = 0.0f;
        for (const auto& [ball, e] : energy) {
            const auto was = m_energy.find(ball);
            if (was == m_energy.end()) continue;
            before += was->second;
            after += e;
        }
        if (before > 1.0f) maxEnergyGain = std::max(maxEnergyGain, after / before - 1.0f);
        m_energy.swap(energy);
    }

    std::map<const platform::GameObject*, float> m_energy;
};

}  // namespace

TableFixture::TableFixture(unsigned seed)
{
    engine.device().seedRandom(seed);
    platform::GameObject& watch = engine.createObject("BedWatch");
    watch.addComponent<BedWatch>();
    m_watch = watch;
    buildTable(engine);
    platform::GameObject& cue = makeCueBall(engine);
    m_cueBall = cue;
    m_template = makeBallTemplate(engine);
    Match::of(engine).BallGroup_TOTAL.Add(cue);
    platform::GameObject& rackObject = engine.createObject("AllScript");
    rackObject.addComponent<InitAllBalls>().ball = m_template.get();
    m_rack = rackObject;
    engine.flushAwake();
}

void TableFixture::rack(int billiard)
{
    m_rack->getComponent<InitAllBalls>()->initAllBalls(billiard);
}

platform::GameObject& TableFixture::placeBall(glm::vec3 position, int id)
{
    platform::GameObject& ball = engine.instantiate(*m_template.get(), position, glm::quat(1, 0, 0, 0));
    ball.getComponent<BallScript>()->ballId = id;
    Match::of(engine).BallGroup_TOTAL.Add(ball);
    return ball;
}

std::vector<platform::GameObject*> TableFixture::balls()
{
    std::vector<platform::GameObject*> found;
    for (const auto& ref : Match::of(engine).BallGroup_TOTAL) {
        if (platform::GameObject* ball = ref.get()) found.push_back(ball);
    }
    return found;
}

void TableFixture::clearBalls()
{
    for (platform::GameObject* ball : balls()) {
        if (ball != m_cueBall.get()) engine.destroy(*ball);
    }
    Match::of(engine).resetAllStaticData();
    Match::of(engine).BallGroup_TOTAL.Add(*m_cueBall.get());
}

void TableFixture::strike(platform::GameObject& ball, float headingDegrees, float speed)
{
    ball.getComponent<platform::RigidBody>()->setVelocity(headingDirection(headingDegrees) * speed);
}

void TableFixture::place(platform::GameObject& ball, glm::vec3 position)
{
    ball.transform().setPosition(position);
    auto* body = ball.getComponent<platform::RigidBody>();
    body->setVelocity(glm::vec3(0.0f));
    body->setAngularVelocity(glm::vec3(0.0f));
    if (auto* look = ball.getComponent<platform::Renderer>()) look->setEnabled(true);
}

bool TableFixture::isMarked(const platform::GameObject& ball) { return ball.getComponent<BallScript>()->isAlowRemove; }

int TableFixture::ballId(const platform::GameObject& ball) { return ball.getComponent<BallScript>()->ballId; }

float TableFixture::speed(const platform::GameObject& ball)
{
    return glm::length(ball.getComponent<platform::RigidBody>()->velocity());
}

TableFixture::Outcome TableFixture::runUntilRest(float maxSeconds)
{
    Outcome out;
    const int maxFrames = static_cast<int>(std::ceil(maxSeconds / engine.fixedFrameTime));
    std::vector<platform::GameObject*> parked;  // marked cue ball, stilled until re-spotted
    BedWatch& watch = *m_watch->getComponent<BedWatch>();
    watch.restart();
    for (int frame = 0; frame < maxFrames; ++frame) {
        engine.runFrame();
        ++out.frames;
        std::vector<platform::GameObject*> live;
        for (platform::GameObject* ball : balls()) {
            if (isMarked(*ball)) {
                if (std::find(parked.begin(), parked.end(), ball) != parked.end()) continue;
                out.pocketed.push_back(ballId(*ball));
                if (ball == m_cueBall.get()) {
                    auto* body = ball->getComponent<platform::RigidBody>();
                    body->setVelocity(glm::vec3(0.0f));
                    body->setAngularVelocity(glm::vec3(0.0f));
                    parked.push_back(ball);
                } else {
                    Match::of(engine).BallGroup_TOTAL.Remove(ball);
                    engine.destroy(*ball);
                }
                continue;
            }
            live.push_back(ball);
        }
        bool resting = true;
        for (std::size_t i = 0; i < live.size(); ++i) {
            const glm::vec3 p = live[i]->transform().position();
            if (speed(*live[i]) * speed(*live[i]) > 0.01f) resting = false;
            for (std::size_t j = i + 1; j < live.size(); ++j) {
                const float gap = glm::distance(p, live[j]->transform().position());
                out.maxOverlap = std::max(out.maxOverlap, 2.0f * TableLayout::kBallRadius - gap);
            }
            // Along a cushion, clear of the mouths, a centre past the bound means the cushion
            // let the ball press too far in.
            if (std::abs(p.z) > 1.9f && std::abs(p.z) < 10.4f) {
                out.cushionOvershoot = std::max(out.cushionOvershoot, std::abs(p.x) - TableLayout::kBedHalfX);
            }
            if (std::abs(p.x) < 4.2f) out.cushionOvershoot = std::max(out.cushionOvershoot, std::abs(p.z) - TableLayout::kBedHalfZ);
        }
        out.maxBedVerticalSpeed = watch.maxBedVerticalSpeed;
        out.maxEnergyGain = watch.maxEnergyGain;
        if (resting) {
            out.rested = true;
            for (platform::GameObject* ball : live) {
                const glm::vec3 p = ball->transform().position();
                if (TableLayout::onBed(p) && std::abs(p.y - TableLayout::kBallY) < 0.05f) continue;
                if (!TableLayout::onBed(p) && p.y > TableLayout::kBedY) {
                    out.inMouth.push_back(ballId(*ball));
                } else {
                    out.lost.push_back(ballId(*ball));
                }
            }
            break;
        }
    }
    return out;
}

}  // namespace pool::testing
