#include "table/Shadow.h"

#include "platform/core/Engine.h"
#include "platform/math/Transform.h"
#include "platform/render/Renderer.h"

namespace pool {

void Shadow::update()
{
    platform::GameObject* ball = gameObject().parent();
    if (!ball) return;
    parentPosition = ball->transform().position();
    transform().setRotation(platform::quatXYZW(1.0f, 0.0f, 0.0f, -1.0053097f));
    transform().setPosition({parentPosition.x, 0.55f, parentPosition.z - 0.4f});
    // A pocketed cue ball is hidden until it is re-spotted; its shadow goes with it.
    platform::Renderer* ballLook = ball->getComponent<platform::Renderer>();
    platform::Renderer* ownLook = getComponent<platform::Renderer>();
    if (ballLook && ownLook) ownLook->setEnabled(ballLook->enabled());
}

}  // namespace pool
