#pragma once
// The real game scene, built headless, for tests of the referee, the stroke, the rack and the
// result. Each fixture has an engine of its own, and with it a match of its own.
#include "support/HeadlessScene.h"

#include "match/Match.h"
#include "shot/GameLayer.h"

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <vector>

namespace platform {
class GameObject;
class HeadlessAudio;
class RigidBody;
}  // namespace platform

namespace pool {
class InitAllBalls;
class Logic;
class PowerBar;
class Result;
class UI;
}  // namespace pool

namespace pool::testing {

/// A clip that plays nothing but carries a name, so recorded one-shots tell sounds apart.
platform::AudioClip namedClip(const std::string& name);

/// The eight-ball group of a ball number: 1 for 1-7, 2 for 9-15, 0 otherwise.
int groupOf(int id);
/// The numbers of the balls a list holds, in list order.
std::vector<int> idsIn(const BallList& list);

class GameFixture {
public:
    /// Builds the game scene for a game type; the match starts with start() (its first frame),
    /// so preferences and screen size can still be changed before that.
    explicit GameFixture(int billiard = 8);
    /// As above, with the generated pictures and sounds of the build, for tests that tell
    /// pictures apart.
    struct WithAssets {};
    GameFixture(int billiard, WithAssets);
    /// As at a first start: the store holds no game type at all.
    struct NothingStored {};
    explicit GameFixture(NothingStored);
    /// On a table of the given feel (as --table gives it).
    GameFixture(int billiard, TableFeel feel);
    GameFixture(const GameFixture&) = delete;
    GameFixture& operator=(const GameFixture&) = delete;

    /// Runs the first frame: the cue ball goes into the lists and the balls are racked.
    void start();

    platform::testing::HeadlessScene& scene() { return m_scene; }
    platform::Engine& engine() { return m_scene.engine(); }
    platform::Prefs& prefs() { return m_scene.prefs(); }
    Match& match() { return Match::of(engine()); }
    platform::HeadlessAudio& audio();
    void stepFrames(int count) { m_scene.stepFrames(count); }

    GameLayer& screen();
    Logic& referee();
    Result& result();
    PowerBar& powerBar();
    InitAllBalls& rack();
    UI& hud();
    platform::GameObject& allScript();
    platform::GameObject& cueBall();
    platform::GameObject& cueObject();
    platform::GameObject& cue();
    platform::GameObject& line();
    platform::GameObject& assistBall();

    /// The ball on the table with that number (0 the cue ball), or null once it is gone.
    platform::GameObject* findBall(int id);
    /// As findBall, failing the test when the ball is absent.
    platform::GameObject& ball(int id);
    /// Its index in BallGroup_TOTAL, or -1.
    int totalIndex(int id);
    static int ballIdOf(const platform::GameObject& ball);
    static platform::RigidBody& body(platform::GameObject& ball);

    /// Marks the ball as a pocket's catch collider does.
    void pocket(int id);
    /// The state a stroke leaves once the cue ball has been struck: the referee watches the balls.
    void strikeDone();

    /// The centre of a shot button in pointer pixels (origin at the bottom left).
    glm::vec2 buttonPixel(GameLayer::ButtonS button);
    /// Press on the button in one frame and release it in the next.
    void click(GameLayer::ButtonS button);
    /// Press on the button and keep it held for `passes` frames (one GUI pass each); then release.
    void hold(GameLayer::ButtonS button, int passes);

    /// The first object of that name in the HUD's tree, shown or not; `under` narrows the search
    /// to one panel, since the windows share button names.
    platform::GameObject& hudObject(const std::string& name, const char* under = nullptr);
    /// Pointer pixels (origin bottom left) of the centre of a HUD element.
    glm::vec2 hudPixel(platform::GameObject& object);
    /// Press on a HUD element in one frame and release it in the next.
    void press(const std::string& name, const char* under = nullptr);

private:
    void setUp(std::optional<int> billiard, std::optional<TableFeel> feel = std::nullopt);

    platform::testing::HeadlessScene m_scene;
};

}  // namespace pool::testing
