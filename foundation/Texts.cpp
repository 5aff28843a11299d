/*
 * Keeps the texts in one constant table with a row per enum value, and finds a row by using that
 * value as its index. A device language is first mapped to a column, and both lookups hand out a
 * reference into the table. Only the placeholder variant makes a copy, which it then fills in.
 */
#include "foundation/Texts.h"

#include <cassert>
#include <iterator>

namespace pool {
namespace {

// The strings are built during static initialization, so a static initializer in another file must
// not count on them being ready.
struct Entry {
    // Repeats the row's own position as an enum value, which lets a lookup notice a missing or
    // swapped row.
    Text id;
    std::string english;
    std::string simplified;
    std::string traditional;
};

// In the order of the enum; a check below keeps the two in step.
const Entry kEntries[] = {
    // Leaderboards
    {Text::NoRecordsYet, "No records yet", "暂无记录", "暫無記錄"},
    // Outcome windows
    {Text::ReasonOtherGroup, "The {n} dropped: it is not your group.", "{n}号球进袋：它不是你的一组。",
     "{n}號球進袋：它不是你的一組。"},
    {Text::ReasonEarlyEight, "The 8 went down before your group was cleared.", "你的一组还没清完，8号球就进袋了。",
     "你的一組還沒清完，8號球就進袋了。"},
    {Text::ReasonEightNotLast, "The 8 went down while other balls were still on the table.",
     "台面上还有其他球，8号球就进袋了。", "檯面上還有其他球，8號球就進袋了。"},
    {Text::ReasonTimeUp, "Time is up.", "时间到了。", "時間到了。"},
    {Text::ReasonCleared, "Table cleared: the 8 went down last.", "清台成功：8号球最后进袋。",
     "清檯成功：8號球最後進袋。"},
    {Text::WinStrokes, "Strokes: {n}", "击球数：{n}", "擊球數：{n}"},
    {Text::WinTimeLeft, "Time left: {n}", "剩余时间：{n}", "剩餘時間：{n}"},
    // Notices
    {Text::NoticeRulesEight, "8-ball: a ball of the other group, or the 8 too early, ends the match, in practice too.",
     "8球：打进另一组的球或过早打进8号球即结束本局，练习模式也一样。",
     "8球：打進另一組的球或過早打進8號球即結束本局，練習模式也一樣。"},
    {Text::NoticeRulesNine, "9-ball: the 8 before the last ball ends the match, in practice too.",
     "9球：8号球不是最后进袋即结束本局，练习模式也一样。", "9球：8號球不是最後進袋即結束本局，練習模式也一樣。"},
    {Text::NoticeCueBallRespotted, "The cue ball went in: it is back on its spot.", "母球进袋：已放回原位。",
     "母球進袋：已放回原位。"},
    {Text::NoticeGroupSolids, "Your group: solids, 1 to 7.", "你的一组：全色球1至7号。", "你的一組：全色球1至7號。"},
    {Text::NoticeGroupStripes, "Your group: stripes, 9 to 15.", "你的一组：花色球9至15号。",
     "你的一組：花色球9至15號。"},
    {Text::NoticeOtherGroupDropped, "The {n} dropped too: free this time, forbidden from now on.",
     "{n}号球也进袋了：这次无妨，之后不可再进。", "{n}號球也進袋了：這次無妨，之後不可再進。"},
    {Text::NoticeWrongFirstContact, "First contact was the {n}, not your group: no foul in solo play.",
     "先碰到的是{n}号球，不是你的一组：单人模式不算犯规。", "先碰到的是{n}號球，不是你的一組：單人模式不算犯規。"},
    // Level buttons
    {Text::LevelHard, "Hard · 8-ball", "困难 · 8球", "困難 · 8球"},
    {Text::LevelEasy, "Easy · 9-ball", "简单 · 9球", "簡單 · 9球"},
    // Table setting
    {Text::TableClassic, "Table: Classic", "球台：经典", "球台：經典"},
    {Text::TableReal, "Table: Real", "球台：真实", "球台：真實"},
    {Text::TableFromNextRack, "Plays from the next rack", "下一局起生效", "下一局起生效"},
};

}  // namespace

std::size_t textCount() { return std::size(kEntries); }

// The reference stays valid until the program's statics are destroyed, since the table is
// constant.
const std::string& text(Text id, WordingColumn column)
{
    const auto index = static_cast<std::size_t>(id);
    // The bound is tested first, so the row is read only when it exists. This runs per lookup and
    // only in builds that keep assert, so a misplaced row shows up when its text is asked for.
    assert(index < std::size(kEntries) && kEntries[index].id == id && "text table out of step with Text");
    const Entry& e = kEntries[index];
    switch (column) {
    case WordingColumn::Simplified: return e.simplified;
    case WordingColumn::Traditional: return e.traditional;
    // Takes English and also a column value outside the enum, so the function always returns a
    // text.
    default: return e.english;
    }
}

const std::string& text(Text id, platform::SystemLanguage language) { return text(id, wordingColumn(language)); }

std::string textWith(Text id, WordingColumn column, const std::string& value)
{
    std::string out = text(id, column);
    const std::size_t at = out.find("{n}");
    // The 3 is the length of "{n}". For "Strokes: {n}" and the value "12", at is 9 and the result
    // is "Strokes: 12". Only the first placeholder is replaced, and a text without one comes back
    // unchanged.
    if (at != std::string::npos) out.replace(at, 3, value);
    return out;
}

}  // namespace pool
