/*
 * Slides four buttons in and, once they rest, lets a click switch to the layer behind it. restData
 * sets the start positions, and onGUI draws first and moves the buttons afterwards. Constroler
 * reads moveFlag too: the back key quits only when it is false.
 */
#include "menu/MainLayer.h"
#include "foundation/ConstOfMenu.h"
#include "menu/Constroler.h"
#include "menu/MenuGui.h"

#include "platform/core/Engine.h"
#include "platform/device/Device.h"

namespace pool {

void MainLayer::start()
{
    buttonOfficerOfHeight = 75.0f;
    startYOfMainMenu = 150.0f;
    buttonOfMaxDistance = 80.0f;
    restData();
    guiMatrix = ConstOfMenu::getMatrix(engine().device());
}

void MainLayer::restData()
{
    for (std::size_t i = 0; i < ButtonPositionOfX.size(); ++i) ButtonPositionOfX[i] = ConstOfMenu::ButtonPositionOfX[i];
    moveFlag = true;
    buttonOfCurrentMovingDistance = 0.0f;
}

void MainLayer::onGUI()
{
    if (!menugui::begin(engine(), guiMatrix)) return;
    platform::Gui& gui = engine().gui();
    menugui::drawBackdrop(engine(), backgroundOfMainMenu);
    // The index ties position, style and target together, so all three must keep one order; the
    // rows stand at y 150, 225, 300 and 375.
    constexpr int kTargets[] = {ConstOfMenu::ChoiceID, ConstOfMenu::SoundID, ConstOfMenu::HelpID, ConstOfMenu::AboutID};
    for (std::size_t i = 0; i < ButtonPositionOfX.size(); ++i) {
        const float y = startYOfMainMenu + buttonOfficerOfHeight * static_cast<float>(i);
        // A switch resets moveFlag, so the buttons drawn after a click cannot act in this pass.
        if (gui.button({ButtonPositionOfX[i], y, 256.0f, 64.0f}, "", buttonStyleOfMain[i]) && !moveFlag) {
            if (Constroler* switcher = getComponent<Constroler>())
                switcher->ChangeScrip(ConstOfMenu::MainID, kTargets[i]);
        }
    }
    // After a click this already moves the freshly reset buttons one step; ChangeScrip resets them
    // again on the way back.
    if (moveFlag) {
        const float step = ConstOfMenu::movingSpeed * engine().device().deltaTime();
        buttonOfCurrentMovingDistance += step;
        for (std::size_t i = 0; i < ButtonPositionOfX.size(); ++i)
            ButtonPositionOfX[i] += step * ConstOfMenu::ButtonMovingStep[i];
        moveFlag = buttonOfCurrentMovingDistance < buttonOfMaxDistance;
    }
}

}  // namespace pool
