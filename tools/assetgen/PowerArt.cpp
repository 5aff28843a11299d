/*
 * Paints the power gauge and the countdown clock's glyphs. The gauge is two pictures that must
 * line up: the background has its slots and ticks where the fill's segments land, and both take
 * their step height from the same constants and their colours from powerColor(). Digits and colon
 * share clockStyle(), so they look alike side by side.
 */
#include "assetgen/PowerArt.h"

#include "assetgen/Palette.h"
#include "assetgen/Text.h"
#include "assetgen/Widgets.h"

#include <string>

namespace assetgen {

namespace {

// Weakest is 0 and strongest 1; 0.25 falls halfway between green and yellow.
Rgba powerColor(float t)
{
    return gradientAt({{0.0f, hex(0x2fd14a)}, {0.5f, hex(0xffd21f)}, {1.0f, hex(0xff3b2f)}}, t);
}

}  // namespace

Image powerBarBackground()
{
    Image img(kPowerBarBgWidth, kPowerBarBgHeight);
    const float unit = 2.0f;
    drawPanel(img, {2.0f, 2.0f, 96.0f, 456.0f}, 16.0f, hex(0x3a4658, 0.92f), hex(0x1a2230, 0.92f), hex(0x07090d, 0.95f),
              unit * 0.6f);
    img.fill(roundRect(8.0f, 8.0f, 84.0f, 444.0f, 10.0f),
             vertical(8.0f, hex(0x05070a, 0.9f), 452.0f, hex(0x10161f, 0.9f)));
    // Faint slots where the segments sit, so an empty bar still reads as a gauge.
    const float step = static_cast<float>(kPowerBarFillHeight) / kPowerSteps;
    for (int k = 0; k < kPowerSteps; ++k) {
        // A step is 440 / 22 = 20 pixels. The 10 is the fill's offset inside the frame at two
        // pixels per unit, so it has to follow any move of the fill.
        const float y = 10.0f + static_cast<float>(k) * step;
        img.fill(roundRect(13.0f, y + 2.0f, 74.0f, step - 4.0f, 5.0f), solid(withAlpha(ui::kWhite, 0.06f)));
    }
    // Scale: a tick for each step, longer every fifth level counted from the bottom.
    for (int level = 1; level <= kPowerSteps; ++level) {
        // Levels count upwards while y grows downwards: level 1 is centred at y = 440 and level 22
        // at y = 20, level with the MAX label.
        const float y = 10.0f + static_cast<float>(kPowerSteps - level) * step + step * 0.5f;
        // The top level is named separately because 22 isn't a multiple of 5.
        const bool major = level % 5 == 0 || level == kPowerSteps;
        const float len = major ? 18.0f : 9.0f;
        const Rgba c = withAlpha(powerColor(static_cast<float>(level - 1) / (kPowerSteps - 1)), major ? 0.95f : 0.7f);
        img.fill(segment({106.0f, y}, {106.0f + len, y}, major ? 2.2f : 1.5f), solid(c));
    }
    TextStyle style;
    style.size = 22.0f;
    style.align = Align::Left;
    style.fill = solid(ui::kWhite);
    style.outline = hex(0x000000, 0.8f);
    style.outlineWidth = 2.0f;
    drawText(img, "MAX", 130.0f, 20.0f, style);
    return img;
}

Image powerBarFill()
{
    Image img(kPowerBarFillWidth, kPowerBarFillHeight);
    const float step = static_cast<float>(kPowerBarFillHeight) / kPowerSteps;
    for (int k = 0; k < kPowerSteps; ++k) {
        // k counts from the bottom.
        const float bottom = static_cast<float>(kPowerBarFillHeight) - static_cast<float>(k) * step;
        const float top = bottom - step;
        const Rgba c = powerColor(static_cast<float>(k) / (kPowerSteps - 1));
        // Trimming 2.5 pixels at both ends leaves 5 clear pixels between segments, so a cut at a
        // step boundary falls in a gap. At offset 10 the sides land on 13 and 87, matching the
        // slots.
        const Rect r{3.0f, top + 2.5f, static_cast<float>(kPowerBarFillWidth) - 6.0f, step - 5.0f};
        img.fill(roundRect(r.x, r.y, r.w, r.h, 5.0f),
                 linear({r.x, 0.0f}, {r.x + r.w, 0.0f},
                        {{0.0f, shade(c, 0.8f)}, {0.3f, lighten(c, 0.25f)}, {1.0f, shade(c, 0.75f)}}),
                 r.box(1));
        img.fill(roundRect(r.x + 4.0f, r.y + 2.0f, r.w - 8.0f, r.h * 0.35f, 3.0f), solid(withAlpha(ui::kWhite, 0.35f)),
                 r.box(1));
    }
    return img;
}

namespace {

TextStyle clockStyle()
{
    TextStyle style;
    style.size = 60.0f;
    // The gradient is in image pixels, not relative to the glyph, so it suits only the 64-pixel
    // square.
    style.fill = vertical(10.0f, hex(0xffffff), 54.0f, hex(0xffe9a6));
    style.outline = hex(0x14100a, 0.9f);
    style.outlineWidth = 3.5f;
    style.shadow = {0.0f, 0.0f, 0.0f, 0.5f};
    style.shadowOffset = {0.0f, 3.0f};
    style.shadowBlur = 3.0f;
    return style;
}

}  // namespace

Image clockDigit(int digit)
{
    Image img(kClockGlyphSize, kClockGlyphSize);
    const float c = static_cast<float>(kClockGlyphSize) * 0.5f;
    drawText(img, std::to_string(digit), c, c, clockStyle());
    return img;
}

Image clockColon()
{
    Image img(kClockGlyphSize, kClockGlyphSize);
    const float c = static_cast<float>(kClockGlyphSize) * 0.5f;
    const TextStyle style = clockStyle();
    const Sdf dots = unite(circle({c, c - 11.0f}, 5.5f), circle({c, c + 11.0f}, 5.5f));
    const Mask m = Mask::fromSdf(img.bounds(), dots);
    // The colon is built from shapes, so the outline that text gets from its style is imitated by
    // a widened mask. It must be filled before the dots or it would cover them.
    const Mask rim = m.dilated(style.outlineWidth);
    // Offset and blur repeat clockStyle()'s shadow values; change them together.
    img.shadow(rim, 0.0f, 3.0f, 3.0f, style.shadow);
    img.fill(rim, solid(style.outline));
    img.fill(m, style.fill);
    return img;
}

}  // namespace assetgen
