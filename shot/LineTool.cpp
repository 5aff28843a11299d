#include "shot/LineTool.h"
#include "match/Match.h"

#include "platform/math/Transform.h"

namespace pool {

void LineTool::start() { rotation = transform().rotation(); }

void LineTool::update()
{
    platform::Transform& t = transform();
    const float heading = Match::of(*this).totalRotation;
    // Turned afresh only when the heading changed or something else turned it: the same turn
    // written again every frame goes through the parent's inverse and back, and the rounding
    // moved the line's edge by a pixel each frame, so a still aim was drawn anew every frame.
    if (m_turned && heading == m_heading && t.rotation() == m_result) return;
    // From a base whose forward is world +z, this turn makes the forward the stroke's direction.
    // It turns about the line's own position, which stays where it is.
    t.setRotation(platform::angleAxis(heading, {0.0f, 1.0f, 0.0f}) * rotation);
    m_turned = true;
    m_heading = heading;
    m_result = t.rotation();
}

}  // namespace pool
