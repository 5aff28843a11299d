/*
 * Paints the backgrounds of the HUD's panels from signed distance shapes; each public function
 * builds one Image and returns it. Later fills go over earlier ones, so the order of calls is the
 * layering: plate first, then lines and gloss, then the emblem. The win and loss windows share one
 * layout that a flag recolours, and the tray and notice plates share another sized by arguments.
 * Most positions are fixed pixel numbers, so moving a shape means moving its box and gradient ends
 * too.
 */
#include "assetgen/PanelArt.h"

#include "assetgen/BallArt.h"
#include "assetgen/Icons.h"
#include "assetgen/Palette.h"
#include "assetgen/Widgets.h"

namespace assetgen {

namespace {

// Centred on (cx, cy). The tails reach 0.6 h past the band on each side, so the caller must leave
// room: with w 440 and h 76 the whole ribbon is 531.2 pixels wide.
void ribbon(Image& img, float cx, float cy, float w, float h, Rgba top, Rgba bottom, Rgba edge)
{
    const float tail = h * 0.5f;
    // Folded tails behind the band.
    for (float side : {-1.0f, 1.0f}) {
        // The tail starts 0.2 h inside the band, so no gap shows between them. Multiplying by side
        // mirrors it, which also reverses the winding; polygon accepts either.
        const float x0 = cx + side * (w * 0.5f - tail * 0.4f);
        const float x1 = cx + side * (w * 0.5f + tail * 1.2f);
        img.fill(polygon({{x0, cy - h * 0.3f},
                          {x1, cy - h * 0.3f},
                          {x1 - side * tail * 0.6f, cy + h * 0.2f},
                          {x1, cy + h * 0.7f},
                          {x0, cy + h * 0.7f}}),
                 solid(shade(bottom, 0.7f)));
    }
    const Rect band{cx - w * 0.5f, cy - h * 0.5f, w, h};
    const Mask m = Mask::fromSdf(band.box(2), roundRect(band.x, band.y, band.w, band.h, 6.0f));
    // Cast after the tails so that it darkens them, and before the band so that it leaves the
    // band's own colours alone.
    img.shadow(m, 0.0f, 4.0f, 5.0f, {0.0f, 0.0f, 0.0f, 0.4f});
    img.fill(m, solid(edge));
    // Inset by 3 pixels, which leaves the edge colour showing as a border.
    img.fill(roundRect(band.x + 3, band.y + 3, band.w - 6, band.h - 6, 4.0f),
             vertical(band.y, top, band.y + band.h, bottom), band.box(2));
    img.fill(roundRect(band.x + 8, band.y + 6, band.w - 16, band.h * 0.32f, 3.0f), solid(withAlpha(ui::kWhite, 0.22f)),
             band.box(2));
}

// Both outcomes use the same ribbon geometry, so a title placed for one fits the other.
Image resultWindow(bool won)
{
    Image img(640, 480);
    const Rgba border = won ? ui::kGoldDeep : hex(0x6d7886);
    drawPanel(img, {20.0f, 70.0f, 600.0f, 400.0f}, 36.0f, hex(0x24364e, 0.96f), hex(0x0f1826, 0.96f), border, 2.0f);
    img.fill(outline(roundRect(34.0f, 84.0f, 572.0f, 372.0f, 26.0f), 1.5f),
             solid(withAlpha(won ? ui::kGold : ui::kGrey, 0.45f)));
    if (won) {
        ribbon(img, 320.0f, 176.0f, 440.0f, 76.0f, hex(0xffd65a), hex(0xe0890f), hex(0x7a4706));
    } else {
        ribbon(img, 320.0f, 176.0f, 440.0f, 76.0f, hex(0x8894a4), hex(0x4a5564), hex(0x1f252e));
    }
    // Emblem sitting on the top edge.
    const glm::vec2 c{320.0f, 70.0f};
    // The disc spans 262 to 378 across and 12 to 128 down, so the box leaves 12 pixels round it. A
    // bigger or moved disc needs a new box here and in the gradient fill below.
    const Mask disc = Mask::fromSdf({250, 0, 140, 140}, circle(c, 58.0f));
    img.shadow(disc, 0.0f, 4.0f, 6.0f, {0.0f, 0.0f, 0.0f, 0.5f});
    img.fill(disc, solid(won ? hex(0x7a4706) : hex(0x4a0a0c)));
    // The highlight is off centre, up and to the left. The farthest rim point is about 53 + 22.8 =
    // 75.8 pixels from it, inside the radius of 80, so the shading never runs flat.
    img.fill(circle(c, 53.0f),
             radial(c + glm::vec2(-14.0f, -18.0f), 80.0f,
                    won ? std::vector<ColorStop>{{0.0f, hex(0xfff0a8)}, {1.0f, hex(0xe8960f)}}
                        : std::vector<ColorStop>{{0.0f, hex(0xff7a6e)}, {1.0f, hex(0xa3121a)}}),
             {250, 0, 140, 140});
    const Rect area{c.x - 50.0f, c.y - 50.0f, 100.0f, 100.0f};
    if (won) {
        drawIcon(img, icon::trophy(c, 76.0f), area, ui::kWhite, 1.5f);
        for (float side : {-1.0f, 1.0f}) {
            drawIcon(img, icon::star(c + glm::vec2(side * 96.0f, 10.0f), 22.0f),
                     {c.x + side * 96.0f - 30.0f, c.y - 20.0f, 60.0f, 60.0f}, ui::kGold, 1.5f);
        }
    } else {
        const float d = 20.0f;
        // Uniting the strokes first makes the cross one shape, so the crossing is not painted
        // twice.
        drawIcon(img,
                 unite(segment(c + glm::vec2(-d, -d), c + glm::vec2(d, d), 8.0f),
                       segment(c + glm::vec2(-d, d), c + glm::vec2(d, -d), 8.0f)),
                 area, ui::kWhite, 1.5f);
    }
    return img;
}

}  // namespace

Image hudPanel()
{
    Image img(600, 420);
    drawPanel(img, {14.0f, 14.0f, 572.0f, 392.0f}, 34.0f, hex(0x24364e, 0.95f), hex(0x0f1826, 0.95f),
              hex(0x05080c, 0.95f), 2.0f);
    img.fill(roundRect(26.0f, 26.0f, 548.0f, 78.0f, 24.0f),
             vertical(26.0f, hex(0x3a5576, 0.9f), 104.0f, hex(0x22344c, 0.9f)), {20, 20, 560, 90});
    img.fill(segment({60.0f, 106.0f}, {540.0f, 106.0f}, 1.2f), solid(withAlpha(ui::kWhite, 0.18f)));
    // The header's middle: 26 + 78 / 2 = 65.
    const glm::vec2 c{300.0f, 65.0f};
    drawIcon(img, icon::gear(c, 62.0f), {c.x - 40.0f, c.y - 40.0f, 80.0f, 80.0f}, ui::kWhite, 1.5f);
    return img;
}

Image winWindow() { return resultWindow(true); }

Image loseWindow() { return resultWindow(false); }

Image messageWindow()
{
    Image img(720, 120);
    const Rect r{8.0f, 8.0f, 704.0f, 100.0f};
    const Mask m = Mask::fromSdf(r.box(1), roundRect(r.x, r.y, r.w, r.h, 26.0f));
    img.shadow(m, 0.0f, 3.0f, 6.0f, {0.0f, 0.0f, 0.0f, 0.35f});
    img.fill(m, vertical(r.y, hex(0x101820, 0.72f), r.y + r.h, hex(0x05080c, 0.72f)));
    img.fill(outline(roundRect(r.x + 1.5f, r.y + 1.5f, r.w - 3.0f, r.h - 3.0f, 25.0f), 1.0f),
             solid(withAlpha(ui::kWhite, 0.2f)));
    const glm::vec2 c{r.x + 50.0f, r.y + r.h * 0.5f};
    img.fill(circle(c, 26.0f),
             radial(c + glm::vec2(-8.0f, -10.0f), 40.0f, {{0.0f, hex(0x7cc4ff)}, {1.0f, hex(0x1656c2)}}),
             {0, 0, 120, 120});
    TextStyle style;
    style.size = 38.0f;
    style.fill = solid(ui::kWhite);
    drawText(img, "i", c.x, c.y, style);
    return img;
}

Image scoreStrip()
{
    Image img(440, 80);
    const Rect r{6.0f, 6.0f, 428.0f, 66.0f};
    // The radius is half the height of 66, which makes the ends half circles.
    img.fill(roundRect(r.x, r.y, r.w, r.h, 33.0f), vertical(r.y, hex(0x000000, 0.45f), r.y + r.h, hex(0x000000, 0.3f)));
    img.fill(outline(roundRect(r.x + 1.0f, r.y + 1.0f, r.w - 2.0f, r.h - 2.0f, 32.0f), 1.2f),
             solid(withAlpha(ui::kGold, 0.7f)));
    return img;
}

Image ballCounter()
{
    Image img(220, 84);
    const Rect r{6.0f, 6.0f, 208.0f, 70.0f};
    const Mask m = Mask::fromSdf(r.box(1), roundRect(r.x, r.y, r.w, r.h, 35.0f));
    img.shadow(m, 0.0f, 3.0f, 5.0f, {0.0f, 0.0f, 0.0f, 0.35f});
    img.fill(m, vertical(r.y, hex(0x1a2533, 0.8f), r.y + r.h, hex(0x0a0f16, 0.8f)));
    img.fill(outline(roundRect(r.x + 1.0f, r.y + 1.0f, r.w - 2.0f, r.h - 2.0f, 34.0f), 1.0f),
             solid(withAlpha(ui::kWhite, 0.2f)));
    // Requested at 112, twice the 56 pixels it is drawn at. The 7 pixel inset puts its centre 35
    // from the left, the same as the rounded end's, so the gap round it is even.
    const Image ball = ballView(sharedBallTexture(8), 112, 0.22f, 0.45f);
    img.draw(ball, r.x + 7.0f, r.y + 7.0f, 56.0f, 56.0f);
    return img;
}

// A slim dark plate of the given size (2 pixels a design unit), rounded at the ends: behind the
// ball tray and the notices.
Image slimPlate(int width, int height, float alpha)
{
    Image img(width, height);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // Leaves 3 pixels above and 5 below, as the shadow falls downwards. The height must exceed 10,
    // or the outline has no height left.
    const Rect r{3.0f, 3.0f, w - 6.0f, h - 8.0f};
    const float round = r.h * 0.5f;
    const Mask m = Mask::fromSdf(r.box(1), roundRect(r.x, r.y, r.w, r.h, round));
    img.shadow(m, 0.0f, 2.0f, 3.0f, {0.0f, 0.0f, 0.0f, 0.3f});
    img.fill(m, vertical(r.y, hex(0x1a2533, alpha), r.y + r.h, hex(0x0a0f16, alpha)));
    img.fill(outline(roundRect(r.x + 1.0f, r.y + 1.0f, r.w - 2.0f, r.h - 2.0f, round - 1.0f), 1.0f),
             solid(withAlpha(ui::kWhite, 0.18f)));
    return img;
}

Image ballTray() { return slimPlate(534, 58, 0.62f); }

Image noticePlate() { return slimPlate(800, 80, 0.82f); }

}  // namespace assetgen
