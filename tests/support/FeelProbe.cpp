#include "support/FeelProbe.h"
#include "support/TableFixture.h"

#include "foundation/ConstOfGame.h"
#include "match/Stroke.h"
#include "match/TableLayout.h"
#include "shot/GameLayer.h"

#include "platform/device/Random.h"
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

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

float ballBallRestitution(float speed, TableFeel feel)
{
    TableFixture t(1, feel);
    platform::GameObject& target = t.placeBall(onCloth(0.0f, 0.0f), 1);
    t.engine.flushAwake();
    TableFixture::place(t.cueBall(), onCloth(0.0f, -1.02f));
    return restitution(t, &target, {0.0f, 0.0f, 1.0f}, speed);
}

float cushionRestitution(float speed, TableFeel feel)
{
    TableFixture t(1, feel);
    TableFixture::place(t.cueBall(), onCloth(L::kCushionX - L::kBallRadius - 0.02f, 5.0f));
    return restitution(t, nullptr, {1.0f, 0.0f, 0.0f}, speed);
}

SlideToRoll slideToRoll(float speed, TableFeel feel)
{
    TableFixture t(1, feel);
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

float rollingDeceleration(float from, float to, TableFeel feel)
{
    TableFixture t(1, feel);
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

float cutThrowDegrees(float cutDegrees, float speed, bool rolling, TableFeel feel)
{
    TableFixture t(1, feel);
    const glm::vec3 object = onCloth(0.0f, 2.0f);
    platform::GameObject& target = t.placeBall(object, 1);
    t.engine.flushAwake();
    const glm::vec3 normal = headingDirection(cutDegrees);  // line of centres at contact
    const glm::vec3 ghost = object - normal * (2.0f * L::kBallRadius);
    // A rolling cue ball comes from 1.2 units back; a sliding one from 0.2, so that even a slow
    // one (which would roll after a fifth of a unit at 0.29 m/s) still slides at the contact.
    TableFixture::place(t.cueBall(), ghost - glm::vec3(0.0f, 0.0f, rolling ? 1.2f : 0.2f));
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

FullHit straightFullHit(float speed, bool rolling, TableFeel feel)
{
    TableFixture t(1, feel);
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

float mostEnergyGainedInAStep(float x, float z, float headingDegrees, float speed, float seconds, TableFeel feel)
{
    TableFixture t(1, feel);
    t.clearBalls();
    platform::GameObject& ball = t.cueBall();
    platform::RigidBody& body = bodyOf(ball);
    TableFixture::place(ball, onCloth(x, z));
    t.engine.runFrame();  // standing on the cloth
    TableFixture::strike(ball, headingDegrees, speed);
    body.setAngularVelocity(glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), body.velocity()) / L::kBallRadius);
    return t.runUntilRest(seconds).maxEnergyGain;
}

Breaks breaks(int billiard, int count, float aimSpread, unsigned seed, TableFeel feel)
{
    Breaks out;
    out.count = count;
    std::vector<float> seconds, moved, nearSpot, cushions;
    platform::Random random(seed);
    const int key = billiard >= 9 ? 9 : 8;
    for (int i = 0; i < count; ++i) {
        TableFixture t(seed * 1000u + static_cast<unsigned>(i), feel);
        t.rack(billiard);
        std::map<int, glm::vec3> spots;
        for (platform::GameObject* ball : t.balls()) {
            if (ball != &t.cueBall()) spots[TableFixture::ballId(*ball)] = ball->transform().position();
        }
        TableFixture::strike(t.cueBall(), random.realIn(-aimSpread, aimSpread),
                             strokeSpeed(ConstOfGame::POWER_STEPS, feel));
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
        out.maxEnergyGainWithMouths = std::max(out.maxEnergyGainWithMouths, result.maxEnergyGainWithMouths);
        seconds.push_back(static_cast<float>(result.frames) * t.engine.fixedFrameTime);
        // Touched a cushion or dropped: the cue ball aside.
        std::set<int> reached(result.pocketed.begin(), result.pocketed.end());
        reached.insert(result.cushioned.begin(), result.cushioned.end());
        reached.erase(0);
        cushions.push_back(static_cast<float>(reached.size()));
        out.fourAtCushions += reached.size() >= 4 ? 1 : 0;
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
    out.medianCushionBalls = median(cushions);
    out.fewestCushionBalls = cushions.empty() ? 0.0f : *std::min_element(cushions.begin(), cushions.end());
    return out;
}

Breaks breaks(int billiard, int count, TableFeel feel) { return breaks(billiard, count, 1.0f, 1, feel); }

// Keeps a ball that travels along z away from the end cushions: one ahead of it is moved back
// by 18 units, speed and spin kept. The cloth is the same everywhere, so the roll goes on as on
// a long table.
void keepClearOfTheEnds(platform::GameObject& ball)
{
    glm::vec3 p = ball.transform().position();
    if (std::abs(p.z) <= 9.0f) return;
    p.z -= std::copysign(18.0f, p.z);
    ball.transform().setPosition(p);
}

float rollDistance(float speed, TableFeel feel)
{
    TableFixture t(1, feel);
    t.clearBalls();
    platform::GameObject& ball = t.cueBall();
    TableFixture::place(ball, onCloth(0.0f, -8.0f));
    t.engine.runFrame();  // standing on the cloth
    strikeAlongZ(ball, speed, true);
    float path = 0.0f;
    for (int frame = 0; frame < 60 * 60 && planarSpeed(ball) > 0.0f; ++frame) {
        t.engine.runFrame();
        path += planarSpeed(ball) * t.engine.fixedFrameTime;
        keepClearOfTheEnds(ball);
    }
    return path;
}

float cueBallAfterFullHit(float metresPerSecond, glm::vec2 tip, float gap, TableFeel feel)
{
    TableFixture t(1, feel);
    t.clearBalls();
    const glm::vec3 object = onCloth(0.0f, 0.0f);
    platform::GameObject& target = t.placeBall(object, 1);
    t.engine.flushAwake();
    platform::GameObject& cue = t.cueBall();
    const glm::vec3 contact = object - glm::vec3(0.0f, 0.0f, 2.0f * L::kBallRadius);
    TableFixture::place(cue, contact - glm::vec3(0.0f, 0.0f, gap));
    t.engine.runFrame();
    // The stroke's speed in m/s, whatever the bar's steps are.
    const float speed = metresPerSecond / kMetresPerUnit;
    const CueBallMotion motion = strokeMotion(Stroke{ConstOfGame::POWER_STEPS, tip}, 0.0f, feel);
    const float scale = speed / glm::length(motion.velocity);
    bodyOf(cue).setVelocity(motion.velocity * scale);
    bodyOf(cue).setAngularVelocity(motion.angularVelocity * scale);
    // Once the object ball is struck it is taken away, so that only the cue ball's own run
    // counts, kept clear of the ends as on a long table.
    bool hit = false;
    float along = 0.0f;
    int still = 0;
    for (int frame = 0; frame < 60 * 60 && still < 30; ++frame) {
        t.engine.runFrame();
        if (!hit) {
            if (planarSpeed(target) <= 0.01f) continue;
            hit = true;
            along = cue.transform().position().z - contact.z;
            t.engine.destroy(target);
            continue;
        }
        along += bodyOf(cue).velocity().z * t.engine.fixedFrameTime;
        keepClearOfTheEnds(cue);
        still = planarSpeed(cue) < 0.01f ? still + 1 : 0;
    }
    return along;
}

float cushionReboundDegrees(float metresPerSecond, glm::vec2 tip, TableFeel feel)
{
    TableFixture t(1, feel);
    t.clearBalls();
    platform::GameObject& ball = t.cueBall();
    // Towards the +x cushion at 45°, meeting it at z = 4 (away from the pockets).
    const float heading = 45.0f;
    const float run = 3.0f;
    const float faceX = L::kCushionX - L::kBallRadius;
    TableFixture::place(ball, onCloth(faceX - run, 4.0f - run));
    t.engine.runFrame();
    const float speed = metresPerSecond / kMetresPerUnit;
    const CueBallMotion motion = strokeMotion(Stroke{ConstOfGame::POWER_STEPS, tip}, heading, feel);
    const float scale = speed / glm::length(motion.velocity);
    bodyOf(ball).setVelocity(motion.velocity * scale);
    bodyOf(ball).setAngularVelocity(motion.angularVelocity * scale);
    // As the stroke does: a ball struck with side spin feels the cushions' noses.
    if (tip.x != 0.0f) ball.getComponent<platform::Collider>()->material().feelsNose = true;
    bool bounced = false;
    for (int frame = 0; frame < 600; ++frame) {
        t.engine.runFrame();
        const glm::vec3 v = bodyOf(ball).velocity();
        if (!bounced && v.x < 0.0f) bounced = true;
        // Read a quarter second after it left the cushion, and then as soon as it rolls.
        if (bounced && (rolls(ball) || ball.transform().position().x < faceX - 2.0f)) {
            return glm::degrees(std::atan2(v.z, -v.x));
        }
    }
    return std::numeric_limits<float>::quiet_NaN();
}

}  // namespace pool::testing::feel
