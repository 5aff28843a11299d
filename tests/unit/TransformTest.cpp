#include "support/GlmPrint.h"

#include "platform/math/Transform.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace {

using platform::angleAxis;
using platform::quatXYZW;
using platform::Space;
using platform::Transform;
using platform::testing::near;

constexpr float kPi = 3.14159265358979f;

// The signed angle by which `q` turns the axis `ortho` about `axis` (both unit, perpendicular).
float turnDegrees(glm::quat q, glm::vec3 axis, glm::vec3 ortho)
{
    const glm::vec3 turned = q * ortho;
    const float s = glm::dot(glm::cross(ortho, turned), axis);
    const float c = glm::dot(ortho, turned);
    return std::atan2(s, c) * 180.0f / kPi;
}

TEST(Transform, WorldAndLocalPositionsThroughAParent)
{
    Transform parent;
    parent.localPosition = {1, 2, 3};
    parent.localRotation = angleAxis(90, {0, 1, 0});  // +x turns to -z
    parent.localScale = glm::vec3(2.0f);
    Transform child;
    child.setParent(&parent, false);
    child.localPosition = {1, 0, 0};

    EXPECT_TRUE(near(child.position(), glm::vec3(1, 2, 1)));
    child.setPosition({1, 4, 3});
    EXPECT_TRUE(near(child.localPosition, glm::vec3(0, 1, 0)));
    EXPECT_TRUE(near(child.position(), glm::vec3(1, 4, 3)));

    // A grandchild goes through both.
    Transform grandchild;
    grandchild.setParent(&child, false);
    grandchild.localPosition = {0, 0, 1};
    EXPECT_TRUE(near(grandchild.position(), glm::vec3(1, 4, 3) + glm::vec3(2, 0, 0)));

    // Re-parenting keeps the world pose by default, or the local values when asked.
    Transform other;
    other.localPosition = {-5, 0, 0};
    grandchild.setParent(&other);
    EXPECT_TRUE(near(grandchild.position(), glm::vec3(3, 4, 3)));
    EXPECT_TRUE(near(grandchild.localPosition, glm::vec3(8, 4, 3)));
    grandchild.setParent(nullptr, false);
    EXPECT_TRUE(near(grandchild.position(), glm::vec3(8, 4, 3)));
    EXPECT_TRUE(child.children().empty());
}

TEST(Transform, QuatXYZWTakesXFirstAndNormalises)
{
    struct Case {
        glm::vec4 xyzw;
        float degreesAboutX;
    };
    // Hand-written rotations of the game's scenes are not unit length.
    const Case cases[] = {
        {{1, 0, 0, 1.5707964f}, 64.96f}, {{1, 0, 0, 13.0f}, 8.80f}, {{1, 0, 0, -1.0053097f}, -89.70f},
        {{0, 0, 0, 1.0f}, 0.0f},         {{2, 0, 0, 2.0f}, 90.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::testing::show(c.xyzw));
        const glm::quat q = quatXYZW(c.xyzw.x, c.xyzw.y, c.xyzw.z, c.xyzw.w);
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-6f);
        EXPECT_NEAR(turnDegrees(q, {1, 0, 0}, {0, 1, 0}), c.degreesAboutX, 0.01f);
        // About x only: x stays put.
        EXPECT_TRUE(near(q * glm::vec3(1, 0, 0), glm::vec3(1, 0, 0)));
    }
    // The order is x, y, z, w: (0, 1, 0, 1) is a quarter turn about y, taking +z to +x.
    EXPECT_TRUE(near(quatXYZW(0, 1, 0, 1) * glm::vec3(0, 0, 1), glm::vec3(1, 0, 0)));
    EXPECT_TRUE(near(quatXYZW(0, 0, 1, 1) * glm::vec3(1, 0, 0), glm::vec3(0, 1, 0)));
}

TEST(Transform, AxesFollowTheRotation)
{
    struct Case {
        glm::quat rotation;
        glm::vec3 forward, right, up;
    };
    const Case cases[] = {
        {glm::quat(1, 0, 0, 0), {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {angleAxis(90, {0, 1, 0}), {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {angleAxis(-90, {1, 0, 0}), {0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        {angleAxis(180, {0, 0, 1}), {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::testing::show(c.rotation));
        Transform t;
        t.localRotation = c.rotation;
        EXPECT_TRUE(near(t.forward(), c.forward));
        EXPECT_TRUE(near(t.right(), c.right));
        EXPECT_TRUE(near(t.up(), c.up));
    }
    // Through a parent the axes are world axes.
    Transform parent;
    parent.localRotation = angleAxis(90, {0, 1, 0});
    Transform child;
    child.setParent(&parent, false);
    child.localRotation = angleAxis(90, {0, 1, 0});
    EXPECT_TRUE(near(child.forward(), glm::vec3(0, 0, -1)));
}

TEST(Transform, TranslateInOwnAxes)
{
    // The cue hangs under its pivot with its axes reversed in z: pulling it back along its own
    // +z must move it towards the pivot's -z, whatever way the pivot faces.
    for (float pivotHeading : {0.0f, 37.0f, -120.0f}) {
        SCOPED_TRACE(pivotHeading);
        Transform pivot;
        pivot.localPosition = {0, 0.98f, -8};
        pivot.localRotation = angleAxis(pivotHeading, {0, 1, 0});
        Transform cue;
        cue.setParent(&pivot, false);
        cue.localPosition = {0, 0, -1};
        cue.localRotation = quatXYZW(0, 1, 0, 0);  // half a turn about y
        cue.translate({0, 0, 0.25f});
        EXPECT_TRUE(near(cue.localPosition, glm::vec3(0, 0, -1.25f)));
        cue.translate({0, 0, -0.5f}, Space::Self);
        EXPECT_TRUE(near(cue.localPosition, glm::vec3(0, 0, -0.75f)));
    }

    // World axes ignore the object's rotation.
    Transform turned;
    turned.localRotation = angleAxis(90, {0, 1, 0});
    turned.translate({0, 0, 1}, Space::World);
    EXPECT_TRUE(near(turned.position(), glm::vec3(0, 0, 1)));
    turned.translate({0, 0, 1}, Space::Self);
    EXPECT_TRUE(near(turned.position(), glm::vec3(1, 0, 1)));

    // Own axes are directions: the object's and its parent's scale do not stretch the step.
    Transform big;
    big.localScale = glm::vec3(4.0f);
    Transform inside;
    inside.setParent(&big, false);
    inside.localScale = glm::vec3(3.0f);
    inside.translate({0, 0, 2});
    EXPECT_TRUE(near(inside.position(), glm::vec3(0, 0, 2)));
    EXPECT_TRUE(near(inside.localPosition, glm::vec3(0, 0, 0.5f)));
}

TEST(Transform, RotateAroundAWorldAxisThroughAPoint)
{
    struct Case {
        glm::vec3 start, point, axis;
        float degrees;
        glm::vec3 end, forwardAfter;
    };
    const Case cases[] = {
        {{0, 0, 1}, {0, 0, 0}, {0, 1, 0}, 90, {1, 0, 0}, {1, 0, 0}},
        {{0, 0, 1}, {0, 0, 0}, {0, 1, 0}, -90, {-1, 0, 0}, {-1, 0, 0}},
        {{2, 0.98f, 1}, {2, 0.98f, 0}, {0, 1, 0}, 90, {3, 0.98f, 0}, {1, 0, 0}},
        {{0, 0, 1}, {0, 0, 0}, {0, 3, 0}, 180, {0, 0, -1}, {0, 0, -1}},  // axis need not be unit
        {{0, 1, 0}, {0, 0, 0}, {1, 0, 0}, 90, {0, 0, 1}, {0, -1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::testing::show(c.start) + " by " + std::to_string(c.degrees));
        Transform t;
        t.localPosition = c.start;
        t.rotateAround(c.point, c.axis, c.degrees);
        EXPECT_TRUE(near(t.position(), c.end));
        EXPECT_TRUE(near(t.forward(), c.forwardAfter));
    }

    // The axis and point are in world terms even under a turned, moved parent.
    Transform parent;
    parent.localPosition = {5, 0, 0};
    parent.localRotation = angleAxis(45, {0, 0, 1});
    Transform child;
    child.setParent(&parent, false);
    child.setPosition({0, 0, 1});
    child.rotateAround({0, 0, 0}, {0, 1, 0}, 90);
    EXPECT_TRUE(near(child.position(), glm::vec3(1, 0, 0)));
}

TEST(Transform, RotateInOwnOrWorldAxes)
{
    Transform parent;
    parent.localRotation = angleAxis(90, {0, 0, 1});  // parent's x is world y
    Transform t;
    t.setParent(&parent, false);
    t.rotate({1, 0, 0}, 90, Space::Self);  // about its own x, which is world y
    EXPECT_TRUE(near(t.forward(), glm::vec3(1, 0, 0)));
    EXPECT_TRUE(near(t.localRotation * glm::vec3(0, 0, 1), glm::vec3(0, -1, 0))) << "local, not world";
    Transform w;
    w.rotate({0, 1, 0}, 90, Space::World);
    EXPECT_TRUE(near(w.forward(), glm::vec3(1, 0, 0)));
    Transform s;
    s.localRotation = angleAxis(90, {0, 0, 1});
    s.rotate({1, 0, 0}, -90, Space::Self);  // own x is world y after the roll
    EXPECT_TRUE(near(s.forward(), glm::vec3(-1, 0, 0)));
}

TEST(Transform, LookAtPointsForwardAtTheTarget)
{
    struct Case {
        glm::vec3 from, target;
    };
    const Case cases[] = {
        {{0, 0, 0}, {1, 0, 1}},
        {{0, 10, -8}, {0, 0.98f, -8}},  // straight down on the cue ball
        {{3, 1, 2}, {3, 1, -5}},        // backwards
        {{0, 0, 0}, {0, 5, 0}},         // straight up, along the up hint
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::testing::show(c.target));
        Transform t;
        t.localPosition = c.from;
        t.lookAt(c.target);
        EXPECT_TRUE(near(t.forward(), glm::normalize(c.target - c.from)));
        EXPECT_NEAR(glm::length(t.rotation()), 1.0f, 1e-5f);
        EXPECT_NEAR(glm::dot(t.up(), t.forward()), 0.0f, 1e-5f);
        if (std::abs(glm::normalize(c.target - c.from).y) < 0.99f) {
            EXPECT_GT(t.up().y, 0.0f) << "the up hint keeps the view upright";
            EXPECT_NEAR(t.right().y, 0.0f, 1e-5f) << "no roll";
        }
    }
    // Under a turned parent the world forward still points at the target.
    Transform parent;
    parent.localRotation = angleAxis(70, {1, 1, 0});
    parent.localPosition = {1, 2, 3};
    Transform child;
    child.setParent(&parent, false);
    child.localPosition = {0, 1, 0};
    const glm::vec3 target(4, -2, 7);
    child.lookAt(target);
    EXPECT_TRUE(near(child.forward(), glm::normalize(target - child.position())));
}

TEST(Transform, InverseTransformPointUndoesTransformPoint)
{
    Transform parent;
    parent.localPosition = {1, -2, 3};
    parent.localRotation = angleAxis(30, {0, 1, 0});
    parent.localScale = {2, 1, 0.5f};
    Transform t;
    t.setParent(&parent, false);
    t.localPosition = {0, 0, 4};
    t.localRotation = angleAxis(-60, {1, 0, 0});
    t.localScale = {1, 3, 1};

    const glm::vec3 points[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-3, 2, 5}, {0.5f, -0.5f, 0.25f}};
    for (const glm::vec3& p : points) {
        SCOPED_TRACE(platform::testing::show(p));
        EXPECT_TRUE(near(t.inverseTransformPoint(t.transformPoint(p)), p));
        EXPECT_TRUE(near(t.transformPoint(t.inverseTransformPoint(p)), p));
    }
    // A concrete one: the table's corner seen from a camera turned half round at (0, 0, 10).
    Transform camera;
    camera.localPosition = {0, 0, 10};
    camera.localRotation = angleAxis(180, {0, 1, 0});
    EXPECT_TRUE(near(camera.inverseTransformPoint({6.1f, 0, 12.3f}), glm::vec3(-6.1f, 0, -2.3f)));
    EXPECT_TRUE(near(camera.inverseTransformPoint(camera.position()), glm::vec3(0.0f)));
}

TEST(Transform, NegativeLocalScaleMirrors)
{
    Transform mirror;
    mirror.localScale = {1, 1, -1};
    Transform child;
    child.setParent(&mirror, false);
    child.localPosition = {0, 0, 2};
    EXPECT_TRUE(near(child.position(), glm::vec3(0, 0, -2)));
    child.setPosition({1, 0, 3});
    EXPECT_TRUE(near(child.localPosition, glm::vec3(1, 0, -3)));

    Transform flipped;
    flipped.localScale = {-1, 1, 1};
    flipped.localPosition = {5, 0, 0};
    EXPECT_TRUE(near(flipped.transformPoint({1, 0, 0}), glm::vec3(4, 0, 0)));
    EXPECT_TRUE(near(flipped.inverseTransformPoint({4, 0, 0}), glm::vec3(1, 0, 0)));

    Transform inner;
    inner.setParent(&flipped, false);
    inner.localScale = {1, -1, 2};
    EXPECT_TRUE(near(inner.lossyScale(), glm::vec3(-1, -1, 2)));
    EXPECT_LT(glm::determinant(flipped.localToWorldMatrix()), 0.0f);
}

TEST(Transform, TrsAndItsInverse)
{
    struct Case {
        glm::vec3 t;
        glm::quat r;
        glm::vec3 s;
    };
    const Case cases[] = {
        {{60, 0, 0}, glm::quat(1, 0, 0, 0), {2.25f, 2.25f, 1}},
        {{1, 2, 3}, angleAxis(90, {0, 0, 1}), {1, 1, 1}},
        {{-4, 0.5f, 9}, angleAxis(33, {1, 2, 3}), {2, -1, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::testing::show(c.t));
        const glm::mat4 m = platform::trs(c.t, c.r, c.s);
        const glm::mat4 expected =
            glm::translate(glm::mat4(1.0f), c.t) * glm::mat4_cast(c.r) * glm::scale(glm::mat4(1.0f), c.s);
        for (int col = 0; col < 4; ++col) {
            EXPECT_TRUE(near(m[col], expected[col], 1e-5f)) << "column " << col;
        }
        const glm::vec3 p(0.3f, -7, 2);
        EXPECT_TRUE(near(platform::transformPoint(m, p), c.t + c.r * (c.s * p)));
        EXPECT_TRUE(near(platform::transformPoint(glm::inverse(m), platform::transformPoint(m, p)), p));
    }
}

}  // namespace
