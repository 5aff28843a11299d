/*
 * Turns a camera's settings and its object's transform into the matrices and rectangles used for
 * drawing, and converts between screen pixels and world points. Both conversions go through
 * pixelRect, viewMatrix and projectionMatrix, so they agree with each other. The drawn variants
 * only widen the picture sideways and leave rays and screen points measured in the unwidened
 * rectangle. Nothing is cached: each call works from the current values.
 */
#include "platform/render/Camera.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace platform {

PixelRect Camera::pixelRect() const
{
    if (m_rectSet) return m_rect;
    const Device& device = engine().device();
    return {0.0f, 0.0f, static_cast<float>(device.screenWidth), static_cast<float>(device.screenHeight)};
}

float Camera::aspect() const
{
    if (m_aspect > 0.0f) return m_aspect;
    const PixelRect r = pixelRect();
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

glm::mat4 Camera::viewMatrix() const
{
    const Transform& t = transform();
    // The object's own scale is left out, so scaling the camera's object does not shrink or
    // stretch the view.
    const glm::mat4 world = trs(t.position(), t.rotation(), glm::vec3(1.0f));
    // The camera looks along its +z; the projection expects the eye to look along -z.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
}

glm::mat4 Camera::projectionMatrix() const
{
    if (orthographic) {
        // With size 5 and aspect 2 the visible box is 20 units wide and 10 high.
        const float h = orthographicSize, w = orthographicSize * aspect();
        return glm::ortho(-w, w, -h, h, nearClip, farClip);
    }
    return glm::perspective(glm::radians(fieldOfView), aspect(), nearClip, farClip);
}

PixelRect Camera::drawnRect(float screenWidth) const
{
    PixelRect r = pixelRect();
    if (!continueToSides || orthographic || r.width <= 0.0f) return r;
    r.width = std::max(r.width, screenWidth);
    r.x = std::min(r.x, 0.0f);
    return r;
}

glm::mat4 Camera::drawnProjection(float screenWidth) const
{
    const PixelRect own = pixelRect();
    const PixelRect drawn = drawnRect(screenWidth);
    if (drawn.x == own.x && drawn.width == own.width) return projectionMatrix();
    // The rectangle's own frustum at the near plane, then as many pixels more on each side.
    const float top = std::tan(glm::radians(fieldOfView) * 0.5f) * nearClip;
    const float halfWidth = top * aspect();
    const float perPixel = 2.0f * halfWidth / own.width;
    // With x 100, width 800 and a 1000 pixel screen, the drawn span is 0 to 1000, so each side
    // gains 100 pixels, a quarter of halfWidth.
    const float left = -halfWidth - (own.x - drawn.x) * perPixel;
    const float right = halfWidth + (drawn.x + drawn.width - own.x - own.width) * perPixel;
    return glm::frustum(left, right, -top, top, nearClip, farClip);
}

Ray Camera::screenPointToRay(glm::vec2 screenPoint) const
{
    const PixelRect r = pixelRect();
    const glm::vec2 ndc((screenPoint.x - r.x) / r.width * 2.0f - 1.0f, (screenPoint.y - r.y) / r.height * 2.0f - 1.0f);
    const glm::mat4 inverse = glm::inverse(projectionMatrix() * viewMatrix());
    // Depths -1 and 1 are the near and far planes, so the ray starts on the near plane rather than
    // at the eye.
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    return {glm::vec3(nearPoint), glm::normalize(glm::vec3(farPoint - nearPoint))};
}

glm::vec3 Camera::worldToScreenPoint(glm::vec3 world) const
{
    const PixelRect r = pixelRect();
    const glm::vec4 eye = viewMatrix() * glm::vec4(world, 1.0f);
    glm::vec4 clip = projectionMatrix() * eye;
    clip /= clip.w;
    // Eye z is negative ahead of the camera; turning its sign makes the depth positive in front
    // and negative behind.
    return {r.x + (clip.x + 1.0f) * 0.5f * r.width, r.y + (clip.y + 1.0f) * 0.5f * r.height, -eye.z};
}

}  // namespace platform
