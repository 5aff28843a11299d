#pragma once
#include "platform/core/Handle.h"

#include <memory>

namespace platform {

class Engine;
class GameObject;
class Transform;
struct Collision;

/// A behaviour attached to a scene object. The engine calls it at fixed moments of the frame;
/// a disabled component, or one on an inactive object, gets no calls.
class Component : public Handled {
public:
    ~Component() override = default;

    /// Creation: after the scene builder (or a copy) has set every field.
    virtual void awake() {}
    /// First frame: before the first update and always before the first GUI pass.
    virtual void start() {}
    virtual void update() {}
    /// Each fixed physics step, before the physics world advances.
    virtual void fixedUpdate() {}
    /// Each GUI pass.
    virtual void onGUI() {}
    virtual void onCollisionEnter(const Collision&) {}
    /// Just before the component is freed (object destroyed or scene unloaded).
    virtual void onDestroy() {}

    /// A copy for a copied object. Components that templates carry implement it (see Copyable).
    virtual std::unique_ptr<Component> clone() const;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    /// Enabled, not destroyed and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    GameObject& gameObject() const { return *m_owner; }
    Transform& transform() const;
    Engine& engine() const;

    template <class T>
    T* getComponent() const;

protected:
    Component() = default;
    Component(const Component& other);

private:
    friend class GameObject;
    friend class Engine;
    GameObject* m_owner = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_destroyed = false;
};

/// Gives a component a clone() that copies every field (Refs included).
template <class Derived, class Base = Component>
class Copyable : public Base {
public:
    std::unique_ptr<Component> clone() const override
    {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }

protected:
    using Base::Base;
};

}  // namespace platform

#include "platform/core/GameObject.h"

namespace platform {
template <class T>
T* Component::getComponent() const
{
    return m_owner->getComponent<T>();
}
}  // namespace platform
