/*
 * Runs the start menu: labels its canvases, moves between them on clicks and the back key, and
 * starts the game scene with the chosen settings. The click methods play the sound, store the
 * choice and pass on to the go methods, which fill a canvas where needed and show it through
 * showOnly(). The choices travel through the preferences: the game type picks the level name and
 * the record list, and the time flag is stored for the game. Settings carries the sound state and
 * tells start() whether the player comes back from a game.
 */
#include "menu/StartControl.h"
#include "foundation/PrefKeys.h"
#include "foundation/Settings.h"
#include "foundation/Texts.h"
#include "foundation/Wording.h"
#include "match/GameMode.h"
#include "menu/Banner.h"
#include "table/Result.h"
#include "table/ScoreRecords.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/device/Trace.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

#include <algorithm>

namespace pool {
namespace {

void setText(const platform::Ref<platform::UiText>& label, std::string text)
{
    // A handle that yields no object is passed over, so a label that is not wired does not stop
    // the others.
    if (platform::UiText* target = label.get()) target->text = std::move(text);
}

void setShown(const platform::Ref<platform::GameObject>& canvas, bool shown)
{
    if (platform::GameObject* object = canvas.get()) object->setActive(shown);
}

}  // namespace

void StartControl::start()
{
    const Settings* settings = Settings::control.get();
    const platform::SystemLanguage language = engine().device().language;
    // Without a live Settings object the words come straight from the table, in the device's
    // language.
    auto words = [&](int index) { return settings ? settings->getWording(index) : wording(index, language); };
    // In the order the labels are listed for the translators.
    setText(startTitle, words(6));
    setText(selectTitle, words(7));
    setText(modeTitle, words(8));
    setText(rankTitle, words(9));
    setText(PracticeText, words(10));
    setText(TimeTrialText, words(11));
    setText(LeaderboardText, words(9));
    // The level's name with the game it plays, so the choice says which rules follow.
    setText(EasyText, text(Text::LevelEasy, language));
    setText(HardText, text(Text::LevelHard, language));
    setText(StartText, words(14));
    setText(rankFieldText, words(17));
    setText(scoreFieldText, words(18));
    setText(dateFieldText, words(19));
    checkSoundSetting();
    Settings* live = Settings::control.get();
    if (live && live->isFromGame) {
        // The flag is used up here, so the next start() opens the start canvas unless it is set
        // again.
        live->isFromGame = false;
        goMode();
        // clickMode() hid the banner on the way into the game.
        banner::show(true);
    } else {
        goStart();
    }
}

void StartControl::update()
{
    if (!engine().input().backKeyDown()) return;
    // The checks run from the deepest canvas outwards, and each key press goes back one step. With
    // none of these three shown, the key quits.
    if (isShown(CanvasRank)) {
        goMode();
    } else if (isShown(CanvasMode)) {
        goSelect();
    } else if (isShown(CanvasSelect)) {
        goStart();
    } else {
        engine().device().quit();
    }
}

bool StartControl::isShown(const platform::Ref<platform::GameObject>& canvas)
{
    const platform::GameObject* object = canvas.get();
    // A missing canvas counts as hidden.
    return object && object->activeSelf();
}

void StartControl::showOnly(const platform::Ref<platform::GameObject>& canvas, const char* name)
{
    // Canvases are compared by the address of the handle, not by the object it refers to. The
    // argument must be one of these four members; a copy would match none and hide them all.
    for (const auto* each : {&CanvasStart, &CanvasSelect, &CanvasMode, &CanvasRank}) setShown(*each, each == &canvas);
    platform::trace::event("canvas", {{"name", std::string(name)}});
}

void StartControl::playClick()
{
    if (platform::AudioSource* source = click.get()) source->playOneShot(source->clip);
}

int StartControl::storedGameType() const { return decodeGameType(engine().prefs().getInt(prefkeys::billiard)); }

void StartControl::goStart() { showOnly(CanvasStart, "start"); }

void StartControl::clickStart()
{
    playClick();
    goSelect();
}

void StartControl::goSelect() { showOnly(CanvasSelect, "select"); }

void StartControl::clickType(const std::string& gameType)
{
    playClick();
    if (gameType == "8ball") {
        // The type is stored before goMode() runs, because goMode() reads it back to name the
        // level.
        engine().prefs().setInt(prefkeys::billiard, kEightBall);
    } else if (gameType == "9ball") {
        engine().prefs().setInt(prefkeys::billiard, kNineBall);
    } else {
        // An unknown type has already made its click sound, but the canvas and the stored type
        // stay as they were.
        return;
    }
    goMode();
}

void StartControl::goMode()
{
    // The level the game scene will play: nothing stored yet plays (and records) eight-ball.
    const int level = storedGameType() == kEightBall ? 13 : 12;
    const Settings* settings = Settings::control.get();
    const std::string name = settings ? settings->getWording(level) : wording(level, engine().device().language);
    setText(LevelText1, name);
    setText(LevelText2, name);
    showOnly(CanvasMode, "mode");
}

void StartControl::clickMode(const std::string& mode)
{
    playClick();
    int timeFlag = 0;
    if (mode == "practice") {
        timeFlag = 0;
    } else if (mode == "time") {
        timeFlag = 1;
    } else {
        // The leaderboard branch returns before the banner, the stored flag and the scene are
        // touched.
        if (mode == "rank") goRank();
        return;
    }
    // The banner would cover the game screen's buttons.
    banner::show(false);
    // The flag is written before the scene is loaded, so the new scene can read it from its start.
    engine().prefs().setInt(prefkeys::isTime, timeFlag);
    engine().loadScene("GameScene");
}

void StartControl::RecordsSort(std::vector<std::string>& records) { exchangeSortByScore(records); }

void StartControl::goRank()
{
    showOnly(CanvasRank, "rank");
    const platform::Prefs& prefs = engine().prefs();
    // Each game type has its own record list, and the board shows the one for the stored type.
    std::vector<std::string> records =
        storedGameType() == kEightBall ? Result::LoadDataAdvance(prefs) : Result::LoadDataBasic(prefs);
    // Only the first places are listed, and they come out the same when only they are settled.
    exchangeSortByScore(records, kListed);
    std::string ranks, scores, dates;
    int rows = 0;
    // The sort settles only the first kListed places, so nothing beyond them may be listed as
    // ranked.
    const std::size_t count = std::min(records.size(), kListed);
    for (std::size_t i = 0; i < count; ++i) {
        // An empty or damaged record still uses up its place, but lists nothing.
        const auto parts = parseRecord(records[i]);
        // If the third of eight records is damaged, seven rows are listed with ranks 1 to 7 and no
        // gap.
        if (!parts) continue;
        ++rows;
        // A rank stands only beside a record, numbered by the rows listed.
        ranks.append(std::to_string(rows)).append("\n");
        // The three columns are separate texts. Each row adds one line to each of them, which
        // keeps rank, score and date level.
        scores.append(parts->score).append("\n");
        dates.append(parts->date).append("\n");
    }
    setText(rankText, ranks);
    // The text is also cleared when there are rows, since an earlier visit may have left the
    // message in it.
    setText(emptyText, rows == 0 ? text(Text::NoRecordsYet, engine().device().language) : std::string());
    setText(scoreText, scores);
    setText(dateText, dates);
    platform::trace::event("leaderboard", {{"menu", std::string("start")}, {"rows", rows}, {"scores", scores}});
}

void StartControl::SoundOnOFf()
{
    Settings* settings = Settings::control.get();
    if (!settings) return;
    settings->IsSoundEnable = !settings->IsSoundEnable;
    // The key is named for "on" but stores 1 while the sound is off.
    engine().prefs().setInt(prefkeys::IsSoundOn, settings->IsSoundEnable ? 0 : 1);
    // Applies the new state to the volume and the icon at once.
    checkSoundSetting();
}

void StartControl::checkSoundSetting()
{
    const Settings* settings = Settings::control.get();
    // Without Settings the sound counts as on.
    const bool soundOn = !settings || settings->IsSoundEnable;
    // Sound is switched through the master volume, so the code that plays clips, such as
    // playClick(), needs no test of its own.
    engine().audio().setMasterVolume(soundOn ? 1.0f : 0.0f);
    if (platform::UiImage* icon = SoundIcon.get()) icon->sprite = soundOn ? SoundOn : SoundOff;
}

}  // namespace pool
