#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/RunState.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace platform {

class Audio;
class Camera;
class Device;
class Gui;
class Input;
class PhysicsWorld;
class Prefs;
class RenderBackend;
class Resources;
namespace ads {
class AdSdk;
}

/// The services an engine runs on. Anything left empty gets its headless twin.
struct Backends {
    Backends();
    ~Backends();
    Backends(Backends&&) noexcept;
    Backends& operator=(Backends&&) noexcept;

    std::unique_ptr<Prefs> prefs;
    std::unique_ptr<Audio> audio;
    std::unique_ptr<RenderBackend> render;
    std::unique_ptr<Resources> resources;
    std::unique_ptr<ads::AdSdk> ads;  // empty: the simulated SDK with its default settings
};

using SceneBuilder = std::function<void(class Engine&)>;

/// Owns the objects of the running scene and the services, and runs the frame: input, fixed
/// physics steps, first-frame and per-frame calls, one GUI pass, rendering, then the end of
/// the frame (freeing destroyed objects, loading a requested scene).
class Engine {
public:
    explicit Engine(Backends backends = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Services.
    Device& device() { return *m_device; }
    Input& input() { return *m_input; }
    Prefs& prefs() { return *m_prefs; }
    Audio& audio() { return *m_audio; }
    Resources& resources() { return *m_resources; }
    Gui& gui() { return *m_gui; }
    PhysicsWorld& physics() { return *m_physics; }
    RenderBackend& render() { return *m_render; }
    ads::AdSdk& ads() { return *m_ads; }

    /// Seconds of game time per frame when the frame time is fixed (headless: 1/60).
    float fixedFrameTime = 1.0f / 60.0f;
    /// Seconds per physics step.
    float fixedDeltaTime = 1.0f / 120.0f;

    /// The engine's own instance of a run-wide state type: made on first use, kept across scene
    /// loads, freed with the engine.
    template <class T>
    T& runState()
    {
        static_assert(std::is_base_of_v<RunState, T>, "run-wide state derives from RunState");
        std::unique_ptr<RunState>& slot = m_runStates[std::type_index(typeid(T))];
        if (!slot) slot = std::make_unique<T>();
        return static_cast<T&>(*slot);
    }

    // Objects.
    GameObject& createObject(std::string name);
    /// A template: outside the scene (no calls, not found, not drawn or simulated), to be copied.
    GameObject& createPrefab(std::string name);
    /// Copies an object with its children and components at a world position and rotation.
    GameObject& instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation);
    /// Marks the object, its children and their components destroyed at once; frees them at the
    /// end of the frame.
    void destroy(GameObject& object);
    void destroy(Component& component);
    /// Keeps the object (a top-level one) across scene loads.
    void dontDestroyOnLoad(GameObject& object);

    /// The first active object of that name, or null.
    GameObject* find(const std::string& name) const;
    GameObject* findWithTag(const std::string& tag) const;
    std::vector<GameObject*> findAllWithTag(const std::string& tag) const;
    /// Every live object of the scene (not templates, not destroyed), in creation order.
    std::vector<GameObject*> objects() const;
    /// Every live, enabled component of type T on an active object, in creation order.
    template <class T>
    std::vector<T*> componentsOfType() const
    {
        std::vector<T*> found;
        for (const auto& o : m_objects) {
            if (!isCallable(*o)) continue;
            for (T* c : o->getComponents<T>()) {
                if (c->isActiveAndEnabled()) found.push_back(c);
            }
        }
        return found;
    }
    /// The active camera tagged "MainCamera", or null.
    Camera* mainCamera() const;

    // Scenes.
    void registerScene(const std::string& name, SceneBuilder builder);
    bool hasScene(const std::string& name) const { return m_scenes.count(name) != 0; }
    /// Loads the scene at the end of this frame (at once when no frame is running).
    void loadScene(const std::string& name);
    const std::string& activeSceneName() const { return m_activeScene; }
    /// True from a load request until the new scene is built.
    bool sceneLoadPending() const { return !m_pendingScene.empty(); }

    // Frames.
    /// One frame with the frame time dt (seconds). While a full-screen advert covers the game the
    /// frame only reads input for the advert and draws: no game time passes and no component runs.
    void runFrame(float dt);
    /// One frame with the fixed frame time.
    void runFrame() { runFrame(fixedFrameTime); }
    void runFrames(int count);
    int frameCount() const { return m_frameCount; }
    /// Runs creation callbacks of components added since the last call (scene builders and
    /// copies trigger it themselves; tests building objects by hand can call it).
    void flushAwake();
    /// Skip the GUI passes (a window without area).
    bool skipGui = false;

    /// The object may still receive callbacks this frame.
    bool isCallable(const GameObject& object) const;
    /// Delivers a collision-begin event to the components of `target`.
    void sendCollision(GameObject& target, const struct Collision& collision);

private:
    friend class GameObject;
    void componentAdded(Component& component);
    template <class Fn>
    void forEachComponent(Fn&& fn);
    void runStarts();
    void runCoveredFrame();
    void endOfFrame();
    void performLoad(const std::string& name);
    void markDestroyed(GameObject& object);
    void freeDestroyed();
    std::unique_ptr<GameObject> copyObject(const GameObject& original);

    std::unique_ptr<Device> m_device;
    std::unique_ptr<Input> m_input;
    std::unique_ptr<Prefs> m_prefs;
    std::unique_ptr<Audio> m_audio;
    std::unique_ptr<Resources> m_resources;
    std::unique_ptr<Gui> m_gui;
    std::unique_ptr<RenderBackend> m_render;
    std::unique_ptr<PhysicsWorld> m_physics;
    std::unique_ptr<ads::AdSdk> m_ads;

    std::map<std::type_index, std::unique_ptr<RunState>> m_runStates;
    std::vector<std::unique_ptr<GameObject>> m_objects;
    std::vector<Component*> m_pendingAwake;
    std::map<std::string, SceneBuilder> m_scenes;
    std::string m_activeScene;
    std::string m_pendingScene;
    bool m_inFrame = false;
    bool m_building = false;
    bool m_destroyPending = false;
    float m_fixedAccumulator = 0.0f;
    int m_frameCount = 0;
};

}  // namespace platform
