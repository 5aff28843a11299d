#include "platform/render/GlRender.h"
#include "platform/ads/Ads.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/device/Log.h"
#include "platform/gui/Gui.h"
#include "platform/gui/ImguiPainter.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameSignature.h"
#include "platform/render/GlApi.h"
#include "platform/render/GlCache.h"
#include "platform/render/GlImguiRenderer.h"
#include "platform/render/GlParticles.h"
#include "platform/render/GlProgram.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiCanvas.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <set>
#include <utility>
#include <vector>

namespace platform {

namespace {

const char* kVertex = R"(
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    gl_Position = uViewProjection * world;
}
)";

// A lamp over the table (a key light from above, a little towards the player's end), sky and
// floor ambient, a pool of light that darkens towards the room, and Blinn-Phong highlights on
// glossy surfaces. No shadow maps: the game lays soft shadow pictures under the balls.
const char* kFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform int uLit;
uniform float uShininess;
uniform vec3 uEye;
out vec4 fragColor;
const vec3 kLightDirection = vec3(0.22, 0.93, -0.30);
const vec3 kLightColor = vec3(1.0, 0.97, 0.90);
const vec3 kSky = vec3(0.34, 0.35, 0.38);
const vec3 kGround = vec3(0.13, 0.12, 0.11);
void main() {
    vec4 base = texture(uTexture, vUv) * uColor;
    if (uLit == 0) {
        fragColor = base;
        return;
    }
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 l = normalize(kLightDirection);
    float diffuse = max(dot(n, l), 0.0);
    vec3 ambient = mix(kGround, kSky, n.y * 0.5 + 0.5);
    float pool = 1.0 - 0.45 * smoothstep(9.0, 26.0, length(vWorld.xz * vec2(1.0, 0.6)));
    // A faint light from the eye lifts faces turned away from the lamp (the cushions' noses).
    float facing = max(dot(n, normalize(uEye - vWorld)), 0.0);
    vec3 color = base.rgb * (ambient + kLightColor * diffuse * 0.78 + vec3(0.16) * facing) * pool;
    if (uShininess > 0.0) {
        vec3 v = normalize(uEye - vWorld);
        vec3 h = normalize(l + v);
        float highlight = pow(max(dot(n, h), 0.0), uShininess) * step(0.0, dot(n, l));
        // Broad highlights (varnished wood) are dim, tight ones (balls) bright.
        float strength = mix(0.2, 0.85, clamp(uShininess / 64.0, 0.0, 1.0));
        color += kLightColor * highlight * strength * pool;
    }
    fragColor = vec4(color, base.a);
}
)";

// The renderers of one frame, sorted once for every camera.
struct DrawLists {
    std::vector<Camera*> cameras;  // in increasing depth
    std::vector<Renderer*> opaque;
    std::vector<Renderer*> transparent;
};

// What a camera's view puts in front of each draw.
struct View {
    glm::mat4 viewProjection{1.0f};
    glm::vec3 eye{0.0f};
    float viewSign = 1.0f;  // -1 when the view itself mirrors (a flipped z)
};

}  // namespace

// The frame's passes are members of the state, in the order renderFrame calls them.
struct GlRender::State {
    GlApi gl;
    std::unique_ptr<GlCache> cache;
    GlProgram mesh;
    struct {
        GLint model, viewProjection, normalMatrix, uvTransform, color, lit, shininess, eye;
    } u{};
    std::unique_ptr<GlParticles> particles;
    std::unique_ptr<GlImguiRenderer> imgui;
    std::unique_ptr<ImguiPainter> painter;
    GlSampler guiSampler;
    std::set<GLenum> loggedErrors;
    int frame = 0;
    // A frame like the one on the screen is not drawn again (a still menu costs next to nothing).
    std::uint64_t shownSignature = 0;
    bool drewLast = true;
    bool mustDraw = true;

    void clearScreen(int width, int height);
    static DrawLists collect(Engine& engine);
    void drawCamera(const Camera& camera, const DrawLists& lists, float screenWidth);
    View beginView(const Camera& camera, float screenWidth);
    void drawRenderer(const Renderer& r, const View& view);
    void drawOpaque(const std::vector<Renderer*>& opaque, const View& view);
    void drawTransparent(const std::vector<Renderer*>& transparent, const View& view);
    void drawParticles(const Camera& camera, const View& view);
    void drawGui(const std::vector<GuiDrawCommand>& gui, const std::vector<UiDrawCommand>& ui, float dt, int width,
                 int height);
    void endFrame();
};

std::unique_ptr<GlRender> GlRender::create(bool es, std::string& error)
{
    auto state = std::make_unique<State>();
    GlApi& gl = state->gl;
    const char* missing = nullptr;
    if (!gl.load(es, missing)) {
        error = std::string("the GL context lacks ") + missing;
        return nullptr;
    }
    if (!state->mesh.build(gl, kVertex, kFragment, {{0, "aPosition"}, {1, "aNormal"}, {2, "aUv"}}, error)) {
        error = "scene shader: " + error;
        return nullptr;
    }
    GlProgram& p = state->mesh;
    state->u = {p.uniform("uModel"), p.uniform("uViewProjection"), p.uniform("uNormalMatrix"),
                p.uniform("uUvTransform"), p.uniform("uColor"), p.uniform("uLit"), p.uniform("uShininess"),
                p.uniform("uEye")};
    p.use();
    gl.Uniform1i(p.uniform("uTexture"), 0);
    state->cache = std::make_unique<GlCache>(gl);
    state->particles = std::make_unique<GlParticles>(gl);
    if (!state->particles->build(error)) return nullptr;
    state->imgui = std::make_unique<GlImguiRenderer>(gl);
    if (!state->imgui->build(error)) return nullptr;
    state->painter = std::make_unique<ImguiPainter>();
    state->painter->setFontTextures([imgui = state->imgui.get()] { return imgui->newFontTexture(); });
    // GUI pictures must not bleed their opposite edge into a button's border.
    state->guiSampler = GlSampler::create(gl);
    const GLuint sampler = state->guiSampler.get();
    gl.SamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl.SamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.SamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.SamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    while (gl.GetError() != GL_NO_ERROR) {
    }
    return std::unique_ptr<GlRender>(new GlRender(std::move(state)));
}

GlRender::GlRender(std::unique_ptr<State> state) : m_state(std::move(state)) {}

GlRender::~GlRender() = default;

std::string GlRender::description() const
{
    const GlApi& gl = m_state->gl;
    auto text = [&gl](GLenum name) {
        const GLubyte* s = gl.GetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return text(GL_RENDERER) + ", " + text(GL_VERSION);
}

void GlRender::renderFrame(Engine& engine)
{
    State& s = *m_state;
    const Device& device = engine.device();
    const int width = device.screenWidth, height = device.screenHeight;
    ++s.frame;

    // The GUI pass's drawing, then the retained UI over it. A frame without a GUI pass (a window
    // with no area) draws no GUI.
    static const std::vector<GuiDrawCommand> kNoGui;
    const std::vector<GuiDrawCommand>& gui = engine.skipGui ? kNoGui : engine.gui().lastPass();
    std::vector<UiDrawCommand> ui = UiCanvas::collect(engine);
    // The advertising SDK's banner and full-screen adverts stand over everything of the game; they
    // are part of what the frame shows, and so of its signature.
    engine.ads().drawOverlay(ui, glm::vec2(static_cast<float>(width), static_cast<float>(height)));
    s.particles->update(engine, device.deltaTime());
    const std::uint64_t signature = frameSignature(engine, gui, ui);
    s.drewLast = s.mustDraw || signature != s.shownSignature || s.particles->anyAlive();
    if (!s.drewLast) return;
    s.mustDraw = false;
    s.shownSignature = signature;

    s.clearScreen(width, height);
    const DrawLists lists = State::collect(engine);
    for (const Camera* camera : lists.cameras) s.drawCamera(*camera, lists, static_cast<float>(width));
    s.drawGui(gui, ui, device.deltaTime(), width, height);
    s.endFrame();
}

bool GlRender::drewLastFrame() const { return m_state->drewLast; }

void GlRender::invalidate() { m_state->mustDraw = true; }

void GlRender::State::clearScreen(int width, int height)
{
    gl.Disable(GL_SCISSOR_TEST);
    gl.Viewport(0, 0, width, height);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.DepthMask(GL_TRUE);
    // Outside the cameras' rectangles the screen is black (the bands beside a 5:3 view).
    gl.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

DrawLists GlRender::State::collect(Engine& engine)
{
    DrawLists lists;
    lists.cameras = engine.componentsOfType<Camera>();
    std::stable_sort(lists.cameras.begin(), lists.cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    for (Renderer* r : engine.componentsOfType<Renderer>()) {
        if (!r->mesh) continue;
        (r->material().transparent ? lists.transparent : lists.opaque).push_back(r);
    }
    return lists;
}

void GlRender::State::drawCamera(const Camera& camera, const DrawLists& lists, float screenWidth)
{
    // A view that continues to the screen's sides draws wider than the rectangle input uses.
    const PixelRect rect = camera.drawnRect(screenWidth);
    const auto vx = static_cast<GLint>(std::lround(rect.x)), vy = static_cast<GLint>(std::lround(rect.y));
    const auto vw = static_cast<GLsizei>(std::lround(rect.width)), vh = static_cast<GLsizei>(std::lround(rect.height));
    if (vw <= 0 || vh <= 0) return;
    // As given, also when it starts left of the screen or runs past its edge.
    gl.Viewport(vx, vy, vw, vh);
    gl.Enable(GL_SCISSOR_TEST);
    gl.Scissor(vx, vy, vw, vh);
    gl.DepthMask(GL_TRUE);
    const glm::vec4 bg = camera.backgroundColor;
    gl.ClearColor(bg.r, bg.g, bg.b, 1.0f);
    gl.Clear(camera.clearColor ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_DEPTH_BUFFER_BIT);

    const View view = beginView(camera, screenWidth);
    drawOpaque(lists.opaque, view);
    drawTransparent(lists.transparent, view);
    drawParticles(camera, view);
    gl.DepthMask(GL_TRUE);
    gl.BindVertexArray(0);
    gl.Disable(GL_SCISSOR_TEST);
}

View GlRender::State::beginView(const Camera& camera, float screenWidth)
{
    View view;
    const glm::mat4 viewMatrix = camera.viewMatrix();
    view.viewProjection = camera.drawnProjection(screenWidth) * viewMatrix;
    view.eye = camera.transform().position();
    view.viewSign = glm::determinant(glm::mat3(viewMatrix)) < 0.0f ? -1.0f : 1.0f;

    mesh.use();
    gl.UniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    gl.Uniform3f(u.eye, view.eye.x, view.eye.y, view.eye.z);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
    gl.Enable(GL_CULL_FACE);
    gl.CullFace(GL_BACK);
    return view;
}

void GlRender::State::drawRenderer(const Renderer& r, const View& view)
{
    const GlCache::GpuMesh* gpu = cache->mesh(r.mesh);
    if (!gpu || gpu->indexCount == 0) return;
    const Material& m = r.material();
    const glm::mat4 model = r.transform().localToWorldMatrix();
    const glm::mat3 linear(model);
    // A mirrored object (a negative scale, or the view's own flip of z) turns its triangles
    // round on the screen; the front is then the other winding.
    const bool mirrored = glm::determinant(linear) * view.viewSign < 0.0f;
    gl.FrontFace(mirrored ? GL_CW : GL_CCW);
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    gl.UniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(model));
    gl.UniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    gl.Uniform4f(u.uvTransform, m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x,
                 m.mainTextureOffset.y);
    gl.Uniform4f(u.color, m.color.r, m.color.g, m.color.b, m.color.a);
    gl.Uniform1i(u.lit, m.lit ? 1 : 0);
    gl.Uniform1f(u.shininess, m.specular);
    gl.BindTexture(GL_TEXTURE_2D, cache->texture(m.mainTexture));
    gl.BindVertexArray(gpu->vertexArray.get());
    gl.DrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
}

void GlRender::State::drawOpaque(const std::vector<Renderer*>& opaque, const View& view)
{
    // Near to far: hidden cloth and wood fail the depth test before they are shaded.
    std::vector<std::pair<float, Renderer*>> near;
    for (Renderer* r : opaque) near.push_back({glm::length(r->transform().position() - view.eye), r});
    std::stable_sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    gl.Disable(GL_BLEND);
    for (const auto& [distance, r] : near) drawRenderer(*r, view);
}

void GlRender::State::drawTransparent(const std::vector<Renderer*>& transparent, const View& view)
{
    // Back to front within an order, lower orders first.
    std::vector<std::pair<float, Renderer*>> sorted;
    for (Renderer* r : transparent) sorted.push_back({glm::length(r->transform().position() - view.eye), r});
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        if (a.second->order != b.second->order) return a.second->order < b.second->order;
        return a.first > b.first;
    });
    gl.Enable(GL_BLEND);
    gl.BlendEquation(GL_FUNC_ADD);
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.DepthMask(GL_FALSE);
    for (const auto& [distance, r] : sorted) drawRenderer(*r, view);
}

void GlRender::State::drawParticles(const Camera& camera, const View& view)
{
    const glm::mat3 rotation = glm::mat3_cast(camera.transform().rotation());
    gl.Disable(GL_CULL_FACE);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE);
    particles->draw(*cache, view.viewProjection, view.eye, rotation[0], rotation[1]);
}

void GlRender::State::drawGui(const std::vector<GuiDrawCommand>& gui, const std::vector<UiDrawCommand>& ui, float dt,
                              int width, int height)
{
    if (width <= 0 || height <= 0 || (gui.empty() && ui.empty())) return;
    GlCache& textures = *cache;
    ImDrawData* data = painter->paint(gui, ui, glm::vec2(width, height), dt,
                                      [&textures](const Texture& t) {
                                          return reinterpret_cast<ImTextureID>(
                                              static_cast<std::uintptr_t>(textures.texture(t)));
                                      });
    imgui->syncFont(*painter);
    if (data) imgui->render(*data, width, height, guiSampler.get());
}

void GlRender::State::endFrame()
{
    gl.Disable(GL_BLEND);
    cache->endFrame();
    for (GLenum e = gl.GetError(); e != GL_NO_ERROR; e = gl.GetError()) {
        if (loggedErrors.insert(e).second) {
            char line[96];
            std::snprintf(line, sizeof line, "gl: error 0x%04x in frame %d (logged once)", e, frame);
            log::warn(line);
        }
        if (loggedErrors.size() > 8) break;
    }
}

}  // namespace platform
