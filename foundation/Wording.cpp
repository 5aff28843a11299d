/*
 * Finds a text by its index and a device language. The language overload of wording() picks a
 * column through wordingColumn() and passes it to the column overload, which reads a table built
 * once and kept until the process ends, so the references it returns stay valid.
 */
#include "foundation/Wording.h"
#include "foundation/ProductSettings.h"

#include <array>
#include <cassert>

namespace pool {
namespace {

struct Entry {
    std::string english;
    std::string simplified;
    std::string traditional;
};

const std::array<Entry, kWordingCount>& table()
{
    const ProductSettings& product = ProductSettings::current();
    // Built on the first call, when the product titles are copied in: ProductSettings::use() has
    // to run before that, as a later call leaves row 6 as it was. A text's index is its position
    // here, so a row inserted in the middle shifts all those after it. Too many rows fail to
    // compile, while missing ones at the end read as empty strings.
    static const std::array<Entry, kWordingCount> entries{{
        {"Hit any balls into the pockets (except black No. 8 ball)", "可以击打任意色球进洞 (黑色8号球除外)",
         "可以擊打任意色球進洞 (黑色8號球除外)"},
        {"Hit all the solid-colored balls (No. 1 ~7) into the pockets (except the No. 8 ball)",
         "请将所有全色球 (1~7号) 击打入袋 (黑色8号球除外)", "請將所有全色球 (1~7號) 擊打入袋 (黑色8號球除外)"},
        {"Hit all the striped balls (No. 9 ~15) into the pockets (except the No. 8 ball)",
         "请将所有花色球 (9~15号) 击打入袋 (黑色8号球除外)", "請將所有花色球 (9~15號) 擊打入袋 (黑色8號球除外)"},
        {"First, hit all the balls except the black No. 8 ball into the pockets", "请先将黑色8号球以外的所有球击打入袋",
         "請先將黑色8號球以外的所有球擊打入袋"},
        {"Hit the black No. 8 ball into the pockets", "请将黑色8号球击打入袋", "請將黑色8號球擊打入袋"},
        {"Score", "分数", "分數"},
        {product.titleEnglish, product.titleSimplified, product.titleTraditional},
        {"Select Level", "选 择 等 级", "選擇等級"},
        {"Select Mode", "选 择 模 式", "選擇模式"},
        {"Leaderboard", "排 行 榜", "排行榜"},
        {"Practice", "练习模式", "練習模式"},
        {"Time Trial", "计时模式", "計時模式"},
        {"Easy", "简单", "簡單"},
        {"Hard", "困难", "困難"},
        {"Start", "开始游戏", "開始遊戲"},
        {"Game Complete", "游戏胜利", "遊戲勝利"},
        {"Game Fail", "游戏失败", "遊戲失敗"},
        {"Rank", "排名", "排名"},
        {"Score", "分数", "分數"},
        {"Date", "日期", "日期"},
    }};
    return entries;
}

}  // namespace

WordingColumn wordingColumn(platform::SystemLanguage language)
{
    switch (language) {
    case platform::SystemLanguage::Chinese:
    case platform::SystemLanguage::ChineseSimplified: return WordingColumn::Simplified;
    case platform::SystemLanguage::ChineseTraditional: return WordingColumn::Traditional;
    default: return WordingColumn::English;
    }
}

const char* pictureSuffix(WordingColumn column)
{
    switch (column) {
    case WordingColumn::Simplified: return "_zhHans";
    case WordingColumn::Traditional: return "_zhHant";
    default: return "";
    }
}

const std::string& wording(int index, WordingColumn column)
{
    // The assert is gone in builds with NDEBUG and the array's operator[] need not check its
    // index, so callers must keep to the range themselves.
    assert(index >= 0 && index < kWordingCount && "wording index out of 0..19");
    const Entry& e = table()[static_cast<std::size_t>(index)];
    switch (column) {
    case WordingColumn::Simplified: return e.simplified;
    case WordingColumn::Traditional: return e.traditional;
    default: return e.english;
    }
}

const std::string& wording(int index, platform::SystemLanguage language)
{
    return wording(index, wordingColumn(language));
}

}  // namespace pool
