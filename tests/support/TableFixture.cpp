#include "support/TableFixture.h"
#include "foundation/ConstOfGame.h"
#include "match/Match.h"
#include "match/Stroke.h"
#include "scenes/Balls.h"
#include "scenes/Table.h"
#include "table/BallScript.h"
#include "table/InitAllBalls.h"
#include "table/Logic.h"

#include "platform/device/Device.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace pool::testing {
namespace {

// Samples the balls after each physics step, before the balls' own update can stop a jumping
// one: it stands on an object made before any ball, so it is called first. Between two samples
// lies either a physics step or the balls' damping, and neither may add energy: the kinetic
// energy of the balls on the bed may grow only by what gravity gives a ball that drops (tipping
// into a pocket's mouth). A ball that rises (pushed out of the cloth by the solver's position
// correction, which adds no speed) counts for nothing either way.
class BedWatch : public platform::Component {
public:
    float maxBedVerticalSpeed = 0.0f;
    float maxEnergyGain = 0.0f;            // the balls on the bed
    float maxEnergyGainWithMouths = 0.0f;  // ... and those standing in the pockets' mouths

    void fixedUpdate() override { sample(); }
    void update() override { sample(); }
    void restart()
    {
        maxBedVerticalSpeed = 0.0f;
        maxEnergyGain = 0.0f;
        maxEnergyGainWithMouths = 0.0f;
        m_last.clear();
    }

private:
    struct State {
        float kinetic = 0.0f;
        float mass = 0.0f;
        float height = 0.0f;
        bool onBed = false;
    };

    void sample()
    {
        std::map<const platform::GameObject*, State> now;
        for (platform::GameObject* ball : engine().findAllWithTag("Balls")) {
            const glm::vec3 p = ball->transform().position();
            const bool onBed = TableLayout::onBed(p);
            // Off the bed, a ball still standing on a mouth's floor counts with the mouths; one
            // that has begun to drop does not.
            if (!onBed && p.y < TableLayout::kBallY - 0.05f) continue;
            const platform::RigidBody& body = *ball->getComponent<platform::RigidBody>();
            const glm::vec3 v = body.velocity(), w = body.angularVelocity();
            if (onBed) maxBedVerticalSpeed = std::max(maxBedVerticalSpeed, std::abs(v.y));
            // A solid ball: I = 2/5 m r², as the physics gives a sphere.
            const float inertia = 0.4f * body.mass * TableLayout::kBallRadius * TableLayout::kBallRadius;
            now[ball] = {0.5f * body.mass * glm::dot(v, v) + 0.5f * inertia * glm::dot(w, w), body.mass, p.y, onBed};
        }
        maxEnergyGain = std::max(maxEnergyGain, gain(now, true));
        maxEnergyGainWithMouths = std::max(maxEnergyGainWithMouths, gain(now, false));
        m_last.swap(now);
    }

    // Only balls counted at both samples: one that drops in a pocket takes its energy out of the
    // sum, and one that is re-spotted brings none.
    float gain(const std::map<const platform::GameObject*, State>& now, bool bedOnly) const
    {
        const float g = std::abs(engine().physics().gravity.y);
        float before = 0.0f, after = 0.0f;
        for (const auto& [ball, state] : now) {
            const auto was = m_last.find(ball);
            if (was == m_last.end() || (bedOnly && (!state.onBed || !was->second.onBed))) continue;
            before += was->second.kinetic;
            after += state.kinetic - state.mass * g * std::max(0.0f, was->second.height - state.height);
        }
        return before > 1.0f ? after / before - 1.0f : 0.0f;
    }

    std::map<const platform::GameObject*, State> m_last;
};

}  // namespace

TableFixture::TableFixture(unsigned seed, TableFeel feel)
{
    engine.device().seedRandom(seed);
    Match::of(engine).tableFeelForRun = feel;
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

void TableFixture::rack(int billiard) { m_rack->getComponent<InitAllBalls>()->initAllBalls(billiard); }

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
    std::set<int> cushioned;
    for (int frame = 0; frame < maxFrames; ++frame) {
        engine.runFrame();
        ++out.frames;
        std::vector<platform::GameObject*> live;
        for (platform::GameObject* ball : balls()) {
            if (isMarked(*ball)) {
                if (std::find(parked.begin(), parked.end(), ball) != parked.end()) continue;
                out.pocketed.push_back(ballId(*ball));
                if (ball == m_cueBall.get()) {
                    // Where the referee puts it, clear of the holes.
                    ball->transform().setPosition(Logic::kCueBallWaits);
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
            if (speed(*live[i]) * speed(*live[i]) > ConstOfGame::REST_SQUARED_SPEED) resting = false;
            // A numbered ball whose centre came within 0.05 of where it would touch a cushion's
            // face reached it: the solver turns a fast ball back a little before the touch.
            const float reach = TableLayout::kBallRadius + 0.05f;
            if (live[i] != m_cueBall.get() && TableLayout::onBed(p) &&
                (std::abs(p.x) >= TableLayout::kCushionX - reach || std::abs(p.z) >= TableLayout::kCushionZ - reach)) {
                cushioned.insert(ballId(*live[i]));
            }
            for (std::size_t j = i + 1; j < live.size(); ++j) {
                const float gap = glm::distance(p, live[j]->transform().position());
                out.maxOverlap = std::max(out.maxOverlap, 2.0f * TableLayout::kBallRadius - gap);
            }
            // Along a cushion, clear of the mouths, a centre past the bound means the cushion
            // let the ball press too far in.
            if (std::abs(p.z) > 1.9f && std::abs(p.z) < 10.4f) {
                out.cushionOvershoot = std::max(out.cushionOvershoot, std::abs(p.x) - TableLayout::kBedHalfX);
            }
            if (std::abs(p.x) < 4.2f)
                out.cushionOvershoot = std::max(out.cushionOvershoot, std::abs(p.z) - TableLayout::kBedHalfZ);
        }
        out.cushioned.assign(cushioned.begin(), cushioned.end());
        out.maxBedVerticalSpeed = watch.maxBedVerticalSpeed;
        out.maxEnergyGain = watch.maxEnergyGain;
        out.maxEnergyGainWithMouths = watch.maxEnergyGainWithMouths;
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
