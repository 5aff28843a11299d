/*
 * Lists the places where fonts may lie and checks which glyphs a font file really has. The two
 * path tables are static and go out as spans, so callers never own or free them.
 * installedChineseFont() only tests that a file exists, while missingGlyphs() opens the font
 * through FreeType and closes it again on each way out.
 */
#include "platform/gui/FontFiles.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <system_error>

namespace platform {

namespace {

// Order is preference: installedChineseFont() returns the first entry that exists, so a new path
// belongs where its quality ranks it.
const char* const kChineseFonts[] = {
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
    "/usr/share/fonts/truetype/arphic/uming.ttc",
    "/system/fonts/NotoSansCJK-Regular.ttc",
    "/system/fonts/DroidSansFallback.ttf",
    "/System/Library/Fonts/PingFang.ttc",
};
const char* const kLatinFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/system/fonts/Roboto-Regular.ttf",
};

}  // namespace

std::span<const char* const> chineseFontFiles() { return kChineseFonts; }

std::span<const char* const> latinFontFiles() { return kLatinFonts; }

std::filesystem::path installedChineseFont()
{
    for (const char* path : kChineseFonts) {
        std::error_code ec;
        // With the error_code overload a path that can't be examined counts as absent instead of
        // throwing, and the search goes on.
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    return {};
}

std::vector<char32_t> alwaysDrawnCodePoints()
{
    std::vector<char32_t> codes;
    for (char32_t c = 0x20; c < 0x7F; ++c) codes.push_back(c);
    // 0x7F to 0x9F are control codes and stay out, which leaves 95 + 96 + 1 = 192 entries.
    for (char32_t c = 0xA0; c <= 0xFF; ++c) codes.push_back(c);
    codes.push_back(0xFFFD);
    return codes;
}

std::vector<char32_t> missingGlyphs(const std::filesystem::path& font, const std::vector<char32_t>& wanted,
                                    std::string& error)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        error = "FreeType did not start";
        return wanted;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library, font.string().c_str(), 0, &face) != 0) {
        error = "'" + font.string() + "' is not a font FreeType can read";
        FT_Done_FreeType(library);
        return wanted;
    }
    std::vector<char32_t> missing;
    for (char32_t c : wanted) {
        // FreeType returns index 0 for a character the font doesn't map.
        if (FT_Get_Char_Index(face, c) == 0) missing.push_back(c);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return missing;
}

}  // namespace platform
