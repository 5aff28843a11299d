#include "foundation/Texts.h"

#include <cassert>
#include <iterator>

namespace pool {
namespace {

struct Entry {
    Text id;
    std::string english;
    std::string simplified;
    std::string traditional;
};

// In the order of the enum; a check below keeps the two in step.
const Entry kEntries[] = {
    // Leaderboards
    {Text::NoRecordsYet, "No records yet", "暂无记录", "暫無記錄"},
    // Table setting
    {Text::TableClassic, "Table: Classic", "球台：经典", "球台：經典"},
    {Text::TableReal, "Table: Real", "球台：真实", "球台：真實"},
    {Text::TableFromNextRack, "Plays from the next rack", "下一局起生效", "下一局起生效"},
};

}  // namespace

std::size_t textCount() { return std::size(kEntries); }

const std::string& text(Text id, WordingColumn column)
{
    const auto index = static_cast<std::size_t>(id);
    assert(index < std::size(kEntries) && kEntries[index].id == id && "text table out of step with Text");
    const Entry& e = kEntries[index];
    switch (column) {
    case WordingColumn::Simplified: return e.simplified;
    case WordingColumn::Traditional: return e.traditional;
    default: return e.english;
    }
}

const std::string& text(Text id, platform::SystemLanguage language) { return text(id, wordingColumn(language)); }

}  // namespace pool
