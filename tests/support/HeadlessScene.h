#pragma once
// A fresh engine with headless backends, for tests that need objects, components and frames.
#include "platform/ads/Ads.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/resources/Resources.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <utility>

namespace platform::testing {

class HeadlessScene {
public:
    /// Prefs left empty give an empty in-memory store; resources left empty find no file; no
    /// advertising SDK gives the simulated one with its default settings.
    explicit HeadlessScene(std::unique_ptr<Prefs> prefs = nullptr, std::unique_ptr<Resources> resources = nullptr,
                           std::unique_ptr<ads::AdSdk> ads = nullptr)
    {
        Backends backends;
        backends.prefs = std::move(prefs);
        backends.resources = std::move(resources);
        backends.ads = std::move(ads);
        m_engine = std::make_unique<Engine>(std::move(backends));
        Device& d = m_engine->device();
        d.screenWidth = 800;
        d.screenHeight = 480;
        d.seedRandom(1);
    }

    Engine& engine() { return *m_engine; }
    Device& device() { return m_engine->device(); }
    Input& input() { return m_engine->input(); }
    Prefs& prefs() { return m_engine->prefs(); }

    /// A new object; creation callbacks of what is added to it run at the next frame (or flush()).
    GameObject& spawn(const std::string& name) { return m_engine->createObject(name); }

    /// A new object carrying one component of type T, whose creation callback has not run yet.
    template <class T, class... Args>
    T& spawnWith(const std::string& name, Args&&... args)
    {
        return spawn(name).addComponent<T>(std::forward<Args>(args)...);
    }

    void destroy(const Ref<GameObject>& object)
    {
        if (GameObject* o = object.get()) m_engine->destroy(*o);
    }

    /// Runs the creation callbacks of everything added so far.
    void flush() { m_engine->flushAwake(); }
    /// Frames of the fixed 1/60 s.
    void stepFrames(int count) { m_engine->runFrames(count); }

    /// Ends the engine (and with it every object), as at the end of a run.
    void shutDown() { m_engine.reset(); }

    // Input for the next frame, in pixels with the origin at the bottom left.
    void pointerDown(glm::vec2 p) { queue(InputEvent::Kind::PointerDown, p); }
    void pointerMove(glm::vec2 p) { queue(InputEvent::Kind::PointerMove, p); }
    void pointerUp(glm::vec2 p) { queue(InputEvent::Kind::PointerUp, p); }
    void touchDown(int finger, glm::vec2 p) { queue(InputEvent::Kind::TouchDown, p, finger); }
    void touchMove(int finger, glm::vec2 p) { queue(InputEvent::Kind::TouchMove, p, finger); }
    void touchUp(int finger, glm::vec2 p) { queue(InputEvent::Kind::TouchUp, p, finger); }
    void backKey() { queue(InputEvent::Kind::Back, {}); }

private:
    void queue(InputEvent::Kind kind, glm::vec2 p, int finger = 0)
    {
        InputEvent e;
        e.kind = kind;
        e.position = p;
        e.fingerId = finger;
        m_engine->input().queue(e);
    }

    std::unique_ptr<Engine> m_engine;
};

}  // namespace platform::testing
