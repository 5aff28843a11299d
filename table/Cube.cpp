/*
 * Reacts to a ball touching this object: plays the pocket sound unless effects are off, and marks
 * the ball through isAlowRemove for the referee to deal with.
 */
#include "table/Cube.h"
#include "foundation/PrefKeys.h"
#include "table/BallScript.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/device/Trace.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/Prefs.h"

namespace pool {

void Cube::onCollisionEnter(const platform::Collision& hit)
{
    if (!hit.gameObject || !hit.gameObject->compareTag("Balls")) return;
    if (engine().prefs().getInt(prefkeys::offEffect) == 0) {
        if (platform::AudioSource* source = getComponent<platform::AudioSource>()) source->playOneShot(BallinEffect);
    }
    if (BallScript* ball = hit.gameObject->getComponent<BallScript>()) {
        // Tested before the flag is raised, so further contacts of a ball already marked add no
        // second event.
        if (!ball->isAlowRemove) platform::trace::event("pocketed", {{"ball", ball->ballId}});
        ball->isAlowRemove = true;
    }
}

}  // namespace pool
