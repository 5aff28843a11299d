#include "table/BallScript.h"
#include "foundation/ConstOfGame.h"
#include "foundation/PrefKeys.h"
#include "match/Match.h"
#include "match/TableLayout.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/Prefs.h"

#include <algorithm>
#include <cmath>

namespace pool {

bool BallScript::onBed(float x, float z) { return TableLayout::onBed(x, z); }

float BallScript::rollingResistance() { return 0.01f * TableLayout::kGravity; }

void BallScript::update()
{
    platform::RigidBody* body = getComponent<platform::RigidBody>();
    platform::Collider* collider = getComponent<platform::Collider>();
    if (!body) return;

    if (feel == TableFeel::Classic) {
        // Damping is per frame, not per second: the game runs at 60 frames per second.
        glm::vec3 velocity = body->velocity() * 0.988f;
        body->setAngularVelocity(body->angularVelocity() * 0.988f);
        if (glm::dot(velocity, velocity) < ConstOfGame::REST_SQUARED_SPEED) {
            velocity = glm::vec3(0.0f);
            // Still: the side spin of the last stroke has had its say at the cushions.
            if (collider) collider->material().feelsNose = false;
        }
        body->setVelocity(velocity);
    } else {
        slowOnRealCloth(*body);
    }

    const glm::vec3 p = transform().position();
    if (!onBed(p.x, p.z)) {
        // Into a pocket's mouth: it loses its bounce (and, on the Classic table, most of its
        // speed), once.
        if (setData) {
            if (collider) collider->material().bounciness = 0.2f;
            if (feel == TableFeel::Classic) body->setVelocity(body->velocity() / 4.0f);
            setData = false;
        }
        return;
    }
    // A ball that jumps (or drops fast) on the bed is stopped dead.
    if (std::abs(body->velocity().y) >= 3.0f) body->setVelocity(glm::vec3(0.0f));
    if (collider) collider->material().bounciness = 1.0f;
    setData = true;
}

void BallScript::slowOnRealCloth(platform::RigidBody& body)
{
    const float dt = engine().device().deltaTime();
    glm::vec3 v = body.velocity();
    glm::vec3 w = body.angularVelocity();
    // Only a ball on the cloth (the bed or a mouth's floor) rolls on it; a falling one is free.
    const bool onCloth = transform().position().y > TableLayout::kBedY && std::abs(v.y) < 1.0f;
    if (!onCloth) return;
    // Rolling resistance: the same loss of speed per second at any speed, the roll's spin kept
    // in step with it. It holds in a mouth too, so a ball stopped against a jaw does not creep.
    // A sliding ball (its foot slipping over the cloth) is left to the cloth's friction, which
    // is twenty times stronger, so that a drawn ball's back spin is not taken with its speed.
    const float R = TableLayout::kBallRadius;
    const glm::vec3 up{0.0f, 1.0f, 0.0f};
    const glm::vec3 planar{v.x, 0.0f, v.z};
    const float speed = glm::length(planar);
    const glm::vec3 foot = planar + glm::cross(w, -R * up);
    if (speed > 0.0f && glm::length(glm::vec3(foot.x, 0.0f, foot.z)) <= 0.05f * speed + 0.05f) {
        const float loss = std::min(speed, rollingResistance() * dt);
        const glm::vec3 along = planar / speed;
        v -= along * loss;
        w -= glm::cross(up, along) * (loss / R);
    }
    const float side = std::max(0.0f, std::abs(w.y) - kSpinDecay * dt);
    w.y = std::copysign(side, w.y);
    // Still: neither moving nor turning enough to set off again.
    const float rest = ConstOfGame::REST_SQUARED_SPEED;
    if (glm::dot(v, v) < rest && glm::dot(w, w) * R * R < rest) {
        v = glm::vec3(0.0f);
        w = glm::vec3(0.0f);
    }
    body.setVelocity(v);
    body.setAngularVelocity(w);
}

void BallScript::onCollisionEnter(const platform::Collision& hit)
{
    if (!hit.gameObject || !hit.gameObject->compareTag("Balls")) return;
    // The referee tells the player when the cue ball's first touch was a ball of the wrong group.
    if (ballId == 0) {
        Match& match = Match::of(*this);
        const BallScript* other = hit.gameObject->getComponent<BallScript>();
        if (other && match.firstContact < 0 && match.phase == TurnPhase::Rolling) match.firstContact = other->ballId;
    }
    if (engine().prefs().getInt(prefkeys::offEffect) != 0) return;
    platform::RigidBody* body = getComponent<platform::RigidBody>();
    if (!body) return;
    const float s = glm::length(body->velocity());
    const float o = hit.rigidbody ? glm::length(hit.rigidbody->velocity()) : 0.0f;
    // Both balls of a collision get here; only the faster one clicks.
    if (s > o) {
        if (platform::AudioSource* source = getComponent<platform::AudioSource>()) {
            source->setVolume(s / ConstOfGame::MAX_SPEED);
            source->playOneShot(BallHit);
        }
    }
}

}  // namespace pool
