#include "menu/MusicLayer.h"
#include "foundation/ConstOfMenu.h"
#include "foundation/PrefKeys.h"
#include "foundation/Texts.h"
#include "match/Match.h"
#include "menu/MenuGui.h"

#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/prefs/Prefs.h"

namespace pool {

void MusicLayer::start()
{
    // A stored value outside 0 and 1 (edited, or damaged) is read as the switch it stands for,
    // so the counter starts at 0 or 1 and cannot run past the largest int.
    const platform::Prefs& prefs = engine().prefs();
    effectIndex = remainder(prefs.getInt(prefkeys::offEffect));
    musicIndex = remainder(prefs.getInt(prefkeys::offMusic));
    guiMatrix = ConstOfMenu::getMatrix(engine().device());
}

void MusicLayer::drawSwitch(int& index, const char* key, const std::array<platform::Texture, 2>& label,
                            const std::array<platform::Texture, 2>& button,
                            const std::array<platform::Texture, 2>& pressed, float y)
{
    platform::Gui& gui = engine().gui();
    const std::size_t shown = static_cast<std::size_t>(remainder(index));
    // The label's panel (centred 37 units down its picture) level with the switch's track (40
    // units down a picture placed 10 units lower).
    gui.drawTexture({200.0f, y + 13.0f, 273.0f, 80.0f}, label[shown]);
    platform::GuiStyle style = btStyle;
    style.normal = button[shown];
    if (pressed[shown]) style.active = pressed[shown];
    if (gui.button({473.0f, y + 10.0f, 110.0f, 80.0f}, "", style)) {
        ++index;
        engine().prefs().setInt(key, remainder(index));
    }
}

void MusicLayer::onGUI()
{
    if (!menugui::begin(engine(), guiMatrix)) return;
    menugui::drawBackdrop(engine(), backgroundOfMusicLayer);
    drawSwitch(musicIndex, prefkeys::offMusic, musicTex, musicBtns, musicBtnsDown, 180.0f);
    drawSwitch(effectIndex, prefkeys::offEffect, effectTex, effectBtns, effectBtnsDown, 320.0f);
    drawTableSwitch();
}

void MusicLayer::drawTableSwitch()
{
    Match& match = Match::of(*this);
    platform::Prefs& prefs = engine().prefs();
    const bool real = match.chosenTableFeel(prefs) == TableFeel::Real;
    const std::string& caption = text(real ? Text::TableReal : Text::TableClassic, engine().device().language);
    if (engine().gui().button(kTableSwitch, caption, tableStyle)) {
        match.chooseTableFeel(prefs, real ? TableFeel::Classic : TableFeel::Real);
    }
}

}  // namespace pool
