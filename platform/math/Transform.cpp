/*
 * Builds a scene hierarchy in which each node stores only parent-relative values and derives its
 * world values on demand. World getters recurse up the parent chain on every call and cache
 * nothing, so a direct write to a local field shows in the node and its descendants at once. World
 * setters go the other way, converting through the parent into local values. Parent and child hold
 * plain pointers to each other, which setParent and the destructor keep in step. The chain must
 * stay free of cycles, or the recursion would not end.
 */
#include "platform/math/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace platform {

glm::quat quatXYZW(float x, float y, float z, float w) { return glm::normalize(glm::quat(w, x, y, z)); }

glm::quat angleAxis(float degrees, glm::vec3 axis)
{
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

glm::mat4 trs(glm::vec3 translation, glm::quat rotation, glm::vec3 scale)
{
    glm::mat4 m = glm::mat4_cast(rotation);
    // Scaling the columns applies scale before rotation: with scale (2,1,1) and 90 degrees about
    // y, (1,0,0) becomes (2,0,0), then (0,0,-2).
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = glm::vec4(translation, 1.0f);
    return m;
}

glm::vec3 transformPoint(const glm::mat4& m, glm::vec3 p) { return glm::vec3(m * glm::vec4(p, 1.0f)); }

glm::quat lookRotation(glm::vec3 forward, glm::vec3 up)
{
    if (glm::dot(forward, forward) < 1e-12f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 z = glm::normalize(forward);
    glm::vec3 x = glm::cross(up, z);
    if (glm::dot(x, x) < 1e-12f) {
        // Looking straight along the up hint: any right vector perpendicular to forward serves.
        x = glm::cross(std::abs(z.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1), z);
    }
    x = glm::normalize(x);
    // Already unit length, as z and x are perpendicular unit vectors.
    const glm::vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

Transform::~Transform()
{
    if (m_parent) {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    // Children outlive the parent as roots; their local values stay, so their world pose may
    // change.
    for (Transform* child : m_children) child->m_parent = nullptr;
}

void Transform::setParent(Transform* parent, bool keepWorld)
{
    if (parent == m_parent) return;
    // Read before m_parent changes, since both getters go through the old parent.
    const glm::vec3 worldPosition = position();
    const glm::quat worldRotation = rotation();
    if (m_parent) {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    m_parent = parent;
    if (parent) parent->m_children.push_back(this);
    if (keepWorld) {
        // Only position and rotation are restored; localScale stays, so world scale follows the
        // new parent.
        setPosition(worldPosition);
        setRotation(worldRotation);
    }
}

glm::mat4 Transform::localToWorldMatrix() const
{
    const glm::mat4 local = trs(localPosition, localRotation, localScale);
    return m_parent ? m_parent->localToWorldMatrix() * local : local;
}

glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::position() const { return m_parent ? m_parent->transformPoint(localPosition) : localPosition; }

void Transform::setPosition(glm::vec3 world)
{
    localPosition = m_parent ? m_parent->inverseTransformPoint(world) : world;
}

glm::quat Transform::rotation() const { return m_parent ? m_parent->rotation() * localRotation : localRotation; }

void Transform::setRotation(glm::quat world)
{
    world = glm::normalize(world);
    // Undoes the parent's turn, so that rotation() multiplies back to `world`.
    localRotation = m_parent ? glm::normalize(glm::inverse(m_parent->rotation()) * world) : world;
}

glm::vec3 Transform::lossyScale() const { return m_parent ? m_parent->lossyScale() * localScale : localScale; }

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

void Transform::translate(glm::vec3 offset, Space space)
{
    const glm::vec3 worldOffset = space == Space::Self ? rotation() * offset : offset;
    setPosition(position() + worldOffset);
}

void Transform::rotate(glm::vec3 axis, float degrees, Space space)
{
    const glm::quat turn = angleAxis(degrees, axis);
    if (space == Space::Self) {
        // Multiplying on the right turns about the own axes, on the left about world axes.
        localRotation = glm::normalize(localRotation * turn);
    } else {
        setRotation(turn * rotation());
    }
}

void Transform::rotateAround(glm::vec3 point, glm::vec3 axis, float degrees)
{
    const glm::quat turn = angleAxis(degrees, axis);
    // With the point at the origin, 90 degrees about y carries (1,0,0) to (0,0,-1).
    setPosition(point + turn * (position() - point));
    setRotation(turn * rotation());
}

void Transform::lookAt(glm::vec3 target, glm::vec3 worldUp) { setRotation(lookRotation(target - position(), worldUp)); }

glm::vec3 Transform::transformPoint(glm::vec3 local) const
{
    return platform::transformPoint(localToWorldMatrix(), local);
}

glm::vec3 Transform::inverseTransformPoint(glm::vec3 world) const
{
    // Inverts the whole chain's matrix, so no scale along it may be zero.
    return platform::transformPoint(worldToLocalMatrix(), world);
}

}  // namespace platform
