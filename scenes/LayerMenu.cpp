#include "scenes/Menus.h"
#include "menu/AboutLayer.h"
#include "menu/ChoiceLayer.h"
#include "menu/Constroler.h"
#include "menu/HelpLayer.h"
#include "menu/MainLayer.h"
#include "menu/ModeChoiceLayer.h"
#include "menu/MusicLayer.h"
#include "menu/RankLayer.h"

#include "platform/core/Engine.h"
#include "platform/resources/Resources.h"

#include <string>

namespace pool {
namespace {

// A picture button: NAME, and NAMEDown while pressed.
platform::GuiStyle pictureButton(platform::Resources& resources, const std::string& name)
{
    platform::GuiStyle style;
    style.normal = resources.texture(name);
    style.active = resources.texture(name + "Down");
    return style;
}

}  // namespace

Constroler& buildLayerMenu(platform::Engine& engine)
{
    platform::Resources& art = engine.resources();
    platform::GameObject& menu = engine.createObject("Menu");
    // The order is the layers' identifiers: the switcher finds layer i at position i.
    Constroler& switcher = menu.addComponent<Constroler>();

    auto& main = menu.addComponent<MainLayer>();
    main.backgroundOfMainMenu = art.texture("mainLayerBg");
    const char* mainButtons[] = {"btnStart", "btnSound", "btnHelp", "btnAbout"};
    for (std::size_t i = 0; i < main.buttonStyleOfMain.size(); ++i) main.buttonStyleOfMain[i] = pictureButton(art, mainButtons[i]);

    auto& choice = menu.addComponent<ChoiceLayer>();
    choice.backgroundOfChoiceMenu = art.texture("typeLayerBg");
    choice.buttonStyleOfChoice[0] = pictureButton(art, "btnHard");
    choice.buttonStyleOfChoice[1] = pictureButton(art, "btnEasy");

    auto& sound = menu.addComponent<MusicLayer>();
    sound.backgroundOfMusicLayer = art.texture("soundLayerBg");
    const char* states[] = {"On", "Off"};
    for (std::size_t i = 0; i < 2; ++i) {
        const std::string state = states[i];
        sound.musicTex[i] = art.texture("labelMusic" + state);
        sound.musicBtns[i] = art.texture("btnMusic" + state);
        sound.musicBtnsDown[i] = art.texture("btnMusic" + state + "Down");
        sound.effectTex[i] = art.texture("labelEffect" + state);
        sound.effectBtns[i] = art.texture("btnEffect" + state);
        sound.effectBtnsDown[i] = art.texture("btnEffect" + state + "Down");
    }

    auto& help = menu.addComponent<HelpLayer>();
    for (int page = 0; page < HelpLayer::kPages; ++page) help.helpTexture.push_back(art.texture("help" + std::to_string(page)));

    auto& about = menu.addComponent<AboutLayer>();
    about.backgroundOfAboutLayer = art.texture("aboutLayerBg");
    about.aboutOfAboutLayer = art.texture("about");

    auto& mode = menu.addComponent<ModeChoiceLayer>();
    mode.backgroundOfModeChoicerMenu = art.texture("modeLayerBg");
    const char* modeButtons[] = {"btnTimeTrial", "btnPractice", "btnRank"};
    for (std::size_t i = 0; i < mode.buttonStyleOfModeChoice.size(); ++i) {
        mode.buttonStyleOfModeChoice[i] = pictureButton(art, modeButtons[i]);
    }

    auto& rank = menu.addComponent<RankLayer>();
    rank.bg = art.texture("rankLayerBg");
    rank.box = art.texture("rankBox");
    rank.date = art.texture("btnByDate");
    rank.dateDown = art.texture("btnByDateDown");
    rank.score = art.texture("btnByScore");
    rank.scoreDown = art.texture("btnByScoreDown");
    for (int digit = 0; digit < 10; ++digit) rank.textures.push_back(art.texture("rank" + std::to_string(digit)));
    rank.textures.push_back(art.texture("rankDash"));

    // Only the main layer is on screen when the menu opens.
    for (platform::Component* layer : {static_cast<platform::Component*>(&choice), static_cast<platform::Component*>(&sound),
                                       static_cast<platform::Component*>(&help), static_cast<platform::Component*>(&about),
                                       static_cast<platform::Component*>(&mode), static_cast<platform::Component*>(&rank)}) {
        layer->setEnabled(false);
    }
    return switcher;
}

}  // namespace pool
