#include "table/BallScript.h"
#include "foundation/ConstOfGame.h"
#include "foundation/PrefKeys.h"
#include "match/Match.h"
#include "match/TableLayout.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/Prefs.h"

#include <cmath>

namespace pool {

bool BallScript::onBed(float x, float z) { return TableLayout::onBed(x, z); }

void BallScript::update()
{
    platform::RigidBody* body = getComponent<platform::RigidBody>();
    platform::Collider* collider = getComponent<platform::Collider>();
    if (!body) return;

    // Damping is per frame, not per second: the game runs at 60 frames per second.
    glm::vec3 velocity = body->velocity() * 0.988f;
    body->setAngularVelocity(body->angularVelocity() * 0.988f);
    if (glm::dot(velocity, velocity) < 0.01f) velocity = glm::vec3(0.0f);
    body->setVelocity(velocity);

    const glm::vec3 p = transform().position();
    if (!onBed(p.x, p.z)) {
        // Into a pocket's mouth: it loses its bounce and most of its speed, once.
        if (setData) {
            if (collider) collider->material().bounciness = 0.2f;
            body->setVelocity(body->velocity() / 4.0f);
            setData = false;
        }
        return;
    }
    // A ball that jumps (or drops fast) on the bed is stopped dead.
    if (std::abs(body->velocity().y) >= 3.0f) body->setVelocity(glm::vec3(0.0f));
    if (collider) collider->material().bounciness = 1.0f;
    setData = true;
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
