#include "assetgen/Text.h"

#include <algorithm>

namespace assetgen {

void drawText(Image& image, std::string_view text, float x, float midY, const TextStyle& style)
{
    const Font& font = Font::shared();
    const float w = font.width(text, style.size, style.face);
    float left = x;
    if (style.align == Align::Center) {
        left = x - w * 0.5f;
    } else if (style.align == Align::Right) {
        left = x - w;
    }
    const float baseline = midY + font.capHeight(style.size, style.face) * 0.5f;
    const Mask glyphs = font.render(text, left, baseline, style.size, style.face);
    Mask body = glyphs;
    if (style.outlineWidth > 0.0f && style.outline.a > 0.0f) {
        body = glyphs.dilated(style.outlineWidth);
    }
    if (style.shadow.a > 0.0f) {
        image.shadow(body, style.shadowOffset.x, style.shadowOffset.y, style.shadowBlur, style.shadow);
    }
    if (style.outlineWidth > 0.0f && style.outline.a > 0.0f) {
        image.fill(body, solid(style.outline));
    }
    image.fill(glyphs, style.fill);
}

std::vector<std::string> wrapText(std::string_view text, float maxWidth, float size, Face face)
{
    const Font& font = Font::shared();
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view para = text.substr(start, end - start);
        std::string line;
        std::size_t pos = 0;
        while (pos < para.size()) {
            std::size_t space = para.find(' ', pos);
            if (space == std::string_view::npos) {
                space = para.size();
            }
            const std::string word(para.substr(pos, space - pos));
            const std::string candidate = line.empty() ? word : line + " " + word;
            if (!line.empty() && font.width(candidate, size, face) > maxWidth) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
            pos = space + 1;
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

float drawParagraph(Image& image, std::string_view text, float x, float firstMidY, float maxWidth,
                    float lineHeight, const TextStyle& style)
{
    float y = firstMidY;
    for (const std::string& line : wrapText(text, maxWidth, style.size, style.face)) {
        if (!line.empty()) {
            drawText(image, line, x, y, style);
        }
        y += lineHeight;
    }
    return y;
}

float fitSize(std::string_view text, float maxWidth, float size, Face face)
{
    const float w = Font::shared().width(text, size, face);
    return w > maxWidth ? size * maxWidth / w : size;
}

} // namespace assetgen
