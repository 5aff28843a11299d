/*
 * Turns what is about to be drawn into 64-bit numbers that can be compared with those of an
 * earlier frame, so that equal inputs give equal numbers. Values are fed one at a time into a
 * running hash, and since every step depends on the one before, the order of feeding is part of
 * the result. The camera and renderer helpers are shared by the whole-scene, single-draw and
 * per-view hashes, so a field added there reaches them all. The frame hash folds in the finished
 * scene and GUI hashes as plain numbers.
 */
#include "platform/render/FrameSignature.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

#include <glm/gtc/type_ptr.hpp>

#include <cstring>
#include <string>

namespace platform {

namespace {

// 64-bit FNV-1a over the values as they are fed, field by field (never over padding).
class Hash {
public:
    void bytes(const void* data, std::size_t size)
    {
        const auto* p = static_cast<const unsigned char*>(data);
        // Unsigned overflow wraps modulo 2^64, which the hash relies on. The XOR comes before the
        // multiplication, so the same bytes in another order give another value.
        for (std::size_t i = 0; i < size; ++i) m_value = (m_value ^ p[i]) * 1099511628211ull;
    }
    template <class T>
    void add(const T& value)
    {
        // Structs are refused here because their padding bytes may differ between equal values. A
        // pointer goes in as its address, not as what it points to.
        static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_pointer_v<T>);
        bytes(&value, sizeof value);
    }
    void add(const std::string& text)
    {
        // The length goes first so that neighbouring strings keep their border: "ab" then "c"
        // differs from "a" then "bc", though the characters run the same.
        add(text.size());
        bytes(text.data(), text.size());
    }
    template <glm::length_t L>
    void add(const glm::vec<L, float>& v)
    {
        bytes(glm::value_ptr(v), sizeof v);
    }
    void add(const glm::mat4& m) { bytes(glm::value_ptr(m), sizeof m); }
    void add(const glm::quat& q) { bytes(&q, sizeof q); }
    // Identity stands for content: the address of the pixel data is hashed, which costs the same
    // for a picture of any size.
    void add(const Texture& t) { add(static_cast<const void*>(t.data())); }
    std::uint64_t value() const { return m_value; }

private:
    std::uint64_t m_value = 14695981039346656037ull;
};

void addCamera(Hash& h, const Camera& c)
{
    const PixelRect rect = c.pixelRect();
    h.add(glm::vec4(rect.x, rect.y, rect.width, rect.height));
    h.add(c.viewMatrix());
    h.add(c.projectionMatrix());
    h.add(c.depth);
    h.add(c.backgroundColor);
    h.add(c.clearColor);
    h.add(c.continueToSides);
}

void addRenderer(Hash& h, const Renderer& r)
{
    h.add(static_cast<const void*>(r.mesh.get()));
    h.add(r.transform().localToWorldMatrix());
    h.add(r.order);
    const Material& m = r.material();
    h.add(m.mainTexture);
    h.add(m.mainTextureOffset);
    h.add(m.mainTextureScale);
    h.add(m.color);
    h.add(m.lit);
    h.add(m.transparent);
    h.add(m.specular);
}

}  // namespace

std::uint64_t sceneSignature(Engine& engine)
{
    Hash h;
    const Device& device = engine.device();
    h.add(device.screenWidth);
    h.add(device.screenHeight);
    for (const Camera* c : engine.componentsOfType<Camera>()) addCamera(h, *c);
    for (const Renderer* r : engine.componentsOfType<Renderer>()) addRenderer(h, *r);
    return h.value();
}

std::uint64_t drawSignature(const Renderer& renderer)
{
    Hash h;
    // addRenderer leaves out which renderer it is, so the address is added here to keep two
    // renderers with equal looks apart.
    h.add(static_cast<const void*>(&renderer));
    addRenderer(h, renderer);
    return h.value();
}

std::vector<std::uint64_t> viewPrefixSignatures(const Device& device, const Camera& camera,
                                                const std::vector<Renderer*>& draws)
{
    std::vector<std::uint64_t> prefix;
    prefix.reserve(draws.size() + 1);
    Hash h;
    h.add(device.screenWidth);
    h.add(device.screenHeight);
    addCamera(h, camera);
    // Entry 0 covers the screen and camera alone. Reading the value does not end the hash, so the
    // loop goes on from it. With three draws, a change to the second leaves entries 0 and 1 alone
    // and alters entries 2 and 3.
    prefix.push_back(h.value());
    for (const Renderer* r : draws) {
        // Which renderer it is, too: two alike that swap places in the order draw differently
        // where they overlap.
        h.add(static_cast<const void*>(r));
        addRenderer(h, *r);
        prefix.push_back(h.value());
    }
    return prefix;
}

std::uint64_t frameSignature(Engine& engine, const std::vector<GuiDrawCommand>& gui,
                             const std::vector<UiDrawCommand>& ui)
{
    Hash h;
    h.add(sceneSignature(engine));
    for (const ParticleSystem* p : engine.componentsOfType<ParticleSystem>()) {
        h.add(p->transform().position());
        h.add(p->startColor);
        h.add(p->startSize);
        h.add(p->playing);
        h.add(p->texture);
    }
    // Goes in even when both lists are empty; guiSignature then gives the hash's starting value.
    h.add(guiSignature(gui, ui));
    return h.value();
}

std::uint64_t guiSignature(const std::vector<GuiDrawCommand>& gui, const std::vector<UiDrawCommand>& ui)
{
    Hash h;
    for (const GuiDrawCommand& c : gui) {
        h.add(c.kind);
        h.add(c.texture);
        for (const glm::vec2& corner : c.corners) h.add(corner);
        h.add(c.uv);
        h.add(c.clip);
        h.add(glm::vec4(c.rect.x, c.rect.y, c.rect.width, c.rect.height));
        h.add(c.text);
        h.add(c.pressed);
        h.add(c.color);
        h.add(c.minFontPixels);
    }
    for (const UiDrawCommand& c : ui) {
        h.add(c.kind);
        h.add(c.min);
        h.add(c.max);
        h.add(c.texture);
        h.add(c.uv);
        h.add(c.color);
        h.add(c.text);
        h.add(c.fontSize);
        h.add(c.alignment);
        h.add(c.wrap);
        h.add(c.shadowColor);
        h.add(c.shadowOffset);
        h.add(c.pressed);
    }
    return h.value();
}

}  // namespace platform
