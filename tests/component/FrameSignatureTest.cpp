// The signature that lets a still frame go undrawn: every change a player could see changes it,
// and a frame with nothing changed keeps it.
#include "support/HeadlessScene.h"

#include "platform/gui/Gui.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameSignature.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using platform::testing::HeadlessScene;

// Holds one of each thing that feeds the signature, so a test can change a single input and leave
// the rest alone. The pointers are not owned; their components live in the headless scene.
struct Scene {
    HeadlessScene headless;
    platform::Camera* camera = nullptr;
    platform::Renderer* ball = nullptr;
    platform::ParticleSystem* halo = nullptr;
    // Each list starts with one default command, which the constructor fills in through index 0.
    std::vector<platform::GuiDrawCommand> gui{1};
    std::vector<platform::UiDrawCommand> ui{1};

    Scene()
    {
        camera = &headless.spawn("Camera").addComponent<platform::Camera>();
        ball = &headless.spawn("Ball").addComponent<platform::Renderer>();
        ball->mesh = platform::meshes::quad(1.0f, 1.0f);
        halo = &headless.spawn("Halo").addComponent<platform::ParticleSystem>();
        gui[0].text = "Go";
        ui[0].text = "0";
        // Done before any signature is taken, so work left over from creating the objects cannot
        // make two readings differ.
        headless.engine().flushAwake();
    }
    // Covers the engine's objects and both command lists. The scene signature below receives the
    // engine alone, so GUI and UI commands cannot affect it.
    std::uint64_t signature() { return platform::frameSignature(headless.engine(), gui, ui); }
    std::uint64_t sceneSignature() { return platform::sceneSignature(headless.engine()); }
};

TEST(FrameSignature, AnythingThatChangesThePictureChangesItAndNothingElseDoes)
{
    struct Change {
        const char* what;
        std::function<void(Scene&)> change;
        bool scene;  // a change of the 3D views' still part (a still copy of them must go)
    };
    // Each entry touches one input. Going from "Go" to "GO" keeps the length, so the characters
    // themselves have to count, and clearing the UI list shows that a vanished command counts too.
    const std::vector<Change> changes = {
        {"the camera turns",
         [](Scene& s) {
             s.camera->transform().setRotation(platform::angleAxis(5.0f, {0, 1, 0}));
         },
         true},
        {"the camera's rectangle",
         [](Scene& s) {
             s.camera->setPixelRect({0, 0, 100, 100});
         },
         true},
        {"the camera continues to the sides", [](Scene& s) { s.camera->continueToSides = true; }, true},
        {"the background", [](Scene& s) { s.camera->backgroundColor.r = 0.5f; }, true},
        {"a ball moves",
         [](Scene& s) {
             s.ball->transform().setPosition({0.0f, 0.0f, 0.01f});
         },
         true},
        {"a ball is hidden", [](Scene& s) { s.ball->setEnabled(false); }, true},
        {"a colour", [](Scene& s) { s.ball->material().color.a = 0.5f; }, true},
        {"a texture offset (the aim line's dashes)", [](Scene& s) { s.ball->material().mainTextureOffset.y = 0.1f; },
         true},
        {"the halo moves",
         [](Scene& s) {
             s.halo->transform().setPosition({1.0f, 0.0f, 0.0f});
         },
         false},
        {"the halo's colour", [](Scene& s) { s.halo->startColor.g = 0.0f; }, false},
        {"a GUI text", [](Scene& s) { s.gui[0].text = "GO"; }, false},
        {"a GUI button held", [](Scene& s) { s.gui[0].pressed = true; }, false},
        {"a UI text", [](Scene& s) { s.ui[0].text = "1"; }, false},
        {"a UI colour (a blinking marker)", [](Scene& s) { s.ui[0].color.a = 0.0f; }, false},
        {"a UI panel closes", [](Scene& s) { s.ui.clear(); }, false},
        {"the screen's size", [](Scene& s) { s.headless.device().screenWidth = 1024; }, true},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // A fresh scene for each entry, so changes do not pile up and a failure points at one
        // input.
        Scene scene;
        const std::uint64_t before = scene.signature();
        const std::uint64_t sceneBefore = scene.sceneSignature();
        // Two readings with nothing in between must agree. Otherwise the inequality checked after
        // the change would hold for any change at all and prove nothing.
        EXPECT_EQ(scene.signature(), before) << "nothing changed, yet the signature did";
        EXPECT_EQ(scene.sceneSignature(), sceneBefore) << "nothing changed, yet the scene's signature did";
        c.change(scene);
        EXPECT_NE(scene.signature(), before);
        // The full signature has to react to each entry, the scene signature only to the flagged
        // ones. A moved ball alters both; a moved halo or a new GUI text alters the first and must
        // leave the second as it was.
        if (c.scene)
            EXPECT_NE(scene.sceneSignature(), sceneBefore) << "a still copy would show the old view";
        else
            EXPECT_EQ(scene.sceneSignature(), sceneBefore) << "the still views need not be drawn again";
    }
}

TEST(FrameSignature, FramesOfAStillSceneKeepIt)
{
    Scene scene;
    // Lets the first-frame callbacks pass before the reference values are taken.
    scene.headless.engine().runFrames(3);
    const std::uint64_t still = scene.signature();
    const std::uint64_t stillScene = scene.sceneSignature();
    // Time and the frame count move on during these frames, so neither may find its way into a
    // signature.
    scene.headless.engine().runFrames(30);
    EXPECT_EQ(scene.signature(), still);
    EXPECT_EQ(scene.sceneSignature(), stillScene);
}

// A view's draws in order, and which of its prefix signatures a change may leave alone: all
// before the first draw it touches, none when it touches the view itself.
TEST(FrameSignature, AViewsPrefixChangesFromTheFirstDrawThatChanges)
{
    // Adds two more quads to the basic scene and keeps an explicit draw order of ball, table,
    // line. The tests edit that list directly to reorder or drop a draw.
    struct Draws {
        Scene scene;
        std::vector<platform::Renderer*> order;
        Draws()
        {
            order.push_back(scene.ball);
            for (const char* name : {"Table", "Line"}) {
                platform::Renderer& r = scene.headless.spawn(name).addComponent<platform::Renderer>();
                r.mesh = platform::meshes::quad(2.0f, 1.0f);
                order.push_back(&r);
            }
            // The two new renderers were made after the scene's constructor had done its own
            // flush.
            scene.headless.engine().flushAwake();
        }
        std::vector<std::uint64_t> prefix()
        {
            // Gets only the device, the camera and the draw list. The halo and the GUI commands
            // are not passed, so changing them must leave all four entries alone.
            return platform::viewPrefixSignatures(scene.headless.device(), *scene.camera, order);
        }
    };
    struct Change {
        const char* what;
        std::function<void(Draws&)> change;
        // Entry 0 covers the view, and entry n the view plus the first n draws. A new colour on
        // order[1] therefore leaves entries 0 and 1 and changes 2 and 3, which makes this 2.
        std::size_t kept;  // leading entries that must stay
    };
    constexpr std::size_t kView = 0;  // not even the first entry stays
    // Swapping the last two keeps the same set of draws, yet entry 3 must still change, because
    // the order in which they are drawn is part of what it covers.
    const std::vector<Change> changes = {
        {"the camera turns",
         [](Draws& d) {
             d.scene.camera->transform().setRotation(platform::angleAxis(5.0f, {0, 1, 0}));
         },
         kView},
        {"the camera's rectangle",
         [](Draws& d) {
             d.scene.camera->setPixelRect({0, 0, 100, 100});
         },
         kView},
        {"the background", [](Draws& d) { d.scene.camera->backgroundColor.g = 0.5f; }, kView},
        {"the screen's size", [](Draws& d) { d.scene.headless.device().screenHeight = 500; }, kView},
        {"the first draw moves",
         [](Draws& d) {
             d.order[0]->transform().setPosition({0, 0, 1});
         },
         1},
        {"the second draw's colour", [](Draws& d) { d.order[1]->material().color.r = 0.5f; }, 2},
        {"the second draw's mesh", [](Draws& d) { d.order[1]->mesh = platform::meshes::quad(1.0f, 1.0f); }, 2},
        {"the last draw's dashes creep", [](Draws& d) { d.order[2]->material().mainTextureOffset.y = 0.01f; }, 3},
        {"the last draw's order", [](Draws& d) { d.order[2]->order = 1; }, 3},
        {"the last two swap places", [](Draws& d) { std::swap(d.order[1], d.order[2]); }, 2},
        {"the last one is no longer drawn", [](Draws& d) { d.order.pop_back(); }, 3},
        {"the halo's colour", [](Draws& d) { d.scene.halo->startColor.r = 0.0f; }, 4},
        {"a GUI text", [](Draws& d) { d.scene.gui[0].text = "GO"; }, 4},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        Draws draws;
        const std::vector<std::uint64_t> before = draws.prefix();
        ASSERT_EQ(before.size(), 4u) << "the view, then one entry for each draw";
        EXPECT_EQ(draws.prefix(), before) << "nothing changed";
        c.change(draws);
        const std::vector<std::uint64_t> after = draws.prefix();
        // Dropping the last draw leaves three entries against four, so the loop ends with the
        // shorter list. In that case all three compared entries have to be equal.
        for (std::size_t i = 0; i < std::min(after.size(), before.size()); ++i) {
            // Checks both sides of the boundary: an entry that changes too early would waste
            // reusable drawing, and one that changes too late would keep an outdated picture.
            if (i < c.kept)
                EXPECT_EQ(after[i], before[i]) << "entry " << i << " covers nothing that changed";
            else
                EXPECT_NE(after[i], before[i]) << "entry " << i << " covers the change";
        }
    }
}

}  // namespace
