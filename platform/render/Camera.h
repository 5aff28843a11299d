#pragma once
#include "platform/core/Component.h"
#include "platform/resources/Texture.h"

#include <glm/glm.hpp>

namespace platform {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

/// A pixel rectangle on the screen, origin at the bottom left. It may start at a negative x or
/// pass the screen's edge; it is drawn as given, never clamped.
struct PixelRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

/// A view of the 3D scene; active while enabled on an active object. Looks along its forward.
class Camera : public Copyable<Camera> {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the height in world units
    /// Cameras draw in increasing depth.
    float depth = 0.0f;
    glm::vec4 backgroundColor{0.05f, 0.06f, 0.08f, 1.0f};
    bool clearColor = true;
    /// Draws on past the sides of its rectangle to the screen's edges: the same eye and the same
    /// vertical field of view, so the picture continues without a seam. The rectangle stays what
    /// rays and screen points are measured in.
    bool continueToSides = false;

    /// Width over height; follows the pixel rectangle unless set.
    float aspect() const;
    void setAspect(float aspect) { m_aspect = aspect; }
    void resetAspect() { m_aspect = 0.0f; }

    /// The pixel rectangle; an unset one covers the whole screen.
    PixelRect pixelRect() const;
    void setPixelRect(PixelRect rect)
    {
        m_rect = rect;
        m_rectSet = true;
    }

    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix() const;
    /// Where it draws on a screen `screenWidth` pixels wide: its rectangle, or, continued to the
    /// sides, that rectangle widened to the screen's width.
    PixelRect drawnRect(float screenWidth) const;
    /// The projection for drawnRect: projectionMatrix, its frustum widened by as much.
    glm::mat4 drawnProjection(float screenWidth) const;
    /// The ray from the camera through a screen point (pixels, origin bottom left).
    Ray screenPointToRay(glm::vec2 screenPoint) const;
    /// Where a world point lands on the screen (pixels, origin bottom left; z is the depth).
    glm::vec3 worldToScreenPoint(glm::vec3 world) const;

private:
    float m_aspect = 0.0f;
    PixelRect m_rect;
    bool m_rectSet = false;
};

/// A simple emitter of camera-facing particles; its start colour can change at run time.
class ParticleSystem : public Copyable<ParticleSystem> {
public:
    glm::vec4 startColor{1.0f};
    float startSize = 1.0f;
    float lifetime = 1.0f;
    float rate = 10.0f;  // particles per second
    Texture texture;
    bool playing = true;
};

}  // namespace platform
