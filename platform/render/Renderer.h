#pragma once
#include "platform/core/Component.h"
#include "platform/render/Mesh.h"
#include "platform/resources/Texture.h"

#include <glm/glm.hpp>

namespace platform {

/// How a surface looks. Each renderer holds its own copy, so changing one ball's picture or one
/// line's texture offset changes nothing else.
struct Material {
    Texture mainTexture;
    glm::vec2 mainTextureOffset{0.0f};
    glm::vec2 mainTextureScale{1.0f};
    glm::vec4 color{1.0f};
    /// Lit by the scene's lights (false: drawn in its colour, e.g. lines and markers).
    bool lit = true;
    /// Blended by its alpha (shadows, halos).
    bool transparent = false;
    /// Shininess of the highlight (balls are glossy, cloth is not); 0 turns it off.
    float specular = 0.0f;
};

/// Draws a mesh with the object's transform. Switched on and off with setEnabled.
class Renderer : public Copyable<Renderer> {
public:
    Mesh mesh;
    /// Lower orders draw first among transparent surfaces.
    int order = 0;

    Material& material() { return m_material; }
    const Material& material() const { return m_material; }

private:
    Material m_material;
};

/// Switches the object's renderer on or off; an object without one, or none, is left alone.
inline void showRenderer(GameObject* object, bool shown)
{
    if (!object) return;
    if (Renderer* look = object->getComponent<Renderer>()) look->setEnabled(shown);
}

}  // namespace platform
