#pragma once
#include "match/Outcome.h"

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/resources/Texture.h"

#include <glm/glm.hpp>

#include <array>
#include <deque>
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
    /// The rest of the right edge's column, and the counter beside its top.
    platform::Ref<platform::UiButton> settingsButton;
    platform::Ref<platform::UiButton> freeViewButton;
    platform::Ref<platform::GameObject> BallCounter;
    /// Why the match ended, under each window's title; the win window adds the strokes and the
    /// time left.
    platform::Ref<platform::UiText> WinReason;
    platform::Ref<platform::UiText> WinStats;
    platform::Ref<platform::UiText> LoseReason;
    /// A notice after a stroke that matters, shown for a moment clear of the table's middle.
    platform::Ref<platform::GameObject> NoticePanel;
    platform::Ref<platform::UiText> NoticeText;
    /// The balls the player still has to pocket, by number (index 0 unused); shown only.
    platform::Ref<platform::GameObject> BallTray;
    std::array<platform::Ref<platform::GameObject>, 16> trayBalls;
    /// The tray's 8, last and apart: dimmed on a grey glow while it may not drop, full on a green
    /// one once it is the ball to pocket.
    platform::Ref<platform::UiImage> trayEightGlow;
    glm::vec4 trayEightWaiting{1.0f, 1.0f, 1.0f, 0.45f};
    /// Design units from one tray ball to the next; the balls close up as they go.
    float trayStep = 17.0f;
    float trayPad = 4.0f;

    enum class Window { None, Win, Lose };

    /// Seconds an ordinary notice stays; the rules before the first stroke stay longer.
    static constexpr float kNoticeSeconds = 2.2f;
    static constexpr float kRulesNoticeSeconds = 5.0f;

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
    /// Queues a notice; each shows in turn for its time.
    void showNotice(const Notice& notice);
    /// The notice's text in the player's language.
    std::string noticeText(const Notice& notice) const;
    /// The words under an outcome window's title.
    std::string reasonText(EndReason reason, int ball) const;
    /// The notice on screen now, "" when none.
    std::string currentNotice() const;

    static bool IsTablet(const platform::Device& device);

    /// The right edge's column from the top (settings, map, message, 2D/3D, free view, zoom in,
    /// zoom out): the tops of its 30-unit pictures, at least `pitch` apart centre to centre.
    static std::array<float, 7> edgeColumn(float pitch);
    /// Lays the HUD out for the screen as it is now: the edge controls at the screen's right
    /// edge, spaced for a finger, and the tip window sized for its text's least size. Runs on the
    /// first frame and again whenever the screen's size changes.
    void fitScreen();

    /// The outcome window that is shown; a loss shown over a win counts as the loss.
    Window openWindow() const;
    /// How often win() or lose() has been called in this match.
    int windowsOpened() const { return m_windowsOpened; }

private:
    CamControl* camRig() const;
    void showView(CamControl& rig, int view);
    void leaveMatch(const std::string& scene);
    void updateNotice();
    void updateTray();

    int m_windowsOpened = 0;
    glm::ivec2 m_screen{0};
    std::deque<Notice> m_notices;
    float m_noticeLeft = 0.0f;
};

}  // namespace pool
