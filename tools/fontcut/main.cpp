// fontchars: the code points of every text the game draws with its font, for cutting the
// Chinese font down to them at build time. The texts come from the game's own tables, so a text
// added there is in the next cut.
//
//   fontchars FILE           writes the code points to FILE, one "U+XXXX" a line (a unicodes
//                            file of fontTools' subsetter)
//   fontchars --source-font  prints the Chinese font the game would find on this machine
#include "foundation/ProductSettings.h"
#include "foundation/Texts.h"
#include "foundation/Wording.h"

#include "platform/gui/FontFiles.h"

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <string_view>

namespace {

std::set<char32_t> gameCodePoints()
{
    std::set<char32_t> codes;
    auto add = [&codes](const std::string& text) {
        platform::forEachCodePoint(text, [&codes](char32_t c) { codes.insert(c); });
    };
    for (pool::WordingColumn column :
         {pool::WordingColumn::English, pool::WordingColumn::Simplified, pool::WordingColumn::Traditional}) {
        for (int i = 0; i < pool::kWordingCount; ++i) add(pool::wording(i, column));
        for (std::size_t i = 0; i < pool::textCount(); ++i) add(pool::text(static_cast<pool::Text>(i), column));
    }
    const pool::ProductSettings& product = pool::ProductSettings::current();
    for (const std::string* title : {&product.titleEnglish, &product.titleSimplified, &product.titleTraditional}) {
        add(*title);
    }
    // Numbers, dates, the advert placeholders' English and a broken text's stand-in.
    for (char32_t c : platform::alwaysDrawnCodePoints()) codes.insert(c);
    // Line breaks are not glyphs.
    for (char32_t c = 0; c < 0x20; ++c) codes.erase(c);
    return codes;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fontchars FILE | fontchars --source-font\n");
        return 2;
    }
    if (std::string_view(argv[1]) == "--source-font") {
        const std::filesystem::path font = platform::installedChineseFont();
        if (font.empty()) {
            std::fprintf(stderr, "fontchars: no Chinese font on this machine (install fonts-wqy-microhei)\n");
            return 1;
        }
        std::printf("%s\n", font.string().c_str());
        return 0;
    }
    std::ofstream out(argv[1]);
    for (char32_t c : gameCodePoints()) {
        char line[16];
        std::snprintf(line, sizeof line, "U+%04X\n", static_cast<unsigned>(c));
        out << line;
    }
    if (!out.flush()) {
        std::fprintf(stderr, "fontchars: cannot write '%s'\n", argv[1]);
        return 1;
    }
    return 0;
}
