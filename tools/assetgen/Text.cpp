#include "assetgen/Text.h"

#include <algorithm>
#include <string>
#include <utility>

namespace assetgen {

namespace {

// Chinese has no spaces: a line may break before any ideograph, but not before closing
// punctuation nor after opening punctuation.
bool isWide(char32_t cp)
{
    return (cp >= 0x2e80 && cp <= 0x9fff) || (cp >= 0xf900 && cp <= 0xfaff) || (cp >= 0xff00 && cp <= 0xffef);
}
bool closes(char32_t cp)
{
    return std::u32string_view(U"，。、；：！？）」』》〉”’").find(cp) != std::u32string_view::npos;
}
bool opens(char32_t cp) { return std::u32string_view(U"（「『《〈“‘").find(cp) != std::u32string_view::npos; }

// The pieces of a space-free word between which a line may break: runs of narrow letters, and
// single wide characters (with the punctuation that must stay with them).
std::vector<std::string_view> breakablePieces(std::string_view word)
{
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    bool joinNext = false;
    bool previousWide = false;
    for (std::size_t pos = 0; pos < word.size();) {
        const std::size_t at = pos;
        const char32_t cp = nextCodePoint(word, pos);
        const bool wide = isWide(cp);
        const bool breakHere = at > start && !joinNext && !closes(cp) && (wide || previousWide);
        if (breakHere) {
            pieces.push_back(word.substr(start, at - start));
            start = at;
        }
        joinNext = opens(cp);
        previousWide = wide;
    }
    if (start < word.size()) {
        pieces.push_back(word.substr(start));
    }
    return pieces;
}

}  // namespace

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
    // Per line of the paragraph under way: its pieces, and whether its first piece goes on with
    // the word the line before ended in (the break fell inside a word, between ideographs).
    struct Line {
        std::string text;
        std::vector<std::size_t> pieceBytes;  // each piece with the joint before it
        std::size_t lastJoint = 0;            // bytes of the joint before the last piece
        bool continuesWord = false;
    };
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view para = text.substr(start, end - start);
        std::vector<Line> paraLines(1);
        std::size_t pos = 0;
        while (pos < para.size()) {
            std::size_t space = para.find(' ', pos);
            if (space == std::string_view::npos) {
                space = para.size();
            }
            const std::string_view word = para.substr(pos, space - pos);
            // Words are joined with their space; the pieces of one word with nothing.
            const char* joint = " ";
            std::vector<std::string_view> pieces = breakablePieces(word);
            if (pieces.empty()) {
                pieces.push_back(word);
            }
            for (const std::string_view piece : pieces) {
                Line& line = paraLines.back();
                const std::string candidate =
                    line.text.empty() ? std::string(piece) : line.text + joint + std::string(piece);
                if (!line.text.empty() && font.width(candidate, size, face) > maxWidth) {
                    Line next;
                    next.text = piece;
                    next.pieceBytes.push_back(piece.size());
                    next.continuesWord = *joint == '\0';
                    paraLines.push_back(std::move(next));
                } else {
                    line.lastJoint = line.text.empty() ? 0 : std::char_traits<char>::length(joint);
                    line.pieceBytes.push_back(candidate.size() - line.text.size());
                    line.text = candidate;
                }
                joint = "";
            }
            pos = space + 1;
        }
        // A Chinese paragraph does not end on one character alone: the line before gives up its
        // last character to it, as long as that leaves the line before more than one.
        if (paraLines.size() >= 2) {
            Line& last = paraLines.back();
            Line& before = paraLines[paraLines.size() - 2];
            std::size_t firstPos = 0;
            const bool wideWidow = last.pieceBytes.size() == 1 && isWide(nextCodePoint(last.text, firstPos));
            if (wideWidow && last.continuesWord && before.pieceBytes.size() >= 3 && before.lastJoint == 0) {
                const std::size_t moved = before.pieceBytes.back();
                const std::string joined = before.text.substr(before.text.size() - moved) + last.text;
                if (font.width(joined, size, face) <= maxWidth) {
                    before.text.resize(before.text.size() - moved);
                    before.pieceBytes.pop_back();
                    last.text = joined;
                    last.pieceBytes.insert(last.pieceBytes.begin(), moved);
                }
            }
        }
        for (Line& line : paraLines) {
            lines.push_back(std::move(line.text));
        }
        start = end + 1;
    }
    return lines;
}

float drawParagraph(Image& image, std::string_view text, float x, float firstMidY, float maxWidth, float lineHeight,
                    const TextStyle& style)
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

}  // namespace assetgen
