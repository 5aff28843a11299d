#pragma once

#include "assetgen/Font.h"
#include "assetgen/Image.h"

#include <string>
#include <string_view>
#include <vector>

namespace assetgen {

enum class Align { Left, Center, Right };

/// How a line of text is painted: fill, optional outline and optional soft drop shadow.
struct TextStyle {
    float size = 24.0f;
    Face face = Face::Bold;
    Paint fill = solid({1.0f, 1.0f, 1.0f, 1.0f});
    Rgba outline{0.0f, 0.0f, 0.0f, 0.0f};
    float outlineWidth = 0.0f;
    Rgba shadow{0.0f, 0.0f, 0.0f, 0.0f};
    glm::vec2 shadowOffset{0.0f, 2.0f};
    float shadowBlur = 0.0f;
    Align align = Align::Center;
};

/// Draws one line. `x` is the left edge, centre or right edge as the style aligns; `midY` is
/// where the middle of the capital letters lands.
void drawText(Image& image, std::string_view text, float x, float midY, const TextStyle& style);

/// Splits text into lines no wider than `maxWidth`, breaking at spaces (and at "\n").
std::vector<std::string> wrapText(std::string_view text, float maxWidth, float size, Face face);

/// Draws wrapped text whose first line's capitals are centred on `firstMidY`; returns the middle
/// of the line that would follow.
float drawParagraph(Image& image, std::string_view text, float x, float firstMidY, float maxWidth, float lineHeight,
                    const TextStyle& style);

/// The largest size up to `size` at which the line fits into `maxWidth`.
float fitSize(std::string_view text, float maxWidth, float size, Face face);

}  // namespace assetgen
