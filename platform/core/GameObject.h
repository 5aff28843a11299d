#pragma once
#include "platform/core/Handle.h"
#include "platform/math/Transform.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class Component;
class Engine;

/// A scene object: name, tag, layer, active flag, a transform in a parent/child hierarchy and
/// the components it owns. Objects are made and destroyed only through the Engine.
class GameObject : public Handled {
public:
    std::string name;
    std::string tag;
    int layer = 0;

    ~GameObject() override;

    Engine& engine() const { return *m_engine; }
    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }

    bool activeSelf() const { return m_active; }
    void setActive(bool active) { m_active = active; }
    /// Active itself and every parent active.
    bool activeInHierarchy() const;
    /// Marked for destruction (it is freed at the end of the frame).
    bool isDestroyed() const { return m_destroyed; }
    bool compareTag(const std::string& t) const { return tag == t; }
    /// A template made by Engine::createPrefab, or a part hung under one: never called, drawn,
    /// simulated or found.
    bool isPrefab() const
    {
        for (const GameObject* o = this; o; o = o->m_parent) {
            if (o->m_prefab) return true;
        }
        return false;
    }

    GameObject* parent() const { return m_parent; }
    const std::vector<GameObject*>& children() const { return m_children; }
    void setParent(GameObject* parent, bool keepWorld = true);

    /// Adds a component; its creation callback runs once the builder's work is done.
    template <class T, class... Args>
    T& addComponent(Args&&... args)
    {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        attach(std::move(component));
        return ref;
    }

    /// The first live component of type T (or derived from it), or null.
    template <class T>
    T* getComponent() const
    {
        for (const auto& c : m_components) {
            if (T* match = dynamic_cast<T*>(c.get()); match && isLive(*c)) return match;
        }
        return nullptr;
    }

    /// Every live component of type T, in the order they were added.
    template <class T>
    std::vector<T*> getComponents() const
    {
        std::vector<T*> found;
        for (const auto& c : m_components) {
            if (T* match = dynamic_cast<T*>(c.get()); match && isLive(*c)) found.push_back(match);
        }
        return found;
    }

    /// Every live component of type T on this object and its children, depth first.
    template <class T>
    std::vector<T*> getComponentsInChildren() const
    {
        std::vector<T*> found = getComponents<T>();
        for (GameObject* child : m_children) {
            auto more = child->getComponentsInChildren<T>();
            found.insert(found.end(), more.begin(), more.end());
        }
        return found;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

private:
    friend class Engine;
    GameObject(Engine& engine, std::string name);
    void attach(std::unique_ptr<Component> component);
    static bool isLive(const Component& c);

    Engine* m_engine;
    Transform m_transform;
    GameObject* m_parent = nullptr;
    std::vector<GameObject*> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    bool m_active = true;
    bool m_destroyed = false;
    bool m_keepOnLoad = false;
    bool m_prefab = false;  // a template: outside the scene, copied by Engine::instantiate
};

}  // namespace platform
