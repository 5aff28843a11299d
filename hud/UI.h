#pragma once
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/resources/Texture.h"

#include <string>

namespace platform {
class Device;
class UiButton;
class UiImage;
class UiText;
}  // namespace platform

namespace pool {

class CamControl;

/// The game scene's HUD overlay on the retained UI: the pocketed-ball count, the tip line, the
/// settings menu, the outcome windows and the view switches. For one load of the game scene it
/// is reached through UI::control. Every field but `control` is wired by the scene builder.
class UI : public platform::Component {
public:
    static platform::Ref<UI> control;

    platform::Ref<platform::UiText> tipText;  // the power bar writes the tip here every GUI pass
    platform::Ref<platform::GameObject> SettingMenu;
    platform::Ref<platform::GameObject> MsgLose;
    platform::Ref<platform::GameObject> MsgWin;
    platform::Ref<platform::UiImage> switch3D;
    platform::Sprite on3D;
    platform::Sprite off3D;
    platform::Ref<platform::GameObject> MessageWindow;
    platform::Ref<platform::UiImage> switchMessage;
    platform::Sprite onMessage;
    platform::Sprite offMessage;
    platform::Ref<platform::UiImage> switchMap;
    platform::Sprite onMap;
    platform::Sprite offMap;
    platform::Ref<platform::GameObject> TimeScore;
    platform::Ref<platform::UiText> Score;
    platform::Ref<platform::UiText> WinTitle;
    platform::Ref<platform::UiText> LoseTitle;
    platform::Ref<platform::UiText> BallIn;
    platform::Ref<platform::UiText> tableFeelLabel;  // the settings menu's table switch
    platform::Ref<platform::UiText> tableFeelNote;   // shown while the choice waits for the next rack
    /// The zoom buttons move the camera for every frame they are held, like the game screen's.
    platform::Ref<platform::UiButton> nearButton;
    platform::Ref<platform::UiButton> farButton;

    enum class Window { None, Win, Lose };

    void awake() override;
    void start() override;
    void update() override;

    void openSettingMenu();
    void closeSettingMenu();
    void clickSoundIcon();
    void checkSoundSetting();
    /// The settings menu's table switch: Classic ↔ Real, stored for the next rack.
    void clickTableFeel();
    void showTableFeel();
    void reloadGame();
    void menu();
    void miniMap();
    void changeMapIcon();
    void Message();
    /// The 2D/3D switch: from the top view to the view behind the cue, from any other to the top.
    void switch2D3D();
    /// The free view switch (and the F key): into the free view, and from it back behind the cue.
    void freeView();
    void near();
    void far();
    void win();
    void lose();

    static bool IsTablet(const platform::Device& device);

    /// The outcome window that is shown; a loss shown over a win counts as the loss.
    Window openWindow() const;
    /// How often win() or lose() has been called in this match.
    int windowsOpened() const { return m_windowsOpened; }

private:
    CamControl* camRig() const;
    void showView(CamControl& rig, int view);
    void leaveMatch(const std::string& scene);

    int m_windowsOpened = 0;
};

}  // namespace pool
