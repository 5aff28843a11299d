/*
 * Checks the lookup of interface texts by index and language, the rule that calls a screen a
 * tablet, and the texts looked up by id. Most tests walk a table or all indexes, and a trace or
 * message names the failing row, since EXPECT lets the loop go on. No test leaves state behind, so
 * they can run in any order.
 */
#include "foundation/Settings.h"
#include "foundation/Texts.h"
#include "foundation/Wording.h"

#include "platform/device/Device.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::SystemLanguage;
using pool::wording;

TEST(Wording, ColumnFollowsTheLanguage)
{
    struct Case {
        const char* code;
        int index;
        const char* text;
    };
    // Codes come with an underscore or a hyphen, with a region or a script, or bare. Plain "zh"
    // must land in the simplified column, "zh_HK" in the traditional one, and "ja" and "fr" fall
    // back to English. Entry 9 differs between the two Chinese columns only by its spaces, so the
    // texts have to match to the character.
    const Case cases[] = {
        {"en_US", 0, "Hit any balls into the pockets (except black No. 8 ball)"},
        {"zh", 0, "可以击打任意色球进洞 (黑色8号球除外)"},
        {"zh_CN", 4, "请将黑色8号球击打入袋"},
        {"zh-Hans", 7, "选 择 等 级"},
        {"zh_TW", 4, "請將黑色8號球擊打入袋"},
        {"zh-Hant", 7, "選擇等級"},
        {"zh_HK", 9, "排行榜"},
        {"zh_CN", 9, "排 行 榜"},
        {"ja", 13, "Hard"},
        {"fr", 12, "Easy"},
        {"de_DE", 2, "Hit all the striped balls (No. 9 ~15) into the pockets (except the No. 8 ball)"},
        {"zh_TW", 1, "請將所有全色球 (1~7號) 擊打入袋 (黑色8號球除外)"},
        {"zh", 19, "日期"},
        {"en", 16, "Game Fail"},
        {"zh_TW", 15, "遊戲勝利"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " #" + std::to_string(c.index));
        EXPECT_EQ(wording(c.index, platform::languageFromCode(c.code)), c.text);
    }
}

TEST(Wording, EveryEntryHasThreeTextsAndTheTitleIsTheProducts)
{
    const SystemLanguage languages[] = {SystemLanguage::English, SystemLanguage::ChineseSimplified,
                                        SystemLanguage::ChineseTraditional};
    // Only emptiness is checked here, so a new entry with a column left blank fails without
    // needing a row of its own.
    for (int i = 0; i < pool::kWordingCount; ++i) {
        SCOPED_TRACE(i);
        for (SystemLanguage l : languages) EXPECT_FALSE(wording(i, l).empty());
    }
    EXPECT_EQ(wording(6, SystemLanguage::English), "Solo Pool");
    EXPECT_EQ(wording(6, SystemLanguage::ChineseSimplified), "单人台球");
    EXPECT_EQ(wording(6, SystemLanguage::ChineseTraditional), "單人撞球");
    // The generic Chinese value reads the simplified column, other languages the English one.
    for (int i = 0; i < pool::kWordingCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(wording(i, SystemLanguage::Chinese), wording(i, SystemLanguage::ChineseSimplified));
        EXPECT_EQ(wording(i, SystemLanguage::Other), wording(i, SystemLanguage::English));
    }
}

// Indexes 5 and 18 hold the same word, so a change to one must be made to the other in each
// column.
TEST(Wording, ScoreIsTwoEntriesWithOneText)
{
    for (SystemLanguage l : {SystemLanguage::English, SystemLanguage::ChineseSimplified,
                             SystemLanguage::ChineseTraditional, SystemLanguage::Other}) {
        EXPECT_EQ(wording(5, l), wording(18, l));
    }
    EXPECT_EQ(wording(18, SystemLanguage::ChineseTraditional), "分數");
    EXPECT_EQ(wording(5, SystemLanguage::ChineseSimplified), "分数");
}

TEST(Tablet, LargerSidePlatformAndDiagonal)
{
    struct Case {
        const char* what;
        int width, height;
        float dpi;
        const char* platform;
        bool tablet;
    };
    // A tablet needs Android or iOS, a larger side of at least 800 and a diagonal of at least 6.5
    // inches. 1280 x 720 at 320 dpi is 1469 / 320 = 4.6 inches, too small. At 10 dpi the diagonal
    // is over 90 inches, so those rows test the side alone. A dpi of 0 leaves out the diagonal.
    const Case cases[] = {
        {"phone, about 4.6 inches", 1280, 720, 320, "Android", false},
        {"tablet, about 9.4 inches", 1280, 800, 160, "Android", true},
        {"portrait tablet", 800, 1280, 160, "Android", true},
        {"iPad", 2048, 1536, 264, "iOS", true},
        {"desktop screen", 2048, 1536, 96, "Linux", false},
        {"windows", 1920, 1080, 96, "Windows", false},
        {"larger side 799", 799, 480, 10, "Android", false},
        {"larger side exactly 800", 800, 480, 10, "Android", true},
        {"no dpi reading on a big screen", 1024, 600, 0, "Android", true},
        {"no dpi reading on a small screen", 640, 480, 0, "iOS", false},
        {"diagonal exactly 6.5 inches", 800, 1920, 320, "Android", true},  // 2.5 by 6 inches
        {"just short of 6.5 inches", 800, 1920, 320.1f, "Android", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(pool::isTabletScreen(c.width, c.height, c.dpi, c.platform), c.tablet);
    }
}

}  // namespace

TEST(Texts, EachTextHasThreeColumnsInTheOrderOfItsId)
{
    // Without this an empty table would pass, as the loop would never run.
    ASSERT_GT(pool::textCount(), 0u);
    for (std::size_t i = 0; i < pool::textCount(); ++i) {
        // The cast relies on the ids running from 0 without gaps, in the order of the table.
        const auto id = static_cast<pool::Text>(i);
        for (auto column :
             {pool::WordingColumn::English, pool::WordingColumn::Simplified, pool::WordingColumn::Traditional}) {
            EXPECT_FALSE(pool::text(id, column).empty()) << "text " << i;
        }
        EXPECT_NE(pool::text(id, pool::WordingColumn::English), pool::text(id, pool::WordingColumn::Simplified))
            << "text " << i << " has no Chinese of its own";
    }
    EXPECT_EQ(pool::text(pool::Text::NoRecordsYet, platform::SystemLanguage::ChineseTraditional), "暫無記錄");
}
