#pragma once
// The real game scene, built headless, for tests of the referee, the stroke, the rack and the
// result. Class-level match state outlives engines, so the fixture returns it to its start values
// when it is made and again when it goes.
#include "support/HeadlessScene.h"

#include "shot/GameLayer.h"

#include <glm/glm.hpp>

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

/// Every class-level value of the match, the HUD and the settings back to a program start.
void resetMatchState();

/// A clip that plays nothing but carries a name, so recorded one-shots tell sounds apart.
platform::AudioClip namedClip(const std::string& name);

/// The eight-ball group of a ball number: 1 for 1-7, 2 for 9-15, 0 otherwise.
int groupOf(int id);
/// The numbers of the balls a list holds, in list order.
std::vector<int> idsIn(const BallList& list);

/// Sets the drag factors for the life of a test and puts the run's back. They are class-level and
/// set once per run by the first settings object, so a test that needs a screen's own must choose them.
class DragFactors {
public:
    DragFactors(float x, float y);
    ~DragFactors();
    DragFactors(const DragFactors&) = delete;
    DragFactors& operator=(const DragFactors&) = delete;

private:
    float m_x, m_y;
};

class GameFixture {
public:
    /// Builds the game scene for a game type; the match starts with start() (its first frame),
    /// so preferences and screen size can still be changed before that.
    explicit GameFixture(int billiard = 8);
    /// As above, with the generated pictures and sounds of the build, for tests that tell
    /// pictures apart.
    struct WithAssets {};
    GameFixture(int billiard, WithAssets);
    ~GameFixture();
    GameFixture(const GameFixture&) = delete;
    GameFixture& operator=(const GameFixture&) = delete;

    /// Runs the first frame: the cue ball goes into the lists and the balls are racked.
    void start();

    platform::testing::HeadlessScene& scene() { return m_scene; }
    platform::Engine& engine() { return m_scene.engine(); }
    platform::Prefs& prefs() { return m_scene.prefs(); }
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
    platform::GameObject* findBall(int id) const;
    /// As findBall, failing the test when the ball is absent.
    platform::GameObject& ball(int id) const;
    /// Its index in BallGroup_TOTAL, or -1.
    static int totalIndex(int id);
    static int ballIdOf(const platform::GameObject& ball);
    static platform::RigidBody& body(platform::GameObject& ball);

    /// Marks the ball as a pocket's catch collider does.
    void pocket(int id);
    /// The state a stroke leaves once the cue ball has been struck: the referee watches the balls.
    static void strikeDone();

    /// The centre of a shot button in pointer pixels (origin at the bottom left).
    glm::vec2 buttonPixel(GameLayer::ButtonS button);
    /// Press on the button in one frame and release it in the next.
    void click(GameLayer::ButtonS button);
    /// Press on the button and keep it held for `passes` frames (one GUI pass each); then release.
    void hold(GameLayer::ButtonS button, int passes);

private:
    void setUp(int billiard);

    platform::testing::HeadlessScene m_scene;
};

}  // namespace pool::testing
