#pragma once
#include "platform/gui/Gui.h"
#include "platform/ui/UiCanvas.h"

#include <imgui.h>

#include <cstdint>
#include <functional>
#include <future>
#include <glm/glm.hpp>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace platform {

/// Turns a frame's GUI drawing and retained-UI drawing into Dear ImGui draw lists (textured quads,
/// clip rectangles, text). Glyphs are rasterised on demand: the font atlases hold the characters
/// the game has shown so far, so Chinese texts need no table of their own and the atlases stay
/// small. Each pixel size has an atlas (a page) and a GPU texture of its own: a text of a new size
/// rasterises only that size, and pages that need rasterising are made side by side.
class ImguiPainter {
public:
    /// The GPU texture of a picture, for the draw lists.
    using TextureId = std::function<ImTextureID(const Texture&)>;
    /// Makes a GPU texture for a new page (its pixels come with uploadFonts()).
    using NewFontTexture = std::function<ImTextureID()>;
    /// Puts a page's 8-bit coverage into its texture.
    using FontUpload = std::function<void(ImTextureID texture, const unsigned char* pixels, int width, int height)>;

    ImguiPainter();
    ~ImguiPainter();
    ImguiPainter(const ImguiPainter&) = delete;
    ImguiPainter& operator=(const ImguiPainter&) = delete;

    /// Builds the frame's draw data (valid until the next call). The atlas may change here.
    ImDrawData* paint(const std::vector<GuiDrawCommand>& gui, const std::vector<UiDrawCommand>& ui, glm::vec2 screen,
                      float dt, const TextureId& textureId);

    /// Where the pages' textures come from; given once, before the first paint().
    void setFontTextures(NewFontTexture make) { m_newFontTexture = std::move(make); }
    /// True when a page was rasterised since its pixels were last uploaded.
    bool fontChanged();
    /// Hands every page rasterised since its last upload to `upload`.
    void uploadFonts(const FontUpload& upload);

    /// The file the glyphs come from; empty when only the built-in Latin font is there. Known
    /// once the first pages are made (from the first paint() or fontChanged() on).
    const std::string& fontFile() const { return m_fontFile; }

private:
    // One pixel size of the font: an atlas of every glyph shown so far, at that size.
    struct Page {
        int size = 0;
        std::unique_ptr<ImFontAtlas> owned;  // null for the first page: its atlas is the context's
        ImFontAtlas* atlas = nullptr;
        ImFont* font = nullptr;
        std::size_t glyphs = 0;  // glyphs it holds; fewer than wanted: it is rasterised again
        bool changed = false;    // rasterised since its pixels were uploaded
    };

    void findFont();
    void wantGlyphs(const std::string& text);
    void wantSize(float pixels);
    Page& addPage(int size);
    // Rasterises the pages side by side; ends with a line to log, or none.
    std::string buildPages(const std::vector<Page*>& pages);
    bool buildPage(Page& page) const;
    void finishAtlas();
    ImFont* fontFor(float pixels) const;
    void drawText(ImDrawList& list, const std::string& text, glm::vec2 min, glm::vec2 max, float size, glm::vec4 color,
                  TextAnchor alignment, bool wrap);

    ImGuiContext* m_context = nullptr;
    std::string m_fontFile;
    std::vector<unsigned char> m_fontData;
    std::set<ImWchar> m_glyphs;
    bool m_glyphsWanted = true;  // a page lacks glyphs or a size the frame needs
    ImVector<ImWchar> m_ranges;
    std::size_t m_rangesGlyphs = 0;  // glyphs the ranges were made for
    std::string m_fontLine;          // what finding the font has to say
    bool m_fontFound = false;
    /// By increasing size: the fixed 18, 36 and 72 pixels and the retained UI's texts' own, so
    /// small text (Chinese above all) is drawn from glyphs of its size, never scaled down.
    std::vector<std::unique_ptr<Page>> m_pages;
    NewFontTexture m_newFontTexture;
    // The font is read and the first pages are rasterised on another thread while the window
    // and the scene are made; anything that touches the pages waits for them first. Ends with
    // a line to log, or none.
    std::future<std::string> m_firstAtlas;
};

}  // namespace platform
