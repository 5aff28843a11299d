/*
 * Answers a component's questions about its surroundings through the object that owns it, and sets
 * what a copy inherits.
 */
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

#include <cassert>
#include <typeinfo>

namespace platform {

// Owner and life-cycle flags keep their defaults, so the copy gets its own awake() and start().
Component::Component(const Component& other) : Handled(), m_enabled(other.m_enabled) {}

std::unique_ptr<Component> Component::clone() const
{
    assert(false && "copied an object whose component cannot be copied; derive it from Copyable");
    return nullptr;
}

bool Component::isActiveAndEnabled() const
{
    return m_enabled && !m_destroyed && m_owner && m_owner->activeInHierarchy() && !m_owner->isDestroyed();
}

Transform& Component::transform() const { return m_owner->transform(); }

Engine& Component::engine() const { return m_owner->engine(); }

}  // namespace platform
