/*
 * Draws the glossy buttons, icons, panels and lettering from signed distance shapes, painting each
 * one back to front: shadow, rim or border, face, then highlights. Sizes given in units are
 * multiplied by `unit`, so the same proportions hold at any picture size. A button is built in
 * steps: drawButton returns the face rectangle, from which a caller places drawIcon or
 * drawButtonLabel. Nothing is kept between calls; the image is the only thing changed.
 */
#include "assetgen/Widgets.h"

#include "assetgen/Palette.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace look {
// The one look that passes its own alphas, all below 1, so what lies behind the button shows
// through.
ButtonLook glass() { return {hex(0x46566c, 0.92f), hex(0x18202c, 0.92f), hex(0x0a0e14, 0.9f)}; }
ButtonLook orange() { return {ui::kOrange, ui::kOrangeDeep, hex(0x7a2306)}; }
ButtonLook blue() { return {ui::kBlue, ui::kBlueDeep, hex(0x0b2a66)}; }
ButtonLook green() { return {ui::kGreen, ui::kGreenDeep, hex(0x0d4a16)}; }
ButtonLook purple() { return {ui::kPurple, ui::kPurpleDeep, hex(0x2c1263)}; }
ButtonLook red() { return {ui::kRed, ui::kRedDeep, hex(0x5e0a0c)}; }
ButtonLook grey() { return {ui::kGrey, ui::kGreyDeep, hex(0x22272f)}; }
ButtonLook gold() { return {hex(0xffe27a), hex(0xf0a21c), hex(0x7a4706)}; }
}  // namespace look

// Rounds outwards so that partly covered edge pixels stay inside. With x = 10.3, w = 5.2 and
// margin 1, the box starts at 9 and ends at 17, giving a width of 8.
Box Rect::box(int margin) const
{
    const int x0 = static_cast<int>(std::floor(x)) - margin;
    const int y0 = static_cast<int>(std::floor(y)) - margin;
    const int x1 = static_cast<int>(std::ceil(x + w)) + margin;
    const int y1 = static_cast<int>(std::ceil(y + h)) + margin;
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect drawButton(Image& image, Rect r, float radius, const ButtonLook& look, bool pressed, float unit)
{
    // `r` is a copy, so the shift moves the body, the clipping boxes and the returned face
    // together and leaves the caller's rectangle alone.
    if (pressed) {
        r.y += 3.0f * unit;
    }
    const Sdf body = roundRect(r.x, r.y, r.w, r.h, radius);
    const Mask bodyMask = Mask::fromSdf(r.box(1), body);
    if (pressed) {
        image.shadow(bodyMask, 0.0f, 1.0f * unit, 2.5f * unit, {0.0f, 0.0f, 0.0f, 0.35f});
    } else {
        image.shadow(bodyMask, 0.0f, 4.0f * unit, 6.0f * unit, {0.0f, 0.0f, 0.0f, 0.45f});
    }
    // Fills the whole body; the smaller face painted over it leaves this colour visible as the
    // rim.
    image.fill(bodyMask, solid(look.rim));

    const float rim = 2.5f * unit;
    const Rect face{r.x + rim, r.y + rim, r.w - 2 * rim, r.h - 2 * rim};
    // Taking the rim off the radius keeps both corners concentric: 12 becomes 9.5 at unit 1. A
    // radius smaller than the rim gives square corners instead of a negative radius.
    const Sdf faceShape = roundRect(face.x, face.y, face.w, face.h, std::max(0.0f, radius - rim));
    const float k = pressed ? 0.8f : 1.0f;
    image.fill(faceShape, vertical(face.y, shade(look.top, k), face.y + face.h, shade(look.bottom, k)), r.box(1));

    // Gloss over the upper half, and a thin light line along the top edge.
    const Sdf gloss =
        intersect(offset(faceShape, -1.5f * unit),
                  ellipse({face.x + face.w * 0.5f, face.y - face.h * 0.2f}, {face.w * 0.75f, face.h * 0.68f}));
    const float glossAlpha = pressed ? 0.16f : 0.34f;
    image.fill(
        gloss,
        vertical(face.y, withAlpha(ui::kWhite, glossAlpha), face.y + face.h * 0.5f, withAlpha(ui::kWhite, 0.03f)),
        r.box(1));
    // The rectangle keeps only the upper part of the outline: for a face 40 high it is 18 high and
    // ends 16 below the face's top.
    const Sdf edge = intersect(outline(offset(faceShape, -0.6f * unit), 0.6f * unit),
                               roundRect(face.x - 2, face.y - 2, face.w + 4, face.h * 0.45f, 0.0f));
    image.fill(edge, solid(withAlpha(ui::kWhite, pressed ? 0.15f : 0.35f)), r.box(1));
    return face;
}

void drawIcon(Image& image, const Sdf& shape, Rect area, Rgba color, float unit)
{
    const Mask m = Mask::fromSdf(area.box(2), shape);
    image.shadow(m, 0.0f, 1.5f * unit, 2.5f * unit, {0.0f, 0.0f, 0.0f, 0.4f});
    image.fill(m, solid(color));
}

void drawButtonLabel(Image& image, std::string_view text, glm::vec2 centre, float size, float maxWidth,
                     const ButtonLook& look, float unit)
{
    TextStyle style;
    // `size` is the upper limit. The outline and shadow follow `unit`, so they keep their
    // thickness when long text shrinks.
    style.size = fitSize(text, maxWidth, size, Face::Bold);
    style.fill = solid(ui::kWhite);
    style.outline = withAlpha(look.rim, 0.85f);
    style.outlineWidth = 2.2f * unit;
    style.shadow = {0.0f, 0.0f, 0.0f, 0.35f};
    style.shadowOffset = {0.0f, 2.0f * unit};
    style.shadowBlur = 2.5f * unit;
    drawText(image, text, centre.x, centre.y, style);
}

void drawPanel(Image& image, Rect r, float radius, Rgba top, Rgba bottom, Rgba border, float unit, float shadowScale)
{
    const Sdf body = roundRect(r.x, r.y, r.w, r.h, radius);
    const Mask m = Mask::fromSdf(r.box(1), body);
    image.shadow(m, 0.0f, 5.0f * unit * shadowScale, 9.0f * unit * shadowScale, {0.0f, 0.0f, 0.0f, 0.5f});
    image.fill(m, solid(border));
    const float b = 3.0f * unit;
    const Sdf face = roundRect(r.x + b, r.y + b, r.w - 2 * b, r.h - 2 * b, std::max(0.0f, radius - b));
    // The gradient spans the outer rectangle, so the face shows slightly less than the full range
    // from `top` to `bottom`.
    image.fill(face, vertical(r.y, top, r.y + r.h, bottom), r.box(1));
    image.fill(outline(offset(face, -2.0f * unit), 0.7f * unit), solid(withAlpha(ui::kWhite, 0.18f)), r.box(1));
}

void drawTitle(Image& image, std::string_view text, glm::vec2 centre, float size, float maxWidth)
{
    const float unit = size / 60.0f;
    TextStyle style;
    style.size = fitSize(text, maxWidth, size, Face::Bold);
    const float cap = Font::shared().capHeight(style.size, Face::Bold);
    // Uses the fitted size, so shrunken letters still get the whole gradient. With a cap height of
    // 40 centred at 100 it runs from 80 to 120, with pure gold at 98.
    style.fill = linear({0.0f, centre.y - cap * 0.5f}, {0.0f, centre.y + cap * 0.5f},
                        {{0.0f, hex(0xfff6c2)}, {0.45f, ui::kGold}, {1.0f, ui::kGoldDeep}});
    style.outline = ui::kBrown;
    style.outlineWidth = 4.0f * unit;
    style.shadow = {0.0f, 0.0f, 0.0f, 0.55f};
    style.shadowOffset = {0.0f, 5.0f * unit};
    style.shadowBlur = 6.0f * unit;
    drawText(image, text, centre.x, centre.y, style);
}

}  // namespace assetgen
