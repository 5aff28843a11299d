/*
 * Builds the game scene on a headless engine and gives tests handles on its parts: components of
 * the scene's objects, balls through the match's own list, and pointer presses on shot buttons and
 * HUD elements. Each constructor ends in setUp, which resets the match before the scene is built
 * and then adds a table and named sounds where the scene has none. The balls are racked by the
 * first frame, so a test calls start() before it asks for them. Presses are queued as input and
 * take effect only as frames are stepped.
 */
#include "support/GameFixture.h"

#include "foundation/ConstOfGame.h"
#include "foundation/ConstOfMenu.h"
#include "foundation/PrefKeys.h"
#include "foundation/Settings.h"
#include "hud/UI.h"
#include "scenes/Scenes.h"
#include "scenes/Table.h"
#include "shot/CamControl.h"
#include "shot/MiniMap.h"
#include "shot/PowerBar.h"
#include "table/BallScript.h"
#include "table/InitAllBalls.h"
#include "table/Logic.h"
#include "table/Result.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/math/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElement.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>

namespace pool::testing {
namespace {

// Looks the component up afresh at each call and throws when it is absent, so the accessors below
// can hand out plain references.
template <class T>
T& onAllScript(platform::Engine& engine)
{
    platform::GameObject* script = engine.find("AllScript");
    if (!script) throw std::runtime_error("the game scene has no AllScript");
    T* component = script->getComponent<T>();
    if (!component) throw std::runtime_error("AllScript lacks a component the test needs");
    return *component;
}

// Depth first, an object before its children: where a name occurs twice, the first in child order
// wins.
platform::GameObject* search(platform::GameObject& from, const std::string& name)
{
    if (from.name == name) return &from;
    for (platform::GameObject* c : from.children()) {
        if (platform::GameObject* found = search(*c, name)) return found;
    }
    return nullptr;
}

platform::GameObject& named(platform::Engine& engine, const char* name)
{
    platform::GameObject* object = engine.find(name);
    if (!object) throw std::runtime_error(std::string("the game scene has no object ") + name);
    return *object;
}

}  // namespace

platform::AudioClip namedClip(const std::string& name)
{
    auto data = std::make_shared<platform::AudioClipData>();
    data->name = name;
    return platform::AudioClip(std::move(data));
}

// The 8 belongs to neither group, so it gives 0 like the cue ball, and like the -1 that ballIdOf
// returns for an object without a BallScript.
int groupOf(int id)
{
    if (id >= 1 && id <= 7) return 1;
    if (id >= 9 && id <= 15) return 2;
    return 0;
}

std::vector<int> idsIn(const BallList& list)
{
    std::vector<int> ids;
    for (const auto& entry : list) {
        // Entries whose object is gone are skipped, so positions in the result need not match
        // indices in the list.
        if (const platform::GameObject* ball = entry.get()) ids.push_back(GameFixture::ballIdOf(*ball));
    }
    return ids;
}

GameFixture::GameFixture(int billiard, WithAssets)
    : m_scene(nullptr, std::make_unique<platform::Resources>(
                           std::vector<std::filesystem::path>{std::filesystem::path(SOLOPOOL_BUILD_DIR) / "assets"}))
{
    setUp(billiard);
}

GameFixture::GameFixture(int billiard) { setUp(billiard); }

// With no game type given, setUp leaves the preference unwritten; the default constructor would
// store 8.
GameFixture::GameFixture(NothingStored) { setUp(std::nullopt); }

GameFixture::GameFixture(int billiard, TableFeel feel) { setUp(billiard, feel); }

void GameFixture::setUp(std::optional<int> billiard, std::optional<TableFeel> feel)
{
    // A match starts from its reset values, as every path into the game scene leaves them.
    match().resetAllStaticData();
    // Set after the reset and before the scene and table are built, so the chosen feel is in place
    // while both are made.
    if (feel) match().tableFeelForRun = *feel;
    if (billiard) prefs().setInt(prefkeys::billiard, *billiard);
    buildGameScene(engine());
    // Balls need a bed under them once bodies fall; a scene that brings its own table keeps it.
    if (!engine().find("Table")) buildTable(engine());
    // The scene's sounds come from the asset folders, which a test engine has none of.
    GameLayer& layer = screen();
    // Only an empty clip is filled in, so a scene that loaded its sounds from the build's assets
    // keeps them.
    if (layer.startSound.empty()) layer.startSound = namedClip("cueStrike");
    if (auto* music = allScript().getComponent<platform::AudioSource>(); music && music->clip.empty()) {
        music->clip = namedClip("music");
    }
}

void GameFixture::start() { stepFrames(1); }

platform::HeadlessAudio& GameFixture::audio()
{
    auto* recorder = dynamic_cast<platform::HeadlessAudio*>(&engine().audio());
    if (!recorder) throw std::runtime_error("the test engine's audio is not the headless recorder");
    return *recorder;
}

GameLayer& GameFixture::screen() { return onAllScript<GameLayer>(engine()); }
Logic& GameFixture::referee() { return onAllScript<Logic>(engine()); }
Result& GameFixture::result() { return onAllScript<Result>(engine()); }
PowerBar& GameFixture::powerBar() { return onAllScript<PowerBar>(engine()); }
InitAllBalls& GameFixture::rack() { return onAllScript<InitAllBalls>(engine()); }

UI& GameFixture::hud()
{
    UI* ui = named(engine(), "UI").getComponent<UI>();
    if (!ui) throw std::runtime_error("the game scene's UI object has no UI component");
    return *ui;
}

platform::GameObject& GameFixture::allScript() { return named(engine(), "AllScript"); }
platform::GameObject& GameFixture::cueBall() { return named(engine(), "CueBall"); }
// Taken from the referee's own references rather than by name, so a test handles the very object
// the referee works with. The reference must already be set.
platform::GameObject& GameFixture::cueObject() { return *referee().cueObject.get(); }
platform::GameObject& GameFixture::cue() { return *referee().cue.get(); }
platform::GameObject& GameFixture::line() { return *referee().line.get(); }
platform::GameObject& GameFixture::assistBall() { return *referee().assistBall.get(); }

int GameFixture::ballIdOf(const platform::GameObject& ball)
{
    const BallScript* script = ball.getComponent<BallScript>();
    // -1 rather than 0, since 0 is the cue ball's number.
    return script ? script->ballId : -1;
}

platform::GameObject* GameFixture::findBall(int id)
{
    const int index = totalIndex(id);
    return index < 0 ? nullptr : match().BallGroup_TOTAL[index];
}

platform::GameObject& GameFixture::ball(int id)
{
    platform::GameObject* found = findBall(id);
    if (!found) {
        // The recorded failure puts the ball's number in the test report; the throw then ends the
        // test, as there is no object to return a reference to.
        ADD_FAILURE() << "ball " << id << " is not on the table";
        throw std::runtime_error("ball not on the table");
    }
    return *found;
}

int GameFixture::totalIndex(int id)
{
    const BallList& total = match().BallGroup_TOTAL;
    for (int i = 0; i < total.Count(); ++i) {
        // Empty entries are skipped but still counted: in a list of cue ball, empty, 3, the index
        // of ball 3 is 2.
        if (total[i] && ballIdOf(*total[i]) == id) return i;
    }
    return -1;
}

platform::RigidBody& GameFixture::body(platform::GameObject& ball)
{
    platform::RigidBody* rigid = ball.getComponent<platform::RigidBody>();
    if (!rigid) throw std::runtime_error("a ball without a rigid body");
    return *rigid;
}

// Raises the flag and nothing more; the game acts on it only once frames are stepped. The ball
// must still be in the match's list, or ball() fails the test.
void GameFixture::pocket(int id) { ball(id).getComponent<BallScript>()->isAlowRemove = true; }

// No ball is set moving, only the phase changes, so a test can mark balls with pocket() and have
// the referee judge a stroke that was never played.
void GameFixture::strikeDone() { match().phase = TurnPhase::Rolling; }

glm::vec2 GameFixture::buttonPixel(GameLayer::ButtonS button)
{
    const platform::GuiRect r = GameLayer::buttonRect(button);
    const platform::Device& device = engine().device();
    // The button's centre goes through the GUI matrix to become screen pixels. On a screen 480
    // high, a centre 100 pixels from the top comes out as y = 380.
    const glm::vec3 gui =
        platform::transformPoint(ConstOfMenu::getMatrix(device), {r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0.0f});
    // The GUI counts y from the top, the pointer from the bottom.
    return {gui.x, static_cast<float>(device.screenHeight) - gui.y};
}

void GameFixture::click(GameLayer::ButtonS button)
{
    const glm::vec2 p = buttonPixel(button);
    m_scene.pointerDown(p);
    stepFrames(1);
    m_scene.pointerUp(p);
    stepFrames(1);
}

void GameFixture::hold(GameLayer::ButtonS button, int passes)
{
    const glm::vec2 p = buttonPixel(button);
    m_scene.pointerDown(p);
    // With passes = 1 this is the same as click().
    stepFrames(passes);
    m_scene.pointerUp(p);
    stepFrames(1);
}

platform::GameObject& GameFixture::hudObject(const std::string& name, const char* under)
{
    platform::GameObject* root = &hud().gameObject();
    // A missing panel leaves root null and ends in the same exception as a missing element; the
    // message names the element in both cases.
    if (under) root = search(*root, under);
    platform::GameObject* found = root ? search(*root, name) : nullptr;
    if (!found) throw std::runtime_error("the HUD has no " + name);
    return *found;
}

glm::vec2 GameFixture::hudPixel(platform::GameObject& object)
{
    const platform::UiRect r = object.getComponent<platform::UiElement>()->rect();
    const float scale = hud().gameObject().getComponent<platform::UiCanvas>()->scale();
    // The rect is in canvas units and the scale turns it into pixels: at scale 0.5, an element at
    // x = 100 with width 40 has its centre at 120 units, which is pixel 60.
    const glm::vec2 screen = glm::vec2(r.x + r.width * 0.5f, r.y + r.height * 0.5f) * scale;
    return {screen.x, static_cast<float>(engine().device().screenHeight) - screen.y};
}

void GameFixture::press(const std::string& name, const char* under)
{
    // Worked out once, so press and release land on the same pixel even if the element moves in
    // between.
    const glm::vec2 p = hudPixel(hudObject(name, under));
    m_scene.pointerDown(p);
    stepFrames(1);
    m_scene.pointerUp(p);
    stepFrames(1);
}

}  // namespace pool::testing
