// The game scene's HUD, built by the real scene and pressed through the pointer: the count and
// the tip, the outcome windows, the settings menu with sound, leaving the match, and the switches.
#include "support/GameFixture.h"

#include "foundation/ConstOfGame.h"
#include "foundation/PrefKeys.h"
#include "foundation/Settings.h"
#include "foundation/Wording.h"
#include "hud/UI.h"
#include "scenes/Scenes.h"
#include "shot/CamControl.h"
#include "shot/GameLayer.h"
#include "shot/MiniMap.h"
#include "shot/PowerBar.h"
#include "table/Logic.h"
#include "table/Result.h"

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/resources/Resources.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <string>

namespace {

using pool::CamControl;
using pool::GameLayer;
using pool::Settings;
using pool::UI;
using pool::testing::GameFixture;

// The game scene on a 1280 x 720 screen, so the canvas scale (1.5) takes part in every press.
class Hud : public GameFixture {
public:
    // Without an argument the game type is 8; the tip test passes 9. The screen size is written
    // here, after the base fixture exists but before a test calls start(), so the scene is already
    // built for 1280 x 720.
    explicit Hud(int billiard = 8) : GameFixture(billiard, WithAssets{})
    {
        engine().device().screenWidth = 1280;
        engine().device().screenHeight = 720;
    }

    // Looks the HUD up through UI::control at each call instead of keeping a pointer, because a
    // scene change replaces it. The reference is not checked, so call this only while a game scene
    // is loaded; after leaving for the menu UI::control is null.
    UI& ui() { return *UI::control.get(); }

    // The first object of that name in the HUD's tree, shown or not; `under` narrows the search
    // to one panel, since the windows share button names.
    glm::vec2 pixelOf(platform::GameObject& object) { return hudPixel(object); }

    // Goes by activeInHierarchy, so a panel below a switched-off parent counts as hidden. An unset
    // reference counts as hidden too instead of crashing.
    bool shown(const platform::Ref<platform::GameObject>& panel) { return panel.get() && panel->activeInHierarchy(); }
    const platform::Sprite& spriteOf(const platform::Ref<platform::UiImage>& image) { return image.get()->sprite; }
    // Loads the picture through the same engine as the HUD, so the result can be compared with the
    // sprite an image holds. ADD_FAILURE is used because the fatal ASSERT macros need a function
    // returning void; the test goes on with the empty sprite but is marked failed.
    platform::Sprite art(const char* name)
    {
        platform::Sprite sprite = engine().resources().sprite(name);
        // Without the picture every sprite would compare equal to every other.
        if (sprite.empty()) ADD_FAILURE() << "no generated picture " << name;
        return sprite;
    }

    // What the HUD draws now as text for the named label, or "(not drawn)".
    std::string drawnText(const std::string& name)
    {
        // Searches the canvas's draw commands, not the object tree, so a label in a hidden window
        // is not found although its object exists. The first text command of that name wins.
        for (const auto& cmd : platform::UiCanvas::collect(engine())) {
            if (cmd.kind == platform::UiDrawCommand::Kind::Text && cmd.object->name == name) return cmd.text;
        }
        return "(not drawn)";
    }
};

TEST(HudCount, ShowsThePocketedBallsEveryFrame)
{
    Hud game;
    game.start();
    // Checked before any further frame: the label must already read "0" when start() returns.
    EXPECT_EQ(game.drawnText("BallIn"), "0");
    for (int pocketed : {1, 7, 14}) {
        SCOPED_TRACE(pocketed);
        // The count is written straight into the match, with no ball pocketed, so one frame is all
        // the label gets to follow it. 14 also covers two digits.
        game.match().ballInNum = pocketed;
        game.stepFrames(1);
        EXPECT_EQ(game.drawnText("BallIn"), std::to_string(pocketed));
    }
}

TEST(HudTip, StandsInTheMessageWindowWhichItsSwitchHidesAndShowsAtAnyTime)
{
    Hud game(9);
    game.start();
    EXPECT_EQ(game.drawnText("Tip"), "First, hit all the balls except the black No. 8 ball into the pockets");
    // Another index picks another sentence; the label has to take it up within one frame.
    game.match().tipIndex = 4;
    game.stepFrames(1);
    EXPECT_EQ(game.drawnText("Tip"), "Hit the black No. 8 ball into the pockets");

    // The switch works while the balls roll too.
    game.match().phase = pool::TurnPhase::Rolling;
    // With the balls at rest, an enabled referee could close the rolling turn during the presses,
    // and the switch would then be tried while aiming.
    game.referee().setEnabled(false);
    game.press("MessageSwitch");
    EXPECT_FALSE(game.shown(game.ui().MessageWindow));
    // The label goes with its window: hiding the parent takes its text out of the draw commands.
    EXPECT_EQ(game.drawnText("Tip"), "(not drawn)");
    EXPECT_EQ(game.spriteOf(game.ui().switchMessage), game.art("messageOff"));
    game.press("MessageSwitch");
    EXPECT_TRUE(game.shown(game.ui().MessageWindow));
    EXPECT_EQ(game.spriteOf(game.ui().switchMessage), game.art("messageOn"));
}

TEST(HudOutcome, WinWindowShowsTheScoreOnlyInATimeTrial)
{
    // One row per stored mode and language. The score column is the text of the label itself, so
    // for a game without a clock it must stay empty, not merely hidden.
    struct Case {
        int isTime;
        platform::SystemLanguage language;
        const char* title;
        bool scoreShown;
        const char* score;
    };
    const Case cases[] = {
        {1, platform::SystemLanguage::English, "Game Complete", true, "Score : 431"},
        {1, platform::SystemLanguage::ChineseSimplified, "游戏胜利", true, "分数 : 431"},
        {0, platform::SystemLanguage::English, "Game Complete", false, ""},
        {2, platform::SystemLanguage::ChineseTraditional, "遊戲勝利", true, "分數 : 431"},  // 1 or more is a time trial
        {-1, platform::SystemLanguage::English, "Game Complete", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.isTime);
        // A fresh game for each row, since the mode and the language must be in place before
        // start() builds the scene.
        Hud game;
        game.prefs().setInt(pool::prefkeys::isTime, c.isTime);
        game.engine().device().language = c.language;
        game.start();
        // Set after start() and just before the outcome, so the score is a known number: 431
        // becomes "Score : 431" or "分数 : 431".
        game.match().showTime = 431;
        game.result().goVectorScene();
        game.stepFrames(1);
        EXPECT_EQ(game.ui().openWindow(), UI::Window::Win);
        EXPECT_TRUE(game.shown(game.ui().MsgWin));
        EXPECT_FALSE(game.shown(game.ui().MsgLose));
        EXPECT_EQ(game.drawnText("WinTitle"), c.title);
        EXPECT_EQ(game.shown(game.ui().TimeScore), c.scoreShown);
        // Read from the component, because drawnText() would answer "(not drawn)" for a hidden
        // label and could not tell an empty score from a filled one.
        EXPECT_EQ(game.ui().Score->text, c.score);
    }
}

TEST(HudOutcome, LossWindowHasItsTitleAndNoScore)
{
    Hud game;
    // A time trial is the mode in which a win does show a score, so its absence below comes from
    // the loss and not from the mode.
    game.prefs().setInt(pool::prefkeys::isTime, 1);
    game.start();
    EXPECT_EQ(game.ui().openWindow(), UI::Window::None);
    EXPECT_EQ(game.drawnText("LoseTitle"), "(not drawn)");
    game.result().goLoseScene();
    game.stepFrames(1);
    EXPECT_EQ(game.ui().openWindow(), UI::Window::Lose);
    EXPECT_EQ(game.drawnText("LoseTitle"), "Game Fail");
    EXPECT_FALSE(game.shown(game.ui().MsgWin));
    EXPECT_EQ(game.drawnText("Score"), "(not drawn)");
}

TEST(HudSettings, MenuPausesAimingButNotTheClock)
{
    Hud game;
    game.prefs().setInt(pool::prefkeys::isTime, 1);
    game.start();
    game.press("SettingsButton");
    ASSERT_TRUE(game.shown(game.ui().SettingMenu));
    EXPECT_TRUE(Settings::control->isPause);

    const int before = game.match().showTime;
    // At 60 frames a second this is three seconds. Asking for a drop of only two leaves room for
    // the whole-second steps of showTime.
    game.stepFrames(180);
    EXPECT_LE(game.match().showTime, before - 2) << "the clock runs on behind the settings menu";

    game.press("Resume", "SettingMenu");
    EXPECT_FALSE(game.shown(game.ui().SettingMenu));
    EXPECT_FALSE(Settings::control->isPause);
}

TEST(HudSettings, SoundSwitchStoresTheReversedKeyAndSetsTheMasterVolume)
{
    Hud game;
    game.start();
    ASSERT_FLOAT_EQ(game.engine().audio().masterVolume(), 1.0f);
    game.press("SettingsButton");
    // The reference is taken once and kept for all steps: a press has to change the sprite of this
    // same image.
    platform::Ref<platform::UiImage> icon = game.hudObject("Sound", "SettingMenu").getComponent<platform::UiImage>();

    struct Step {
        bool soundOn;
        int stored;
        float volume;
        const char* icon;
    };
    // The stored key is reversed: 1 means off. The first press from the default state stores 1 and
    // drops the volume to 0, the second stores 0 and brings back 1. The third shows that the
    // switch keeps alternating.
    const Step steps[] = {{false, 1, 0.0f, "SoundOff"}, {true, 0, 1.0f, "SoundOn"}, {false, 1, 0.0f, "SoundOff"}};
    for (const Step& s : steps) {
        game.press("Sound", "SettingMenu");
        EXPECT_EQ(Settings::control->IsSoundEnable, s.soundOn);
        EXPECT_EQ(game.prefs().getInt(pool::prefkeys::IsSoundOn), s.stored);
        EXPECT_FLOAT_EQ(game.engine().audio().masterVolume(), s.volume);
        EXPECT_EQ(game.spriteOf(icon), game.art(s.icon));
    }
}

TEST(HudSettings, TableSwitchStoresTheChoiceForTheNextRack)
{
    Hud game;
    game.start();
    game.press("SettingsButton");
    platform::Ref<platform::UiText> label = game.hudObject("Label", "TableFeel").getComponent<platform::UiText>();
    platform::Ref<platform::UiText> note =
        game.hudObject("TableFeelNote", "TableFeel").getComponent<platform::UiText>();
    ASSERT_TRUE(label.get() && note.get());
    EXPECT_EQ(label->text, "Table: Classic");
    EXPECT_EQ(note->text, "");

    struct Step {
        int stored;
        const char* label;
        bool waits;  // the match under way plays on as it began
    };
    const Step steps[] = {{1, "Table: Real", true}, {0, "Table: Classic", false}, {1, "Table: Real", true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.label);
        game.press("TableFeel", "SettingMenu");
        EXPECT_EQ(game.prefs().getInt(pool::prefkeys::tableFeel), s.stored);
        EXPECT_EQ(label->text, s.label);
        EXPECT_EQ(note->text.empty(), !s.waits);
        EXPECT_EQ(game.match().tableFeel(game.prefs()), pool::TableFeel::Classic);
    }
}

TEST(HudSettings, StartsWithTheStoredSoundApplied)
{
    Hud game;
    // 1 stands for sound off, and it has to be stored before start(), which is when the settings
    // read it.
    game.prefs().setInt(pool::prefkeys::IsSoundOn, 1);
    game.start();
    ASSERT_NE(Settings::control.get(), nullptr);
    // Checked apart from the volume, so a failure tells whether the key was misread or was read
    // but not applied to the audio.
    ASSERT_FALSE(Settings::control->IsSoundEnable) << "the settings read the stored switch";
    EXPECT_FLOAT_EQ(game.engine().audio().masterVolume(), 0.0f);
}

TEST(HudLeave, ReloadAndMenuResetTheMatchAndLoadTheirScene)
{
    struct Case {
        const char* what;
        bool won;  // the outcome shown first; the settings menu is used when neither window is
        bool openWindow;
        const char* panel;
        const char* button;
        const char* scene;
        bool fromGame;
    };
    const Case cases[] = {
        {"settings reload", false, false, "SettingMenu", "Reload", "GameScene", false},
        {"settings menu", false, false, "SettingMenu", "Menu", "MenuScene", true},
        {"win window reload", true, true, "MsgWin", "Reload", "GameScene", false},
        {"loss window menu", false, true, "MsgLose", "Menu", "MenuScene", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Hud game;
        pool::registerScenes(game.engine());
        game.start();
        // A reference, not an address: the new HUD may well be built where the old one stood.
        const platform::Ref<UI> first = UI::control;
        if (c.openWindow) {
            if (c.won)
                game.result().goVectorScene();
            else
                game.result().goLoseScene();
        } else {
            game.press("SettingsButton");
        }
        game.match().ballInNum = 5;
        game.match().totalRotation = 30.0f;
        game.match().kitBallNum = 2;
        game.match().showTime = 100;
        game.match().restBars = 4;
        game.match().curCam = 0;

        game.press(c.button, c.panel);
        EXPECT_EQ(game.engine().activeSceneName(), c.scene);
        EXPECT_FALSE(Settings::control->isPause);
        EXPECT_EQ(Settings::control->isFromGame, c.fromGame);
        EXPECT_EQ(game.match().ballInNum, 0);
        EXPECT_FLOAT_EQ(game.match().totalRotation, 0.0f);
        EXPECT_EQ(game.match().kitBallNum, 0);
        EXPECT_EQ(game.match().showTime, 720);
        EXPECT_EQ(game.match().restBars, 22);
        EXPECT_EQ(game.match().curCam, 1);
        EXPECT_TRUE(game.match().TOTAL_FLAG());
        if (std::string(c.scene) == "GameScene") {
            // A new match: a new HUD with no window, and a fresh rack behind the cue ball once
            // the new scene has had its first frame.
            game.stepFrames(1);
            ASSERT_NE(UI::control.get(), nullptr);
            EXPECT_EQ(first.get(), nullptr) << "the old HUD is still there";
            EXPECT_EQ(UI::control->openWindow(), UI::Window::None);
            ASSERT_EQ(game.match().BallGroup_TOTAL.Count(), 16);
            EXPECT_EQ(GameFixture::ballIdOf(*game.match().BallGroup_TOTAL[0]), 0);
        } else {
            EXPECT_EQ(UI::control.get(), nullptr) << "the HUD goes with its scene";
            EXPECT_EQ(game.match().BallGroup_TOTAL.Count(), 0);
        }
    }
}

TEST(HudSwitches, MapViewAndZoomActOnlyWhileAiming)
{
    for (bool aiming : {true, false}) {
        SCOPED_TRACE(aiming ? "aiming" : "balls rolling");
        Hud game;
        game.start();
        // Left on, the referee would end the turn of resting balls and reopen aiming.
        game.referee().setEnabled(false);
        game.match().phase = aiming ? pool::TurnPhase::Aiming : pool::TurnPhase::Rolling;
        UI& ui = game.ui();

        game.press("MapSwitch");
        // The map starts switched on. While aiming one press turns it off; while the balls roll
        // the press changes nothing and the icon stays as it was.
        EXPECT_EQ(game.match().isMiniMap, !aiming);
        EXPECT_EQ(game.spriteOf(ui.switchMap), game.art(aiming ? "miniMapOff" : "miniMapOn"));

        // Held for 30 frames, the zoom moves the view behind the cue nearer the cue ball.
        CamControl& rig = *game.allScript().getComponent<CamControl>();
        const glm::vec3 ball = game.cueBall().transform().position();
        const float distance = glm::length(rig.cameras[1]->transform().position() - ball);
        // The pointer is put down and lifted by hand here, because the zoom acts for as long as
        // the button is held and a plain press would be too short to measure.
        const glm::vec2 zoom = game.pixelOf(game.hudObject("ZoomIn"));
        game.scene().pointerDown(zoom);
        game.stepFrames(30);
        game.scene().pointerUp(zoom);
        // One more frame lets the release take effect before the distance is measured.
        game.stepFrames(1);
        const float after = glm::length(rig.cameras[1]->transform().position() - ball);
        if (aiming) {
            // 30 frames of 1/60 second at 5 units a second make 2.5 units. One frame is worth
            // about 0.083, so the tolerance allows for a frame or two more or less at the ends of
            // the hold.
            EXPECT_NEAR(distance - after, 30.0f * 5.0f / 60.0f, 0.2f) << "from " << distance << " to " << after;
        } else {
            EXPECT_FLOAT_EQ(after, distance);
        }

        // No drag between the presses: each press still switches, to the top view and back.
        for (int pressNo = 0; pressNo < 2; ++pressNo) {
            SCOPED_TRACE(testing::Message() << "press " << pressNo);
            game.press("ViewSwitch");
            // While aiming, press 0 leads to the top view and press 1 back behind the cue. While
            // the balls roll, view 1 has to stay through both presses.
            const bool top = aiming && pressNo == 0;
            EXPECT_EQ(game.match().curCam, top ? 0 : 1);
            EXPECT_EQ(game.spriteOf(ui.switch3D), game.art(top ? "view2D" : "view3D"));
            EXPECT_EQ(Settings::control->is3D, !top) << "is3D must tell the view the switch chose";
        }
        if (aiming) {
            game.press("MapSwitch");
            EXPECT_TRUE(game.match().isMiniMap) << "two presses leave the map as it was";
        }
    }
}

// The switch goes by the view on the screen, whatever the last drag left in is3D; the free view
// switch (and the F key) leads into the free view and back behind the cue.
TEST(HudSwitches, ViewSwitchesGoByTheViewShown)
{
    // Views are numbered as in curCam: 0 is the top view, 1 is behind the cue, 2 is the free view.
    // is3D may disagree with the starting view, and the target must not depend on it.
    struct Case {
        const char* what;
        int from;
        bool is3D;            // as the last drag (or an earlier match) left it
        const char* control;  // a HUD button, or "F" for the key
        int to;
    };
    const Case cases[] = {
        {"behind the cue, is3D cleared by a drag in the last match", 1, false, "ViewSwitch", 0},
        {"behind the cue", 1, true, "ViewSwitch", 0},
        {"top view, is3D left set", 0, true, "ViewSwitch", 1},
        {"top view", 0, false, "ViewSwitch", 1},
        {"free view to the top view", 2, true, "ViewSwitch", 0},
        {"behind the cue into the free view", 1, true, "FreeViewSwitch", 2},
        {"top view into the free view", 0, false, "FreeViewSwitch", 2},
        {"free view back behind the cue", 2, true, "FreeViewSwitch", 1},
        {"F key into the free view", 1, true, "F", 2},
        {"F key back behind the cue", 2, true, "F", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Hud game;
        game.start();
        CamControl& rig = *game.allScript().getComponent<CamControl>();
        rig.ChangeCam(c.from);
        // Written after ChangeCam, so the row's value stands when the switch is used, whatever the
        // view change itself leaves there.
        Settings::control->is3D = c.is3D;
        if (std::string(c.control) == "F") {
            platform::InputEvent key;
            key.kind = platform::InputEvent::Kind::Key;
            key.key = 'f';
            game.engine().input().queue(key);
            // A queued key is handled in the next frame, so the view cannot be checked before this
            // step.
            game.stepFrames(1);
        } else {
            game.press(c.control);
        }
        EXPECT_EQ(game.match().curCam, c.to);
        // Exactly one camera may be active; a second one left on would be caught here even when
        // curCam is right.
        for (int view = 0; view <= 2; ++view)
            EXPECT_EQ(rig.cameras[view]->activeSelf(), view == c.to) << "view " << view;
        // Only the top view counts as flat. The free view has is3D set and shows the same icon as
        // the view behind the cue.
        EXPECT_EQ(Settings::control->is3D, c.to != 0);
        EXPECT_EQ(game.spriteOf(game.ui().switch3D), game.art(c.to == 0 ? "view2D" : "view3D"));
    }
}

// The desktop's F key is a view switch like the one on the screen: under the settings menu, or
// over an outcome window, it switches nothing; once the menu is closed it does again.
TEST(HudSwitches, TheFKeySwitchesNoViewUnderTheSettingsMenuOrAWindow)
{
    for (const char* over : {"settings menu", "win window"}) {
        SCOPED_TRACE(over);
        Hud game;
        game.start();
        if (std::string(over) == "settings menu") {
            game.ui().openSettingMenu();
        } else {
            game.ui().win();
        }
        auto pressF = [&] {
            platform::InputEvent key;
            key.kind = platform::InputEvent::Kind::Key;
            key.key = 'f';
            game.engine().input().queue(key);
            game.stepFrames(1);
        };
        pressF();
        EXPECT_EQ(game.match().curCam, CamControl::BehindCue) << "the F key switched the view under the " << over;
        if (std::string(over) != "settings menu") continue;
        game.ui().closeSettingMenu();
        pressF();
        EXPECT_EQ(game.match().curCam, CamControl::FreeView);
    }
}

}  // namespace
