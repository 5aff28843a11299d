#include "match/Stroke.h"
#include "match/TableLayout.h"

namespace pool {

float strokeSpeed(int restBars, TableFeel feel)
{
    if (feel == TableFeel::Classic) return strokeSpeed(restBars);
    return realStrokeMetresPerSecond(restBars) / TableLayout::kMetresPerUnit;
}

CueBallMotion strokeMotion(const Stroke& stroke, float headingDegrees, TableFeel feel)
{
    const glm::vec3 along = headingDirection(headingDegrees);
    const glm::vec3 up{0.0f, 1.0f, 0.0f};
    const glm::vec3 right = glm::cross(along, up);
    const float speed = strokeSpeed(stroke.bars, feel);
    const glm::vec2 tip = clampTip(stroke.tip);
    CueBallMotion motion;
    // The impulse J = m v along the heading, so the speed is the bar's whatever the tip.
    motion.velocity = speed * along;
    if (tip == glm::vec2(0.0f)) return motion;
    // Through the point r of the ball's back the impulse turns it by r × J / I, with the solid
    // ball's I = 2/5 m R²: the tip 0.4 radii high gives exactly the natural roll.
    const float R = TableLayout::kBallRadius;
    const float back = std::sqrt(std::max(0.0f, 1.0f - glm::dot(tip, tip)));
    const glm::vec3 r = R * (tip.x * right + tip.y * up - back * along);
    motion.angularVelocity = glm::cross(r, motion.velocity) * (2.5f / (R * R));
    return motion;
}

}  // namespace pool
