/*
 * Draws three mode buttons that slide into place, and turns a press into a new game or a switch to
 * the leaderboard layer. restData() arms the slide, and onGUI() advances it pass by pass until
 * moveFlag falls. startGame() hides the banner, stores the mode and resets the match before it
 * loads the scene.
 */
#include "menu/ModeChoiceLayer.h"
#include "foundation/ConstOfMenu.h"
#include "foundation/PrefKeys.h"
#include "match/Match.h"
#include "menu/Banner.h"
#include "menu/Constroler.h"
#include "menu/MenuGui.h"

#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/prefs/Prefs.h"

namespace pool {

void ModeChoiceLayer::start()
{
    buttonOfMaxDistance = 144.0f;
    startYOfModeChoice = 180.0f;
    buttonOfficerOfHeight = 90.0f;
    restData();
    guiMatrix = ConstOfMenu::getMatrix(engine().device());
}

void ModeChoiceLayer::restData()
{
    for (std::size_t i = 0; i < ButtonPositionOfX.size(); ++i) ButtonPositionOfX[i] = ConstOfMenu::BPositionXOfMode[i];
    moveFlag = true;
    buttonOfCurrentMovingDistance = 0.0f;
}

void ModeChoiceLayer::startGame(int timeFlag)
{
    // The banner would cover the game screen's buttons.
    banner::show(false);
    engine().prefs().setInt(prefkeys::isTime, timeFlag);
    // The match outlives scene loads; the new one must start from its first state.
    Match::of(*this).resetAllStaticData();
    engine().loadScene("GameScene");
}

void ModeChoiceLayer::onGUI()
{
    // Without screen area the pass ends here, so the slide waits as well.
    if (!menugui::begin(engine(), guiMatrix)) return;
    platform::Gui& gui = engine().gui();
    menugui::drawBackdrop(engine(), backgroundOfModeChoicerMenu);
    for (std::size_t i = 0; i < ButtonPositionOfX.size(); ++i) {
        // The rows start at 180, 270 and 360 design units.
        const float y = startYOfModeChoice + buttonOfficerOfHeight * static_cast<float>(i);
        // The button is drawn before moveFlag is tested, so it shows during the slide while its
        // presses are dropped.
        if (!gui.button({ButtonPositionOfX[i], y, 256.0f, 64.0f}, "", buttonStyleOfModeChoice[i]) || moveFlag) continue;
        switch (static_cast<int>(i)) {
        case ConstOfMenu::COUNTDOW_BUTTON: startGame(1); break;
        case ConstOfMenu::PRACTICE_BUTTON: startGame(0); break;
        case ConstOfMenu::RANK_BUTTON:
            // Without a Constroler beside this layer the press does nothing.
            if (Constroler* switcher = getComponent<Constroler>())
                switcher->ChangeScrip(ConstOfMenu::ModeChoiceID, ConstOfMenu::RankID);
            break;
        default: break;
        }
    }
    if (moveFlag) {
        const float step = ConstOfMenu::movingSpeedOFMode * engine().device().deltaTime();
        buttonOfCurrentMovingDistance += step;
        // The buttons share one step, and ButtonMovingStep scales it for each of them.
        for (std::size_t i = 0; i < ButtonPositionOfX.size(); ++i)
            ButtonPositionOfX[i] += step * ConstOfMenu::ButtonMovingStep[i];
        moveFlag = buttonOfCurrentMovingDistance < buttonOfMaxDistance;
    }
}

}  // namespace pool
