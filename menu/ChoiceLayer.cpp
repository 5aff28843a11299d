/*
 * Draws the two game type buttons and turns a click into a stored choice and a switch to the mode
 * layer. scaleFactor gains the frame time on each drawn pass, so the buttons reach full size after
 * one second. Constroler calls restData on a layer switch, which starts the growth again.
 */
#include "menu/ChoiceLayer.h"
#include "foundation/ConstOfMenu.h"
#include "foundation/PrefKeys.h"
#include "match/GameMode.h"
#include "menu/Constroler.h"
#include "menu/MenuGui.h"

#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/prefs/Prefs.h"

#include <algorithm>

namespace pool {

void ChoiceLayer::start()
{
    buttonSize = 120.0f;
    buttonStartX = 200.0f;
    buttonStartY = 220.0f;
    restData();
    guiMatrix = ConstOfMenu::getMatrix(engine().device());
}

void ChoiceLayer::restData()
{
    scaleFactor = 0.0f;
    scaleFlag = true;
}

void ChoiceLayer::choose(int gameType)
{
    engine().prefs().setInt(prefkeys::billiard, gameType);
    // ChangeScrip calls restData, so scaleFlag is true again and the second button cannot act
    // later in this pass.
    if (Constroler* switcher = getComponent<Constroler>())
        switcher->ChangeScrip(ConstOfMenu::ChoiceID, ConstOfMenu::ModeChoiceID);
}

void ChoiceLayer::onGUI()
{
    if (!menugui::begin(engine(), guiMatrix)) return;
    platform::Gui& gui = engine().gui();
    menugui::drawBackdrop(engine(), backgroundOfChoiceMenu);
    scaleFactor = std::min(1.0f, scaleFactor + engine().device().deltaTime());
    // The clamp gives exactly 1, so this exact comparison does turn false.
    scaleFlag = scaleFactor != 1.0f;
    const float side = buttonSize * scaleFactor;
    // Grown from their top left corners.
    if (gui.button({buttonStartX, buttonStartY, side, side}, "", buttonStyleOfChoice[ConstOfMenu::EIGHT_BUTTON]) &&
        !scaleFlag) {
        choose(kEightBall);
    }
    if (gui.button({buttonStartX + 240.0f, buttonStartY, side, side}, "",
                   buttonStyleOfChoice[ConstOfMenu::NINE_BUTTON]) &&
        !scaleFlag) {
        choose(kNineBall);
    }
}

}  // namespace pool
