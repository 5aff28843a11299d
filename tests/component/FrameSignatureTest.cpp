// The signature that lets a still frame go undrawn: every change a player could see changes it,
// and a frame with nothing changed keeps it.
#include "support/HeadlessScene.h"

#include "platform/gui/Gui.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameSignature.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using platform::testing::HeadlessScene;

struct Scene {
    HeadlessScene headless;
    platform::Camera* camera = nullptr;
    platform::Renderer* ball = nullptr;
    platform::ParticleSystem* halo = nullptr;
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
        headless.engine().flushAwake();
    }
    std::uint64_t signature() { return platform::frameSignature(headless.engine(), gui, ui); }
};

TEST(FrameSignature, AnythingThatChangesThePictureChangesItAndNothingElseDoes)
{
    const std::vector<std::pair<const char*, std::function<void(Scene&)>>> changes = {
        {"the camera turns", [](Scene& s) { s.camera->transform().setRotation(platform::angleAxis(5.0f, {0, 1, 0})); }},
        {"the camera's rectangle", [](Scene& s) { s.camera->setPixelRect({0, 0, 100, 100}); }},
        {"the background", [](Scene& s) { s.camera->backgroundColor.r = 0.5f; }},
        {"a ball moves", [](Scene& s) { s.ball->transform().setPosition({0.0f, 0.0f, 0.01f}); }},
        {"a ball is hidden", [](Scene& s) { s.ball->setEnabled(false); }},
        {"a colour", [](Scene& s) { s.ball->material().color.a = 0.5f; }},
        {"a texture offset (the aim line's dashes)", [](Scene& s) { s.ball->material().mainTextureOffset.y = 0.1f; }},
        {"the halo moves", [](Scene& s) { s.halo->transform().setPosition({1.0f, 0.0f, 0.0f}); }},
        {"the halo's colour", [](Scene& s) { s.halo->startColor.g = 0.0f; }},
        {"a GUI text", [](Scene& s) { s.gui[0].text = "GO"; }},
        {"a GUI button held", [](Scene& s) { s.gui[0].pressed = true; }},
        {"a UI text", [](Scene& s) { s.ui[0].text = "1"; }},
        {"a UI colour (a blinking marker)", [](Scene& s) { s.ui[0].color.a = 0.0f; }},
        {"a UI panel closes", [](Scene& s) { s.ui.clear(); }},
        {"the screen's size", [](Scene& s) { s.headless.device().screenWidth = 1024; }},
    };
    for (const auto& [what, change] : changes) {
        Scene scene;
        const std::uint64_t before = scene.signature();
        EXPECT_EQ(scene.signature(), before) << "nothing changed, yet the signature did";
        change(scene);
        EXPECT_NE(scene.signature(), before) << what;
    }
}

TEST(FrameSignature, FramesOfAStillSceneKeepIt)
{
    Scene scene;
    scene.headless.engine().runFrames(3);
    const std::uint64_t still = scene.signature();
    scene.headless.engine().runFrames(30);
    EXPECT_EQ(scene.signature(), still);
}

}  // namespace
