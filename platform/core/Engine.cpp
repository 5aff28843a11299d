/*
 * Runs the game: holds the scene objects and backends and drives the component callbacks through a
 * frame in a fixed order. New components wait in m_pendingAwake until flushAwake() wakes them, and
 * get start() just before their first regular callback. During a frame, destruction and scene
 * changes are only marked; endOfFrame() frees the marked objects and then performs a pending load,
 * so pointers held by a running callback stay valid. A load frees the old scene, runs the
 * registered builder and only then wakes what it built.
 */
#include "platform/core/Engine.h"
#include "platform/ads/SimulatedAds.h"
#include "platform/audio/Audio.h"
#include "platform/device/Device.h"
#include "platform/device/Log.h"
#include "platform/gui/Gui.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderBackend.h"
#include "platform/resources/Resources.h"

#include <algorithm>
#include <cassert>

namespace platform {

namespace {
glm::vec2 screenSize(const Device& device)
{
    return {static_cast<float>(device.screenWidth), static_cast<float>(device.screenHeight)};
}
}  // namespace

Backends::Backends() = default;
Backends::~Backends() = default;
Backends::Backends(Backends&&) noexcept = default;
Backends& Backends::operator=(Backends&&) noexcept = default;

Engine::Engine(Backends backends)
    : m_device(std::make_unique<Device>()),
      m_input(std::make_unique<Input>()),
      m_prefs(backends.prefs ? std::move(backends.prefs) : std::make_unique<MemoryPrefs>()),
      m_audio(backends.audio ? std::move(backends.audio) : std::make_unique<HeadlessAudio>()),
      m_resources(backends.resources ? std::move(backends.resources) : std::make_unique<Resources>()),
      m_gui(std::make_unique<Gui>(*m_input, *m_device)),
      m_render(backends.render ? std::move(backends.render) : std::make_unique<HeadlessRender>())
{
    // Made in the body, after the initialisers, so the world is handed an engine whose other parts
    // already exist.
    m_physics = std::make_unique<PhysicsWorld>(*this);
    m_ads = backends.ads ? std::move(backends.ads) : std::make_unique<ads::SimulatedAds>();
}

Engine::~Engine()
{
    // Marks everything, templates and kept objects included, so the onDestroy() calls run while
    // the engine's members are still alive.
    for (auto& o : m_objects) markDestroyed(*o);
    freeDestroyed();
}

void Engine::componentAdded(Component& component)
{
    if (!component.gameObject().isPrefab()) m_pendingAwake.push_back(&component);
}

// The reference stays good while the list grows: the vector moves its owning pointers, not the
// objects.
GameObject& Engine::createObject(std::string name)
{
    m_objects.push_back(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name))));
    return *m_objects.back();
}

GameObject& Engine::createPrefab(std::string name)
{
    GameObject& prefab = createObject(std::move(name));
    // Set before the caller can add a component, because componentAdded() queues nothing for a
    // template.
    prefab.m_prefab = true;
    return prefab;
}

// Copies one object without its children or parent; instantiate() rebuilds the tree. The template
// and keep-on-load marks are not carried over, so a copy of a template is an ordinary object.
std::unique_ptr<GameObject> Engine::copyObject(const GameObject& original)
{
    auto copy = std::unique_ptr<GameObject>(new GameObject(*this, original.name));
    copy->tag = original.tag;
    copy->layer = original.layer;
    copy->m_active = original.m_active;
    copy->m_transform.localPosition = original.m_transform.localPosition;
    copy->m_transform.localRotation = original.m_transform.localRotation;
    copy->m_transform.localScale = original.m_transform.localScale;
    for (const auto& c : original.m_components) {
        if (c->m_destroyed) continue;
        copy->attach(c->clone());
    }
    return copy;
}

GameObject& Engine::instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation)
{
    // Copy the tree breadth first so that every copy is in the object list before any call.
    struct Pending {
        const GameObject* from;
        GameObject* parentCopy;
    };
    std::vector<Pending> queue{{&original, nullptr}};
    GameObject* root = nullptr;
    // The queue grows while it is walked, hence the index. For A with children B and C, and D
    // under B, the order is A, B, C, D, and D's entry carries B's copy as its parent.
    for (std::size_t i = 0; i < queue.size(); ++i) {
        auto copy = copyObject(*queue[i].from);
        GameObject* made = copy.get();
        m_objects.push_back(std::move(copy));
        if (queue[i].parentCopy) {
            made->setParent(queue[i].parentCopy, false);
        } else {
            root = made;
        }
        for (GameObject* child : queue[i].from->m_children) {
            if (!child->m_destroyed) queue.push_back({child, made});
        }
    }
    root->m_transform.setPosition(position);
    root->m_transform.setRotation(rotation);
    // Placed before waking, so awake() already sees the final position. While a scene is being
    // built the calls wait for performLoad(), when the whole scene exists.
    if (!m_building) flushAwake();
    return *root;
}

// Invalidates the handles at once but frees nothing; the memory lasts until freeDestroyed(). The
// early return makes a second destroy harmless.
void Engine::markDestroyed(GameObject& object)
{
    if (object.m_destroyed) return;
    object.m_destroyed = true;
    object.invalidateHandle();
    for (auto& c : object.m_components) {
        c->m_destroyed = true;
        c->invalidateHandle();
    }
    for (GameObject* child : object.m_children) markDestroyed(*child);
    m_destroyPending = true;
}

void Engine::destroy(GameObject& object) { markDestroyed(object); }

void Engine::destroy(Component& component)
{
    if (component.m_destroyed) return;
    component.m_destroyed = true;
    component.invalidateHandle();
    m_destroyPending = true;
}

void Engine::dontDestroyOnLoad(GameObject& object)
{
    GameObject* root = &object;
    while (root->m_parent) root = root->m_parent;
    // The mark sits on the root because performLoad() and isCallable() look only there; keeping a
    // child therefore keeps its whole tree.
    root->m_keepOnLoad = true;
}

bool Engine::isCallable(const GameObject& object) const
{
    if (object.m_destroyed || object.isPrefab() || !object.activeInHierarchy()) return false;
    // Once a load is pending, the scene being left gets no more regular callbacks and is no longer
    // found; only kept trees carry on until the end of the frame.
    if (!m_pendingScene.empty()) {
        const GameObject* root = &object;
        while (root->m_parent) root = root->m_parent;
        if (!root->m_keepOnLoad) return false;
    }
    return true;
}

// Returns the first match in creation order, or null. Inactive objects and templates are not
// found.
GameObject* Engine::find(const std::string& name) const
{
    for (const auto& o : m_objects) {
        if (o->name == name && isCallable(*o)) return o.get();
    }
    return nullptr;
}

GameObject* Engine::findWithTag(const std::string& tag) const
{
    for (const auto& o : m_objects) {
        if (o->tag == tag && isCallable(*o)) return o.get();
    }
    return nullptr;
}

std::vector<GameObject*> Engine::findAllWithTag(const std::string& tag) const
{
    std::vector<GameObject*> found;
    for (const auto& o : m_objects) {
        if (o->tag == tag && isCallable(*o)) found.push_back(o.get());
    }
    return found;
}

// Unlike the find functions, this includes inactive objects and those of a scene about to be left.
std::vector<GameObject*> Engine::objects() const
{
    std::vector<GameObject*> live;
    for (const auto& o : m_objects) {
        if (!o->m_destroyed && !o->isPrefab()) live.push_back(o.get());
    }
    return live;
}

Camera* Engine::mainCamera() const
{
    for (Camera* camera : componentsOfType<Camera>()) {
        if (camera->gameObject().tag == "MainCamera") return camera;
    }
    return nullptr;
}

void Engine::registerScene(const std::string& name, SceneBuilder builder) { m_scenes[name] = std::move(builder); }

void Engine::loadScene(const std::string& name)
{
    if (!hasScene(name)) {
        log::warn("engine: no scene is called '" + name + "'; staying in '" + m_activeScene + "'");
        return;
    }
    // A later request in the same frame replaces an earlier one. Outside a frame the load happens
    // before this returns.
    m_pendingScene = name;
    if (!m_inFrame) endOfFrame();
}

void Engine::flushAwake()
{
    while (!m_pendingAwake.empty()) {
        // Swapping leaves an empty queue for components added by awake() itself, so the batch
        // being walked never changes; the outer loop then picks them up. awake() does not depend
        // on being enabled or active, while start() does.
        std::vector<Component*> batch;
        batch.swap(m_pendingAwake);
        for (Component* c : batch) {
            // A component destroyed before its creation callback never gets one; the pointer is
            // still valid because freeing happens only at the end of a frame, after this.
            if (c->m_destroyed || c->m_awoken) continue;
            // Hung under a template after it was added: the template's copies get the calls.
            if (c->gameObject().isPrefab()) continue;
            c->m_awoken = true;
            c->awake();
        }
    }
}

template <class Fn>
void Engine::forEachComponent(Fn&& fn)
{
    // Indices, not iterators: callbacks may create objects and components as we go.
    for (std::size_t i = 0; i < m_objects.size(); ++i) {
        GameObject* object = m_objects[i].get();
        for (std::size_t j = 0; j < object->m_components.size(); ++j) {
            Component* c = object->m_components[j].get();
            if (!c->m_awoken || c->m_destroyed || !c->m_enabled || !isCallable(*object)) continue;
            if (!c->m_started) {
                c->m_started = true;
                c->start();
                // start() may have destroyed or disabled the component, deactivated its object or
                // asked for another scene, so the conditions are tested again before the callback.
                if (c->m_destroyed || !c->m_enabled || !isCallable(*object)) continue;
            }
            fn(*c);
        }
    }
}

void Engine::runStarts()
{
    // The empty callback is enough: forEachComponent() calls the outstanding start() on the way,
    // so these run before the first physics step.
    forEachComponent([](Component&) {});
}

void Engine::sendCollision(GameObject& target, const Collision& collision)
{
    for (std::size_t j = 0; j < target.m_components.size(); ++j) {
        Component* c = target.m_components[j].get();
        // Tested anew for each component, since an earlier handler may have destroyed the target
        // or requested a load. A component that has not started yet misses the collision.
        if (!c->m_awoken || !c->m_started || c->m_destroyed || !c->m_enabled || !isCallable(target)) continue;
        c->onCollisionEnter(collision);
    }
}

void Engine::runFrame(float dt)
{
    assert(!m_inFrame && "a frame was run from inside a frame");
    m_inFrame = true;
    ++m_frameCount;
    // The advertising SDK keeps its own time, also under its own full-screen advert.
    m_ads->advance(dt);
    if (m_ads->coversGame()) {
        runCoveredFrame();
        m_inFrame = false;
        return;
    }
    m_device->advanceFrame(dt);
    m_audio->update();
    flushAwake();
    m_input->beginFrame();
    if (m_ads->takeInput(*m_input, screenSize(*m_device))) m_input->swallow();
    runStarts();

    // A long frame (a debugger stop, a slow machine) must not make the physics spiral.
    m_fixedAccumulator = std::min(m_fixedAccumulator + dt, fixedDeltaTime * 8.0f);
    // A frame of 2.5 steps runs two and carries half a step over. The 0.999 lets a sum that
    // rounding left just short of a step still count; the tiny negative remainder is carried too.
    // With the cap above, a frame runs at most eight steps.
    while (m_fixedAccumulator >= fixedDeltaTime * 0.999f) {
        m_fixedAccumulator -= fixedDeltaTime;
        forEachComponent([](Component& c) { c.fixedUpdate(); });
        m_physics->step(fixedDeltaTime);
        // Wakes what fixedUpdate() or the physics step added, before the next step runs.
        flushAwake();
    }

    forEachComponent([](Component& c) { c.update(); });
    // Components added during update() are awake in time for the GUI pass, which also gives them
    // their start().
    flushAwake();

    if (!skipGui) {
        m_gui->beginPass();
        forEachComponent([](Component& c) { c.onGUI(); });
        m_gui->endPass();
    }
    m_render->renderFrame(*this);
    endOfFrame();
    m_inFrame = false;
}

void Engine::runCoveredFrame()
{
    // The game clock stands still and nothing of the game runs, so a time trial loses no
    // seconds to an advert; the input is the advert's alone.
    m_input->beginFrame();
    m_ads->takeInput(*m_input, screenSize(*m_device));
    m_input->swallow();
    m_audio->update();
    m_render->renderFrame(*this);
    // Destroyed objects are still freed and a requested scene still loads under the advert.
    endOfFrame();
}

void Engine::runFrames(int count)
{
    for (int i = 0; i < count; ++i) runFrame();
}

void Engine::freeDestroyed()
{
    if (!m_destroyPending) return;
    // Cleared before the callbacks, so a destroy made inside onDestroy() sets it again and leads
    // to another round at the end.
    m_destroyPending = false;
    // onDestroy first, for every doomed component, while everything is still in memory.
    for (std::size_t i = 0; i < m_objects.size(); ++i) {
        GameObject* o = m_objects[i].get();
        for (std::size_t j = 0; j < o->m_components.size(); ++j) {
            Component* c = o->m_components[j].get();
            // Only a component that had awake() gets onDestroy(), and clearing the flag first
            // keeps it to one call.
            if ((c->m_destroyed || o->m_destroyed) && c->m_awoken) {
                c->m_awoken = false;
                c->onDestroy();
            }
        }
    }
    // Forget doomed components still waiting for their creation callback before they are
    // freed (made and destroyed after the frame's last flush).
    m_pendingAwake.erase(
        std::remove_if(m_pendingAwake.begin(), m_pendingAwake.end(), [](Component* c) { return c->m_destroyed; }),
        m_pendingAwake.end());
    for (auto& o : m_objects) {
        auto& comps = o->m_components;
        comps.erase(std::remove_if(comps.begin(), comps.end(), [](const auto& c) { return c->m_destroyed; }),
                    comps.end());
    }
    m_objects.erase(std::remove_if(m_objects.begin(), m_objects.end(), [](const auto& o) { return o->m_destroyed; }),
                    m_objects.end());
    // Something freed during onDestroy may have destroyed more.
    if (m_destroyPending) freeDestroyed();
}

void Engine::endOfFrame()
{
    freeDestroyed();
    if (!m_pendingScene.empty()) {
        // A copy, because performLoad() clears m_pendingScene before it looks the name up.
        const std::string name = m_pendingScene;
        performLoad(name);
    }
}

void Engine::performLoad(const std::string& name)
{
    // Templates are in this list too, so those not kept are freed with the scene and its
    // successor's builder must make its own.
    for (auto& o : m_objects) {
        const GameObject* root = o.get();
        while (root->m_parent) root = root->m_parent;
        if (!root->m_keepOnLoad) markDestroyed(*o);
    }
    freeDestroyed();
    m_activeScene = name;
    // Cleared before building, so the new objects are callable and can be found from awake(), and
    // a load requested by the new scene is not wiped.
    m_pendingScene.clear();
    m_building = true;
    m_scenes.at(name)(*this);
    m_building = false;
    flushAwake();
}

}  // namespace platform
