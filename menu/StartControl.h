#pragma once
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/resources/Texture.h"

#include <string>
#include <vector>

namespace platform {
class AudioSource;
class UiImage;
class UiText;
}  // namespace platform

namespace pool {

/// The start menu on the retained UI: four canvases (start, level, mode, leaderboard) of which
/// one is shown at a time, and a sound button. Every field is wired by the scene builder.
class StartControl : public platform::Component {
public:
    platform::Ref<platform::UiImage> SoundIcon;
    platform::Sprite SoundOn;
    platform::Sprite SoundOff;
    platform::Ref<platform::UiText> startTitle;
    platform::Ref<platform::UiText> selectTitle;
    platform::Ref<platform::UiText> modeTitle;
    platform::Ref<platform::UiText> rankTitle;
    platform::Ref<platform::UiText> rankText;
    platform::Ref<platform::UiText> StartText;
    platform::Ref<platform::UiText> PracticeText;
    platform::Ref<platform::UiText> TimeTrialText;
    platform::Ref<platform::UiText> LeaderboardText;
    platform::Ref<platform::UiText> EasyText;
    platform::Ref<platform::UiText> HardText;
    platform::Ref<platform::UiText> LevelText1;
    platform::Ref<platform::UiText> LevelText2;
    platform::Ref<platform::UiText> rankFieldText;
    platform::Ref<platform::UiText> scoreFieldText;
    platform::Ref<platform::UiText> dateFieldText;
    platform::Ref<platform::UiText> scoreText;
    platform::Ref<platform::UiText> dateText;
    /// Across the leaderboard's rows: says that there is nothing to list yet.
    platform::Ref<platform::UiText> emptyText;
    platform::Ref<platform::GameObject> CanvasStart;
    platform::Ref<platform::GameObject> CanvasSelect;
    platform::Ref<platform::GameObject> CanvasMode;
    platform::Ref<platform::GameObject> CanvasRank;
    platform::Ref<platform::AudioSource> click;

    /// How many of the best records the leaderboard lists.
    static constexpr std::size_t kListed = 8;

    void start() override;
    /// The back key goes back one canvas (mode, then level, then start); on the start canvas it
    /// leaves the game.
    void update() override;

    void goStart();
    void clickStart();
    void goSelect();
    /// "8ball" or "9ball"; any other text changes nothing.
    void clickType(const std::string& gameType);
    void goMode();
    /// "practice", "time" or "rank"; any other text changes nothing.
    void clickMode(const std::string& mode);
    void goRank();
    /// Best score first, by the exchange procedure; damaged records sink to the end.
    static void RecordsSort(std::vector<std::string>& records);
    void SoundOnOFf();
    void checkSoundSetting();

private:
    void showOnly(const platform::Ref<platform::GameObject>& canvas, const char* name);
    static bool isShown(const platform::Ref<platform::GameObject>& canvas);
    void playClick();
    int storedGameType() const;
};

}  // namespace pool
