#include "support/FeelProbe.h"
#include "support/TableFixture.h"

#include "match/Stroke.h"
#include "match/TableLayout.h"
#include "shot/GameLayer.h"

#include "platform/device/Random.h"
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace pool::testing::feel {
namespace {

using L = TableLayout;

platform::RigidBody& bodyOf(platform::GameObject& ball) { return *ball.getComponent<platform::RigidBody>(); }

// The friction of the cloth against a ball, as the contact combines the two materials.
float clothFriction(TableFixture& t)
{
    const platform::PhysicMaterial& cloth = t.engine.find("Bed")->getComponent<platform::Collider>()->material();
    const platform::PhysicMaterial& ball = t.cueBall().getComponent<platform::Collider>()->material();
    return platform::PhysicMaterial::combine(cloth.friction, cloth.frictionCombine, ball.friction,
                                             ball.frictionCombine);
}

// Speed of the ball's contact point over the cloth: zero once it rolls.
float slip(platform::GameObject& ball)
{
    const platform::RigidBody& b = bodyOf(ball);
    glm::vec3 v = b.velocity() + glm::cross(b.angularVelocity(), glm::vec3(0.0f, -L::kBallRadius, 0.0f));
    v.y = 0.0f;
    return glm::length(v);
}

float planarSpeed(platform::GameObject& ball)
{
    glm::vec3 v = bodyOf(ball).velocity();
    v.y = 0.0f;
    return glm::length(v);
}

bool rolls(platform::GameObject& ball) { return slip(ball) <= 0.02f * planarSpeed(ball) + 0.01f; }

glm::vec3 onCloth(float x, float z) { return {x, L::kBallY, z}; }

// Restitution along +axis of one moving ball meeting something that stands still, stepped by
// the physics alone (no per-frame damping). `other` is the struck ball, or null for a cushion.
// The sliding ball loses mu g per second to the cloth; over the one step of the contact that
// loss is added back, which leaves an error well under 1 % at the speeds measured.
float restitution(TableFixture& t, platform::GameObject* other, glm::vec3 axis, float speed)
{
    platform::GameObject& cue = t.cueBall();
    bodyOf(cue).setVelocity(axis * speed);
    const float h = t.engine.fixedDeltaTime;
    const float pull = clothFriction(t) * std::abs(t.engine.physics().gravity.y) * h;
    float before = speed;
    for (int step = 0; step < 20; ++step) {
        before = glm::dot(bodyOf(cue).velocity(), axis);
        t.engine.physics().step(h);
        const float own = glm::dot(bodyOf(cue).velocity(), axis);
        const float theirs = other ? glm::dot(bodyOf(*other).velocity(), axis) : 0.0f;
        if (theirs - own > 0.0f && (other ? theirs > 0.01f : own < 0.0f)) return (theirs - own + pull) / before;
    }
    return std::numeric_limits<float>::quiet_NaN();
}

// Sends the ball along +z at `speed`, sliding (no spin) or already rolling.
void strikeAlongZ(platform::GameObject& ball, float speed, bool rolling)
{
    TableFixture::strike(ball, 0.0f, speed);
    if (rolling) bodyOf(ball).setAngularVelocity({speed / L::kBallRadius, 0.0f, 0.0f});
}

float median(std::vector<float> values)
{
    if (values.empty()) return 0.0f;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : 0.5f * (values[n / 2 - 1] + values[n / 2]);
}

}  // namespace

float ballBallRestitution(float speed)
{
    TableFixture t;
    platform::GameObject& target = t.placeBall(onCloth(0.0f, 0.0f), 1);
    t.engine.flushAwake();
    TableFixture::place(t.cueBall(), onCloth(0.0f, -1.02f));
    return restitution(t, &target, {0.0f, 0.0f, 1.0f}, speed);
}

float cushionRestitution(float speed)
{
    TableFixture t;
    TableFixture::place(t.cueBall(), onCloth(L::kCushionX - L::kBallRadius - 0.02f, 5.0f));
    return restitution(t, nullptr, {1.0f, 0.0f, 0.0f}, speed);
}

SlideToRoll slideToRoll(float speed)
{
    TableFixture t;
    platform::GameObject& ball = t.cueBall();
    const glm::vec3 start = onCloth(0.0f, -11.0f);
    TableFixture::place(ball, start);
    TableFixture::strike(ball, 0.0f, speed);
    SlideToRoll out;
    for (int frame = 1; frame <= 600; ++frame) {
        t.engine.runFrame();
        if (rolls(ball) || planarSpeed(ball) < 0.1f) {
            out.rolled = planarSpeed(ball) >= 0.1f;
            out.seconds = static_cast<float>(frame) * t.engine.fixedFrameTime;
            out.distance = glm::distance(ball.transform().position(), start);
            break;
        }
    }
    return out;
}

float rollingDeceleration(float from, float to)
{
    TableFixture t;
    platform::GameObject& ball = t.cueBall();
    TableFixture::place(ball, onCloth(0.0f, -11.5f));
    // Already rolling: spin about x such that the contact point stands still.
    bodyOf(ball).setVelocity({0.0f, 0.0f, from * 1.02f});
    bodyOf(ball).setAngularVelocity({from * 1.02f / L::kBallRadius, 0.0f, 0.0f});
    int start = -1;
    for (int frame = 0; frame < 1200; ++frame) {
        t.engine.runFrame();
        const float v = planarSpeed(ball);
        if (start < 0 && v <= from) start = frame;
        if (start >= 0 && v <= to) {
            const float seconds = static_cast<float>(std::max(1, frame - start)) * t.engine.fixedFrameTime;
            return (from - to) / seconds;
        }
    }
    return std::numeric_limits<float>::quiet_NaN();
}

float cutThrowDegrees(float cutDegrees, float speed, bool rolling)
{
    TableFixture t;
    const glm::vec3 object = onCloth(0.0f, 2.0f);
    platform::GameObject& target = t.placeBall(object, 1);
    t.engine.flushAwake();
    const glm::vec3 normal = headingDirection(cutDegrees);  // line of centres at contact
    const glm::vec3 ghost = object - normal * (2.0f * L::kBallRadius);
    TableFixture::place(t.cueBall(), ghost - glm::vec3(0.0f, 0.0f, 1.2f));
    strikeAlongZ(t.cueBall(), speed, rolling);
    // The line the object ball takes is read once it rolls: while it still slides, the cloth's
    // pull turns its speed (and the engine's first step of that pull on a ball that stood still
    // grips along one axis only), but the rolling line is what the pull conserves and what the
    // player sees. A ball that stops first is read where it stopped.
    int moving = -1;
    for (int frame = 0; frame < 600; ++frame) {
        t.engine.runFrame();
        const glm::vec3 v = bodyOf(target).velocity();
        if (moving < 0 && planarSpeed(target) > 0.01f) moving = frame;
        if (moving < 0) continue;
        if (planarSpeed(target) < 0.1f) {
            const glm::vec3 d = target.transform().position() - object;
            return cutDegrees - glm::degrees(std::atan2(d.x, d.z));
        }
        if (rolls(target) || frame - moving >= 30) return cutDegrees - glm::degrees(std::atan2(v.x, v.z));
    }
    return std::numeric_limits<float>::quiet_NaN();
}

FullHit straightFullHit(float speed, bool rolling)
{
    TableFixture t;
    platform::GameObject& target = t.placeBall(onCloth(0.0f, 0.0f), 1);
    t.engine.flushAwake();
    platform::GameObject& cue = t.cueBall();
    TableFixture::place(cue, onCloth(0.0f, -1.6f));
    strikeAlongZ(cue, speed, rolling);
    FullHit out;
    float approach = speed;
    int frame = 0;
    for (; frame < 600 && planarSpeed(target) <= 0.01f; ++frame) {
        approach = planarSpeed(cue);
        t.engine.runFrame();
    }
    out.afterContact = planarSpeed(cue) / approach;
    const glm::vec3 hitAt = cue.transform().position();
    // Settled: rolling again, or still for half a second (a stopped ball may set off again on
    // the spin it kept).
    bool settled = false;
    int still = 0;
    for (; frame < 1800; ++frame) {
        t.engine.runFrame();
        still = planarSpeed(cue) < 0.1f ? still + 1 : 0;
        if (!settled && ((rolls(cue) && still == 0) || still >= 30)) {
            out.settled = planarSpeed(cue) / approach;
            settled = true;
        }
        if (settled && still >= 30) break;
    }
    out.travel = cue.transform().position().z - hitAt.z;
    return out;
}

float mostEnergyGainedInAStep(float x, float z, float headingDegrees, float speed, float seconds)
{
    TableFixture t;
    t.clearBalls();
    platform::GameObject& ball = t.cueBall();
    platform::RigidBody& body = bodyOf(ball);
    TableFixture::place(ball, onCloth(x, z));
    t.engine.runFrame();  // standing on the cloth
    TableFixture::strike(ball, headingDegrees, speed);
    body.setAngularVelocity(glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), body.velocity()) / L::kBallRadius);
    return t.runUntilRest(seconds).maxEnergyGain;
}

Breaks breaks(int billiard, int count, float aimSpread, unsigned seed)
{
    Breaks out;
    out.count = count;
    std::vector<float> seconds, moved, nearSpot;
    platform::Random random(seed);
    const int key = billiard >= 9 ? 9 : 8;
    for (int i = 0; i < count; ++i) {
        TableFixture t(seed * 1000u + static_cast<unsigned>(i));
        t.rack(billiard);
        std::map<int, glm::vec3> spots;
        for (platform::GameObject* ball : t.balls()) {
            if (ball != &t.cueBall()) spots[TableFixture::ballId(*ball)] = ball->transform().position();
        }
        TableFixture::strike(t.cueBall(), random.realIn(-aimSpread, aimSpread), kFullStrokeSpeed);
        const TableFixture::Outcome result = t.runUntilRest(60.0f);
        const auto pocketed = [&](int id) {
            return std::find(result.pocketed.begin(), result.pocketed.end(), id) != result.pocketed.end();
        };
        out.pocketedAny += std::any_of(result.pocketed.begin(), result.pocketed.end(), [](int id) { return id != 0; });
        out.pocketedKey += pocketed(key);
        out.pocketedCue += pocketed(0);
        out.lost += static_cast<int>(result.lost.size());
        out.unrested += result.rested ? 0 : 1;
        out.maxOverlap = std::max(out.maxOverlap, result.maxOverlap);
        out.maxBedVerticalSpeed = std::max(out.maxBedVerticalSpeed, result.maxBedVerticalSpeed);
        out.maxEnergyGain = std::max(out.maxEnergyGain, result.maxEnergyGain);
        seconds.push_back(static_cast<float>(result.frames) * t.engine.fixedFrameTime);
        int near = 0;
        std::map<int, float> distance;
        for (const auto& [id, spot] : spots) distance[id] = std::numeric_limits<float>::infinity();  // pocketed
        for (platform::GameObject* ball : t.balls()) {
            const int id = TableFixture::ballId(*ball);
            if (ball == &t.cueBall() || pocketed(id)) continue;
            distance[id] = glm::distance(ball->transform().position(), spots[id]);
            near += distance[id] <= L::kBallRadius ? 1 : 0;
        }
        for (const auto& [id, d] : distance) moved.push_back(d);
        nearSpot.push_back(static_cast<float>(near));
    }
    out.medianSeconds = median(seconds);
    out.maxSeconds = seconds.empty() ? 0.0f : *std::max_element(seconds.begin(), seconds.end());
    out.medianMoved = median(moved);
    out.medianNearSpot = median(nearSpot);
    return out;
}

}  // namespace pool::testing::feel
