/*
 * Keeps the object tree and the transform tree in step, and passes each new component to the
 * engine once it is stored.
 */
#include "platform/core/GameObject.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"

#include <algorithm>

namespace platform {

GameObject::GameObject(Engine& engine, std::string objectName) : name(std::move(objectName)), m_engine(&engine) {}

GameObject::~GameObject()
{
    // Unlinking from the parent keeps its child list from holding a freed pointer.
    setParent(nullptr, false);
    for (GameObject* child : m_children) child->m_parent = nullptr;
}

bool GameObject::activeInHierarchy() const
{
    for (const GameObject* o = this; o; o = o->m_parent) {
        if (!o->m_active) return false;
    }
    return true;
}

void GameObject::setParent(GameObject* parent, bool keepWorld)
{
    if (parent == m_parent) return;
    if (m_parent) {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    m_parent = parent;
    if (parent) parent->m_children.push_back(this);
    m_transform.setParent(parent ? &parent->m_transform : nullptr, keepWorld);
}

void GameObject::attach(std::unique_ptr<Component> component)
{
    // The engine is told last, when the component already has its owner and its place in the list;
    // the reference is taken before the move empties the pointer.
    component->m_owner = this;
    Component& added = *component;
    m_components.push_back(std::move(component));
    m_engine->componentAdded(added);
}

bool GameObject::isLive(const Component& c) { return !c.m_destroyed; }

}  // namespace platform
