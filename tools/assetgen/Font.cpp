/*
 * Measures UTF-8 text and turns it into coverage masks, with FreeType when it is compiled in and
 * both a regular and a bold face open, otherwise with stb's easy font. Text is decoded one code
 * point at a time, matched to a face and glyph index, loaded, and placed at a moving pen.
 * Measuring and rendering repeat the same steps, so a line comes out as wide as it was measured.
 * Sizing a face and loading a glyph change state inside the shared faces, so the public measuring
 * and drawing methods hold one lock throughout.
 */
#include "assetgen/Font.h"

#if ASSETGEN_HAVE_FREETYPE
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#endif

#include <stb/stb_easy_font.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace assetgen {

// Needs pos below text.size(), because the first byte is read without a check. At least one byte
// is consumed per call, so a loop over the text comes to an end even on malformed input.
char32_t nextCodePoint(std::string_view text, std::size_t& pos)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char c = byte(pos++);
    if (c < 0x80) {
        return c;
    }
    // The high bits of the lead byte give the number of continuation bytes, and its low bits start
    // the value. For E2 80 93, cp goes from 2 to 0x80 to 0x2013, the en dash.
    int extra = 0;
    char32_t cp = 0;
    if ((c & 0xe0) == 0xc0) {
        extra = 1;
        cp = c & 0x1f;
    } else if ((c & 0xf0) == 0xe0) {
        extra = 2;
        cp = c & 0x0f;
    } else if ((c & 0xf8) == 0xf0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        return U'?';
    }
    for (int i = 0; i < extra; ++i) {
        // The byte that breaks the sequence is not consumed, so decoding resumes on it: C3 41
        // gives '?' and then 'A'.
        if (pos >= text.size() || (byte(pos) & 0xc0) != 0x80) {
            return U'?';
        }
        cp = (cp << 6) | (byte(pos++) & 0x3f);
    }
    return cp;
}

namespace {

#if ASSETGEN_HAVE_FREETYPE
// Font files tried in order; the first that opens is used. DejaVu comes with
// fonts-dejavu-core; the CJK font is a second choice that also holds Latin letters.
constexpr std::array kRegularFiles{
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
};
// Ends with the same file as the regular list, so a machine that has only that font still gets
// both faces; regular and bold then look alike.
constexpr std::array kBoldFiles{
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
};
// Chinese characters, for the letters the Latin font lacks. It has no bold cut: bold text
// thickens its outlines instead.
constexpr std::array kCjkFiles{
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/wqy-microhei/wqy-microhei.ttc",
};
// How much bold thickens a fallback glyph, per pixel of size.
constexpr float kFakeBold = 0.04f;
#endif

// The built-in font: stb's easy font draws 6 units of cap height per line of 12.
constexpr float kEasyCapUnits = 7.0f;
// Units that make up one em, so size / kEasyEmUnits is the scale: at size 20 a unit is 2 pixels
// and a capital counts as 14 high.
constexpr float kEasyEmUnits = 10.0f;

// Replaces by code point, not by byte, so a three-byte character becomes a single '?' and the
// fallback line keeps one mark per character.
std::string asciiOnly(std::string_view text)
{
    std::string out;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t cp = nextCodePoint(text, pos);
        out.push_back(cp < 0x80 ? static_cast<char>(cp) : (cp == U'\u2013' || cp == U'\u2014' ? '-' : '?'));
    }
    return out;
}

}  // namespace

// Owns the library and the faces. Whether FreeType is usable is settled once in the constructor;
// code that touches the faces first checks ready().
struct Font::Impl {
    // FreeType faces must not be used by two threads at once.
    std::mutex lock;

#if ASSETGEN_HAVE_FREETYPE
    FT_Library library = nullptr;
    // Regular at 0, bold at 1. After construction either both are set or both are null, which is
    // why ready() tests only the first.
    std::array<FT_Face, 2> faces{nullptr, nullptr};
    // Optional: when null, letters missing from the main face stay with that face.
    FT_Face cjk = nullptr;

    FT_Face face(Face f) const { return faces[f == Face::Bold ? 1 : 0]; }

    // The face that draws `cp`: the Latin one, or the CJK one when only that has the letter.
    struct Glyph {
        FT_Face face;
        FT_UInt index;
        bool fakeBold;
    };
    // Index 0 is FreeType's missing glyph. When the CJK face lacks the letter too, index 0 of the
    // main face is returned, so the loops need no special case for unknown letters.
    Glyph glyph(Face f, char32_t cp) const
    {
        FT_Face main = face(f);
        const FT_UInt index = FT_Get_Char_Index(main, cp);
        if (index == 0 && cjk != nullptr) {
            if (const FT_UInt other = FT_Get_Char_Index(cjk, cp); other != 0) return {cjk, other, f == Face::Bold};
        }
        return {main, index, false};
    }
    // Loads the outline (thickened for a fake bold) and gives its advance in pixels, or a
    // negative value when the glyph cannot be loaded.
    float load(const Glyph& g, float size) const
    {
        // The outline lives in the face's single glyph slot and the next load overwrites it, so a
        // glyph must be rendered before another is loaded. Advances are in 1/64 pixel.
        if (FT_Load_Glyph(g.face, g.index, FT_LOAD_NO_HINTING) != 0) return -1.0f;
        float advance = static_cast<float>(g.face->glyph->advance.x) / 64.0f;
        if (g.fakeBold && g.face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
            const float strength = size * kFakeBold;
            // At size 50 the strength is 2 pixels: 128 goes to the embolden call, 64 to the shift,
            // and the advance grows by 2.
            FT_Outline_Embolden(&g.face->glyph->outline, static_cast<FT_Pos>(std::lround(strength * 64.0f)));
            // Emboldening grows the outline by half the strength on each side.
            FT_Outline_Translate(&g.face->glyph->outline, static_cast<FT_Pos>(std::lround(strength * 32.0f)), 0);
            advance += strength;
        }
        return advance;
    }
    // Kerning between two neighbours, in pixels; only letters of one face kern.
    static float kerning(const Glyph& previous, const Glyph& next)
    {
        // The loops start with a null face and index 0 as the previous glyph, so the first letter
        // gets no kerning.
        if (previous.face != next.face || previous.index == 0 || !FT_HAS_KERNING(next.face)) return 0.0f;
        FT_Vector kern{};
        FT_Get_Kerning(next.face, previous.index, next.index, FT_KERNING_UNFITTED, &kern);
        return static_cast<float>(kern.x) / 64.0f;
    }
    // Must run before glyphs are loaded or kerning is read, since a face keeps the size of its
    // last use. Both faces are set because one line of text can switch between them.
    void setSizes(Face f, float size) const
    {
        setSize(face(f), size);
        if (cjk != nullptr) setSize(cjk, size);
    }

    // A file that exists but cannot be opened as a font is passed over and the next one is tried;
    // null means that none worked. Face 0 is taken, which matters for .ttc collections.
    static FT_Face open(FT_Library lib, const auto& files)
    {
        for (const char* file : files) {
            if (!std::filesystem::exists(file)) {
                continue;
            }
            FT_Face face = nullptr;
            if (FT_New_Face(lib, file, 0, &face) == 0) {
                return face;
            }
        }
        return nullptr;
    }

    Impl()
    {
        // With no library the faces stay null, so ready() is false and the built-in font takes
        // over.
        if (FT_Init_FreeType(&library) != 0) {
            library = nullptr;
            return;
        }
        faces[0] = open(library, kRegularFiles);
        faces[1] = open(library, kBoldFiles);
        cjk = open(library, kCjkFiles);
        if (faces[0] == nullptr || faces[1] == nullptr) {
            // Both or none, so that a picture never mixes two looks.
            for (FT_Face& f : faces) {
                if (f != nullptr) {
                    FT_Done_Face(f);
                    f = nullptr;
                }
            }
        }
    }
    ~Impl()
    {
        // Faces go before the library, because FT_Done_FreeType also destroys the faces it still
        // owns and would leave these pointers dangling.
        for (FT_Face f : faces) {
            if (f != nullptr) {
                FT_Done_Face(f);
            }
        }
        if (cjk != nullptr) {
            FT_Done_Face(cjk);
        }
        if (library != nullptr) {
            FT_Done_FreeType(library);
        }
    }
    bool ready() const { return faces[0] != nullptr; }

    void setSize(FT_Face f, float size) const
    {
        // At 72 dpi a point is a pixel, so size means pixels per em, in 1/64 steps: 19 becomes
        // 1216.
        FT_Set_Char_Size(f, 0, static_cast<FT_F26Dot6>(std::lround(size * 64.0f)), 72, 72);
    }
#else
    bool ready() const { return false; }
#endif
};

const Font& Font::shared()
{
    // Initialised once, even when several threads make the first call together.
    static const Font font;
    return font;
}

Font::Font() : m_impl(std::make_unique<Impl>()) {}

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
Font::~Font() = default;

bool Font::usesFallback() const { return !m_impl->ready(); }

float Font::width(std::string_view text, float size, Face face) const
{
    const std::lock_guard guard(m_impl->lock);
    return unlockedWidth(text, size, face);
}

// The caller must hold the lock. render calls this one rather than width, since locking a
// std::mutex twice on one thread is not allowed.
float Font::unlockedWidth(std::string_view text, float size, Face face) const
{
#if ASSETGEN_HAVE_FREETYPE
    if (m_impl->ready()) {
        m_impl->setSizes(face, size);
        float pen = 0.0f;
        Impl::Glyph previous{nullptr, 0, false};
        for (std::size_t pos = 0; pos < text.size();) {
            const Impl::Glyph glyph = m_impl->glyph(face, nextCodePoint(text, pos));
            pen += Impl::kerning(previous, glyph);
            if (const float advance = m_impl->load(glyph, size); advance >= 0.0f) {
                pen += advance;
            }
            previous = glyph;
        }
        return pen;
    }
#endif
    (void)face;
    std::string ascii = asciiOnly(text);
    return static_cast<float>(stb_easy_font_width(ascii.data())) * size / kEasyEmUnits;
}

// Measures the real 'H' of the main face; if that glyph fails to load, the built-in font's
// proportions are used instead.
float Font::capHeight(float size, Face face) const
{
    const std::lock_guard guard(m_impl->lock);
#if ASSETGEN_HAVE_FREETYPE
    if (m_impl->ready()) {
        FT_Face f = m_impl->face(face);
        m_impl->setSize(f, size);
        if (FT_Load_Char(f, 'H', FT_LOAD_NO_HINTING) == 0) {
            return static_cast<float>(f->glyph->metrics.height) / 64.0f;
        }
    }
#endif
    (void)face;
    return kEasyCapUnits * size / kEasyEmUnits;
}

Mask Font::render(std::string_view text, float x, float baseline, float size, Face face) const
{
    const std::lock_guard guard(m_impl->lock);
    const float w = unlockedWidth(text, size, face);
    // Leaves 0.3 em on each side for strokes that reach past their advance, and room below the
    // baseline for descenders. At size 24 and baseline 50 the box starts at row 21 and is 41 high,
    // so it ends at row 61.
    const Box area{static_cast<int>(std::floor(x - size * 0.3f)), static_cast<int>(std::floor(baseline - size * 1.2f)),
                   static_cast<int>(std::ceil(w + size * 0.6f)) + 2, static_cast<int>(std::ceil(size * 1.6f)) + 2};
    Mask mask(area);
#if ASSETGEN_HAVE_FREETYPE
    if (m_impl->ready()) {
        m_impl->setSizes(face, size);
        float pen = x;
        Impl::Glyph previous{nullptr, 0, false};
        for (std::size_t pos = 0; pos < text.size();) {
            const Impl::Glyph glyph = m_impl->glyph(face, nextCodePoint(text, pos));
            pen += Impl::kerning(previous, glyph);
            previous = glyph;
            const float advance = m_impl->load(glyph, size);
            if (advance < 0.0f) {
                continue;
            }
            FT_Face f = glyph.face;
            // Place the outline at the pen's fraction of a pixel before rendering.
            const float whole = std::floor(pen);
            // A pen at 12.25 gives whole 12 and a shift of 16/64, so spacing is not rounded to
            // full pixels. The shift has to come after load, which fills the slot, and before
            // rendering.
            FT_Vector shift{static_cast<FT_Pos>(std::lround((pen - whole) * 64.0f)), 0};
            FT_Outline_Translate(&f->glyph->outline, shift.x, shift.y);
            if (FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL) == 0) {
                const FT_Bitmap& bmp = f->glyph->bitmap;
                const int left = static_cast<int>(whole) + f->glyph->bitmap_left;
                // bitmap_top counts upwards from the baseline while rows count downwards, hence
                // the subtraction. The baseline is rounded to a full pixel, unlike the pen.
                const int top = static_cast<int>(std::lround(baseline)) - f->glyph->bitmap_top;
                for (unsigned row = 0; row < bmp.rows; ++row) {
                    for (unsigned col = 0; col < bmp.width; ++col) {
                        const int i = left + static_cast<int>(col) - area.x;
                        const int j = top + static_cast<int>(row) - area.y;
                        if (i < 0 || j < 0 || i >= area.w || j >= area.h) {
                            continue;
                        }
                        const float v =
                            static_cast<float>(bmp.buffer[row * static_cast<unsigned>(bmp.pitch) + col]) / 255.0f;
                        // Taking the larger value instead of the sum keeps coverage at 1 or below
                        // where neighbouring glyphs overlap.
                        mask.local(i, j) = std::max(mask.local(i, j), v);
                    }
                }
            }
            pen += advance;
        }
        return mask;
    }
#endif
    (void)face;
    // Built-in font: its quads are filled as small anti-aliased rectangles.
    std::string ascii = asciiOnly(text);
    // Generous room: a character takes up to a dozen quads of 64 bytes.
    std::vector<char> buffer(ascii.size() * 1024 + 256);
    const int quads =
        stb_easy_font_print(0.0f, 0.0f, ascii.data(), nullptr, buffer.data(), static_cast<int>(buffer.size()));
    const float k = size / kEasyEmUnits;
    // Must match the 16-byte vertices that stb writes, four to a quad. Vertices 0 and 2 are
    // opposite corners, which is all a rectangle needs.
    struct Vertex {
        float x, y, z;
        unsigned char color[4];
    };
    const auto* v = reinterpret_cast<const Vertex*>(buffer.data());
    for (int q = 0; q < quads; ++q) {
        const float qx0 = x + v[q * 4].x * k;
        const float qy0 = baseline + (v[q * 4].y - kEasyCapUnits) * k;
        const float qx1 = x + v[q * 4 + 2].x * k;
        const float qy1 = baseline + (v[q * 4 + 2].y - kEasyCapUnits) * k;
        for (int j = 0; j < area.h; ++j) {
            const float py = static_cast<float>(area.y + j) + 0.5f;
            // Coverage along one axis is the distance from the pixel centre to the nearer edge
            // plus a half: a centre at 10.5 with the edge at 10.25 gives 0.75. The product of both
            // axes is the pixel's coverage.
            const float cy = std::clamp(std::min(py - qy0, qy1 - py) + 0.5f, 0.0f, 1.0f);
            if (cy <= 0.0f) {
                continue;
            }
            for (int i = 0; i < area.w; ++i) {
                const float px = static_cast<float>(area.x + i) + 0.5f;
                const float cx = std::clamp(std::min(px - qx0, qx1 - px) + 0.5f, 0.0f, 1.0f);
                mask.local(i, j) = std::max(mask.local(i, j), cx * cy);
            }
        }
    }
    return mask;
}

}  // namespace assetgen
