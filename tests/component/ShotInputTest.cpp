// Who owns a press in the real game scene: the shot (power bar, Go, Left, Right, the camera
// rig) acts only for a press that began in the aiming phase, on the game screen, with no
// window over it and no outcome declared; the HUD's controls and windows keep theirs.
#include "support/GameFixture.h"
#include "support/GlmPrint.h"

#include "foundation/ConstOfMenu.h"
#include "foundation/PrefKeys.h"
#include "foundation/Settings.h"
#include "hud/UI.h"
#include "shot/CamControl.h"
#include "shot/GameLayer.h"
#include "shot/PowerBar.h"
#include "table/Logic.h"
#include "table/Result.h"

#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/math/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using pool::CamControl;
using pool::GameLayer;
using pool::Settings;
using pool::TurnPhase;
using pool::testing::GameFixture;

// The game scene with its HUD and pictures on a screen of the given size.
struct Game : GameFixture {
    explicit Game(int w = 1920, int h = 1080) : GameFixture(8, WithAssets{})
    {
        engine().device().screenWidth = w;
        engine().device().screenHeight = h;
    }

    CamControl& rig() { return *allScript().getComponent<CamControl>(); }
    platform::GameObject& view(int index) { return *rig().cameras[static_cast<std::size_t>(index)].get(); }
    glm::vec2 screenCentre() { return {engine().device().screenWidth * 0.5f, engine().device().screenHeight * 0.5f}; }
    // The pointer pixel of a design point (x right, y down).
    glm::vec2 designPixel(float x, float y)
    {
        const glm::vec3 gui = platform::transformPoint(pool::ConstOfMenu::getMatrix(engine().device()), {x, y, 0.0f});
        return {gui.x, static_cast<float>(engine().device().screenHeight) - gui.y};
    }
    glm::vec2 barPixel(float designY)
    {
        return designPixel(
            pool::PowerBar::offsetFor(engine().device().screenWidth, engine().device().screenHeight) + 25.0f, designY);
    }
    // The pixel over a table point in the top view.
    glm::vec2 topViewPixel(glm::vec3 world)
    {
        const glm::vec3 p = view(CamControl::TopView).getComponent<platform::Camera>()->worldToScreenPoint(world);
        return {p.x, p.y};
    }

    // Down at `from`, a frame for each step, then up where it ended.
    void drag(glm::vec2 from, const std::vector<glm::vec2>& steps)
    {
        scene().pointerDown(from);
        stepFrames(1);
        for (glm::vec2 step : steps) {
            from += step;
            scene().pointerMove(from);
            stepFrames(1);
        }
        scene().pointerUp(from);
        stepFrames(1);
    }

    // Everything a player may do to aim, set power and strike, by the pointer alone.
    void tryEverything()
    {
        drag(screenCentre(), {{200.0f, 0.0f}, {0.0f, 60.0f}});
        drag(barPixel(300.0f), {{0.0f, -100.0f}});
        hold(GameLayer::Left, 20);
        hold(GameLayer::Right, 5);
        click(GameLayer::Go);
        const CamControl::Element top = CamControl::TopView;
        rig().ChangeCam(top);
        drag(topViewPixel({3.0f, 0.98f, 4.0f}), {{10.0f, 10.0f}});
        rig().ChangeCam(CamControl::BehindCue);
    }

    struct Aim {
        float heading;
        int power;
        glm::quat cue;
        float tilt;
    };
    Aim aim()
    {
        return {match().totalRotation, match().restBars, cueObject().transform().rotation(), rig().total_RotationX};
    }
    ::testing::AssertionResult unchanged(const Aim& before)
    {
        const Aim now = aim();
        if (now.heading != before.heading)
            return ::testing::AssertionFailure() << "heading " << before.heading << " became " << now.heading;
        if (now.power != before.power)
            return ::testing::AssertionFailure() << "power " << before.power << " became " << now.power;
        if (now.tilt != before.tilt)
            return ::testing::AssertionFailure() << "tilt " << before.tilt << " became " << now.tilt;
        if (std::abs(glm::dot(now.cue, before.cue)) < 0.99999f)
            return ::testing::AssertionFailure() << "the cue turned";
        return ::testing::AssertionSuccess();
    }
};

// A finger that went down during the stroke (on Go, on the table, on the bar) and is still held
// when the balls come to rest is the last stroke's: it neither turns the aim nor sets power.
TEST(ShotInput, APressFromBeforeTheAimingPhaseNeverActsInIt)
{
    struct Case {
        const char* what;
        int view;
        bool onBar;
    };
    const Case cases[] = {
        {"behind the cue, held on the table", CamControl::BehindCue, false},
        {"top view, held on the table", CamControl::TopView, false},
        {"free view, held on the table", CamControl::FreeView, false},
        {"held on the power bar", CamControl::BehindCue, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game game;
        game.start();
        game.rig().ChangeCam(c.view);
        game.match().restBars = 3;  // a short roll
        game.click(GameLayer::Go);
        for (int i = 0; i < 300 && game.match().TOTAL_FLAG(); ++i) game.stepFrames(1);
        ASSERT_FALSE(game.match().TOTAL_FLAG()) << "the stroke never began";
        glm::vec2 finger = c.onBar ? game.barPixel(200.0f) : game.screenCentre();
        game.scene().pointerDown(finger);
        game.stepFrames(1);
        for (int i = 0; i < 1200 && !game.match().TOTAL_FLAG(); ++i) {
            finger += glm::vec2(c.onBar ? 0.0f : 0.5f, -0.05f);
            game.scene().pointerMove(finger);
            game.stepFrames(1);
        }
        ASSERT_TRUE(game.match().TOTAL_FLAG()) << "aiming never began again";
        const Game::Aim before = game.aim();
        const glm::quat freeView = game.view(CamControl::FreeView).transform().rotation();
        for (int i = 0; i < 30; ++i) {
            finger += glm::vec2(c.onBar ? 0.0f : 12.0f, -4.0f);
            game.scene().pointerMove(finger);
            game.stepFrames(1);
        }
        EXPECT_TRUE(game.unchanged(before));
        EXPECT_GT(std::abs(glm::dot(game.view(CamControl::FreeView).transform().rotation(), freeView)), 0.99999f)
            << "the free view turned";
        game.scene().pointerUp(finger);
        game.stepFrames(1);
        // The next press is the player's own and is followed as ever.
        game.drag(game.screenCentre(), {{c.view == CamControl::TopView ? 0.0f : 96.0f, 0.0f}});
        if (c.view == CamControl::BehindCue && !c.onBar) {
            EXPECT_NE(game.match().totalRotation, before.heading);
        }
    }
}

// A press belongs to the phase it began in: Right pressed while the balls roll and held into
// the aiming phase turns nothing, and Go pressed while they roll and released once aiming has
// begun strikes nothing. The next press, begun in the aiming phase, acts as ever.
TEST(ShotInput, ShotButtonsPressedWhileTheBallsRollNeverActWhenAimingBegins)
{
    for (GameLayer::ButtonS button : {GameLayer::Right, GameLayer::Left, GameLayer::Go}) {
        SCOPED_TRACE(testing::Message() << "button " << static_cast<int>(button));
        Game game;
        game.start();
        game.match().restBars = 3;
        game.click(GameLayer::Go);
        for (int i = 0; i < 300 && game.match().TOTAL_FLAG(); ++i) game.stepFrames(1);
        ASSERT_FALSE(game.match().TOTAL_FLAG()) << "the stroke never began";
        const glm::vec2 at = game.buttonPixel(button);
        game.scene().pointerDown(at);
        game.stepFrames(1);
        for (int i = 0; i < 1200 && !game.match().TOTAL_FLAG(); ++i) game.stepFrames(1);
        ASSERT_TRUE(game.match().TOTAL_FLAG()) << "aiming never began again";
        const Game::Aim before = game.aim();
        game.stepFrames(30);
        game.scene().pointerUp(at);
        game.stepFrames(2);
        EXPECT_TRUE(game.unchanged(before));
        EXPECT_TRUE(game.match().TOTAL_FLAG()) << "Go pressed while the balls rolled struck";
        game.hold(button, 10);
        if (button == GameLayer::Go) {
            EXPECT_TRUE(game.match().isStartAction()) << "a fresh press on Go does not strike";
        } else {
            EXPECT_NEAR(game.match().totalRotation - before.heading, button == GameLayer::Right ? 1.0f : -1.0f, 1e-3f);
        }
    }
}

// From the frame an outcome is declared (a loss at zero on the clock included) nothing aims or
// strikes, also with no window over the game to catch the pointer.
TEST(ShotInput, NothingAimsOrStrikesOnceTheOutcomeIsDeclared)
{
    enum class End { Won, Lost, ClockRanOut };
    for (End end : {End::Won, End::Lost, End::ClockRanOut}) {
        for (bool withHud : {true, false}) {
            SCOPED_TRACE(testing::Message() << "outcome " << static_cast<int>(end) << (withHud ? ", HUD" : ", no HUD"));
            Game game;
            game.prefs().setInt(pool::prefkeys::isTime, 1);
            game.start();
            if (!withHud) {
                game.engine().destroy(game.hud().gameObject());
                game.stepFrames(1);
            }
            // A drag in progress when the outcome comes.
            game.scene().pointerDown(game.screenCentre());
            game.stepFrames(1);
            switch (end) {
            case End::Won: game.result().goVectorScene(); break;
            case End::Lost: game.result().goLoseScene(); break;
            case End::ClockRanOut: game.powerBar().startTime -= 720; break;
            }
            game.stepFrames(1);
            ASSERT_TRUE(game.match().isOver());
            const Game::Aim before = game.aim();
            game.scene().pointerMove(game.screenCentre() + glm::vec2(300.0f, 0.0f));
            game.stepFrames(1);
            game.scene().pointerUp(game.screenCentre() + glm::vec2(300.0f, 0.0f));
            game.stepFrames(1);

            game.tryEverything();
            EXPECT_TRUE(game.unchanged(before));
            EXPECT_TRUE(game.match().isOver());
            EXPECT_EQ(GameFixture::body(game.cueBall()).velocity(), glm::vec3(0.0f));
        }
    }
}

// While the settings menu, the win window or the loss window is open, the game screen under it
// takes no press; closed again, the same presses act (so the test can tell).
TEST(ShotInput, NothingUnderAnOpenWindowActs)
{
    enum class Window { Settings, Win, Lose, BackKey };
    for (Window window : {Window::Settings, Window::BackKey, Window::Win, Window::Lose}) {
        SCOPED_TRACE(testing::Message() << "window " << static_cast<int>(window));
        Game game;
        game.start();
        switch (window) {
        case Window::Settings: game.press("SettingsButton"); break;
        case Window::BackKey:
            game.scene().backKey();
            game.stepFrames(1);
            break;
        case Window::Win: game.result().goVectorScene(); break;
        case Window::Lose: game.result().goLoseScene(); break;
        }
        game.stepFrames(1);
        ASSERT_NE(game.hud().openWindow() == pool::UI::Window::None, window == Window::Win || window == Window::Lose);
        const Game::Aim before = game.aim();
        game.tryEverything();
        EXPECT_TRUE(game.unchanged(before));
        EXPECT_FALSE(game.match().isStartAction()) << "Go struck under the window";
        if (window == Window::Win || window == Window::Lose) continue;

        ASSERT_TRUE(Settings::control->isPause);
        if (window == Window::BackKey) {
            game.scene().backKey();
            game.stepFrames(1);
        } else {
            game.press("Resume", "SettingMenu");
        }
        ASSERT_FALSE(Settings::control->isPause);
        game.drag(game.barPixel(300.0f), {});
        EXPECT_NE(game.match().restBars, before.power);
        game.click(GameLayer::Go);
        EXPECT_TRUE(game.match().isStartAction()) << "Go does not strike once the menu is closed";
    }
}

// A press that begins on any HUD control, and slides off it, never turns the aim or the camera,
// on every screen shape and in every view.
TEST(ShotInput, APressOnTheHudNeverTurnsTheAimOrTheCamera)
{
    struct Screen {
        int w, h;
    };
    const Screen screens[] = {{800, 480}, {1280, 720}, {1920, 1080}, {1440, 1080}, {2400, 1080}, {1024, 768}};
    // The counter and the tip window are no buttons, but lie over the table all the same.
    const char* controls[] = {"MapSwitch", "MessageSwitch", "ViewSwitch",  "FreeViewSwitch", "SettingsButton",
                              "ZoomIn",    "ZoomOut",       "BallCounter", "MessageWindow"};
    for (const Screen& s : screens) {
        for (int view : {CamControl::TopView, CamControl::BehindCue, CamControl::FreeView}) {
            for (const char* control : controls) {
                SCOPED_TRACE(testing::Message() << s.w << " x " << s.h << ", view " << view << ", " << control);
                Game game(s.w, s.h);
                game.start();
                game.match().totalRotation = 0.0f;
                game.rig().ChangeCam(view);
                // Aim somewhere that a top-view tap at the control would change.
                game.hold(GameLayer::Right, 30);
                const Game::Aim before = game.aim();
                const glm::quat freeView = game.view(CamControl::FreeView).transform().rotation();
                const glm::vec2 at = game.hudPixel(game.hudObject(control));
                game.drag(at, {{-2.0f, -1.0f}, {-60.0f, -40.0f}, {-120.0f, -80.0f}});
                EXPECT_TRUE(game.unchanged(before));
                if (std::string(control) != "ViewSwitch" && std::string(control) != "FreeViewSwitch") {
                    EXPECT_GT(std::abs(glm::dot(game.view(CamControl::FreeView).transform().rotation(), freeView)),
                              0.99999f)
                        << "the free view turned";
                }
                // The same drag from the table does turn it (but in the top view, where it aims).
                if (view == CamControl::BehindCue && game.match().curCam == CamControl::BehindCue &&
                    !Settings::control->isPause) {
                    game.drag(game.screenCentre(), {{-2.0f, -1.0f}, {-60.0f, -40.0f}, {-120.0f, -80.0f}});
                    EXPECT_NE(game.match().totalRotation, before.heading);
                }
            }
        }
    }
}

// With no HUD (a test scene, or the scene being left) the tip, the clock's place beside the
// message window and the outcome's window are simply skipped.
TEST(ShotInput, WithoutAHudTheTipClockAndWindowAreSkipped)
{
    Game game;
    game.prefs().setInt(pool::prefkeys::isTime, 1);
    game.start();
    game.engine().destroy(game.hud().gameObject());
    game.stepFrames(2);
    EXPECT_EQ(game.powerBar().y, 8) << "without a message window the clock takes its upper place";
    game.match().BallGroup_ONE_EIGHT.Clear();
    game.stepFrames(2);
    game.result().goLoseScene();
    game.stepFrames(2);
    EXPECT_TRUE(game.match().isOver());
    EXPECT_EQ(pool::UI::control.get(), nullptr);
}

}  // namespace
