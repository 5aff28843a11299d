/*
 * Draws the recorded GUI and the retained UI with Dear ImGui, from font pages that grow as new
 * characters and sizes turn up. The constructor starts a background job that loads a font and
 * rasterises the first pages; finishAtlas() waits for it before the public methods that work on
 * pages go on. paint() first collects glyphs and sizes, rebuilds the pages that lack them and
 * gives new ones a texture, and only then records the frame. Rebuilt pixels reach the GPU through
 * uploadFonts(), so that has to run between paint() and the drawing of its result.
 */
#include "platform/gui/ImguiPainter.h"
#include "platform/core/Threads.h"
#include "platform/device/Log.h"
#include "platform/gui/FontFiles.h"
#include "platform/resources/Resources.h"

#include <imgui_freetype.h>

#include <algorithm>
#include <cfloat>
#include <filesystem>
#include <fstream>

namespace platform {

namespace {

// Unity-sized GUI text: 16 units of the GUI matrix.
constexpr float kGuiFontSize = 16.0f;

ImU32 toColor(glm::vec4 c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }
ImVec2 toVec(glm::vec2 v) { return {v.x, v.y}; }

}  // namespace

ImguiPainter::ImguiPainter()
{
    IMGUI_CHECKVERSION();
    // A context that was current before is put back at the end, so creating a painter doesn't
    // disturb other ImGui use.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    m_context = ImGui::CreateContext();
    ImGui::SetCurrentContext(m_context);
    ImGuiIO& io = ImGui::GetIO();
    // Null names keep ImGui from writing its settings and log files.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    for (char32_t c : alwaysDrawnCodePoints()) m_glyphs.insert(static_cast<ImWchar>(c));
    for (int size : {18, 36, 72}) addPage(size);
    // The job below rasterises these pages with exactly these glyphs, so the first paint() has
    // nothing to redo unless new ones come.
    m_glyphsWanted = false;
    // From here until finishAtlas() the job owns the pages, glyphs, ranges and font fields. The
    // constructor must not touch them after this line.
    m_firstAtlas = std::async(kAside, [this] {
        findFont();
        std::vector<Page*> pages;
        for (auto& page : m_pages) pages.push_back(page.get());
        return buildPages(pages);
    });
    if (previous) ImGui::SetCurrentContext(previous);
}

ImguiPainter::~ImguiPainter()
{
    // The job uses this object, so it has to end before any member goes.
    finishAtlas();
    m_pages.clear();
    // Also frees the first page's atlas, which belongs to the context and not to the page.
    ImGui::DestroyContext(m_context);
}

void ImguiPainter::finishAtlas()
{
    // get() leaves the future invalid, so later calls return here and the lines are logged once.
    if (!m_firstAtlas.valid()) return;
    const std::string warning = m_firstAtlas.get();
    if (m_fontFound) {
        log::info(m_fontLine);
    } else {
        log::warn(m_fontLine);
    }
    if (!warning.empty()) log::warn(warning);
}

bool ImguiPainter::fontChanged()
{
    finishAtlas();
    for (const auto& page : m_pages) {
        if (page->changed) return true;
    }
    return false;
}

void ImguiPainter::uploadFonts(const FontUpload& upload)
{
    finishAtlas();
    for (auto& page : m_pages) {
        // A page without a texture keeps its changed flag and is offered again at the next upload.
        if (!page->changed || !page->atlas->TexID) continue;
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        // The pixels stay the atlas's property and are gone after its next Clear(), so `upload`
        // must not keep the pointer.
        page->atlas->GetTexDataAsAlpha8(&pixels, &width, &height);
        upload(page->atlas->TexID, pixels, width, height);
        page->changed = false;
    }
}

// Runs on another thread: what it has to say waits in m_fontLine.
void ImguiPainter::findFont()
{
    // Font fields are set only after a complete read; a failed attempt leaves them as they were
    // and the next path can be tried.
    auto load = [this](const char* path) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) return false;
        // In one read: a Chinese font is megabytes, which a character at a time takes 20 ms.
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
        // Also catches the -1 of a file that didn't open, before it could become a huge vector
        // size.
        if (size < 1024) return false;
        std::vector<unsigned char> data(static_cast<std::size_t>(size));
        in.seekg(0);
        if (!in.read(reinterpret_cast<char*>(data.data()), size)) return false;
        m_fontData = std::move(data);
        m_fontFile = path;
        return true;
    };
#ifdef SOLOPOOL_CUT_FONT
    // The build's cut of the Chinese font, beside the pictures: it holds every glyph the game's
    // texts use. Without it the system's fonts stand in.
    for (const std::filesystem::path& folder : assetFolders(runningExecutable())) {
        const std::string path = (folder / kCutChineseFont).string();
        if (load(path.c_str())) {
            m_fontFound = true;
            m_fontLine = "fonts: " + path;
            return;
        }
    }
#endif
    // Trying to load each path, rather than asking installedChineseFont(), lets a file that exists
    // but can't be read give way to the next.
    for (const char* path : chineseFontFiles()) {
        if (load(path)) {
            m_fontFound = true;
            m_fontLine = std::string("fonts: ") + path;
            return;
        }
    }
    std::string looked;
    for (const char* path : chineseFontFiles()) looked += std::string(looked.empty() ? "" : ", ") + path;
    // m_fontFound stays false even when a Latin font loads, which makes finishAtlas() log the line
    // as a warning.
    for (const char* path : latinFontFiles()) {
        if (load(path)) break;
    }
    m_fontLine = "fonts: no Chinese font found (looked for " + looked + "); Chinese text shows as boxes, " +
                 (m_fontFile.empty() ? std::string("Latin text in the built-in font") : "Latin text in " + m_fontFile) +
                 " (install fonts-wqy-microhei)";
}

void ImguiPainter::wantGlyphs(const std::string& text)
{
    forEachCodePoint(text, [this](unsigned code) {
        // The atlas holds the Basic Multilingual Plane (16-bit glyph indices).
        if (code > 0xFFFF || code < 0x20) return;
        // Only a character not seen before raises the flag, so a frame of known text rasterises
        // nothing.
        if (m_glyphs.insert(static_cast<ImWchar>(code)).second) m_glyphsWanted = true;
    });
}

void ImguiPainter::wantSize(float pixels)
{
    // A handful of sizes at most: every size holds every glyph shown so far.
    constexpr std::size_t kMostSizes = 10;
    const int size = static_cast<int>(std::lround(pixels));
    // Three of the ten places go to the fixed sizes. A size refused here is still drawn, scaled
    // from the page that fontFor() picks.
    if (size < 6 || size > 160 || m_pages.size() >= kMostSizes) return;
    for (const auto& page : m_pages) {
        if (page->size == size) return;
    }
    // The new page has no font yet and counts 0 glyphs, which makes paint() rasterise it before
    // any text is drawn.
    addPage(size);
    m_glyphsWanted = true;
}

ImguiPainter::Page& ImguiPainter::addPage(int size)
{
    auto page = std::make_unique<Page>();
    page->size = size;
    // The context's own atlas is the first page: the white pixel of every shape comes from it.
    if (m_pages.empty()) {
        // This is the page added first, not always m_pages[0]: a later size of 12 is inserted
        // ahead of it.
        page->atlas = ImGui::GetIO().Fonts;
    } else {
        page->owned = std::make_unique<ImFontAtlas>();
        page->atlas = page->owned.get();
    }
    // Keeps the pages in ascending size, which fontFor() relies on.
    const auto at = std::find_if(m_pages.begin(), m_pages.end(), [size](const auto& p) { return p->size > size; });
    return **m_pages.insert(at, std::move(page));
}

// Touches only the page's own atlas and what no other thread changes meanwhile (the font's bytes,
// the glyph ranges), so pages may be rasterised side by side.
bool ImguiPainter::buildPage(Page& page) const
{
    ImFontAtlas& atlas = *page.atlas;
    // Put back after the rebuild, so the page goes on using the GPU texture it already has.
    const ImTextureID texture = atlas.TexID;
    atlas.Clear();
    atlas.FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
    ImFontConfig config;
    // All pages share m_fontData; an atlas that owned it would free memory it never allocated.
    config.FontDataOwnedByAtlas = false;
    config.SizePixels = static_cast<float>(page.size);
    ImFont* font = nullptr;
    if (!m_fontData.empty()) {
        // The atlas only reads the bytes it is given.
        font =
            atlas.AddFontFromMemoryTTF(const_cast<unsigned char*>(m_fontData.data()),
                                       static_cast<int>(m_fontData.size()), config.SizePixels, &config, m_ranges.Data);
    }
    if (!font) font = atlas.AddFontDefault(&config);
    const bool built = atlas.Build();
    if (!built) {
        // Falls back to the built-in font so that page.font can be used even after a failure; the
        // false result tells buildPages() to give up the file.
        atlas.Clear();
        ImFontConfig fallback;
        fallback.SizePixels = config.SizePixels;
        font = atlas.AddFontDefault(&fallback);
        atlas.Build();
    }
    atlas.TexID = texture;
    page.font = font;
    // Glyphs are never removed, so comparing counts is enough to tell whether a page is out of
    // date.
    page.glyphs = m_glyphs.size();
    page.changed = true;
    return built;
}

std::string ImguiPainter::buildPages(const std::vector<Page*>& pages)
{
    // Pages keep pointing at the ranges: they change only with the glyphs, when every page is
    // rasterised again.
    if (m_rangesGlyphs != m_glyphs.size()) {
        // Not reached when only a new size was added: the count still matches, and the other pages
        // keep pointing at unchanged ranges.
        ImFontGlyphRangesBuilder builder;
        for (ImWchar c : m_glyphs) builder.AddChar(c);
        m_ranges.clear();
        builder.BuildRanges(&m_ranges);
        m_rangesGlyphs = m_glyphs.size();
    }
    std::vector<std::future<bool>> others;
    // Starts at 1 because the calling thread takes page 0 itself.
    for (std::size_t i = 1; i < pages.size(); ++i) {
        others.push_back(std::async(kAside, [this, page = pages[i]] { return buildPage(*page); }));
    }
    bool built = pages.empty() || buildPage(*pages[0]);
    // get() comes first so that each build is waited for even after one has failed. The other
    // order would skip it, and the font bytes could be cleared below while a page still reads
    // them.
    for (std::future<bool>& other : others) built = other.get() && built;
    if (built) return {};
    const std::string warning = "fonts: '" + m_fontFile + "' could not be rasterised; using the built-in Latin font";
    m_fontData.clear();
    m_fontFile.clear();
    // Rebuilds every page, not just those asked for, since the others were made from the font now
    // dropped. With m_fontData empty, buildPage() takes the built-in one.
    for (auto& page : m_pages) buildPage(*page);
    return warning;
}

ImFont* ImguiPainter::fontFor(float pixels) const
{
    // Its own size when the atlas has it; else the smallest at least nearly as large.
    for (const auto& page : m_pages) {
        if (std::lround(page->font->FontSize) == std::lround(pixels)) return page->font;
    }
    for (const auto& page : m_pages) {
        // With pages of 18, 36 and 72, a text of 19 needs at least 17.1 and is enlarged a little
        // from 18, while 21 needs 18.9 and is shrunk from 36. Above the largest page the last one
        // is stretched.
        if (page->font->FontSize >= pixels * 0.9f) return page->font;
    }
    return m_pages.back()->font;
}

void ImguiPainter::drawText(ImDrawList& list, const std::string& text, glm::vec2 min, glm::vec2 max, float size,
                            glm::vec4 color, TextAnchor alignment, [[maybe_unused]] bool wrap)
{
    if (text.empty() || size <= 0.0f) return;
    ImFont* font = fontFor(size);
    const float scale = size / font->FontSize;
    const float width = max.x - min.x;
    // A text that no longer fits its rectangle (grown for a small, dense screen, or a longer
    // language) wraps also when it asked for one line (!wrap); where it fits it stays one.
    const float wrapWidth = width > 0.0f ? width : FLT_MAX;
    struct Line {
        const char* begin;
        const char* end;
        float width;
    };
    std::vector<Line> lines;
    const char* s = text.data();
    const char* end = s + text.size();
    // The bound is inclusive so that an empty row after a final line break is still seen; s =
    // lineEnd + 1 then ends the loop.
    while (s <= end) {
        const char* lineEnd = std::find(s, end, '\n');
        const char* cut = lineEnd;
        if (wrapWidth < FLT_MAX && s < lineEnd) {
            cut = font->CalcWordWrapPositionA(scale, s, lineEnd, wrapWidth);
            // A rectangle narrower than one character would otherwise make no progress and loop
            // forever.
            if (cut <= s) cut = s + 1;
            while (cut < lineEnd && (*cut & 0xC0) == 0x80) ++cut;  // never split a character
        }
        lines.push_back({s, cut, font->CalcTextSizeA(size, FLT_MAX, 0.0f, s, cut).x});
        if (cut < lineEnd) {
            // The blanks at a wrap are dropped, or the next row would start indented.
            s = cut;
            while (s < lineEnd && *s == ' ') ++s;
        } else {
            s = lineEnd + 1;
        }
    }
    // A label ending in a line break (the leaderboard's columns) has no empty last row to place.
    if (lines.size() > 1 && lines.back().begin == lines.back().end) lines.pop_back();
    const float total = size * static_cast<float>(lines.size());
    // Needs the anchors numbered row by row from the upper left: 4 is row 1, column 1, the middle
    // both ways.
    const int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    // Rows are exactly `size` apart. Three rows of 20 centred in a height of 100 start 20 below
    // the top; text taller than its box sticks out equally above and below.
    float y = row == 0 ? min.y : row == 1 ? (min.y + max.y - total) * 0.5f : max.y - total;
    const ImU32 c = toColor(color);
    // The glyphs are in the page's own texture.
    list.PushTextureID(font->ContainerAtlas->TexID);
    for (const Line& line : lines) {
        const float x = column == 0 ? min.x : column == 1 ? (min.x + max.x - line.width) * 0.5f : max.x - line.width;
        // An empty row draws nothing but still takes its height.
        if (line.begin < line.end) list.AddText(font, size, ImVec2(x, y), c, line.begin, line.end);
        y += size;
    }
    list.PopTextureID();
}

ImDrawData* ImguiPainter::paint(const std::vector<GuiDrawCommand>& gui, const std::vector<UiDrawCommand>& ui,
                                glm::vec2 screen, float dt, const TextureId& textureId)
{
    finishAtlas();
    ImGui::SetCurrentContext(m_context);
    // Glyphs are gathered before NewFrame(), because ImGui locks the context's atlas until the
    // frame is rendered. GUI texts ask only for glyphs, not for a page of their own size.
    for (const GuiDrawCommand& cmd : gui) {
        if (!cmd.text.empty()) wantGlyphs(cmd.text);
    }
    for (const UiDrawCommand& cmd : ui) {
        if (cmd.text.empty()) continue;
        wantGlyphs(cmd.text);
        wantSize(cmd.fontSize);
    }
    if (m_glyphsWanted) {
        std::vector<Page*> stale;
        for (auto& page : m_pages) {
            if (page->glyphs < m_glyphs.size()) stale.push_back(page.get());
        }
        const std::string warning = buildPages(stale);
        if (!warning.empty()) log::warn(warning);
        m_glyphsWanted = false;
    }
    for (auto& page : m_pages) {
        // Must come before any text is recorded, since drawText() puts this id into the draw list.
        if (!page->atlas->TexID && m_newFontTexture) page->atlas->TexID = m_newFontTexture();
    }
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(std::max(screen.x, 1.0f), std::max(screen.y, 1.0f));
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
    // ImGui needs a time step above zero, so a paused or first frame counts as a sixtieth of a
    // second.
    io.DeltaTime = dt > 0.0f ? dt : 1.0f / 60.0f;
    ImGui::NewFrame();
    ImDrawList& list = *ImGui::GetBackgroundDrawList();

    for (const GuiDrawCommand& cmd : gui) {
        const glm::vec2 c0 = glm::max(glm::vec2(cmd.clip.x, cmd.clip.y), glm::vec2(0.0f));
        const glm::vec2 c1 = glm::min(glm::vec2(cmd.clip.z, cmd.clip.w), screen);
        // A clip that is empty or wholly off the screen skips the command, picture and text alike.
        if (c1.x <= c0.x || c1.y <= c0.y) continue;
        list.PushClipRect(toVec(c0), toVec(c1), false);
        if (cmd.texture) {
            const glm::vec4 uv = cmd.uv;
            // v runs upwards in cmd.uv while corners start at the top, so the top corners take
            // uv.w and the bottom ones uv.y.
            list.AddImageQuad(textureId(cmd.texture), toVec(cmd.corners[0]), toVec(cmd.corners[1]),
                              toVec(cmd.corners[2]), toVec(cmd.corners[3]), ImVec2(uv.x, uv.w), ImVec2(uv.z, uv.w),
                              ImVec2(uv.z, uv.y), ImVec2(uv.x, uv.y));
        }
        if (!cmd.text.empty()) {
            // Measuring the left edge gives the scale even when the matrix turns the picture. A
            // rect 25 units high drawn 50 pixels tall has scale 2, so its text is 32 pixels.
            const float side = glm::length(cmd.corners[3] - cmd.corners[0]);
            const float scale = cmd.rect.height > 0.0f ? side / cmd.rect.height : 1.0f;
            // Text stays upright in the box between two opposite corners, whatever the turn of the
            // picture.
            const glm::vec2 min = glm::min(cmd.corners[0], cmd.corners[2]);
            const glm::vec2 max = glm::max(cmd.corners[0], cmd.corners[2]);
            const bool button = cmd.kind == GuiDrawCommand::Kind::Button;
            drawText(list, cmd.text, min, max, std::max(kGuiFontSize * scale, cmd.minFontPixels), cmd.color,
                     button ? TextAnchor::MiddleCenter : TextAnchor::UpperLeft, true);
        }
        list.PopClipRect();
    }

    // Recorded after the GUI and therefore on top of it, without a clip rectangle of its own.
    for (const UiDrawCommand& cmd : ui) {
        if (cmd.kind == UiDrawCommand::Kind::Image) {
            if (cmd.texture) {
                list.AddImage(textureId(cmd.texture), toVec(cmd.min), toVec(cmd.max), ImVec2(cmd.uv.x, cmd.uv.w),
                              ImVec2(cmd.uv.z, cmd.uv.y), toColor(cmd.color));
            } else {
                list.AddRectFilled(toVec(cmd.min), toVec(cmd.max), toColor(cmd.color));
            }
        } else {
            // The shadow goes first so that the text covers it; a fully transparent one isn't
            // drawn.
            if (cmd.shadowColor.a > 0.0f) {
                drawText(list, cmd.text, cmd.min + cmd.shadowOffset, cmd.max + cmd.shadowOffset, cmd.fontSize,
                         cmd.shadowColor, cmd.alignment, cmd.wrap);
            }
            drawText(list, cmd.text, cmd.min, cmd.max, cmd.fontSize, cmd.color, cmd.alignment, cmd.wrap);
        }
    }
    ImGui::Render();
    return ImGui::GetDrawData();
}

}  // namespace platform
