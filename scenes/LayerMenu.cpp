#include "foundation/Wording.h"
#include "menu/AboutLayer.h"
#include "menu/ChoiceLayer.h"
#include "menu/Constroler.h"
#include "menu/HelpLayer.h"
#include "menu/MainLayer.h"
#include "menu/ModeChoiceLayer.h"
#include "menu/MusicLayer.h"
#include "menu/RankLayer.h"
#include "scenes/Menus.h"

#include "platform/core/Engine.h"
#include "platform/resources/Resources.h"

#include <string>

namespace pool {
namespace {

// The menu's pictures in the device's language. A lettered picture comes once per column of the
// wording table, NAME plus the column's suffix; where a language has none (an artist's folder
// that supplies only NAME), the plain NAME is shown instead.
class Art {
public:
    Art(platform::Resources& resources, platform::SystemLanguage language)
        : m_resources(resources), m_suffix(pictureSuffix(wordingColumn(language)))
    {}

    platform::Texture texture(const std::string& name)
    {
        if (!m_suffix.empty()) {
            if (platform::Texture localized = m_resources.texture(name + m_suffix)) return localized;
        }
        return m_resources.texture(name);
    }

    // A picture button: NAME, and NAMEDown while pressed.
    platform::GuiStyle pictureButton(const std::string& name)
    {
        platform::GuiStyle style;
        style.normal = texture(name);
        style.active = texture(name + "Down");
        return style;
    }

private:
    platform::Resources& m_resources;
    std::string m_suffix;
};

}  // namespace

Constroler& buildLayerMenu(platform::Engine& engine)
{
    // The language is the one of the moment the menu is built; the start menu reads it at every
    // label, but pictures are chosen once per visit of the menu.
    Art art(engine.resources(), engine.device().language);
    platform::GameObject& menu = engine.createObject("Menu");
    // The order is the layers' identifiers: the switcher finds layer i at position i.
    Constroler& switcher = menu.addComponent<Constroler>();

    auto& main = menu.addComponent<MainLayer>();
    main.backgroundOfMainMenu = art.texture("mainLayerBg");
    const char* mainButtons[] = {"btnStart", "btnSound", "btnHelp", "btnAbout"};
    for (std::size_t i = 0; i < main.buttonStyleOfMain.size(); ++i)
        main.buttonStyleOfMain[i] = art.pictureButton(mainButtons[i]);

    auto& choice = menu.addComponent<ChoiceLayer>();
    choice.backgroundOfChoiceMenu = art.texture("typeLayerBg");
    choice.buttonStyleOfChoice[0] = art.pictureButton("btnHard");
    choice.buttonStyleOfChoice[1] = art.pictureButton("btnEasy");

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
    sound.tableStyle.normal = engine.resources().texture("btnPlainBlue");
    sound.tableStyle.active = engine.resources().texture("btnPlainBlueDown");

    auto& help = menu.addComponent<HelpLayer>();
    for (int page = 0; page < HelpLayer::kPages; ++page)
        help.helpTexture.push_back(art.texture("help" + std::to_string(page)));

    auto& about = menu.addComponent<AboutLayer>();
    about.backgroundOfAboutLayer = art.texture("aboutLayerBg");
    about.aboutOfAboutLayer = art.texture("about");

    auto& mode = menu.addComponent<ModeChoiceLayer>();
    mode.backgroundOfModeChoicerMenu = art.texture("modeLayerBg");
    const char* modeButtons[] = {"btnTimeTrial", "btnPractice", "btnRank"};
    for (std::size_t i = 0; i < mode.buttonStyleOfModeChoice.size(); ++i) {
        mode.buttonStyleOfModeChoice[i] = art.pictureButton(modeButtons[i]);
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
    for (platform::Component* layer :
         {static_cast<platform::Component*>(&choice), static_cast<platform::Component*>(&sound),
          static_cast<platform::Component*>(&help), static_cast<platform::Component*>(&about),
          static_cast<platform::Component*>(&mode), static_cast<platform::Component*>(&rank)}) {
        layer->setEnabled(false);
    }
    return switcher;
}

}  // namespace pool
