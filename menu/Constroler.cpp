#include "menu/Constroler.h"
#include "foundation/ConstOfMenu.h"
#include "foundation/Settings.h"
#include "menu/Banner.h"
#include "menu/ChoiceLayer.h"
#include "menu/HelpLayer.h"
#include "menu/MainLayer.h"
#include "menu/ModeChoiceLayer.h"

#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/device/Trace.h"
#include "platform/input/Input.h"

namespace pool {

Constroler::Constroler() : currentID(ConstOfMenu::MainID) {}

void Constroler::awake()
{
    script.clear();
    for (const auto& component : gameObject().components()) script.emplace_back(component.get());
}

void Constroler::start()
{
    // Back from a match: the banner the game screen had put away comes back with the menu.
    Settings* settings = Settings::control.get();
    if (settings && settings->isFromGame) {
        settings->isFromGame = false;
        banner::show(true);
    }
    platform::trace::event("layer", {{"id", currentID}});
}

void Constroler::update()
{
    if (engine().input().backKeyDown()) EscapeEvent();
}

void Constroler::setLayerEnabled(int id, bool enabled)
{
    if (id < 0 || static_cast<std::size_t>(id) >= script.size()) return;
    if (platform::Component* layer = script[static_cast<std::size_t>(id)].get()) layer->setEnabled(enabled);
}

void Constroler::ChangeScrip(int offID, int onID)
{
    restData();
    // Off first: a switch from a layer to itself leaves it on.
    setLayerEnabled(offID, false);
    setLayerEnabled(onID, true);
    currentID = onID;
    platform::trace::event("layer", {{"id", onID}});
}

void Constroler::restData()
{
    if (MainLayer* main = getComponent<MainLayer>()) main->restData();
    if (ChoiceLayer* choice = getComponent<ChoiceLayer>()) choice->restData();
    if (ModeChoiceLayer* mode = getComponent<ModeChoiceLayer>()) mode->restData();
    if (HelpLayer* help = getComponent<HelpLayer>()) help->restData();
}

void Constroler::EscapeEvent()
{
    switch (currentID) {
    case ConstOfMenu::MainID: {
        // Only once the buttons rest: a player pressing back twice to leave a layer must not
        // leave the game with the second press.
        const MainLayer* main = getComponent<MainLayer>();
        if (main && !main->moveFlag) engine().device().quit();
        break;
    }
    case ConstOfMenu::ChoiceID:
    case ConstOfMenu::SoundID:
    case ConstOfMenu::HelpID:
    case ConstOfMenu::AboutID: ChangeScrip(currentID, ConstOfMenu::MainID); break;
    case ConstOfMenu::ModeChoiceID: ChangeScrip(ConstOfMenu::ModeChoiceID, ConstOfMenu::ChoiceID); break;
    case ConstOfMenu::RankID: ChangeScrip(ConstOfMenu::RankID, ConstOfMenu::ModeChoiceID); break;
    default: break;
    }
}

}  // namespace pool
