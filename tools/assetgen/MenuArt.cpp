/*
 * Paints the menus' backgrounds, buttons, labels and leaderboard frame; apart from placeBall,
 * which draws into a given picture, the public functions return a finished Image by value. The
 * felt and the ball-strewn base are built on first use and kept in function statics, and callers
 * letter a copy. A button function sizes its image, has drawButton lay the face, then adds icon
 * and text, so the order of calls is the stacking order. Icons and labels are placed from the
 * rectangle drawButton returns, not from the one passed in. Coordinates are picture pixels with y
 * growing downwards.
 */
#include "assetgen/MenuArt.h"

#include "assetgen/BallArt.h"
#include "assetgen/Icons.h"
#include "assetgen/MenuTexts.h"
#include "assetgen/Noise.h"
#include "assetgen/Palette.h"
#include "assetgen/Widgets.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <string>

namespace assetgen {

void placeBall(Image& img, int number, float x, float y, float size, float u)
{
    // The box reaches `size` out from the centre on each side, while the ellipse reaches only 0.58
    // of `size` to the right and below (0.12 + 0.46 and 0.38 + 0.2). Coverage is sampled only
    // inside the box, so a larger ellipse would be cut off straight.
    const Mask shadowMask = Mask::fromSdf(Rect{x - size, y - size, size * 2.0f, size * 2.0f}.box(),
                                          ellipse({x + size * 0.12f, y + size * 0.38f}, {size * 0.46f, size * 0.2f}));
    img.shadow(shadowMask, 0.0f, 0.0f, size * 0.08f, {0.0f, 0.0f, 0.0f, 0.55f});
    // The view is made at twice the drawn size, 172 pixels for a ball of 86, and goes on after the
    // shadow so that it hides the shadow's upper part.
    const Image ball = ballView(sharedBallTexture(number), static_cast<int>(size * 2.0f), u, 0.44f);
    img.draw(ball, x - size * 0.5f, y - size * 0.5f, size, size);
}

namespace {

Image makeFelt()
{
    Image img(kScreenWidth, kScreenHeight);
    const Noise noise(21);
    const float w = static_cast<float>(img.width());
    const float h = static_cast<float>(img.height());
    img.generate([&](int x, int y) {
        const float fx = static_cast<float>(x);
        const float fy = static_cast<float>(y);
        // A lamp above the top middle lights the cloth; the corners fall into shadow.
        const glm::vec2 d{(fx - w * 0.5f) / (w * 0.62f), (fy - h * 0.3f) / (h * 0.9f)};
        // Each axis has its own divisor, so the light fades in ellipses around (400, 144), where r
        // is 0 and the first colour is pure. At a bottom corner r is about 1.12, nearly the 1.15
        // where smoothstep ends; at a top corner it is about 0.87, which still gives 85 percent of
        // the dark colour.
        const float r = glm::length(d);
        Rgba c = mix(hex(0x2f9a60), hex(0x072a19), smoothstep(0.0f, 1.15f, r));
        const float n = noise.fractal(fx / 4.0f, fy / 4.0f, 3, 200, 120);
        return shade(c, 1.0f + 0.04f * n);
    });
    return img;
}

Image makeMenuBase()
{
    Image img = feltBackdrop();
    placeBall(img, 8, 62.0f, 420.0f, 86.0f, 0.2f);
    // Keep this after ball 8, whose shadow reaches about x = 112 before blurring, past the x = 109
    // where this ball's square begins; the other order would darken ball 3.
    placeBall(img, 3, 142.0f, 452.0f, 66.0f, 0.3f);
    placeBall(img, 0, 742.0f, 402.0f, 70.0f, 0.1f);
    placeBall(img, 11, 752.0f, 56.0f, 66.0f, 0.22f);
    placeBall(img, 5, 46.0f, 40.0f, 56.0f, 0.28f);
    return img;
}

}  // namespace

Image feltBackdrop()
{
    // Built on the first call, and C++ guards that initialisation across threads. The static in
    // menuBackground is filled through this one, so the first calls nest one way only;
    // makeMenuBase must not call menuBackground, as re-entering an unfinished initialisation is
    // undefined.
    static const Image felt = makeFelt();
    return felt;
}

Image menuBackground(std::string_view title)
{
    static const Image base = makeMenuBase();
    Image img = base;
    if (!title.empty()) {
        drawTitle(img, title, {400.0f, 92.0f}, 58.0f, 520.0f);
    }
    return img;
}

Image mainMenuBackground(Column column)
{
    Image img = menuBackground("");
    drawTitle(img, word(wordingIndex::title, column), {400.0f, 72.0f}, 76.0f, 560.0f);
    TextStyle sub;
    sub.size = 20.0f;
    sub.fill = solid(hex(0xe8f5e9));
    sub.shadow = {0.0f, 0.0f, 0.0f, 0.6f};
    sub.shadowBlur = 2.0f;
    drawText(img, say(text::tagline, column), 400.0f, 128.0f, sub);
    return img;
}

namespace {

// The label owns its characters because word and say return temporary strings, which a view would
// outlive.
struct MenuButtonInfo {
    std::string label;
    ButtonLook look;
};

MenuButtonInfo infoOf(MenuButton which, Column column)
{
    switch (which) {
    case MenuButton::Start: return {word(wordingIndex::start, column), look::orange()};
    case MenuButton::Sound: return {say(text::sound, column), look::blue()};
    case MenuButton::Help: return {say(text::help, column), look::blue()};
    case MenuButton::About: return {say(text::about, column), look::blue()};
    case MenuButton::TimeTrial: return {word(wordingIndex::timeTrial, column), look::red()};
    case MenuButton::Practice: return {word(wordingIndex::practice, column), look::green()};
    case MenuButton::Rank: return {word(wordingIndex::leaderboard, column), look::purple()};
    }
    // Only a value outside the enumerators gets here; without this return the function would run
    // off its end, which is undefined behaviour.
    return {"", look::blue()};
}

// `s` sets every size: at 58 the badge's radius is about 36 and the letter of Help and About is
// 43.5 high. A new MenuButton needs a case here as well as in infoOf, or its badge stays bare.
void badgeIcon(Image& img, MenuButton which, glm::vec2 c, float s, const ButtonLook& lk, float unit)
{
    // A darker round badge holds the icon at the button's left end.
    img.fill(circle(c, s * 0.62f), solid(withAlpha(shade(lk.rim, 1.1f), 0.55f)));
    const Rect area{c.x - s, c.y - s, 2 * s, 2 * s};
    switch (which) {
    case MenuButton::Start: drawIcon(img, icon::play(c + glm::vec2(s * 0.05f, 0.0f), s), area, ui::kWhite, unit); break;
    case MenuButton::Sound: drawIcon(img, icon::speaker(c, s, true), area, ui::kWhite, unit); break;
    case MenuButton::TimeTrial: drawIcon(img, icon::stopwatch(c, s), area, ui::kWhite, unit); break;
    case MenuButton::Practice: drawIcon(img, icon::cueHit(c, s * 0.95f), area, ui::kWhite, unit); break;
    case MenuButton::Rank: drawIcon(img, icon::podium(c, s), area, ui::kWhite, unit); break;
    case MenuButton::Help:
    case MenuButton::About: {
        TextStyle style;
        style.size = s * 0.75f;
        style.fill = solid(ui::kWhite);
        style.shadow = {0.0f, 0.0f, 0.0f, 0.4f};
        style.shadowBlur = 2.0f * unit;
        drawText(img, which == MenuButton::Help ? "?" : "i", c.x, c.y, style);
        break;
    }
    }
}

}  // namespace

Image menuButton(MenuButton which, bool pressed, Column column)
{
    Image img(kMenuButtonWidth, kMenuButtonHeight);
    const float unit = 2.0f;
    const MenuButtonInfo info = infoOf(which, column);
    const Rect face = drawButton(img, {6.0f, 4.0f, 500.0f, 112.0f}, 30.0f, info.look, pressed, unit);
    // If the face comes back as passed in, the badge is centred at (58, 60) and ends at about x =
    // 94. The label then has x = 106 to 482, so it is centred at 294 and may be 376 wide; a larger
    // badge would need textLeft moved too.
    const glm::vec2 badge{face.x + 52.0f, face.y + face.h * 0.5f};
    badgeIcon(img, which, badge, 58.0f, info.look, unit);
    const float textLeft = face.x + 100.0f;
    const float textRight = face.x + face.w - 24.0f;
    drawButtonLabel(img, info.label, {(textLeft + textRight) * 0.5f, face.y + face.h * 0.5f}, 52.0f,
                    textRight - textLeft, info.look, unit);
    return img;
}

Image plainButton(bool blue, bool pressed)
{
    Image img(kMenuButtonWidth, kMenuButtonHeight);
    drawButton(img, {6.0f, 4.0f, 500.0f, 112.0f}, 30.0f, blue ? look::blue() : look::orange(), pressed, 2.0f);
    return img;
}

Image backButton(bool pressed)
{
    Image img(kBackButtonSize, kBackButtonSize);
    const float unit = 1.0f;
    // The radius 42 is half of the side 84, which turns the rounded square into a circle; change
    // the two together.
    const Rect face = drawButton(img, {6.0f, 4.0f, 84.0f, 84.0f}, 42.0f, look::blue(), pressed, unit);
    drawIcon(img, icon::back(face.centre(), face.w * 0.62f), face, ui::kWhite, unit);
    return img;
}

Image typeButton(bool eightBall, bool pressed, Column column)
{
    Image img(kTypeButtonSize, kTypeButtonSize);
    const float unit = 2.0f;
    // `eightBall` also picks the ball, the level word and the rules caption below, and these four
    // choices have to agree.
    const ButtonLook lk = eightBall ? look::red() : look::green();
    const Rect face = drawButton(img, {8.0f, 6.0f, 224.0f, 222.0f}, 36.0f, lk, pressed, unit);
    const glm::vec2 c = face.centre();
    // The level's ball, lying in a dark dish.
    const glm::vec2 ballCentre{c.x, face.y + 74.0f};
    img.fill(circle(ballCentre, 54.0f), solid(withAlpha(shade(lk.rim, 1.0f), 0.45f)));
    // The 192 pixel view is drawn at 96, half of which is 48, so the dish of radius 54 shows a rim
    // of at least 6 pixels around it.
    const Image ball = ballView(sharedBallTexture(eightBall ? 8 : 9), 192, 0.25f - 0.03f, 0.47f);
    img.draw(ball, ballCentre.x - 48.0f, ballCentre.y - 48.0f, 96.0f, 96.0f);
    drawButtonLabel(img, word(eightBall ? wordingIndex::hard : wordingIndex::easy, column), {c.x, face.y + 154.0f},
                    46.0f, face.w - 30.0f, lk, unit);
    TextStyle caption;
    caption.size = 21.0f;
    caption.fill = solid(withAlpha(ui::kWhite, 0.92f));
    caption.shadow = {0.0f, 0.0f, 0.0f, 0.35f};
    caption.shadowBlur = 1.5f;
    drawText(img, say(eightBall ? text::eightBallRules : text::nineBallRules, column), c.x, face.y + 195.0f, caption);
    return img;
}

namespace {

// All offsets are fractions of `s`, so the note scales as a whole. The right head and the right
// end of the beam both sit 0.08 higher than the left ones, which keeps the two stems equally long:
// 0.56 of `s`, or 47 pixels at 84.
Sdf musicNote(glm::vec2 c, float s)
{
    Sdf heads = unite(ellipse(c + glm::vec2(-s * 0.22f, s * 0.26f), {s * 0.14f, s * 0.1f}),
                      ellipse(c + glm::vec2(s * 0.22f, s * 0.18f), {s * 0.14f, s * 0.1f}));
    Sdf stems = unite(segment(c + glm::vec2(-s * 0.1f, s * 0.26f), c + glm::vec2(-s * 0.1f, -s * 0.3f), s * 0.035f),
                      segment(c + glm::vec2(s * 0.34f, s * 0.18f), c + glm::vec2(s * 0.34f, -s * 0.38f), s * 0.035f));
    Sdf beam = offset(polygon({c + glm::vec2(-s * 0.1f, -s * 0.3f), c + glm::vec2(s * 0.34f, -s * 0.38f),
                               c + glm::vec2(s * 0.34f, -s * 0.24f), c + glm::vec2(-s * 0.1f, -s * 0.16f)}),
                      s * 0.01f);
    return unite(unite(heads, stems), beam);
}

}  // namespace

Image soundLabel(bool music, bool on, Column column)
{
    Image img(kSoundLabelWidth, kSoundLabelHeight);
    const float unit = 2.0f;
    // The panel's shadow stays inside the picture: a full one would reach past its edges and be
    // cut there into a visible rectangle.
    drawPanel(img, {14.0f, 8.0f, 518.0f, 132.0f}, 30.0f, hex(0x21344c, 0.9f), hex(0x0f1a28, 0.9f), hex(0x05080c, 0.9f),
              unit, 0.55f);
    const float midY = 74.0f;
    const glm::vec2 ic{78.0f, midY};
    const Rect area{ic.x - 50.0f, ic.y - 50.0f, 100.0f, 100.0f};
    drawIcon(img, music ? musicNote(ic, 84.0f) : icon::speaker(ic, 90.0f, true), area, on ? ui::kGold : ui::kGrey,
             unit);
    TextStyle name;
    name.size = 50.0f;
    name.align = Align::Left;
    name.fill = solid(ui::kWhite);
    name.shadow = {0.0f, 0.0f, 0.0f, 0.5f};
    name.shadowBlur = 3.0f;
    name.shadowOffset = {0.0f, 3.0f};
    drawText(img, say(music ? text::music : text::effects, column), 142.0f, midY, name);
    // Copying `name` keeps the shadow settings the same for both texts. Right alignment makes the
    // state word end at x = 506 in every language, however long it is.
    TextStyle state = name;
    state.size = 44.0f;
    state.align = Align::Right;
    state.fill = solid(on ? ui::kGreen : ui::kRed);
    drawText(img, say(on ? text::on : text::off, column), 506.0f, midY, state);
    return img;
}

Image soundSwitch(bool on, bool pressed, Column column)
{
    Image img(kSoundSwitchWidth, kSoundSwitchHeight);
    const float unit = 2.0f;
    const ButtonLook lk = on ? look::green() : look::grey();
    const Rect track = drawButton(img, {10.0f, 34.0f, 200.0f, 92.0f}, 46.0f, lk, pressed, unit);
    const float knobR = track.h * 0.5f - 6.0f;
    // The knob keeps 6 pixels from the track's edge. With an unmoved track of 200 by 92 its radius
    // is 40 and its centre lies at x = 164 when on, 56 when off.
    const glm::vec2 knob{on ? track.x + track.w - knobR - 6.0f : track.x + knobR + 6.0f, track.y + track.h * 0.5f};
    const Mask knobMask = Mask::fromSdf(track.box(8), circle(knob, knobR));
    img.shadow(knobMask, 0.0f, 3.0f, 4.0f, {0.0f, 0.0f, 0.0f, 0.45f});
    // The gradient's centre is half a radius up and to the left of the knob's (0.3 and 0.4 make
    // 0.5). The knob's farthest edge is therefore 1.5 radii away, exactly where the last colour is
    // reached.
    img.fill(knobMask, radial(knob + glm::vec2(-knobR * 0.3f, -knobR * 0.4f), knobR * 1.5f,
                              {{0.0f, hex(0xffffff)}, {1.0f, hex(0xc9ced6)}}));
    TextStyle style;
    style.size = 30.0f;
    style.fill = solid(ui::kWhite);
    style.shadow = {0.0f, 0.0f, 0.0f, 0.45f};
    style.shadowBlur = 2.0f;
    // The word is centred in the stretch the knob leaves free, less 6 pixels on either side of the
    // knob: 200 - 80 - 12 = 108 wide, so x = 64 when on and 156 when off.
    const float textX = on ? track.x + (track.w - 2.0f * knobR - 12.0f) * 0.5f
                           : track.x + track.w - (track.w - 2.0f * knobR - 12.0f) * 0.5f;
    drawText(img, say(on ? text::switchOn : text::switchOff, column), textX, knob.y, style);
    return img;
}

Image rankBox()
{
    Image img(kRankBoxWidth, kRankBoxHeight);
    const float unit = 2.0f;
    drawPanel(img, {8.0f, 8.0f, 1044.0f, 568.0f}, 40.0f, hex(0x20324a, 0.94f), hex(0x0d1622, 0.94f), ui::kGoldDeep,
              unit);
    img.fill(outline(roundRect(20.0f, 20.0f, 1020.0f, 544.0f, 30.0f), 1.5f), solid(withAlpha(ui::kGold, 0.5f)));
    // The list well at (27, 70, 476, 192) design units, a little larger than the clipped area.
    const Rect well{48.0f, 132.0f, 964.0f, 400.0f};
    // Doubled, the design area is (54, 140, 952, 384), so the well extends 6 pixels beyond it at
    // the sides and 8 above and below. If the area moves, ruleX must follow, as its 54 is the same
    // left edge.
    img.fill(roundRect(well.x, well.y, well.w, well.h, 14.0f),
             vertical(well.y, hex(0x03060a, 0.85f), well.y + well.h, hex(0x0a121c, 0.85f)), well.box(1));
    img.fill(outline(roundRect(well.x, well.y, well.w, well.h, 14.0f), 1.2f), solid(withAlpha(ui::kWhite, 0.14f)),
             well.box(2));
    // A faint rule between the date column and the score column.
    const float ruleX = 54.0f + 2.0f * 266.0f;
    img.fill(segment({ruleX, well.y + 14.0f}, {ruleX, well.y + well.h - 14.0f}, 1.0f),
             solid(withAlpha(ui::kWhite, 0.12f)));
    return img;
}

Image sortButton(bool byScore, bool pressed, Column column)
{
    Image img(kSortButtonWidth, kSortButtonHeight);
    const float unit = 1.6f;
    const ButtonLook lk = byScore ? look::purple() : look::blue();
    // The radius 35 is half the height, giving a pill shape. The label is centred in the part
    // right of the icon, at x = 150 for an unmoved face.
    const Rect face = drawButton(img, {5.0f, 3.0f, 250.0f, 70.0f}, 35.0f, lk, pressed, unit);
    const glm::vec2 ic{face.x + 38.0f, face.y + face.h * 0.5f};
    const Rect area{ic.x - 30.0f, ic.y - 30.0f, 60.0f, 60.0f};
    drawIcon(img, byScore ? icon::star(ic, 20.0f) : icon::calendar(ic, 42.0f), area, ui::kWhite, unit);
    drawButtonLabel(img, say(byScore ? text::byScore : text::byDate, column),
                    {face.x + 40.0f + (face.w - 40.0f) * 0.5f, face.y + face.h * 0.5f}, 34.0f, face.w - 92.0f, lk,
                    unit);
    return img;
}

Image rankGlyph(char c)
{
    Image img(kRankGlyphSize, kRankGlyphSize);
    const float mid = static_cast<float>(kRankGlyphSize) * 0.5f;
    TextStyle style;
    style.size = 40.0f;
    style.fill = vertical(4.0f, hex(0xfffbe8), 34.0f, hex(0xffd978));
    style.shadow = {0.0f, 0.0f, 0.0f, 0.7f};
    style.shadowOffset = {0.0f, 1.5f};
    style.shadowBlur = 1.5f;
    // `c` is a single char, so only characters of one byte can be drawn. The fill's 4 and 34 are
    // picture rows, not offsets from the text, so they depend on the glyph being centred at 19.
    drawText(img, std::string(1, c), mid, mid, style);
    return img;
}

}  // namespace assetgen
