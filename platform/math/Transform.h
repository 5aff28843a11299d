#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

namespace platform {

enum class Space { Self, World };

/// A quaternion written as (x, y, z, w), normalised (glm's constructor takes w first, and some
/// of the game's hand-written rotations are not unit length).
glm::quat quatXYZW(float x, float y, float z, float w);

/// A rotation of `degrees` about `axis` (any length but zero).
glm::quat angleAxis(float degrees, glm::vec3 axis);

/// Translation-rotation-scale matrix.
glm::mat4 trs(glm::vec3 translation, glm::quat rotation, glm::vec3 scale);

/// Applies the affine part of `m` to the point `p` (no perspective division).
glm::vec3 transformPoint(const glm::mat4& m, glm::vec3 p);

/// Position, rotation and scale relative to a parent, with world-space accessors. Axes: x right,
/// y up, z forward (the table's long axis).
class Transform {
public:
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    Transform* parent() const { return m_parent; }
    const std::vector<Transform*>& children() const { return m_children; }
    /// Re-parents; with keepWorld the world pose is kept, otherwise the local values are.
    void setParent(Transform* parent, bool keepWorld = true);

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;

    glm::vec3 position() const;
    void setPosition(glm::vec3 world);
    glm::quat rotation() const;
    void setRotation(glm::quat world);
    /// World scale along the own axes, ignoring any shear a rotated parent may introduce.
    glm::vec3 lossyScale() const;

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;

    /// Moves by `offset`, given in the own axes (Self, scale ignored) or in world axes.
    void translate(glm::vec3 offset, Space space = Space::Self);
    /// Turns by `degrees` about `axis`, given in the own axes (Self) or in world axes.
    void rotate(glm::vec3 axis, float degrees, Space space = Space::Self);
    /// Turns position and rotation by `degrees` about the world `axis` through `point`.
    void rotateAround(glm::vec3 point, glm::vec3 axis, float degrees);
    /// Turns so that forward points at `target`, with `worldUp` as the up hint.
    void lookAt(glm::vec3 target, glm::vec3 worldUp = {0.0f, 1.0f, 0.0f});

    glm::vec3 transformPoint(glm::vec3 local) const;
    glm::vec3 inverseTransformPoint(glm::vec3 world) const;

    Transform() = default;
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

private:
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
};

/// The rotation whose forward is `forward` and whose up is as close to `up` as possible.
glm::quat lookRotation(glm::vec3 forward, glm::vec3 up = {0.0f, 1.0f, 0.0f});

}  // namespace platform
