// The Chinese font cut to the game's texts (tools/fontcut): it draws every text of the wording
// table and of the game's own texts, in all three columns, and little more.
#include "foundation/Texts.h"
#include "foundation/Wording.h"

#include "platform/gui/FontFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using pool::WordingColumn;

const fs::path kCut = fs::path(SOLOPOOL_BUILD_DIR) / "fonts" / "chinese.ttf";

std::string hex(char32_t c)
{
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

std::vector<char32_t> glyphsOf(const std::string& text)
{
    std::vector<char32_t> codes;
    platform::forEachCodePoint(text, [&codes](char32_t c) {
        if (c >= 0x20) codes.push_back(c);  // line breaks are no glyphs
    });
    return codes;
}

TEST(FontCut, DrawsEveryTextOfEveryColumn)
{
    if (!fs::exists(kCut)) GTEST_SKIP() << "this build has no cut font (fontTools' pyftsubset is not installed)";
    struct Column {
        WordingColumn column;
        const char* name;
    };
    const Column columns[] = {{WordingColumn::English, "English"},
                              {WordingColumn::Simplified, "simplified"},
                              {WordingColumn::Traditional, "traditional"}};
    int chinese = 0;
    for (const Column& c : columns) {
        std::vector<std::pair<std::string, std::string>> texts;  // where, text
        for (int i = 0; i < pool::kWordingCount; ++i) {
            texts.emplace_back("wording " + std::to_string(i), pool::wording(i, c.column));
        }
        for (std::size_t i = 0; i < pool::textCount(); ++i) {
            texts.emplace_back("text " + std::to_string(i), pool::text(static_cast<pool::Text>(i), c.column));
        }
        for (const auto& [where, text] : texts) {
            const std::vector<char32_t> codes = glyphsOf(text);
            chinese +=
                static_cast<int>(std::count_if(codes.begin(), codes.end(), [](char32_t g) { return g >= 0x3000; }));
            std::string error;
            for (char32_t missing : platform::missingGlyphs(kCut, codes, error)) {
                ADD_FAILURE() << c.name << " " << where << " \"" << text << "\": no glyph for " << hex(missing) << " "
                              << error;
            }
        }
    }
    EXPECT_GT(chinese, 100) << "the Chinese columns were read";
}

// The cut keeps what the atlas always holds (Latin letters, digits, signs) wherever the font it
// was cut from has it, drops what no text uses, and is a small part of the original.
TEST(FontCut, KeepsTheLatinSetAndDropsTheRest)
{
    if (!fs::exists(kCut)) GTEST_SKIP() << "this build has no cut font (fontTools' pyftsubset is not installed)";
    std::string error;
    const std::vector<char32_t> always = platform::alwaysDrawnCodePoints();
    const std::vector<char32_t> missing = platform::missingGlyphs(kCut, always, error);
    ASSERT_TRUE(error.empty()) << error;
    for (char32_t c = 'A'; c <= 'Z'; ++c) EXPECT_EQ(std::count(missing.begin(), missing.end(), c), 0) << hex(c);
    for (char32_t c = '0'; c <= '9'; ++c) EXPECT_EQ(std::count(missing.begin(), missing.end(), c), 0) << hex(c);

    // Characters no text of the game uses: the cut has none of them.
    const std::vector<char32_t> unused = {0x9F98, 0x7228, 0x9EA4, 0x9C7B};  // 龘 爨 麤 鱻
    EXPECT_EQ(platform::missingGlyphs(kCut, unused, error), unused);

    const fs::path source = platform::installedChineseFont();
    if (source.empty()) return;  // cut from a font named at configure time
    const std::vector<char32_t> missingInSource = platform::missingGlyphs(source, always, error);
    EXPECT_EQ(missing, missingInSource) << "the cut lost glyphs of the Latin set that " << source << " has";
    EXPECT_TRUE(platform::missingGlyphs(source, unused, error).empty()) << "the original has them";
    EXPECT_LT(fs::file_size(kCut) * 10, fs::file_size(source)) << "the cut is not a tenth of " << source;
}

// The cut holds the tables' code points only, so a text the game draws must live in a table: no
// string of the game's code outside them spells anything beyond ASCII (which every page holds).
TEST(FontCut, NoTextOfTheGameLivesOutsideTheTables)
{
    const fs::path root = SOLOPOOL_SOURCE_DIR;
    const fs::path tables[] = {"foundation/Wording.cpp", "foundation/Texts.cpp", "foundation/ProductSettings.h"};
    std::vector<std::string> found;
    for (const char* folder :
         {"app", "scenes", "hud", "menu", "shot", "ads", "table", "match", "foundation", "platform"}) {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder)) {
            const fs::path file = entry.path();
            if (file.extension() != ".cpp" && file.extension() != ".h") continue;
            const fs::path relative = fs::relative(file, root);
            if (std::find(std::begin(tables), std::end(tables), relative) != std::end(tables)) continue;
            std::ifstream in(file);
            int number = 0;
            for (std::string line; std::getline(in, line);) {
                ++number;
                // The string literals of the line's code, up to a comment.
                bool inString = false, beyondAscii = false;
                for (std::size_t i = 0; i < line.size(); ++i) {
                    const char c = line[i];
                    if (inString) {
                        if (c == '\\') {
                            ++i;
                        } else if (c == '"') {
                            inString = false;
                        } else if (static_cast<unsigned char>(c) >= 0x80) {
                            beyondAscii = true;
                        }
                    } else if (c == '"') {
                        inString = true;
                    } else if (c == '\'' && i + 2 < line.size()) {
                        i += line[i + 1] == '\\' ? 3 : 2;  // a character literal, '"' among them
                    } else if (c == '/' && i + 1 < line.size() && line[i + 1] == '/') {
                        break;
                    }
                }
                if (beyondAscii) found.push_back(relative.string() + ":" + std::to_string(number) + ": " + line);
            }
        }
    }
    for (const std::string& place : found) ADD_FAILURE() << place << "\n  (put the text into foundation/Texts.cpp)";
}

TEST(FontCut, AFileThatIsNoFontHasNoGlyphs)
{
    const fs::path bad = fs::temp_directory_path() / "solopool-not-a-font.ttf";
    {
        std::FILE* f = std::fopen(bad.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("not a font", f);
        std::fclose(f);
    }
    const std::vector<char32_t> wanted = {'A', 0x53F0};
    for (const fs::path& file : {bad, fs::temp_directory_path() / "solopool-no-such-font.ttf"}) {
        SCOPED_TRACE(file.string());
        std::string error;
        EXPECT_EQ(platform::missingGlyphs(file, wanted, error), wanted);
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    }
    fs::remove(bad);
}

}  // namespace
