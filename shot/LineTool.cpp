#include "shot/LineTool.h"
#include "match/Match.h"

#include "platform/math/Transform.h"

namespace pool {

void LineTool::start() { rotation = transform().rotation(); }

void LineTool::update()
{
    platform::Transform& t = transform();
    t.setRotation(rotation);
    // From a base whose forward is world +z, this turn makes the forward the stroke's direction.
    t.rotateAround(t.position(), {0.0f, 1.0f, 0.0f}, Match::of(*this).totalRotation);
}

}  // namespace pool
