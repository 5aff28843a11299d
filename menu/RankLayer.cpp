/*
 * Lists the stored time-trial records in a clipped box that scrolls by dragging. showStored() and
 * showByScore() fill showRecords, from which onGUI() draws the rows as digit pictures. update()
 * turns pointer movement into groupY, the offset that both places the list and decides which rows
 * DrawRecrods() visits. guiMatrix links the two: the GUI pass refreshes it, and update() takes its
 * scale to convert pixels to design units.
 */
#include "menu/RankLayer.h"
#include "foundation/ConstOfMenu.h"
#include "foundation/PrefKeys.h"
#include "foundation/Texts.h"
#include "menu/MenuGui.h"
#include "table/Result.h"
#include "table/ScoreRecords.h"

#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/device/Trace.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"

#include <algorithm>
#include <cmath>

namespace pool {

std::vector<std::string> RankLayer::listable(const std::vector<std::string>& records)
{
    // Dropping unreadable records here keeps blank rows out of the list and makes its size the
    // number of rows to draw.
    std::vector<std::string> shown;
    shown.reserve(records.size());
    for (const std::string& record : records) {
        if (parseRecord(record)) shown.push_back(record);
    }
    return shown;
}

void RankLayer::RecordsSort(std::vector<std::string>& records) { sortByScore(records); }

std::vector<int> RankLayer::StringToNumber(const std::string& str)
{
    std::vector<int> glyphs;
    glyphs.reserve(str.size());
    // "07/12" becomes 0, 7, 10, 1, 2: one glyph for each character, so columns stay aligned with
    // the text.
    for (const char c : str) glyphs.push_back(c >= '0' && c <= '9' ? c - '0' : kDash);
    return glyphs;
}

void RankLayer::start()
{
    // update() needs this scale too. Before a first GUI pass it would otherwise find the zero
    // matrix and ignore the drag.
    guiMatrix = ConstOfMenu::getMatrix(engine().device());
    showStored();
    // Twenty rows give 19 * 20 - 192 = 188 units of overflow; ten give -2, which update() treats
    // as 0. The rows must be loaded first.
    maxHeight = numSize * static_cast<int>(showRecords.size()) - static_cast<int>(kVisibleHeight);
}

void RankLayer::showStored()
{
    showRecords = listable(Result::LoadDataAdvance(engine().prefs()));
    platform::trace::event("leaderboard", {{"menu", std::string("layers")},
                                           {"order", std::string("date")},
                                           {"rows", static_cast<int>(showRecords.size())}});
}

void RankLayer::showByScore()
{
    // The store does not change while the menu is up; sort a long list once, not at every press.
    const std::string stored = engine().prefs().getString(prefkeys::gameData);
    // The stored text serves as the cache key. The empty test covers the first press, when
    // m_sortedFrom is still empty and would match an empty store.
    if (m_sorted.empty() || stored != m_sortedFrom) {
        m_sorted = listable(Result::LoadDataAdvance(engine().prefs()));
        RecordsSort(m_sorted);
        m_sortedFrom = stored;
    }
    showRecords = m_sorted;
    platform::trace::event("leaderboard", {{"menu", std::string("layers")},
                                           {"order", std::string("score")},
                                           {"rows", static_cast<int>(showRecords.size())},
                                           {"first", showRecords.empty() ? std::string() : showRecords.front()}});
}

void RankLayer::update()
{
    const platform::Input& input = engine().input();
    const float pointerY = input.mousePosition().y;
    if (input.getMouseButtonDown(0)) {
        oldPosY = pointerY;
        m_dragging = true;
    }
    if (!input.getMouseButton(0)) {
        m_dragging = false;
        return;
    }
    const float perUnit = menugui::pixelsPerUnit(guiMatrix);
    // The scale is a divisor below, so a matrix without a positive one stops the drag here.
    if (!m_dragging || perUnit <= 0.0f) return;
    currPosY = pointerY;
    // Ten rows or fewer fit the box: the range is the single offset 0, never an inverted one.
    const float lowest = -static_cast<float>(std::max(0, maxHeight));
    // At 2 pixels per unit, a pointer y that grows by 30 lowers groupY by 15 and moves the list
    // up.
    groupY = std::clamp(groupY - (currPosY - oldPosY) / perUnit, lowest, 0.0f);
    // The reference point follows the pointer even when the offset was clamped, so turning back at
    // the end of the list takes effect at once.
    oldPosY = currPosY;
}

void RankLayer::onGUI()
{
    if (!menugui::begin(engine(), guiMatrix)) return;
    platform::Gui& gui = engine().gui();
    menugui::drawBackdrop(engine(), bg);
    // Ten units higher than the design has it: the frame's lower edge stays clear of the advert
    // banner along the screen's bottom (up to 44 units high).
    gui.drawTexture({150.0f, 140.0f, 530.0f, 294.0f}, box);
    // Both buttons work on copies, so the shared style keeps its own pictures.
    platform::GuiStyle byDate = style, byScore = style;
    byDate.normal = date;
    byScore.normal = score;
    if (dateDown) byDate.active = dateDown;
    if (scoreDown) byScore.active = scoreDown;
    // A press replaces showRecords before the rows are drawn below, so the new order shows in the
    // same pass.
    if (gui.button({230.0f, 170.0f, 130.0f, 40.0f}, "", byDate)) showStored();
    if (gui.button({470.0f, 170.0f, 130.0f, 40.0f}, "", byScore)) showByScore();
    gui.beginGroup({177.0f, 210.0f, 476.0f, kVisibleHeight});
    // The outer group is the fixed window; this inner one has the height of the whole list and is
    // shifted by groupY inside it.
    gui.beginGroup({0.0f, groupY, 476.0f, static_cast<float>(numSize) * static_cast<float>(showRecords.size())});
    if (!showRecords.empty() && !showRecords.front().empty()) DrawRecrods(showRecords);
    gui.endGroup();
    gui.endGroup();
    // An empty board says so, in the player's language, across its rows.
    if (showRecords.empty()) {
        gui.label({330.0f, 290.0f, 300.0f, 60.0f}, text(Text::NoRecordsYet, engine().device().language));
    }
}

void RankLayer::drawGlyphs(const std::string& text, int firstColumn, int row)
{
    platform::Gui& gui = engine().gui();
    const std::vector<int> glyphs = StringToNumber(text);
    const float size = static_cast<float>(numSize);
    for (std::size_t j = 0; j < glyphs.size(); ++j) {
        const std::size_t glyph = static_cast<std::size_t>(glyphs[j]);
        // A glyph without a picture is skipped but keeps its column.
        if (glyph >= textures.size()) continue;
        gui.drawTexture(
            {size * static_cast<float>(firstColumn + static_cast<int>(j)), size * static_cast<float>(row), size, size},
            textures[glyph]);
    }
}

void RankLayer::DrawRecrods(const std::vector<std::string>& records)
{
    // Rows scrolled out of the box are clipped anyway; with thousands of records, recording them
    // all would cost a frame.
    const float size = static_cast<float>(numSize);
    // With groupY at -100 and rows of 19 units, first is floor(5.26) = 5 and last is ceil(15.37) =
    // 16, so rows 5 to 15 are drawn, including those partly visible.
    const int first = std::max(0, static_cast<int>(std::floor(-groupY / size)));
    const int last = static_cast<int>(std::ceil((kVisibleHeight - groupY) / size));
    for (int r = first; r < last && r < static_cast<int>(records.size()); ++r) {
        const auto parts = parseRecord(records[static_cast<std::size_t>(r)]);
        if (!parts) continue;
        // Column 1 starts at x = 19 and column 17 at x = 323, which leaves sixteen columns for the
        // date.
        drawGlyphs(std::string(parts->date), 1, r);
        drawGlyphs(std::string(parts->score), 17, r);
    }
}

}  // namespace pool
