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
#include <cstdlib>
#include <set>
#include <string>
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
// The lamp's lit underside: its height and its half size across (x) and along (z) the table.
const float kLampY = 11.0;
const vec2 kLampHalf = vec2(1.3, 6.5);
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
    // The glossiest surfaces (the balls) mirror the lamp's lit underside, a long panel over the
    // table, and a little of the room round it.
    if (uShininess >= 60.0) {
        vec3 v = normalize(uEye - vWorld);
        vec3 r = reflect(-v, n);
        float fresnel = 0.04 + 0.5 * pow(1.0 - max(dot(n, v), 0.0), 4.0);
        color = mix(color, mix(kGround, kSky, r.y * 0.5 + 0.5) * 0.6, fresnel * 0.5);
        if (r.y > 0.02) {
            vec2 hit = abs(vWorld.xz + r.xz * ((kLampY - vWorld.y) / r.y));
            vec2 inside = 1.0 - smoothstep(kLampHalf - 0.35, kLampHalf + 0.35, hit);
            color += kLightColor * inside.x * inside.y * 0.6;
        }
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

// One view's surfaces in the order it draws them: the opaque ones near to far (hidden cloth and
// wood fail the depth test before they are shaded), then the transparent ones by order and back
// to front within an order.
struct ViewDraws {
    std::vector<Renderer*> order;
    std::size_t firstTransparent = 0;
};

// What a camera's view puts in front of each draw.
struct View {
    glm::mat4 viewProjection{1.0f};
    glm::vec3 eye{0.0f};
    float viewSign = 1.0f;  // -1 when the view itself mirrors (a flipped z)
};

// A copy, colour and depth, of the whole screen as it stands after the first `draws` draws of a
// single view. While those hold still (an aiming player: the room, the table, the balls) a frame
// copies it to the screen and draws only the rest over it (the aim line whose dashes creep, what
// lies nearer than it, the marker's halo) and the GUI, instead of shading everything again: under
// a software renderer that shading is most of a frame's cost. The draws over the copy are the
// very ones a full frame would make after it, in the same order, onto the same colours and
// depths, so the picture is the same to the bit.
//
// The GUI goes into the copy too, over those draws, while it holds still and touches no pixel
// that the draws made over the copy or the particles may touch: where nothing overlaps, the order
// of the two makes no difference.
struct ScreenRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // in the screen's pixels, y up
};

bool overlap(const std::vector<ScreenRect>& a, const std::vector<ScreenRect>& b)
{
    for (const ScreenRect& p : a) {
        for (const ScreenRect& q : b) {
            if (p.x0 < q.x1 && q.x0 < p.x1 && p.y0 < q.y1 && q.y0 < p.y1) return true;
        }
    }
    return false;
}

// Where each of the GUI's draw commands may touch the screen: its vertices' bounds within its
// clip rectangle, a pixel wider all round. One rectangle a command, in the order they are drawn
// (an empty one, x0 > x1, for a command that draws nothing).
std::vector<ScreenRect> guiCommandBounds(const ImDrawData& data, int height)
{
    std::vector<ScreenRect> rects;
    for (int l = 0; l < data.CmdListsCount; ++l) {
        const ImDrawList& list = *data.CmdLists[l];
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            rects.push_back({0.0f, 0.0f, -1.0f, -1.0f});
            if (cmd.UserCallback || cmd.ElemCount == 0) continue;
            float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
            for (unsigned i = 0; i < cmd.ElemCount; ++i) {
                const ImDrawVert& v = list.VtxBuffer[static_cast<int>(
                    cmd.VtxOffset + list.IdxBuffer[static_cast<int>(cmd.IdxOffset + i)])];
                x0 = std::min(x0, v.pos.x);
                y0 = std::min(y0, v.pos.y);
                x1 = std::max(x1, v.pos.x);
                y1 = std::max(y1, v.pos.y);
            }
            x0 = std::max(x0, cmd.ClipRect.x);
            y0 = std::max(y0, cmd.ClipRect.y);
            x1 = std::min(x1, cmd.ClipRect.z);
            y1 = std::min(y1, cmd.ClipRect.w);
            if (x0 > x1 || y0 > y1) continue;
            const auto h = static_cast<float>(height);
            rects.back() = {x0 - 1.0f, h - y1 - 1.0f, x1 + 1.0f, h - y0 + 1.0f};
        }
    }
    return rects;
}

// The commands that draw something, as above.
std::vector<ScreenRect> guiBounds(const std::vector<ScreenRect>& commands)
{
    std::vector<ScreenRect> rects;
    for (const ScreenRect& r : commands) {
        if (r.x0 <= r.x1) rects.push_back(r);
    }
    return rects;
}

struct StillCopy {
    GlFramebuffer framebuffer;
    GlRenderbuffer color, depth;
    int width = 0, height = 0;
    std::size_t draws = 0;        // how many of the view's draws it holds
    std::uint64_t signature = 0;  // the view's prefix signature for them when it was made
    bool holding = false;
    bool copied = false;  // a copy to the screen has been made and taken
    bool gui = false;     // the GUI is in it, over the draws
    std::uint64_t guiSignature = 0;
    std::vector<ScreenRect> guiRects;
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
    // The single view's prefix signatures in the last frame drawn (none with several views), and
    // how many of its draws had held from the frame before (-1: not even the view).
    std::vector<std::uint64_t> lastPrefix;
    long lastHeld = -1;
    StillCopy still;
    // The copy's colour and depth formats, matched to the screen's once at the start (a copy's
    // depth must have the screen's format exactly); none on a multisampled screen (a copy into
    // it is not allowed), nor when they cannot be matched, nor once a copy was refused.
    GLenum stillColorFormat = 0, stillDepthFormat = 0;
    bool stillCopyOn = true;
    std::size_t copiedDraws = 0;
    bool guiCopied = false;
    std::uint64_t lastGui = 0;  // the GUI's signature in the last frame drawn
    // Showing only what changed: the window can present areas (partialPresent); the back buffer
    // holds the last frame drawn, presented by areas and never swapped since (backKept); the
    // areas the frame just drawn is to be shown by (none: a swap of the whole); the GUI was
    // drawn with the view, area by area (guiDrawn).
    bool partialPresent = false;
    bool backKept = false;
    std::vector<ScreenArea> areas;
    bool guiDrawn = false;
    bool nothingChanged = false;  // the frame drew nothing anew: its areas were all unchanged
    long pixelsDrawn = 0;
    // What the last frame drawn over the still copy drew there, draw by draw: where each draw
    // and each particle reached and what each draw was, and where the GUI reached.
    struct Over {
        std::size_t split = 0;  // the still copy's draws when it was drawn (0: none was)
        std::vector<const Renderer*> order;
        std::vector<std::uint64_t> signatures;
        std::vector<ScreenRect> bounds, particles, gui;
        std::uint64_t guiSignature = 0;
    } lastOver;

    void clearScreen(int width, int height);
    static DrawLists collect(Engine& engine);
    static ViewDraws order(const DrawLists& lists, glm::vec3 eye);
    void drawCamera(const Camera& camera, const DrawLists& lists, float screenWidth);
    bool enterView(const Camera& camera, float screenWidth);
    void leaveView();
    bool drawWithStillCopy(const Device& device, const Camera& camera, const DrawLists& lists, ImDrawData* guiData,
                           std::uint64_t guiSignature);
    std::vector<ScreenRect> boundsFrom(const ViewDraws& draws, std::size_t from, const View& view, const Camera& camera,
                                       float screenWidth);
    ScreenRect drawBounds(const Renderer& r, const View& view, const Camera& camera, float screenWidth);
    std::vector<ScreenRect> particleBounds(const View& view, const Camera& camera, float screenWidth);
    std::vector<ScreenArea> damage(const Over& now, int width, int height) const;
    void drawAreas(const std::vector<ScreenArea>& damaged, const ViewDraws& draws, const Camera& camera,
                   ImDrawData* guiData, const std::vector<ScreenRect>& guiCommands, int width, int height);
    View makeView(const Camera& camera, float screenWidth) const;
    bool prepareStillCopy(int width, int height);
    void chooseStillFormats();
    View beginView(const Camera& camera, float screenWidth);
    void drawRenderer(const Renderer& r, const View& view);
    void drawRange(const ViewDraws& draws, std::size_t from, std::size_t to, const View& view);
    void drawParticles(const Camera& camera, const View& view);
    ImDrawData* paintGui(const std::vector<GuiDrawCommand>& gui, const std::vector<UiDrawCommand>& ui, float dt,
                         int width, int height);
    void endFrame();
    void logErrors();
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
    state->u = {p.uniform("uModel"),        p.uniform("uViewProjection"),
                p.uniform("uNormalMatrix"), p.uniform("uUvTransform"),
                p.uniform("uColor"),        p.uniform("uLit"),
                p.uniform("uShininess"),    p.uniform("uEye")};
    p.use();
    gl.Uniform1i(p.uniform("uTexture"), 0);
    state->cache = std::make_unique<GlCache>(gl);
    state->particles = std::make_unique<GlParticles>(gl);
    if (!state->particles->build(error)) return nullptr;
    state->imgui = std::make_unique<GlImguiRenderer>(gl);
    if (!state->imgui->build(error)) return nullptr;
    state->painter = std::make_unique<ImguiPainter>();
    state->painter->setFontTextures([imgui = state->imgui.get()] { return imgui->newFontTexture(); });
    state->chooseStillFormats();
    // SOLOPOOL_STILL_COPY=0 draws every frame in full, to compare with (bench/measure_window.sh).
    if (const char* copy = std::getenv("SOLOPOOL_STILL_COPY")) state->stillCopyOn = std::string(copy) != "0";
    // GUI pictures must not bleed their opposite edge into a button's border.
    state->guiSampler = GlSampler::create(gl);
    const GLuint sampler = state->guiSampler.get();
    gl.SamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl.SamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.SamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.SamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    while (gl.GetError() != GL_NO_ERROR) {}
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
    s.areas.clear();
    s.guiDrawn = false;
    s.nothingChanged = false;
    s.pixelsDrawn = static_cast<long>(width) * height;

    const DrawLists lists = State::collect(engine);
    // The GUI's draw lists are made first: the still copy may take them in too.
    ImDrawData* guiData = s.paintGui(gui, ui, device.deltaTime(), width, height);
    // The still copy serves a single view: with several, one view's particles would have to go
    // under the next one's picture.
    s.copiedDraws = 0;
    s.guiCopied = false;
    bool drawn = false;
    if (lists.cameras.size() == 1 && s.stillCopyOn) {
        drawn = s.drawWithStillCopy(device, *lists.cameras[0], lists, guiData, guiSignature(gui, ui));
    } else {
        s.lastPrefix.clear();
        s.lastHeld = -1;
    }
    if (!drawn) {
        s.clearScreen(width, height);
        for (const Camera* camera : lists.cameras) s.drawCamera(*camera, lists, static_cast<float>(width));
        s.areas.clear();
        s.lastOver = {};
    }
    if (s.nothingChanged) {
        // The picture on the screen and in the back buffer is this frame's already.
        s.drewLast = false;
        s.pixelsDrawn = 0;
        s.endFrame();
        return;
    }
    if (!s.guiCopied && !s.guiDrawn && guiData) s.imgui->render(*guiData, width, height, s.guiSampler.get());
    // Shown by areas, the back buffer keeps this frame for the next; a swap leaves it undefined.
    s.backKept = !s.areas.empty();
    s.endFrame();
}

bool GlRender::drewLastFrame() const { return m_state->drewLast; }

std::size_t GlRender::drawsCopiedInLastFrame() const { return m_state->copiedDraws; }

bool GlRender::guiCopiedInLastFrame() const { return m_state->guiCopied; }

long GlRender::pixelsDrawnInLastFrame() const { return m_state->pixelsDrawn; }

bool GlRender::stillCopyPossible() const { return m_state->stillDepthFormat != 0; }

void GlRender::setStillCopy(bool on)
{
    State& s = *m_state;
    s.stillCopyOn = on;
    if (on) return;
    s.still = StillCopy{};
    s.lastPrefix.clear();
    s.lastHeld = -1;
}

void GlRender::invalidate()
{
    // Drawn and shown whole: the screen may have lost what the back buffer still holds.
    m_state->mustDraw = true;
    m_state->backKept = false;
}

void GlRender::setPartialPresent(bool on)
{
    m_state->partialPresent = on;
    m_state->backKept = false;
}

const std::vector<ScreenArea>& GlRender::presentAreas() const { return m_state->areas; }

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

ViewDraws GlRender::State::order(const DrawLists& lists, glm::vec3 eye)
{
    ViewDraws draws;
    std::vector<std::pair<float, Renderer*>> near;
    for (Renderer* r : lists.opaque) near.push_back({glm::length(r->transform().position() - eye), r});
    std::stable_sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::pair<float, Renderer*>> far;
    for (Renderer* r : lists.transparent) far.push_back({glm::length(r->transform().position() - eye), r});
    std::stable_sort(far.begin(), far.end(), [](const auto& a, const auto& b) {
        if (a.second->order != b.second->order) return a.second->order < b.second->order;
        return a.first > b.first;
    });
    draws.order.reserve(near.size() + far.size());
    for (const auto& [distance, r] : near) draws.order.push_back(r);
    draws.firstTransparent = draws.order.size();
    for (const auto& [distance, r] : far) draws.order.push_back(r);
    return draws;
}

void GlRender::State::drawCamera(const Camera& camera, const DrawLists& lists, float screenWidth)
{
    if (!enterView(camera, screenWidth)) return;
    gl.DepthMask(GL_TRUE);
    const glm::vec4 bg = camera.backgroundColor;
    gl.ClearColor(bg.r, bg.g, bg.b, 1.0f);
    gl.Clear(camera.clearColor ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_DEPTH_BUFFER_BIT);
    const View view = beginView(camera, screenWidth);
    const ViewDraws draws = order(lists, view.eye);
    drawRange(draws, 0, draws.order.size(), view);
    drawParticles(camera, view);
    leaveView();
}

bool GlRender::State::enterView(const Camera& camera, float screenWidth)
{
    // A view that continues to the screen's sides draws wider than the rectangle input uses.
    const PixelRect rect = camera.drawnRect(screenWidth);
    const auto vx = static_cast<GLint>(std::lround(rect.x)), vy = static_cast<GLint>(std::lround(rect.y));
    const auto vw = static_cast<GLsizei>(std::lround(rect.width)), vh = static_cast<GLsizei>(std::lround(rect.height));
    if (vw <= 0 || vh <= 0) return false;
    // As given, also when it starts left of the screen or runs past its edge.
    gl.Viewport(vx, vy, vw, vh);
    gl.Enable(GL_SCISSOR_TEST);
    gl.Scissor(vx, vy, vw, vh);
    return true;
}

void GlRender::State::leaveView()
{
    gl.DepthMask(GL_TRUE);
    gl.BindVertexArray(0);
    gl.Disable(GL_SCISSOR_TEST);
}

// A single view, drawn over the still copy where its first draws held still; false when the copy
// does not serve this frame (the caller then draws it in full). guiCopied tells whether the GUI
// came with the copy.
bool GlRender::State::drawWithStillCopy(const Device& device, const Camera& camera, const DrawLists& lists,
                                        ImDrawData* guiData, std::uint64_t guiSig)
{
    const int width = device.screenWidth, height = device.screenHeight;
    const auto screenWidth = static_cast<float>(width);
    const View view = makeView(camera, screenWidth);
    const ViewDraws draws = order(lists, view.eye);
    const std::size_t count = draws.order.size();
    std::vector<std::uint64_t> prefix = viewPrefixSignatures(device, camera, draws.order);

    // How many leading draws are as they were in the last frame drawn.
    long held = -1;
    if (!lastPrefix.empty() && lastPrefix[0] == prefix[0]) {
        const std::size_t both = std::min(lastPrefix.size(), prefix.size());
        std::size_t n = 1;
        while (n < both && lastPrefix[n] == prefix[n]) ++n;
        held = static_cast<long>(n - 1);
    }
    const long heldBefore = lastHeld;
    lastPrefix = std::move(prefix);
    lastHeld = held;
    const bool guiHeld = guiSig == lastGui;
    lastGui = guiSig;

    // The copy shows what these draws would, or it is made anew from the draws that have held
    // for two frames running (not while the first changing draw moves about the order: a ball
    // that rolls past others), when that is more than it holds.
    const bool steady = held >= 1 && held == heldBefore;
    const bool fits = still.holding && still.width == width && still.height == height && still.draws >= 1 &&
                      still.draws <= count && lastPrefix[still.draws] == still.signature;
    bool remake = steady && (!fits || still.draws < static_cast<std::size_t>(held));
    if (!fits && !remake) return false;
    const std::size_t split = remake ? static_cast<std::size_t>(held) : still.draws;
    // Where the draws over the copy and the particles may touch the screen.
    const std::vector<ScreenRect> over = boundsFrom(draws, split, view, camera, screenWidth);
    const std::vector<ScreenRect> guiCommands =
        guiData ? guiCommandBounds(*guiData, height) : std::vector<ScreenRect>{};
    const std::vector<ScreenRect> guiRects = guiBounds(guiCommands);
    const bool guiMayGoIn = guiData && guiHeld && !overlap(guiRects, over);
    if (!remake) {
        const bool guiStale = still.gui && (still.guiSignature != guiSig || !guiData || overlap(still.guiRects, over));
        if (guiStale && !steady) return false;
        remake = guiStale || (steady && guiMayGoIn && !still.gui);
    }
    if (!prepareStillCopy(width, height)) return false;
    if (remake) {
        gl.BindFramebuffer(GL_FRAMEBUFFER, still.framebuffer.get());
        clearScreen(width, height);
        if (enterView(camera, screenWidth)) {
            gl.DepthMask(GL_TRUE);
            const glm::vec4 bg = camera.backgroundColor;
            gl.ClearColor(bg.r, bg.g, bg.b, 1.0f);
            gl.Clear(camera.clearColor ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_DEPTH_BUFFER_BIT);
            drawRange(draws, 0, split, beginView(camera, screenWidth));
            leaveView();
        }
        still.gui = guiMayGoIn;
        still.guiSignature = guiSig;
        still.guiRects = guiMayGoIn ? guiRects : std::vector<ScreenRect>{};
        if (still.gui) imgui->render(*guiData, width, height, guiSampler.get());
        gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        still.draws = split;
        still.signature = lastPrefix[split];
        still.holding = true;
    }
    const bool first = !still.copied;
    // Shown by areas: what is drawn over the copy, draw by draw, to find next time what changed.
    Over now;
    if (partialPresent && !first) {
        now.split = still.draws;
        now.order.assign(draws.order.begin() + static_cast<std::ptrdiff_t>(still.draws), draws.order.end());
        for (const Renderer* r : now.order) {
            now.signatures.push_back(drawSignature(*r));
            now.bounds.push_back(drawBounds(*r, view, camera, screenWidth));
        }
        now.particles = particleBounds(view, camera, screenWidth);
        now.gui = guiRects;
        now.guiSignature = guiSig;
        // Over the last frame, still in the back buffer, only what changed is drawn again; when
        // that is most of the screen, all of it is.
        if (backKept && !remake && lastOver.split == still.draws) {
            std::vector<ScreenArea> damaged = damage(now, width, height);
            long pixels = 0;
            for (const ScreenArea& a : damaged) pixels += static_cast<long>(a.width) * a.height;
            if (2 * pixels <= static_cast<long>(width) * height) {
                if (!damaged.empty()) drawAreas(damaged, draws, camera, guiData, guiCommands, width, height);
                lastOver = std::move(now);
                areas = std::move(damaged);
                pixelsDrawn = pixels;
                copiedDraws = still.draws;
                guiCopied = still.gui;
                guiDrawn = true;
                nothingChanged = areas.empty();
                return true;
            }
        }
    }
    if (first) logErrors();
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, still.framebuffer.get());
    gl.Disable(GL_SCISSOR_TEST);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.DepthMask(GL_TRUE);
    // The colours everywhere; the depths only where the draws over the copy and the particles
    // test them (nothing else reads them), but everywhere the first time, when the copy is tried.
    gl.BlitFramebuffer(0, 0, width, height, 0, 0, width, height,
                       first ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT, GL_NEAREST);
    if (!first && !over.empty()) {
        ScreenRect all = over[0];
        for (const ScreenRect& r : over) {
            all.x0 = std::min(all.x0, r.x0);
            all.y0 = std::min(all.y0, r.y0);
            all.x1 = std::max(all.x1, r.x1);
            all.y1 = std::max(all.y1, r.y1);
        }
        const GLint x0 = std::clamp(static_cast<GLint>(std::floor(all.x0)), 0, width);
        const GLint y0 = std::clamp(static_cast<GLint>(std::floor(all.y0)), 0, height);
        const GLint x1 = std::clamp(static_cast<GLint>(std::ceil(all.x1)), 0, width);
        const GLint y1 = std::clamp(static_cast<GLint>(std::ceil(all.y1)), 0, height);
        if (x0 < x1 && y0 < y1) gl.BlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    }
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (first) {
        // The screen's formats read back do not always tell what a copy into it accepts: the
        // first copy says. On a refusal every frame is drawn in full, as before.
        if (gl.GetError() != GL_NO_ERROR) {
            while (gl.GetError() != GL_NO_ERROR) {}
            log::info("render: the screen takes no copy of a still view; every frame is drawn in full");
            stillDepthFormat = 0;
            still = StillCopy{};
            // This frame is drawn in full by the caller, over whatever the refused copy left.
            return false;
        }
        still.copied = true;
    }
    if (enterView(camera, screenWidth)) {
        const View drawn = beginView(camera, screenWidth);
        drawRange(draws, still.draws, count, drawn);
        drawParticles(camera, drawn);
        leaveView();
    }
    copiedDraws = still.draws;
    guiCopied = still.gui;
    if (now.split != 0) {
        lastOver = std::move(now);
        areas = {{0, 0, width, height}};
    } else {
        lastOver = {};
    }
    return true;
}

// Screen bounds of the view's draws from `from` on and of its particles: the corners of each
// mesh's box, and of each particle's quad, through the view, a pixel wider all round. A draw
// that reaches behind the eye may cover anything of the view.
std::vector<ScreenRect> GlRender::State::boundsFrom(const ViewDraws& draws, std::size_t from, const View& view,
                                                    const Camera& camera, float screenWidth)
{
    std::vector<ScreenRect> rects;
    for (std::size_t i = from; i < draws.order.size(); ++i) {
        const ScreenRect r = drawBounds(*draws.order[i], view, camera, screenWidth);
        if (r.x0 <= r.x1) rects.push_back(r);
    }
    const std::vector<ScreenRect> quads = particleBounds(view, camera, screenWidth);
    rects.insert(rects.end(), quads.begin(), quads.end());
    return rects;
}

namespace {

// The bounds of these points through the view (an empty rectangle, x0 > x1, for none).
ScreenRect project(const glm::mat4& toClip, const glm::vec3* points, std::size_t count, const PixelRect& rect)
{
    const ScreenRect whole{rect.x - 1.0f, rect.y - 1.0f, rect.x + rect.width + 1.0f, rect.y + rect.height + 1.0f};
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (std::size_t i = 0; i < count; ++i) {
        const glm::vec4 c = toClip * glm::vec4(points[i], 1.0f);
        if (!(c.w > 1e-4f)) return whole;
        const float x = rect.x + (c.x / c.w * 0.5f + 0.5f) * rect.width;
        const float y = rect.y + (c.y / c.w * 0.5f + 0.5f) * rect.height;
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    if (x0 > x1) return {0.0f, 0.0f, -1.0f, -1.0f};
    return {x0 - 1.0f, y0 - 1.0f, x1 + 1.0f, y1 + 1.0f};
}

}  // namespace

ScreenRect GlRender::State::drawBounds(const Renderer& r, const View& view, const Camera& camera, float screenWidth)
{
    if (!r.mesh || r.mesh->positions.empty()) return {0.0f, 0.0f, -1.0f, -1.0f};
    glm::vec3 lo = r.mesh->positions[0], hi = lo;
    for (const glm::vec3& p : r.mesh->positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    glm::vec3 box[8];
    for (int k = 0; k < 8; ++k) box[k] = {k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z};
    return project(view.viewProjection * r.transform().localToWorldMatrix(), box, 8, camera.drawnRect(screenWidth));
}

std::vector<ScreenRect> GlRender::State::particleBounds(const View& view, const Camera& camera, float screenWidth)
{
    const glm::mat3 rotation = glm::mat3_cast(camera.transform().rotation());
    std::vector<glm::vec3> quads;
    particles->corners(rotation[0], rotation[1], quads);
    std::vector<ScreenRect> rects;
    const PixelRect rect = camera.drawnRect(screenWidth);
    for (std::size_t i = 0; i + 4 <= quads.size(); i += 4) {
        const ScreenRect r = project(view.viewProjection, &quads[i], 4, rect);
        if (r.x0 <= r.x1) rects.push_back(r);
    }
    return rects;
}

// The areas of the screen where this frame over the still copy differs from the last one: where
// a draw that changed (or moved in the order) was and is, where the particles were and are,
// and where the GUI was and is if it changed; in whole pixels, overlapping ones joined.
std::vector<ScreenArea> GlRender::State::damage(const Over& now, int width, int height) const
{
    std::vector<ScreenRect> rects;
    auto add = [&rects](const std::vector<ScreenRect>& more) { rects.insert(rects.end(), more.begin(), more.end()); };
    const Over& last = lastOver;
    if (now.order != last.order) {
        add(now.bounds);
        add(last.bounds);
    } else {
        for (std::size_t i = 0; i < now.order.size(); ++i) {
            if (now.signatures[i] == last.signatures[i]) continue;
            rects.push_back(now.bounds[i]);
            rects.push_back(last.bounds[i]);
        }
    }
    add(now.particles);
    add(last.particles);
    if (now.guiSignature != last.guiSignature) {
        add(now.gui);
        add(last.gui);
    }
    std::vector<ScreenArea> out;
    for (const ScreenRect& r : rects) {
        if (r.x0 > r.x1) continue;
        const int x0 = std::clamp(static_cast<int>(std::floor(r.x0)), 0, width);
        const int y0 = std::clamp(static_cast<int>(std::floor(r.y0)), 0, height);
        const int x1 = std::clamp(static_cast<int>(std::ceil(r.x1)), 0, width);
        const int y1 = std::clamp(static_cast<int>(std::ceil(r.y1)), 0, height);
        if (x0 < x1 && y0 < y1) out.push_back({x0, y0, x1 - x0, y1 - y0});
    }
    // Overlapping areas become the one that holds both, until none overlap: no pixel is drawn
    // twice, and the copy to the screen takes each once.
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < out.size() && !joined; ++i) {
            for (std::size_t j = i + 1; j < out.size() && !joined; ++j) {
                ScreenArea& a = out[i];
                const ScreenArea& b = out[j];
                if (a.x > b.x + b.width || b.x > a.x + a.width || a.y > b.y + b.height || b.y > a.y + a.height)
                    continue;
                const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
                const int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
                a = {x0, y0, x1 - x0, y1 - y0};
                out.erase(out.begin() + static_cast<std::ptrdiff_t>(j));
                joined = true;
            }
        }
    }
    return out;
}

// Each area anew: the still copy's pixels and depths, then the draws over it, the particles and
// (unless the copy holds it) the GUI, all clipped to the area.
void GlRender::State::drawAreas(const std::vector<ScreenArea>& damaged, const ViewDraws& draws, const Camera& camera,
                                ImDrawData* guiData, const std::vector<ScreenRect>& guiCommands, int width, int height)
{
    std::vector<bool> touching(guiCommands.size());
    const auto screenWidth = static_cast<float>(width);
    const PixelRect rect = camera.drawnRect(screenWidth);
    const auto vx = static_cast<GLint>(std::lround(rect.x)), vy = static_cast<GLint>(std::lround(rect.y));
    const auto vw = static_cast<GLint>(std::lround(rect.width)), vh = static_cast<GLint>(std::lround(rect.height));
    for (const ScreenArea& a : damaged) {
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, still.framebuffer.get());
        gl.Disable(GL_SCISSOR_TEST);
        gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl.DepthMask(GL_TRUE);
        gl.BlitFramebuffer(a.x, a.y, a.x + a.width, a.y + a.height, a.x, a.y, a.x + a.width, a.y + a.height,
                           GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        const GLint x0 = std::max(vx, a.x), y0 = std::max(vy, a.y);
        const GLint x1 = std::min(vx + vw, a.x + a.width), y1 = std::min(vy + vh, a.y + a.height);
        if (x0 < x1 && y0 < y1 && enterView(camera, screenWidth)) {
            gl.Scissor(x0, y0, x1 - x0, y1 - y0);
            const View view = beginView(camera, screenWidth);
            drawRange(draws, still.draws, draws.order.size(), view);
            drawParticles(camera, view);
            leaveView();
        }
        if (!still.gui && guiData) {
            // Only the GUI's commands that reach into the area: a software rasteriser sets up
            // every triangle it is given, clipped away or not.
            const auto x0 = static_cast<float>(a.x), y0 = static_cast<float>(a.y);
            const auto x1 = static_cast<float>(a.x + a.width), y1 = static_cast<float>(a.y + a.height);
            for (std::size_t i = 0; i < guiCommands.size(); ++i) {
                const ScreenRect& r = guiCommands[i];
                touching[i] = r.x0 <= r.x1 && r.x0 < x1 && x0 < r.x1 && r.y0 < y1 && y0 < r.y1;
            }
            const int within[4] = {a.x, a.y, a.x + a.width, a.y + a.height};
            imgui->render(*guiData, width, height, guiSampler.get(), within, &touching);
        }
    }
    gl.Disable(GL_BLEND);
}

bool GlRender::State::prepareStillCopy(int width, int height)
{
    if (stillDepthFormat == 0 || width <= 0 || height <= 0) return false;
    if (still.framebuffer && still.width == width && still.height == height) return true;
    StillCopy copy;
    copy.framebuffer = GlFramebuffer::create(gl);
    copy.color = GlRenderbuffer::create(gl);
    copy.depth = GlRenderbuffer::create(gl);
    gl.BindRenderbuffer(GL_RENDERBUFFER, copy.color.get());
    gl.RenderbufferStorage(GL_RENDERBUFFER, stillColorFormat, width, height);
    gl.BindRenderbuffer(GL_RENDERBUFFER, copy.depth.get());
    gl.RenderbufferStorage(GL_RENDERBUFFER, stillDepthFormat, width, height);
    gl.BindRenderbuffer(GL_RENDERBUFFER, 0);
    gl.BindFramebuffer(GL_FRAMEBUFFER, copy.framebuffer.get());
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, copy.color.get());
    const GLenum depthAttachment = stillDepthFormat == GL_DEPTH24_STENCIL8 || stillDepthFormat == GL_DEPTH32F_STENCIL8
                                       ? GL_DEPTH_STENCIL_ATTACHMENT
                                       : GL_DEPTH_ATTACHMENT;
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, depthAttachment, GL_RENDERBUFFER, copy.depth.get());
    const bool complete = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        log::info("render: no offscreen copy of a still view can be made; every frame is drawn in full");
        stillDepthFormat = 0;
        still = StillCopy{};
        return false;
    }
    copy.width = width;
    copy.height = height;
    copy.copied = still.copied;
    still = std::move(copy);
    return true;
}

// A copy's depth must have the screen's depth and stencil format exactly, its colour the screen's
// alpha or none (so blending gives the same colours in both).
void GlRender::State::chooseStillFormats()
{
    stillColorFormat = 0;
    stillDepthFormat = 0;
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    logErrors();  // the frame's own, before the questions below
    GLint samples = 0;
    gl.GetIntegerv(GL_SAMPLE_BUFFERS, &samples);
    // Of a buffer the screen lacks only its kind may be asked (anything else is an error).
    auto attachment = [this](GLenum buffer, GLenum what) {
        GLint kind = GL_NONE, value = 0;
        gl.GetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, buffer, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &kind);
        if (kind != GL_NONE) gl.GetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, buffer, what, &value);
        return value;
    };
    const GLint alpha = attachment(gl.es ? GL_BACK : GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE);
    const GLint depth = attachment(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE);
    const GLint depthType = attachment(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE);
    const GLint stencil = attachment(GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE);
    const bool answered = gl.GetError() == GL_NO_ERROR;
    while (gl.GetError() != GL_NO_ERROR) {}
    if (!answered || samples > 0) return;
    stillColorFormat = alpha > 0 ? GL_RGBA8 : GL_RGB8;
    const bool fixed = depthType == GL_UNSIGNED_NORMALIZED;
    if (depth == 24 && stencil == 8)
        stillDepthFormat = GL_DEPTH24_STENCIL8;
    else if (depth == 32 && stencil == 8 && depthType == GL_FLOAT)
        stillDepthFormat = GL_DEPTH32F_STENCIL8;
    else if (stencil != 0)
        stillDepthFormat = 0;
    else if (depth == 16 && fixed)
        stillDepthFormat = GL_DEPTH_COMPONENT16;
    else if (depth == 24 && fixed)
        stillDepthFormat = GL_DEPTH_COMPONENT24;
    // Desktop GL has it; GL ES 3.0 has no 32-bit fixed-point depth of its own (such a screen
    // draws every frame in full there).
    else if (depth == 32 && fixed && !gl.es)
        stillDepthFormat = GL_DEPTH_COMPONENT32;
    else if (depth == 32 && depthType == GL_FLOAT)
        stillDepthFormat = GL_DEPTH_COMPONENT32F;
    log::info("render: the screen has " + std::to_string(depth) + " bits of depth, " + std::to_string(stencil) +
              " of stencil" + (stillDepthFormat ? "; a still view is copied" : "; no still copy matches them"));
}

View GlRender::State::makeView(const Camera& camera, float screenWidth) const
{
    View view;
    const glm::mat4 viewMatrix = camera.viewMatrix();
    view.viewProjection = camera.drawnProjection(screenWidth) * viewMatrix;
    view.eye = camera.transform().position();
    view.viewSign = glm::determinant(glm::mat3(viewMatrix)) < 0.0f ? -1.0f : 1.0f;
    return view;
}

View GlRender::State::beginView(const Camera& camera, float screenWidth)
{
    const View view = makeView(camera, screenWidth);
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

// Draws `from` to `to` of the view's order, each in the state of its kind.
void GlRender::State::drawRange(const ViewDraws& draws, std::size_t from, std::size_t to, const View& view)
{
    bool blending = from >= draws.firstTransparent;
    auto setState = [this](bool transparent) {
        if (transparent) {
            gl.Enable(GL_BLEND);
            gl.BlendEquation(GL_FUNC_ADD);
            gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            gl.DepthMask(GL_FALSE);
        } else {
            gl.Disable(GL_BLEND);
            gl.DepthMask(GL_TRUE);
        }
    };
    setState(blending);
    for (std::size_t i = from; i < to; ++i) {
        if (!blending && i >= draws.firstTransparent) setState(blending = true);
        drawRenderer(*draws.order[i], view);
    }
}

void GlRender::State::drawParticles(const Camera& camera, const View& view)
{
    const glm::mat3 rotation = glm::mat3_cast(camera.transform().rotation());
    gl.Disable(GL_CULL_FACE);
    // Tested against the view's depth, never written into it.
    gl.DepthMask(GL_FALSE);
    gl.Enable(GL_BLEND);
    gl.BlendEquation(GL_FUNC_ADD);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE);
    particles->draw(*cache, view.viewProjection, view.eye, rotation[0], rotation[1]);
}

ImDrawData* GlRender::State::paintGui(const std::vector<GuiDrawCommand>& gui, const std::vector<UiDrawCommand>& ui,
                                      float dt, int width, int height)
{
    if (width <= 0 || height <= 0 || (gui.empty() && ui.empty())) return nullptr;
    GlCache& textures = *cache;
    ImDrawData* data = painter->paint(gui, ui, glm::vec2(width, height), dt, [&textures](const Texture& t) {
        return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(textures.texture(t)));
    });
    imgui->syncFont(*painter);
    return data && data->CmdListsCount > 0 ? data : nullptr;
}

void GlRender::State::endFrame()
{
    gl.Disable(GL_BLEND);
    cache->endFrame();
    logErrors();
}

void GlRender::State::logErrors()
{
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
