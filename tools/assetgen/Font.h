#pragma once

#include "assetgen/Mask.h"

#include <memory>
#include <string_view>

namespace assetgen {

enum class Face { Regular, Bold };

/// Turns text into coverage masks. It uses the system's DejaVu Sans (or another font file
/// found on the machine) through FreeType; when neither is there it falls back to a small
/// built-in stroke font, so the art can always be built.
class Font {
public:
    /// The font shared by all pictures, loaded on first use. Safe to use from several threads.
    static const Font& shared();

    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// True when no font file could be used and the built-in font draws the text.
    bool usesFallback() const;

    /// Advance width of UTF-8 `text` at `size` pixels per em.
    float width(std::string_view text, float size, Face face) const;
    /// Height of a capital letter at `size`: used to centre a line vertically.
    float capHeight(float size, Face face) const;
    /// Coverage of `text` with its baseline starting at (x, baseline).
    Mask render(std::string_view text, float x, float baseline, float size, Face face) const;

private:
    float unlockedWidth(std::string_view text, float size, Face face) const;

    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

/// Decodes one code point from UTF-8, advancing `pos`; malformed bytes yield '?'.
char32_t nextCodePoint(std::string_view text, std::size_t& pos);

}  // namespace assetgen
