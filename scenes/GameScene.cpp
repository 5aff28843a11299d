#include "scenes/Scenes.h"

#include "ads/AdControl.h"
#include "foundation/ConstOfGame.h"
#include "foundation/ScreenFit.h"
#include "foundation/Settings.h"
#include "hud/UI.h"
#include "scenes/Balls.h"
#include "scenes/Hud.h"
#include "scenes/Room.h"
#include "scenes/Table.h"
#include "shot/CalculateLine.h"
#include "shot/CamControl.h"
#include "shot/CueTip.h"
#include "shot/GameLayer.h"
#include "shot/LineTool.h"
#include "shot/MiniMap.h"
#include "shot/PowerBar.h"
#include "table/InitAllBalls.h"
#include "table/Logic.h"
#include "table/Result.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/gui/Gui.h"
#include "platform/math/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/resources/Resources.h"

#include <array>
#include <memory>
#include <string>

namespace pool {
namespace {

// A flat 10 x 10 plane in x-z facing up, u along x and v along z: the aim line's mesh, which
// its scale (0.005, 1, length / 10) narrows to a strip.
platform::Mesh linePlane()
{
    auto mesh = std::make_shared<platform::MeshData>();
    mesh->positions = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    mesh->normals.assign(4, {0, 1, 0});
    mesh->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh->indices = {0, 2, 1, 0, 3, 2};
    return mesh;
}

platform::GuiStyle buttonStyle(platform::Resources& resources, const std::string& name)
{
    platform::GuiStyle style;
    style.normal = resources.texture(name);
    style.active = resources.texture(name + "Down");
    return style;
}

struct StrokeObjects {
    platform::GameObject* cueObject;
    platform::GameObject* cue;
    platform::GameObject* line;
    platform::GameObject* marker;
    platform::ParticleSystem* halo;
};

StrokeObjects buildStroke(platform::Engine& engine, platform::GameObject& cueBall)
{
    platform::Resources& resources = engine.resources();
    platform::GameObject& cueObject = engine.createObject("CueObject");
    cueObject.transform().setPosition(cueBall.transform().position());
    cueObject.transform().setRotation(platform::quatXYZW(1.0f, 0.0f, 0.0f, 13.0f));

    // The cue's z runs against its parent's: its tip at its own origin, its butt along its +z.
    platform::GameObject& cue = engine.createObject("Cue");
    cue.setParent(&cueObject, false);
    cue.transform().localPosition = {0.0f, 0.0f, -1.0f};
    cue.transform().localRotation = platform::angleAxis(180.0f, {0.0f, 1.0f, 0.0f});
    auto& cueLook = cue.addComponent<platform::Renderer>();
    cueLook.mesh = platform::meshes::cylinder(14.0f, 0.09f, 0.2f);
    cueLook.material().mainTexture = resources.texture("cueWood");
    cueLook.material().color = {0.85f, 0.62f, 0.36f, 1.0f};
    cueLook.material().specular = 24.0f;

    // Its forward stays world +z at rest: LineTool turns it from there by the heading, and the
    // aim line places and stretches it every aiming frame.
    platform::GameObject& line = engine.createObject("Line");
    line.addComponent<LineTool>();
    auto& lineLook = line.addComponent<platform::Renderer>();
    lineLook.mesh = linePlane();
    lineLook.material().mainTexture = resources.texture("aimLine");
    lineLook.material().lit = false;
    lineLook.material().transparent = true;

    platform::GameObject& marker = engine.createObject("AssistBall");
    auto& markerLook = marker.addComponent<platform::Renderer>();
    // A ghost of the cue ball where it will touch: the ball's own picture on a ball's shape. The
    // aim line turns its forward (where the mesh has a number) to the camera.
    markerLook.mesh = platform::meshes::sphere(0.5f, 32, 16);
    markerLook.material().lit = false;
    markerLook.material().transparent = true;
    markerLook.material().color = {1.0f, 1.0f, 1.0f, 0.55f};
    markerLook.material().mainTexture = resources.texture("snooker0");
    auto& halo = marker.addComponent<platform::ParticleSystem>();
    halo.texture = resources.texture("halo");
    halo.startColor = {0.0f, 1.0f, 0.0f, 1.0f};
    halo.startSize = 1.6f;

    return {&cueObject, &cue, &line, &marker, &halo};
}

// The camera rig's elements, by CamControl::Element.
using Rig = std::array<platform::GameObject*, 5>;

platform::GameObject& viewCamera(platform::Engine& engine, const char* name, float fieldOfView)
{
    platform::GameObject& view = engine.createObject(name);
    // The top view's tap ray starts from the main camera: every view carries the tag and only
    // the current one is active.
    view.tag = "MainCamera";
    view.addComponent<platform::Camera>().fieldOfView = fieldOfView;
    return view;
}

Rig buildCameras(platform::Engine& engine, platform::GameObject& cueObject, platform::GameObject& cueBall)
{
    const glm::vec3 ball = cueBall.transform().position();
    // Behind and above the cue ball at the cue's own tilt: the whole table ahead, the cue in
    // front, and room for the zoom both ways (the ball's depth must stay within 7 to 35).
    const glm::vec3 homePosition = ball + glm::vec3(0.0f, 4.2f, -13.5f);
    const glm::quat homeRotation = cueObject.transform().rotation();
    auto placeAtHome = [&](platform::GameObject& object) {
        object.transform().setPosition(homePosition);
        object.transform().setRotation(homeRotation);
    };

    // Straight down on the table, its long axis across the screen with the rack on the right.
    platform::GameObject& top = viewCamera(engine, "TopCamera", 40.0f);
    top.transform().setPosition({0.0f, 31.0f, 0.0f});
    top.transform().lookAt({0.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f});
    top.setActive(false);

    // Under the cue's parent, so it turns with the aim and glides with the cue.
    platform::GameObject& behind = viewCamera(engine, "MainCamera", 50.0f);
    behind.setParent(&cueObject, false);
    placeAtHome(behind);

    platform::GameObject& freeView = viewCamera(engine, "FreeCamera", 50.0f);
    placeAtHome(freeView);
    freeView.setActive(false);

    platform::GameObject& reference = engine.createObject("AimReference");
    placeAtHome(reference);

    // Read only: the framing every view change and re-spot returns to, following the cue.
    platform::GameObject& home = engine.createObject("CameraHome");
    home.setParent(&cueObject, false);
    placeAtHome(home);

    return {&top, &behind, &freeView, &reference, &home};
}

void buildPowerBar(platform::Engine& engine, PowerBar& powerBar, platform::GameObject& messageWindow)
{
    platform::Resources& resources = engine.resources();
    powerBar.bg = resources.texture("powerBarBg");
    powerBar.bar = resources.texture("powerBarFill");
    powerBar.textures.clear();
    for (int digit = 0; digit < 10; ++digit)
        powerBar.textures.push_back(resources.texture("clock" + std::to_string(digit)));
    powerBar.textures.push_back(resources.texture("clockColon"));
    powerBar.MessageWindow = &messageWindow;
}

}  // namespace

void buildGameScene(platform::Engine& engine)
{
    platform::Resources& resources = engine.resources();
    engine.gui().minTouchMm = ScreenFit::kMinTouchMm;
    engine.gui().minCapitalMm = ScreenFit::kMinCapitalMm;
    // Opened first (a test, or --scene GameScene), the game still has its run-wide settings.
    if (!Settings::control) engine.createObject("Settings").addComponent<Settings>();
    // The banner goes down before the first frame, so it never takes a press meant for the game.
    if (AdControl* ads = AdControl::control.get()) {
        ads->keepBannerOffGame();
    } else {
        engine.createObject("AdControl").addComponent<AdControl>();
    }
    platform::GameObject& lamp = buildRoom(engine);
    buildTable(engine);
    platform::GameObject& cueBall = makeCueBall(engine);
    platform::GameObject& ballTemplate = makeBallTemplate(engine);
    const StrokeObjects stroke = buildStroke(engine, cueBall);
    const Rig rig = buildCameras(engine, *stroke.cueObject, cueBall);

    // The clock moves down while the HUD's message window is up.
    platform::GameObject& messageWindow = *buildHud(engine).MessageWindow.get();

    platform::GameObject& allScript = engine.createObject("AllScript");
    auto& music = allScript.addComponent<platform::AudioSource>();
    music.clip = resources.clip("music");
    music.loop = true;
    music.playOnAwake = true;

    auto& screen = allScript.addComponent<GameLayer>();
    const char* buttonNames[] = {"btnGo", "btnFar", "btnNear", "btnLeft", "btnRight"};
    for (int i = 0; i < 5; ++i) screen.btnStyle[static_cast<std::size_t>(i)] = buttonStyle(resources, buttonNames[i]);
    screen.startSound = resources.clip("cueStrike");

    auto& referee = allScript.addComponent<Logic>();
    referee.cue = stroke.cue;
    referee.line = stroke.line;
    referee.assistBall = stroke.marker;
    referee.cueObject = stroke.cueObject;
    referee.cueBall = &cueBall;

    auto& rack = allScript.addComponent<InitAllBalls>();
    rack.ball = &ballTemplate;

    allScript.addComponent<MiniMap>();
    allScript.addComponent<Result>();
    buildPowerBar(engine, allScript.addComponent<PowerBar>(), messageWindow);

    auto& tip = allScript.addComponent<CueTip>();
    tip.ball = resources.texture("cueTipBall");
    tip.dot = resources.texture("cueTipDot");

    // After the power bar: a new press must have cleared touchFlag and set prePosition before
    // the rig first sees the button held.
    auto& camControl = allScript.addComponent<CamControl>();
    camControl.cueBall = &cueBall;
    for (std::size_t i = 0; i < rig.size(); ++i) camControl.cameras[i] = rig[i];
    camControl.hiddenFromTop = &lamp;

    auto& aim = stroke.marker->addComponent<CalculateLine>();
    aim.line = stroke.line;
    aim.cueBall = &cueBall;
    aim.allScript = &allScript;
    aim.particle = stroke.halo;
}

}  // namespace pool
