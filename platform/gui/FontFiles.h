#pragma once
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace platform {

/// The Chinese fonts of Debian's font packages, Android and Apple systems, best first.
std::span<const char* const> chineseFontFiles();
/// Latin fonts for a machine without any Chinese one.
std::span<const char* const> latinFontFiles();
/// The first of chineseFontFiles() that is on this machine, or an empty path.
std::filesystem::path installedChineseFont();

/// Where a build that cuts the Chinese font to the game's texts puts the cut, inside an asset
/// folder.
inline constexpr const char* kCutChineseFont = "fonts/chinese.ttf";

/// The code points every font page holds before any text asks for them: printable ASCII,
/// Latin-1's letters and signs, and U+FFFD, which stands in for broken UTF-8.
std::vector<char32_t> alwaysDrawnCodePoints();

/// Calls `fn` with each code point of UTF-8 text, in order; a broken sequence gives U+FFFD and
/// moves on by one byte.
template <class Fn>
void forEachCodePoint(const std::string& text, Fn&& fn)
{
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = s + text.size();
    while (s < end) {
        const unsigned c = *s;
        const int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        bool ok = extra >= 0 && end - s > extra;
        unsigned code = extra > 0 ? c & (0x7Fu >> (extra + 1)) : c;
        for (int i = 1; ok && i <= extra; ++i) {
            ok = (s[i] & 0xC0) == 0x80;
            code = (code << 6) | (s[i] & 0x3Fu);
        }
        if (!ok) {
            fn(0xFFFDu);
            ++s;
            continue;
        }
        fn(code);
        s += extra + 1;
    }
}

/// The code points of `wanted` for which the font file has no glyph (face 0 of a collection).
/// An unreadable file is no font: every code point is missing, and `error` says why.
std::vector<char32_t> missingGlyphs(const std::filesystem::path& font, const std::vector<char32_t>& wanted,
                                    std::string& error);

}  // namespace platform
