/*
 * Draws the square pictures of the shot buttons and the round HUD buttons, one new image per call
 * with no state kept between calls. Both functions take the same path: choose a ButtonLook, let
 * drawButton paint the body and hand back its face rectangle, build a shape around the centre of
 * that face, then paint it with drawIcon. The order matters, because lettering and icons are
 * placed from the returned face and must land on top of the body.
 */
#include "assetgen/ButtonArt.h"

#include "assetgen/Icons.h"
#include "assetgen/Palette.h"
#include "assetgen/Widgets.h"

namespace assetgen {

Image shotButton(ShotButton which, bool pressed)
{
    constexpr float kSize = kShotButtonSize;
    // One design unit is 1/120 of the side, so it is 1 pixel at the present size of 120; a side of
    // 240 would double the measures below.
    const float unit = kSize / 120.0f;
    Image img(kShotButtonSize, kShotButtonSize);
    const ButtonLook lk = which == ShotButton::Go ? look::orange() : look::glass();
    // In units, the body starts 6 from the left and 4 from the top and measures 108 by 106, which
    // leaves 6 at the right and 10 underneath.
    const Rect face = drawButton(img, {6.0f * unit, 4.0f * unit, kSize - 12.0f * unit, kSize - 14.0f * unit},
                                 24.0f * unit, lk, pressed, unit);
    const glm::vec2 c = face.centre();
    const float s = face.w * 0.74f;
    Sdf shape;
    switch (which) {
    // The icon shrinks to 0.8 of its usual size and moves up 9 units to make room for the word,
    // which is centred 19 units above the face's bottom edge.
    case ShotButton::Go: {
        // The strike button also says what it does.
        shape = icon::cueHit(c + glm::vec2(0.0f, -9.0f * unit), s * 0.8f);
        TextStyle style;
        style.size = 26.0f * unit;
        style.fill = solid(ui::kWhite);
        style.outline = withAlpha(lk.rim, 0.8f);
        style.outlineWidth = 1.5f * unit;
        drawText(img, "GO", c.x, face.y + face.h - 19.0f * unit, style);
        break;
    }
    case ShotButton::Far: shape = icon::magnifier(c, s, false); break;
    case ShotButton::Near: shape = icon::magnifier(c, s, true); break;
    case ShotButton::Left: shape = icon::turnArrow(c, s, -1.0f); break;
    case ShotButton::Right: shape = icon::turnArrow(c, s, 1.0f); break;
    }
    drawIcon(img, shape, face, pressed ? hex(0xe6e6e6) : ui::kWhite, unit);
    return img;
}

Image hudButton(HudIcon which)
{
    constexpr float kSize = kHudIconSize;
    const float unit = kSize / 96.0f;
    Image img(kHudIconSize, kHudIconSize);
    bool off = false;
    ButtonLook lk = look::glass();
    switch (which) {
    // View2D shares this branch but keeps `off` false, so only the three Off values get the dimmed
    // colour.
    case HudIcon::SoundOff:
    case HudIcon::View2D:
    case HudIcon::MessageOff:
    case HudIcon::MiniMapOff: off = which != HudIcon::View2D; break;
    case HudIcon::Resume: lk = look::green(); break;
    default: break;
    }
    const float pad = 6.0f * unit;
    const float side = kSize - 2.0f * pad;
    // A corner radius of half the side, 42 of 84 units, rounds the square into a disc.
    const Rect face = drawButton(img, {pad, pad - 2.0f * unit, side, side}, side * 0.5f, lk, false, unit);
    const glm::vec2 c = face.centre();
    const float s = face.w * 0.66f;
    const Rgba colour = off ? hex(0xaeb6c1) : ui::kWhite;

    if (which == HudIcon::View3D || which == HudIcon::View2D) {
        // Lettering says the view the switch leads to: a solid block for 3D, a flat sheet for 2D.
        const bool threeD = which == HudIcon::View3D;
        TextStyle style;
        style.size = 30.0f * unit;
        style.fill = solid(threeD ? ui::kGold : hex(0x8fe3ff));
        style.shadow = {0.0f, 0.0f, 0.0f, 0.5f};
        style.shadowBlur = 2.0f * unit;
        style.shadowOffset = {0.0f, 1.5f * unit};
        drawText(img, threeD ? "3D" : "2D", c.x, c.y + 10.0f * unit, style);
        Sdf glyph;
        if (threeD) {
            const glm::vec2 t = c + glm::vec2(0.0f, -16.0f * unit);
            const float e = 9.0f * unit;
            // A block seen from a corner: the six-sided outline runs from 9 units above `t` to 9.9
            // below it, and the three segments added next join `t` to the upper left, upper right
            // and bottom corners, parting the top from the two side faces.
            glyph = outline(
                polygon({t + glm::vec2(0, -e), t + glm::vec2(e, -e * 0.5f), t + glm::vec2(e, e * 0.6f),
                         t + glm::vec2(0, e * 1.1f), t + glm::vec2(-e, e * 0.6f), t + glm::vec2(-e, -e * 0.5f)}),
                1.3f * unit);
            glyph = unite(glyph, segment(t + glm::vec2(-e, -e * 0.5f), t + glm::vec2(0, 0), 1.3f * unit));
            glyph = unite(glyph, segment(t + glm::vec2(e, -e * 0.5f), t + glm::vec2(0, 0), 1.3f * unit));
            glyph = unite(glyph, segment(t, t + glm::vec2(0, e * 1.1f), 1.3f * unit));
        } else {
            const glm::vec2 t = c + glm::vec2(0.0f, -16.0f * unit);
            const float e = 9.0f * unit;
            glyph = outline(polygon({t + glm::vec2(-e, -e * 0.4f), t + glm::vec2(e * 0.6f, -e * 0.4f),
                                     t + glm::vec2(e, e * 0.5f), t + glm::vec2(-e * 0.6f, e * 0.5f)}),
                            1.3f * unit);
        }
        drawIcon(img, glyph, face, ui::kWhite, unit);
        return img;
    }

    Sdf shape;
    // The two view buttons have already returned. A new HudIcon value needs a case here, or its
    // shape stays as default-constructed.
    switch (which) {
    case HudIcon::Settings: shape = icon::gear(c, s); break;
    case HudIcon::Reload: shape = icon::reload(c, s); break;
    case HudIcon::Menu: shape = icon::home(c, s); break;
    case HudIcon::Resume: shape = icon::play(c + glm::vec2(2.0f * unit, 0.0f), s); break;
    case HudIcon::ZoomIn: shape = icon::magnifier(c, s, true); break;
    case HudIcon::ZoomOut: shape = icon::magnifier(c, s, false); break;
    case HudIcon::SoundOn:
    case HudIcon::SoundOff: shape = icon::speaker(c, s, which == HudIcon::SoundOn); break;
    case HudIcon::MessageOn: shape = icon::bubble(c, s); break;
    case HudIcon::MessageOff: shape = icon::struckThrough(icon::bubble(c, s), c, s); break;
    case HudIcon::MiniMapOn: shape = icon::miniTable(c, s); break;
    case HudIcon::MiniMapOff: shape = icon::struckThrough(icon::miniTable(c, s), c, s); break;
    case HudIcon::FreeView: shape = icon::eye(c, s); break;
    default: break;
    }
    drawIcon(img, shape, face, colour, unit);
    return img;
}

}  // namespace assetgen
