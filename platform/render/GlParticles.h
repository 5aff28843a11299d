#pragma once
#include "platform/device/Random.h"
#include "platform/render/GlApi.h"
#include "platform/render/GlHandle.h"
#include "platform/render/GlProgram.h"
#include "platform/resources/Texture.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class Engine;
class GlCache;

/// Runs and draws the particle systems of the scene: camera-facing quads that drift from their
/// emitter, fade over their lifetime and follow the emitter as it moves (the contact marker's
/// halo moves with the aim). Drawn additively, so they glow.
class GlParticles {
public:
    explicit GlParticles(const GlApi& gl);
    GlParticles(const GlParticles&) = delete;
    GlParticles& operator=(const GlParticles&) = delete;

    bool build(std::string& error);
    /// Ages, emits and forgets systems that are gone; dt is the frame time in seconds.
    void update(Engine& engine, float dt);
    /// Some particle is in flight (it moves every frame).
    bool anyAlive() const;
    /// Draws every live particle for a camera.
    void draw(GlCache& cache, const glm::mat4& viewProjection, glm::vec3 eye, glm::vec3 cameraRight,
              glm::vec3 cameraUp);
    /// The corners of every live particle's quad as draw() puts them, four a particle.
    void corners(glm::vec3 cameraRight, glm::vec3 cameraUp, std::vector<glm::vec3>& out) const;

private:
    struct Particle {
        glm::vec3 offset;  // from the emitter
        glm::vec3 velocity;
        glm::vec4 color;
        float size;
        float age;
        float lifetime;
    };
    struct Emitter {
        glm::vec3 position{0.0f};
        std::vector<Particle> particles;
        float owed = 0.0f;  // particles due but not yet emitted
        Texture texture;
        int seenFrame = 0;
    };
    GLuint softDisc();

    const GlApi& m_gl;
    GlProgram m_program;
    GLint m_viewProjection = -1;
    GLint m_eye = -1;
    GlVertexArray m_vertexArray;
    GlBuffer m_buffer;
    GlTexture m_disc;
    int m_frame = 0;
    Random m_random{12345};
    // Keyed by the system's handle (slot, generation): a freed system never matches a new one.
    std::map<std::pair<std::uint32_t, std::uint32_t>, Emitter> m_emitters;
    std::vector<float> m_vertices;
};

}  // namespace platform
