#pragma once
#include "platform/core/Component.h"
#include "platform/gui/Gui.h"
#include "platform/resources/Texture.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace pool {

/// The leaderboard layer: the eight-ball time-trial records drawn with digit glyphs in a box that
/// scrolls by dragging, in stored order or best score first.
class RankLayer : public platform::Component {
public:
    float groupY = 0.0f;  // design units; negative scrolls the list up
    int maxHeight = 0;    // how far the list overflows its box
    int numSize = 19;     // a glyph's side and a row's height
    platform::Texture bg;
    platform::Texture box;
    platform::Texture date;
    platform::Texture score;
    /// Entries 0 to 9 the digits, entry 10 the dash.
    std::vector<platform::Texture> textures;
    platform::GuiStyle style;
    /// The buttons' pictures while pressed; empty keeps the style's.
    platform::Texture dateDown;
    platform::Texture scoreDown;
    float oldPosY = 0.0f;  // pixels
    float currPosY = 0.0f;
    std::vector<std::string> showRecords;
    glm::mat4 guiMatrix{0.0f};

    static constexpr int kDash = 10;
    /// Rows the box shows whole.
    static constexpr float kVisibleHeight = 192.0f;

    void start() override;
    void update() override;
    void onGUI() override;

    /// Best score first, by the exchange procedure; damaged records sink to the end.
    static void RecordsSort(std::vector<std::string>& records);
    void DrawRecrods(const std::vector<std::string>& records);
    /// A glyph index for each character: digits 0 to 9, and the dash for '-' and for every other
    /// character (the '/' of the dates among them).
    static std::vector<int> StringToNumber(const std::string& str);

    /// The records that can be listed, in stored order: empty and damaged ones are left out.
    static std::vector<std::string> listable(const std::vector<std::string>& records);

private:
    void showStored();
    void showByScore();
    void drawGlyphs(const std::string& text, int firstColumn, int row);

    bool m_dragging = false;   // the press began while this layer was on screen
    std::string m_sortedFrom;  // the stored text m_sorted was made from
    std::vector<std::string> m_sorted;
};

}  // namespace pool
