#pragma once
#include "foundation/Wording.h"

#include <cstddef>
#include <string>

namespace pool {

/// The game's own texts beyond the design's twenty-entry wording table: explanations, notices
/// and labels added for players on phones. Each has the same three columns as the wording table.
/// Entries are grouped by the screen that shows them; add new ones at the end of their group.
enum class Text {
    // Leaderboards
    NoRecordsYet,
    // Outcome windows: why the match ended ({n}: a ball's number), the strokes, the time left
    ReasonOtherGroup,
    ReasonEarlyEight,
    ReasonEightNotLast,
    ReasonTimeUp,
    ReasonCleared,
    WinStrokes,
    WinTimeLeft,
    // Notices after strokes that matter ({n}: a ball's number)
    NoticeRulesEight,
    NoticeRulesNine,
    NoticeCueBallRespotted,
    NoticeGroupSolids,
    NoticeGroupStripes,
    NoticeOtherGroupDropped,
    NoticeWrongFirstContact,
    // Level buttons
    LevelHard,
    LevelEasy,
    // Table setting (the HUD's settings menu and the layered menu's sound layer)
    TableClassic,
    TableReal,
    TableFromNextRack,
};

/// How many texts there are; `Text` values run from 0 to one less.
std::size_t textCount();

/// The text of `id` in a column of the wording table.
const std::string& text(Text id, WordingColumn column);
const std::string& text(Text id, platform::SystemLanguage language);
/// The text of `id` with its "{n}" replaced by `value`.
std::string textWith(Text id, WordingColumn column, const std::string& value);

}  // namespace pool
