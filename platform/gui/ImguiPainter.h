#pragma once
#include "platform/gui/Gui.h"
#include "platform/ui/UiCanvas.h"

#include <imgui.h>

#include <cstdint>
#include <functional>
#include <future>
#include <glm/glm.hpp>
#include <set>
#include <string>
#include <vector>

namespace platform {

/// Turns a frame's GUI drawing and retained-UI drawing into Dear ImGui draw lists (textured quads,
/// clip rectangles, text). Glyphs are rasterised on demand: the font atlas holds the characters
/// the game has shown so far, so Chinese texts need no table of their own and the atlas stays small.
class ImguiPainter {
public:
    /// The GPU texture of a picture, for the draw lists.
    using TextureId = std::function<ImTextureID(const Texture&)>;

    ImguiPainter();
    ~ImguiPainter();
    ImguiPainter(const ImguiPainter&) = delete;
    ImguiPainter& operator=(const ImguiPainter&) = delete;

    /// Builds the frame's draw data (valid until the next call). The atlas may change here.
    ImDrawData* paint(const std::vector<GuiDrawCommand>& gui, const std::vector<UiDrawCommand>& ui,
                      glm::vec2 screen, float dt, const TextureId& textureId);

    /// True when the atlas was rebuilt since the last call to fontUploaded().
    bool fontChanged();
    /// The atlas as 8-bit coverage.
    void fontPixels(unsigned char*& pixels, int& width, int& height);
    void fontUploaded(ImTextureID id);

    /// The file the glyphs come from; empty when only the built-in Latin font is there.
    const std::string& fontFile() const { return m_fontFile; }

private:
    void findFont();
    void wantGlyphs(const std::string& text);
    void wantSize(float pixels);
    void rebuildAtlas();
    std::string buildAtlas();
    void finishAtlas();
    ImFont* fontFor(float pixels) const;
    void drawText(ImDrawList& list, const std::string& text, glm::vec2 min, glm::vec2 max, float size,
                  glm::vec4 color, TextAnchor alignment, bool wrap);

    ImGuiContext* m_context = nullptr;
    std::string m_fontFile;
    std::vector<unsigned char> m_fontData;
    std::set<ImWchar> m_glyphs;
    /// Pixel sizes the atlas is rasterised at: the fixed ones and the retained UI's texts' own,
    /// so small text (Chinese above all) is drawn from glyphs of its size, never scaled down.
    std::set<int> m_sizes{18, 36, 72};
    bool m_glyphsWanted = true;  // the atlas lacks glyphs the frame needs
    ImVector<ImWchar> m_ranges;
    std::vector<ImFont*> m_fonts;
    bool m_fontChanged = false;
    ImFontAtlas* m_atlas = nullptr;
    ImTextureID m_fontTexture{};  // as last given to fontUploaded()
    // The first atlas is rasterised on another thread while the window and the scene are made;
    // anything that touches the atlas waits for it first. Ends with a line to log, or none.
    std::future<std::string> m_firstAtlas;
};

}  // namespace platform
