#include "support/HeadlessScene.h"

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using platform::Component;
using platform::GameObject;
using platform::Ref;
using platform::testing::HeadlessScene;

class Marker : public Component {
public:
    int value = 0;
};

// Something else comes first in the layout, so a cast to the component moves the pointer.
struct Noisy {
    virtual ~Noisy() = default;
    double padding[3] = {1, 2, 3};
};
class Layered : public Noisy, public Marker {};

TEST(Ref, ReadsAbsentAtOnceAfterDestroy)
{
    HeadlessScene scene;
    GameObject& ball = scene.spawn("Ball");
    Marker& marker = ball.addComponent<Marker>();
    Ref<GameObject> objectRef = ball;
    Ref<Marker> componentRef = marker;
    ASSERT_EQ(objectRef.get(), &ball);
    ASSERT_EQ(componentRef.get(), &marker);

    scene.destroy(objectRef);
    // Not at the end of the frame: in the same call, while the memory is still there.
    EXPECT_EQ(objectRef.get(), nullptr);
    EXPECT_EQ(componentRef.get(), nullptr) << "a component of a destroyed object";
    EXPECT_FALSE(objectRef);
    EXPECT_TRUE(objectRef == nullptr);
    EXPECT_EQ(Ref<GameObject>(&ball).get(), nullptr) << "a Ref made from a destroyed object";
    scene.stepFrames(1);
    EXPECT_EQ(objectRef.get(), nullptr);
}

TEST(Ref, DestroyingOneComponentLeavesTheObjectAndItsOtherComponents)
{
    HeadlessScene scene;
    GameObject& ball = scene.spawn("Ball");
    Marker& doomed = ball.addComponent<Marker>();
    Marker& kept = ball.addComponent<Marker>();
    Ref<Marker> doomedRef = doomed, keptRef = kept;
    Ref<GameObject> ballRef = ball;

    scene.engine().destroy(doomed);
    EXPECT_EQ(doomedRef.get(), nullptr);
    EXPECT_EQ(keptRef.get(), &kept);
    EXPECT_EQ(ballRef.get(), &ball);
    scene.stepFrames(1);
    EXPECT_EQ(doomedRef.get(), nullptr);
    EXPECT_EQ(keptRef.get(), &kept);
}

TEST(Ref, ReadsAbsentAfterTheSlotIsReused)
{
    HeadlessScene scene;
    Ref<GameObject> ref = scene.spawn("Ball");
    const std::uint32_t slot = ref->handleSlot();
    scene.destroy(ref);
    scene.stepFrames(1);  // frees the object and its slot

    // Spawn until something takes the freed slot, so the test does not hang on the order in
    // which slots are handed out.
    GameObject* taker = nullptr;
    for (int i = 0; i < 64 && !taker; ++i) {
        GameObject& o = scene.spawn("Ball");
        if (o.handleSlot() == slot) taker = &o;
    }
    ASSERT_NE(taker, nullptr) << "no new object took slot " << slot;
    EXPECT_EQ(ref.get(), nullptr) << "a stale Ref resolved to the slot's new owner";
    EXPECT_FALSE(ref == Ref<GameObject>(taker));
}

TEST(Ref, ReadsAbsentAfterTheEngineIsGone)
{
    // Class-level references (the settings' control, the ball lists) outlive every engine.
    static Ref<GameObject> classLevelObject;
    static Ref<Marker> classLevelComponent;
    {
        HeadlessScene scene;
        GameObject& o = scene.spawn("Settings");
        classLevelObject = o;
        classLevelComponent = o.addComponent<Marker>();
        scene.stepFrames(2);
        ASSERT_NE(classLevelObject.get(), nullptr);
        ASSERT_NE(classLevelComponent.get(), nullptr);
    }
    EXPECT_EQ(classLevelObject.get(), nullptr);
    EXPECT_EQ(classLevelComponent.get(), nullptr);

    // A second engine in the same process must not revive them either.
    HeadlessScene next;
    for (int i = 0; i < 8; ++i) next.spawn("Settings").addComponent<Marker>();
    next.stepFrames(1);
    EXPECT_EQ(classLevelObject.get(), nullptr);
    EXPECT_EQ(classLevelComponent.get(), nullptr);
}

TEST(Ref, ConvertsFromDerivedToBase)
{
    HeadlessScene scene;
    GameObject& o = scene.spawn("Layered");
    Layered& layered = o.addComponent<Layered>();
    layered.value = 5;

    Ref<Layered> derived = layered;
    Ref<Marker> middle = derived;
    Ref<Component> base = derived;
    ASSERT_NE(middle.get(), nullptr);
    EXPECT_EQ(middle.get(), static_cast<Marker*>(&layered)) << "the pointer must be adjusted to the base";
    EXPECT_EQ(middle->value, 5);
    EXPECT_EQ(base.get(), static_cast<Component*>(&layered));
    EXPECT_EQ(derived.get(), &layered);

    Ref<Component> fromEmpty = Ref<Layered>();
    EXPECT_EQ(fromEmpty.get(), nullptr);

    scene.engine().destroy(layered);
    EXPECT_EQ(middle.get(), nullptr);
    EXPECT_EQ(base.get(), nullptr);
    // Converting a Ref whose target is gone gives an absent Ref, not a stale one.
    Ref<Component> late = derived;
    EXPECT_EQ(late.get(), nullptr);
}

TEST(Ref, EqualityFollowsTheTarget)
{
    HeadlessScene scene;
    GameObject& a = scene.spawn("A");
    GameObject& b = scene.spawn("B");
    Ref<GameObject> a1 = a, a2 = a, b1 = b, none;
    EXPECT_TRUE(a1 == a2);
    EXPECT_FALSE(a1 == b1);
    EXPECT_FALSE(a1 == none);
    EXPECT_TRUE(a1 == &a);
    scene.destroy(a1);
    // Both read as absent now, like two empty references.
    EXPECT_TRUE(a1 == none);
}

}  // namespace
