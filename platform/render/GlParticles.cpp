/*
 * Simulates the scene's particles on the CPU and draws them as textured quads from one streamed
 * vertex buffer. update() mirrors each ParticleSystem into an Emitter keyed by its handle, then
 * ages, emits and drops; anyAlive(), corners() and draw() read only that mirror, so they show the
 * state of the last update(). build() must succeed before draw(), which uses its program, vertex
 * array and buffer. Blending, culling and depth writes are the caller's to set before draw().
 */
#include "platform/render/GlParticles.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/GlBuffers.h"
#include "platform/render/GlCache.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// A flat quad around a particle a little above a surface cuts into it (the halo into the cloth).
// Every corner takes the depth of a point one particle size nearer the eye than the centre: the
// quad stays whole over the surface it hovers over, and what stands clearly in front still hides it.
const char* kVertex = R"(
in vec3 aPosition;
in vec2 aUv;
in vec4 aColor;
in vec4 aCentre;  // xyz the particle's centre, w its size
uniform mat4 uViewProjection;
uniform vec3 uEye;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
    vec3 toEye = uEye - aCentre.xyz;
    float distance = length(toEye);
    vec3 depthPoint = aCentre.xyz + toEye / max(distance, 1e-4) * min(aCentre.w, distance * 0.5);
    vec4 depthClip = uViewProjection * vec4(depthPoint, 1.0);
    if (depthClip.w > 0.0) gl_Position.z = clamp(depthClip.z / depthClip.w, -1.0, 1.0) * gl_Position.w;
}
)";

const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

// Position 3, uv 2, colour 4, centre and size 4. The offsets in build() and the values draw()
// appends must change together with this.
constexpr int kFloatsPerVertex = 13;

// More than this many live particles in one system is a scene mistake; the rest are not emitted.
constexpr std::size_t kMaxParticles = 2000;

}  // namespace

GlParticles::GlParticles(const GlApi& gl) : m_gl(gl) {}

bool GlParticles::build(std::string& error)
{
    if (!m_program.build(m_gl, kVertex, kFragment, {{0, "aPosition"}, {1, "aUv"}, {2, "aColor"}, {3, "aCentre"}},
                         error)) {
        error = "particles: " + error;
        return false;
    }
    m_viewProjection = m_program.uniform("uViewProjection");
    m_eye = m_program.uniform("uEye");
    m_program.use();
    // A uniform is set on the program in use, so use() comes first. The value stays with the
    // program, and draw() binds its textures to unit 0 to match.
    m_gl.Uniform1i(m_program.uniform("uTexture"), 0);
    m_vertexArray = GlVertexArray::create(m_gl);
    m_gl.BindVertexArray(m_vertexArray.get());
    m_buffer = GlBuffer::create(m_gl);
    m_gl.BindBuffer(GL_ARRAY_BUFFER, m_buffer.get());
    // Entries stand in the order of the attribute locations 0 to 3 bound above. The buffer must
    // already be bound, because GL records it with each attribute pointer.
    describeVertices(m_gl, kFloatsPerVertex * sizeof(float),
                     {{3, GL_FLOAT, GL_FALSE, 0},
                      {2, GL_FLOAT, GL_FALSE, 3 * sizeof(float)},
                      {4, GL_FLOAT, GL_FALSE, 5 * sizeof(float)},
                      {4, GL_FLOAT, GL_FALSE, 9 * sizeof(float)}});
    m_gl.BindVertexArray(0);
    return true;
}

// The picture of a system without a texture: a soft round spot.
GLuint GlParticles::softDisc()
{
    // Built on first need and kept, so only a scene with an untextured system pays for it.
    if (m_disc) return m_disc.get();
    constexpr int kSize = 64;
    std::vector<std::uint8_t> pixels(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float dx = (x + 0.5f) / kSize * 2.0f - 1.0f, dy = (y + 0.5f) / kSize * 2.0f - 1.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            // The clamp must come before the squaring: in a corner r is about 1.39, and (1 - 1.39)
            // squared would leave a visible alpha of about 39 instead of 0.
            const float a = std::clamp(1.0f - r, 0.0f, 1.0f);
            std::uint8_t* p = &pixels[static_cast<std::size_t>(y * kSize + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(a * a * 255.0f);
        }
    }
    m_disc = uploadMipmappedRgba(m_gl, kSize, kSize, pixels.data(), GL_CLAMP_TO_EDGE);
    return m_disc.get();
}

void GlParticles::update(Engine& engine, float dt)
{
    ++m_frame;
    // After a stall the particles move by a tenth of a second at most, which also bounds how many
    // are emitted at once.
    dt = std::clamp(dt, 0.0f, 0.1f);
    for (ParticleSystem* system : engine.componentsOfType<ParticleSystem>()) {
        Emitter& e = m_emitters[{system->handleSlot(), system->handleGeneration()}];
        e.seenFrame = m_frame;
        e.position = system->transform().position();
        e.texture = system->texture;
        // Ageing runs before emission, so a new particle is first drawn at age 0. Dropping those
        // with age >= lifetime keeps age / lifetime below 1 in draw().
        for (Particle& p : e.particles) {
            p.age += dt;
            p.offset += p.velocity * dt;
        }
        e.particles.erase(std::remove_if(e.particles.begin(), e.particles.end(),
                                         [](const Particle& p) { return p.age >= p.lifetime; }),
                          e.particles.end());
        // A stopped system emits nothing, but its particles in flight live on. Clearing the debt
        // avoids an early particle on restart.
        if (!system->playing || system->lifetime <= 0.0f || system->rate <= 0.0f) {
            e.owed = 0.0f;
            continue;
        }
        // The fraction carries over between frames: at rate 20 and dt 0.02 the debt goes 0.4, 0.8,
        // 1.2, so the third frame emits one and keeps 0.2.
        e.owed += system->rate * dt;
        while (e.owed >= 1.0f) {
            e.owed -= 1.0f;
            // The debt is already paid here, so a full system does not save up a burst for later.
            if (e.particles.size() >= kMaxParticles) continue;
            // One draw a statement: the order of a call's arguments differs between compilers.
            glm::vec3 direction;
            for (int axis = 0; axis < 3; ++axis) direction[axis] = m_random.realIn(-1.0f, 1.0f);
            // Normalizing a vector of nearly no length would divide by about zero.
            if (glm::length(direction) < 1e-3f) direction = {0.0f, 1.0f, 0.0f};
            Particle p;
            p.offset = glm::vec3(0.0f);
            // A slow drift of about a fifth of a particle per second keeps the halo round.
            p.velocity = glm::normalize(direction) * system->startSize * 0.2f;
            // Colour, size and lifetime are fixed at emission; later changes to the system reach
            // new particles only, unlike its texture and position.
            p.color = system->startColor;
            p.size = system->startSize;
            p.age = 0.0f;
            p.lifetime = system->lifetime;
            e.particles.push_back(p);
        }
    }
    // Emitters not stamped with this frame's number belong to systems no longer listed, and their
    // particles vanish with them.
    for (auto it = m_emitters.begin(); it != m_emitters.end();) {
        it = it->second.seenFrame == m_frame ? std::next(it) : m_emitters.erase(it);
    }
}

bool GlParticles::anyAlive() const
{
    for (const auto& [key, e] : m_emitters) {
        if (!e.particles.empty()) return true;
    }
    return false;
}

// Appends to `out` without clearing it. The renderer derives the screen areas to redraw from these
// corners, so the arithmetic must stay equal to draw()'s.
void GlParticles::corners(glm::vec3 right, glm::vec3 up, std::vector<glm::vec3>& out) const
{
    for (const auto& [key, e] : m_emitters) {
        for (const Particle& p : e.particles) {
            const glm::vec3 centre = e.position + p.offset;
            const glm::vec3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
            out.insert(out.end(), {centre - r - u, centre + r - u, centre + r + u, centre - r + u});
        }
    }
}

void GlParticles::draw(GlCache& cache, const glm::mat4& viewProjection, glm::vec3 eye, glm::vec3 right, glm::vec3 up)
{
    if (!anyAlive()) return;
    m_program.use();
    m_gl.UniformMatrix4fv(m_viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    m_gl.Uniform3f(m_eye, eye.x, eye.y, eye.z);
    m_gl.BindVertexArray(m_vertexArray.get());
    m_gl.BindBuffer(GL_ARRAY_BUFFER, m_buffer.get());
    m_gl.ActiveTexture(GL_TEXTURE0);
    for (const auto& [key, e] : m_emitters) {
        if (e.particles.empty()) continue;
        m_vertices.clear();
        for (const Particle& p : e.particles) {
            // With t at 0.05 the fade is 0.5 * 0.95 = 0.475; it peaks at 0.9 when t is 0.1.
            const float t = p.age / p.lifetime;
            // Fade in over the first tenth, out over the rest: no particle pops.
            const float fade = std::min(t * 10.0f, 1.0f) * (1.0f - t);
            const glm::vec4 c(glm::vec3(p.color), p.color.a * fade);
            const glm::vec3 centre = e.position + p.offset;
            const glm::vec3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
            const glm::vec3 corners[4] = {centre - r - u, centre + r - u, centre + r + u, centre - r + u};
            const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            // Two triangles share the diagonal from corner 0 to 2. All six vertices repeat the
            // centre and size, which the vertex shader needs for the depth.
            for (int i : {0, 1, 2, 0, 2, 3}) {
                m_vertices.insert(m_vertices.end(), {corners[i].x, corners[i].y, corners[i].z, uvs[i].x, uvs[i].y, c.r,
                                                     c.g, c.b, c.a, centre.x, centre.y, centre.z, p.size});
            }
        }
        m_gl.BindTexture(GL_TEXTURE_2D, e.texture ? cache.texture(e.texture) : softDisc());
        // Replaces the whole store for each emitter, so one buffer serves them all in turn.
        m_gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vertices.size() * sizeof(float)), m_vertices.data(),
                        GL_STREAM_DRAW);
        m_gl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_vertices.size() / kFloatsPerVertex));
    }
    m_gl.BindVertexArray(0);
}

}  // namespace platform
