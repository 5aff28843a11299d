/*
 * Paints the eight help pages and the about picture at fixed pixel coordinates, with the wording
 * chosen by a language column. helpPage picks a page function; each of these starts from
 * pageFrame, which copies a shared backdrop and adds title, dots and swipe hint, and then draws
 * its text and figures on top. Seven pages put bullets on the left and a figure in kFigure on the
 * right, while the halo page uses the full width. Paint order is call order, so shadows, lines and
 * halos have to be drawn before the balls that cover them.
 */
#include "assetgen/HelpArt.h"

#include "assetgen/BallArt.h"
#include "assetgen/ButtonArt.h"
#include "assetgen/Icons.h"
#include "assetgen/MenuArt.h"
#include "assetgen/MenuTexts.h"
#include "assetgen/Palette.h"
#include "assetgen/PowerArt.h"
#include "assetgen/TableArt.h"
#include "assetgen/Widgets.h"

#include <glm/geometric.hpp>

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#ifndef ASSETGEN_GAME_VERSION
// Applies only when the build sets no version. aboutPicture appends the value to a std::string, so
// a definition from the build must be a quoted string.
#define ASSETGEN_GAME_VERSION "0.1"
#endif

namespace assetgen {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBodySize = 19.0f;
constexpr float kLineHeight = 25.0f;

// The right-hand column where the pictures of a page go.
constexpr Rect kFigure{440.0f, 96.0f, 320.0f, 330.0f};

// The base for the other text styles: captionStyle starts from it, so a change to the shadow here
// also reaches captions, hints and labels.
TextStyle bodyStyle()
{
    TextStyle s;
    s.size = kBodySize;
    s.face = Face::Regular;
    s.align = Align::Left;
    s.fill = solid(hex(0xf1f5f2));
    s.shadow = {0.0f, 0.0f, 0.0f, 0.5f};
    s.shadowOffset = {0.0f, 1.0f};
    s.shadowBlur = 1.0f;
    return s;
}

TextStyle captionStyle(float size = 17.0f)
{
    TextStyle s = bodyStyle();
    s.size = size;
    s.face = Face::Bold;
    s.align = Align::Center;
    s.fill = solid(hex(0xffe7a3));
    return s;
}

// What every page shares: the dimmed cloth and the panel that holds the page's content.
Image makePageBase()
{
    Image img = feltBackdrop();
    // The dimming runs from -10 to 810 and 490, so its soft left and top edges fall outside the
    // picture.
    img.fill(roundRect(-10.0f, -10.0f, 820.0f, 500.0f, 0.0f), solid(hex(0x000000, 0.25f)));
    drawPanel(img, {24.0f, 82.0f, 752.0f, 358.0f}, 26.0f, hex(0x1b2c40, 0.86f), hex(0x0c1520, 0.86f),
              hex(0x05080c, 0.9f), 1.0f);
    return img;
}

// The index selects the gold dot and the hint, so it must equal the case under which helpPage
// calls the page.
Image pageFrame(int index, const std::string& title, Column column)
{
    // Built on the first call and then only copied, so no page draws on another's backdrop and the
    // felt and panel are painted once.
    static const Image base = makePageBase();
    Image img = base;
    drawTitle(img, title, {400.0f, 44.0f}, 40.0f, 640.0f);
    // Page dots, the current one gold.
    for (int i = 0; i < kHelpPages; ++i) {
        // 3.5 is (8 - 1) / 2, which centres eight dots on x = 400, from 330 to 470. It has to
        // change along with kHelpPages.
        const glm::vec2 c{400.0f + (static_cast<float>(i) - 3.5f) * 20.0f, 461.0f};
        img.fill(circle(c, i == index ? 5.5f : 4.0f), solid(i == index ? ui::kGold : withAlpha(ui::kWhite, 0.45f)));
    }
    TextStyle hint = captionStyle(15.0f);
    hint.align = Align::Right;
    hint.fill = solid(withAlpha(ui::kWhite, 0.8f));
    // The last page has nothing after it, so its hint asks for the opposite swipe and the triangle
    // below is flipped.
    const bool last = index == kHelpPages - 1;
    drawText(img, say(last ? text::swipeDown : text::swipeUp, column), 740.0f, 461.0f, hint);
    const glm::vec2 a{757.0f, 461.0f};
    const float dir = last ? 1.0f : -1.0f;
    // y grows downwards, so dir = -1 puts the tip 7 pixels above the centre and the base 4 below;
    // dir = 1 mirrors this.
    img.fill(offset(polygon({a + glm::vec2(0.0f, dir * 7.0f), a + glm::vec2(-7.0f, -dir * 4.0f),
                             a + glm::vec2(7.0f, -dir * 4.0f)}),
                    0.5f),
             solid(withAlpha(ui::kWhite, 0.8f)));
    return img;
}

/// Bulleted paragraphs in the left column; returns where the next one would start.
float bullets(Image& img, const std::vector<std::string>& items, float x, float y, float width)
{
    const TextStyle style = bodyStyle();
    for (const std::string& item : items) {
        img.fill(circle({x + 6.0f, y}, 4.0f), solid(ui::kGold));
        // The width shrinks by the same 20 pixels as the indent, so the right edge stays at x +
        // width. For the pages' 52 and 370 that is 422, clear of the figure column at 440. Each
        // item starts 9 pixels below the position the paragraph returned.
        y = drawParagraph(img, item, x + 20.0f, y, width - 20.0f, kLineHeight, style) + 9.0f;
    }
    return y;
}

// Draws a ball with a soft shadow under it; number 0 serves as the cue ball on these pages.
void ball(Image& img, int number, glm::vec2 centre, float diameter, float u = 0.22f)
{
    // Made at twice the drawn size and scaled down by draw, which gives smoother edges and detail.
    const Image view = ballView(sharedBallTexture(number), static_cast<int>(diameter * 2.0f), u, 0.46f);
    // The box is two diameters wide so that the blur has room to fade: the ellipse reaches 0.42 +
    // 0.16 = 0.58 diameters below the centre, while the box reaches a full one.
    const Mask shade = Mask::fromSdf(
        Rect{centre.x - diameter, centre.y - diameter, diameter * 2, diameter * 2}.box(),
        ellipse(centre + glm::vec2(diameter * 0.08f, diameter * 0.42f), {diameter * 0.42f, diameter * 0.16f}));
    img.shadow(shade, 0.0f, 0.0f, diameter * 0.06f, {0.0f, 0.0f, 0.0f, 0.45f});
    img.draw(view, centre.x - diameter * 0.5f, centre.y - diameter * 0.5f, diameter, diameter);
}

// The two points must differ, because the direction is found by dividing by their distance.
void dashedLine(Image& img, glm::vec2 a, glm::vec2 b, float width, Rgba c)
{
    const float len = glm::length(b - a);
    const glm::vec2 d = (b - a) / len;
    // Each 14-pixel step holds a 7-pixel dash and a gap, and the last dash is cut at the end
    // point: a length of 30 gives 0-7, 14-21 and 28-30.
    for (float t = 0.0f; t < len; t += 14.0f) {
        const glm::vec2 p0 = a + d * t;
        const glm::vec2 p1 = a + d * std::min(t + 7.0f, len);
        // Limits the fill to the dash's surroundings. The margin of 4 must stay larger than half
        // the line width plus its soft edge; the widest line here needs 1.5 for the half width.
        img.fill(segment(p0, p1, width * 0.5f), solid(c),
                 Rect{std::min(p0.x, p1.x) - 4, std::min(p0.y, p1.y) - 4, std::abs(p1.x - p0.x) + 8,
                      std::abs(p1.y - p0.y) + 8}
                     .box());
    }
}

/// The contact marker's glow around a point, in one colour or split in two.
void halo(Image& img, glm::vec2 c, float radius, Rgba first, Rgba second)
{
    // The box extends to 1.3 radii, well past the ring at 0.82, so the blur can fade out before it
    // meets the border.
    const Box area = Rect{c.x - radius * 1.3f, c.y - radius * 1.3f, radius * 2.6f, radius * 2.6f}.box();
    const Mask ring = Mask::fromSdf(area, outline(circle(c, radius * 0.82f), radius * 0.12f)).blurred(radius * 0.12f);
    // Pixels left of the centre take the first colour and the rest the second; passing the same
    // colour twice gives a plain ring.
    img.fill(ring, [=](glm::vec2 p) { return p.x < c.x ? first : second; });
}

void figureCaption(Image& img, const std::string& text, float y)
{
    // Centred on the figure column, at 440 + 160 = 600; the page functions line their pictures up
    // on the same axis.
    drawText(img, text, kFigure.x + kFigure.w * 0.5f, y, captionStyle());
}

Image goalPage(Column lang)
{
    Image img = pageFrame(0, say(text::howToPlay, lang), lang);
    bullets(img,
            {
                say(text::goal1, lang),
                say(text::goal2, lang),
                say(text::goal3, lang),
                say(text::goal4, lang),
            },
            52.0f, 118.0f, 370.0f);

    // A small table with a shot lined up.
    const float w = 300.0f;
    // One factor for both directions keeps the table's proportions; the ball positions are scaled
    // by it as well.
    const float k = w / static_cast<float>(kMiniTableWidth);
    const float x0 = kFigure.x + 8.0f;
    const float y0 = 110.0f;
    // Carries no wording, so a single copy serves each language; it is only read after it is
    // built.
    static const Image table = miniTable();
    img.draw(table, x0, y0, w, static_cast<float>(kMiniTableHeight) * k);
    // Turns table coordinates into page pixels. Placing the balls through it keeps them on the
    // cloth when x0, y0 or w changes.
    auto at = [&](float x, float z) { return glm::vec2(x0, y0) + miniTablePixel(x, z) * k; };
    const glm::vec2 cue = at(0.0f, -8.0f);
    const glm::vec2 target = at(-2.4f, 4.0f);
    // Steps back from the target towards the cue ball by 12 pixels, just under the 13-pixel ball
    // diameter, so the mark sits where the cue ball's centre would be on contact.
    const glm::vec2 contact = target + glm::normalize(cue - target) * 12.0f;
    dashedLine(img, cue, contact, 2.2f, withAlpha(ui::kWhite, 0.85f));
    halo(img, contact, 10.0f, ui::kGreen, ui::kGreen);
    // Each entry is table x, table z and ball number; the number is stored as a float to share the
    // array and cast back when drawn.
    const std::array<std::array<float, 3>, 6> others{
        {{2.0f, 6.5f, 5}, {-4.5f, 9.0f, 12}, {3.5f, -2.0f, 7}, {0.8f, 10.5f, 8}, {-5.0f, -4.0f, 10}, {4.5f, 11.0f, 2}}};
    for (const auto& o : others) {
        ball(img, static_cast<int>(o[2]), at(o[0], o[1]), 13.0f);
    }
    ball(img, 3, target, 13.0f);
    ball(img, 0, cue, 13.0f, 0.1f);
    const Image stick = cueMini();
    // The stick's right end stops 8 pixels from the cue ball's centre, 1.5 clear of its 6.5
    // radius, and 4.5 is half the stick's height, which centres it on the ball.
    img.draw(stick, cue.x - 8.0f - 90.0f, cue.y - 4.5f, 90.0f, 9.0f);
    figureCaption(img, say(text::goalShot, lang), 290.0f);

    // The order that matters: the others first, the 8 ball last.
    const float y = 350.0f;
    ball(img, 1, {kFigure.x + 40.0f, y}, 34.0f);
    ball(img, 2, {kFigure.x + 80.0f, y}, 34.0f);
    ball(img, 3, {kFigure.x + 120.0f, y}, 34.0f);
    TextStyle dots = captionStyle(22.0f);
    drawText(img, "...", kFigure.x + 158.0f, y, dots);
    const glm::vec2 a{kFigure.x + 184.0f, y};
    // The box is set around the arrow by hand, so the two must be moved together.
    drawIcon(img, icon::arrow(a + glm::vec2(14.0f, 0.0f), 28.0f, 1.0f), {a.x - 4, a.y - 20, 40, 40}, ui::kGold, 0.8f);
    // Drawn at 48 against 34 for the others, so the ball that comes last stands out.
    ball(img, 8, {kFigure.x + 250.0f, y}, 48.0f);
    figureCaption(img, say(text::goalLast, lang), 398.0f);
    return img;
}

Image hardPage(Column lang)
{
    Image img = pageFrame(1, say(text::hardTitle, lang), lang);
    bullets(img,
            {
                say(text::hard1, lang),
                say(text::hard2, lang),
                say(text::hard3, lang),
                say(text::hard4, lang),
            },
            52.0f, 118.0f, 370.0f);
    // Seven balls 44 apart span 264 pixels, from 468 to 732, which centres both rows on 600.
    const float x = kFigure.x + 28.0f;
    figureCaption(img, say(text::solids, lang), 124.0f);
    for (int n = 1; n <= 7; ++n) {
        ball(img, n, {x + static_cast<float>(n - 1) * 44.0f, 162.0f}, 38.0f);
    }
    figureCaption(img, say(text::stripes, lang), 212.0f);
    // Starts at 9 because the 8 belongs to neither group; subtracting 9 puts these balls in the
    // same columns as the row above.
    for (int n = 9; n <= 15; ++n) {
        ball(img, n, {x + static_cast<float>(n - 9) * 44.0f, 250.0f}, 38.0f);
    }
    ball(img, 8, {kFigure.x + kFigure.w * 0.5f, 330.0f}, 62.0f);
    figureCaption(img, say(text::hardLast, lang), 392.0f);
    return img;
}

Image easyPage(Column lang)
{
    Image img = pageFrame(2, say(text::easyTitle, lang), lang);
    bullets(img,
            {
                say(text::easy1, lang),
                say(text::easy2, lang),
                say(text::easy3, lang),
                say(text::easy4, lang),
            },
            52.0f, 118.0f, 370.0f);
    // The diamond, seen from the cue ball's end: one, two, three, two, one.
    const std::array<std::vector<int>, 5> rows{{{1}, {2, 3}, {4, 8, 5}, {6, 7}, {9}}};
    const float d = 44.0f;
    const glm::vec2 top{kFigure.x + kFigure.w * 0.5f, 132.0f};
    // A dark backing behind the rack. Its half width of 66 + 18 = 84 goes past the widest row,
    // whose balls end 44 + 21 = 65 from the centre.
    img.fill(polygon({top + glm::vec2(0, -30), top + glm::vec2(-d * 1.5f - 18, d * 0.87f * 2),
                      top + glm::vec2(0, d * 0.87f * 4 + 30), top + glm::vec2(d * 1.5f + 18, d * 0.87f * 2)}),
             solid(hex(0x000000, 0.18f)));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const float n = static_cast<float>(rows[r].size());
        for (std::size_t j = 0; j < rows[r].size(); ++j) {
            // Centres each row by its own length: three balls get offsets -44, 0 and 44, two get
            // -22 and 22. The row step of 0.87 d is close to the height of an equilateral
            // triangle, so neighbouring rows nest like racked balls.
            const glm::vec2 c =
                top + glm::vec2((static_cast<float>(j) - (n - 1.0f) * 0.5f) * d, static_cast<float>(r) * d * 0.87f);
            // Two pixels less than the spacing leaves a thin gap between neighbours.
            ball(img, rows[r][j], c, d - 2.0f);
        }
    }
    figureCaption(img, say(text::easyOrder, lang), 382.0f);
    return img;
}

Image timePage(Column lang)
{
    Image img = pageFrame(3, word(wordingIndex::timeTrial, lang), lang);
    bullets(img,
            {
                say(text::time1, lang),
                say(text::time2, lang),
                say(text::time3, lang),
            },
            52.0f, 118.0f, 370.0f);
    const float g = 50.0f;
    // Five cells of 50 with four gaps of 4 take 266 pixels; half of that is 133, or 2.5 * 50 + 8,
    // so the clock is centred on the column.
    const float left = kFigure.x + kFigure.w * 0.5f - 2.5f * g - 8.0f;
    // Reads 12:00; the value -1 marks the colon.
    const std::array<int, 5> glyphs{1, 2, -1, 0, 0};
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const Image glyph = glyphs[i] < 0 ? clockColon() : clockDigit(glyphs[i]);
        img.draw(glyph, left + static_cast<float>(i) * (g + 4.0f), 118.0f, g, g);
    }
    figureCaption(img, say(text::clockStart, lang), 188.0f);

    // A leaderboard row: the date on the left, the score on the right.
    const Rect board{kFigure.x + 10.0f, 222.0f, kFigure.w - 20.0f, 130.0f};
    drawPanel(img, board, 16.0f, hex(0x20324a, 0.95f), hex(0x0d1622, 0.95f), ui::kGoldDeep, 0.7f);
    TextStyle head = captionStyle(16.0f);
    head.fill = solid(withAlpha(ui::kWhite, 0.75f));
    drawText(img, word(wordingIndex::date, lang), board.x + 70.0f, board.y + 22.0f, head);
    drawText(img, word(wordingIndex::score, lang), board.x + board.w - 60.0f, board.y + 22.0f, head);
    const std::array<std::pair<const char*, const char*>, 3> rows{
        {{"5/14/2025", "431"}, {"6/2/2025", "388"}, {"4/30/2025", "250"}}};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const float y = board.y + 40.0f + static_cast<float>(r) * 28.0f;
        float gx = board.x + 18.0f;
        // Glyph pictures are 22 wide but the pen moves only 12.5, so their cells overlap and the
        // characters sit close together. rankGlyph has to provide '/' as well as the digits.
        for (const char* ch = rows[r].first; *ch != '\0'; ++ch) {
            img.draw(rankGlyph(*ch), gx, y, 22.0f, 22.0f);
            gx += 12.5f;
        }
        const std::string score = rows[r].second;
        // Half the advance, 6.25 per character, is taken off the heading's centre, so scores of
        // other lengths would stay under the heading: three digits start 18.75 to its left.
        gx = board.x + board.w - 60.0f - static_cast<float>(score.size()) * 6.25f;
        for (char ch : score) {
            img.draw(rankGlyph(ch), gx, y, 22.0f, 22.0f);
            gx += 12.5f;
        }
    }
    figureCaption(img, say(text::scoreRule, lang), 392.0f);
    return img;
}

Image aimPage(Column lang)
{
    Image img = pageFrame(4, say(text::aiming, lang), lang);
    bullets(img,
            {
                say(text::aim1, lang),
                say(text::aim2, lang),
                say(text::aim3, lang),
            },
            52.0f, 118.0f, 370.0f);
    // The aim line from the cue ball to the contact point.
    const glm::vec2 cue{kFigure.x + 40.0f, 150.0f};
    const glm::vec2 target{kFigure.x + 270.0f, 128.0f};
    // The step of 30 equals the diameter of both balls, so the ring and the outline mark the cue
    // ball's centre at the moment of contact.
    const glm::vec2 contact = target + glm::normalize(cue - target) * 30.0f;
    dashedLine(img, cue, contact, 3.0f, withAlpha(ui::kWhite, 0.9f));
    halo(img, contact, 20.0f, ui::kGreen, ui::kGreen);
    img.fill(outline(circle(contact, 14.0f), 1.2f), solid(withAlpha(ui::kWhite, 0.6f)));
    ball(img, 6, target, 30.0f);
    ball(img, 0, cue, 30.0f, 0.1f);
    figureCaption(img, say(text::aimLine, lang), 196.0f);

    const float b = 74.0f;
    const float by = 240.0f;
    img.draw(shotButton(ShotButton::Left, false), kFigure.x + 40.0f, by, b, b);
    img.draw(shotButton(ShotButton::Right, false), kFigure.x + 130.0f, by, b, b);
    drawText(img, say(text::left, lang), kFigure.x + 40.0f + b * 0.5f, by + b + 12.0f, captionStyle(15.0f));
    drawText(img, say(text::right, lang), kFigure.x + 130.0f + b * 0.5f, by + b + 12.0f, captionStyle(15.0f));
    // A finger dragging sideways.
    const glm::vec2 f{kFigure.x + 262.0f, by + b * 0.5f};
    drawIcon(img, icon::touch(f, 50.0f), {f.x - 30, f.y - 30, 60, 60}, ui::kWhite, 0.8f);
    // Both arrows are joined into one shape and painted in one go; the box is 100 wide to take in
    // the pair, whose centres lie 34 to either side of the finger.
    drawIcon(img,
             unite(icon::arrow(f + glm::vec2(-34.0f, 0.0f), 22.0f, -1.0f),
                   icon::arrow(f + glm::vec2(34.0f, 0.0f), 22.0f, 1.0f)),
             {f.x - 50, f.y - 15, 100, 30}, ui::kGold, 0.8f);
    drawText(img, say(text::drag, lang), f.x, by + b + 12.0f, captionStyle(15.0f));
    figureCaption(img, say(text::holdOrDrag, lang), 370.0f);
    return img;
}

Image powerPage(Column lang)
{
    Image img = pageFrame(5, say(text::powerTitle, lang), lang);
    bullets(img,
            {
                say(text::power1, lang),
                say(text::power2, lang),
                say(text::power3, lang),
                say(text::power4, lang),
            },
            52.0f, 118.0f, 370.0f);
    const float bx = kFigure.x + 30.0f;
    const float by = 110.0f;
    // Background, fill, their offsets and the finger all use this one factor; scaling only some of
    // them would pull the fill out of its frame.
    const float scale = 0.6f;
    img.draw(powerBarBackground(), bx, by, kPowerBarBgWidth * scale, kPowerBarBgHeight * scale);
    // The fill shows from the bottom up: fifteen of the twenty-two steps.
    const int shown = 15;
    // The multiplication comes first because this is integer arithmetic: 15 / 22 on its own would
    // be 0.
    const int fillRows = kPowerBarFillHeight * shown / kPowerSteps;
    // Keeps the lowest rows of the full bar, so the colours shown are those that belong to that
    // height.
    const Image part = powerBarFill().cropped({0, kPowerBarFillHeight - fillRows, kPowerBarFillWidth, fillRows});
    // The drawing is moved down by the rows cut off, which keeps its foot in place. With a fill
    // 220 high, 150 rows would remain, cropped from row 70 and drawn from 10 + 70 = 80 before
    // scaling.
    img.draw(part, bx + 10.0f * scale, by + (10.0f + static_cast<float>(kPowerBarFillHeight - fillRows)) * scale,
             kPowerBarFillWidth * scale, static_cast<float>(fillRows) * scale);
    const glm::vec2 f{bx + 30.0f * scale, by + 160.0f * scale};
    drawIcon(img, icon::touch(f, 46.0f), {f.x - 30, f.y - 30, 60, 60}, withAlpha(ui::kWhite, 0.9f), 0.8f);
    const glm::vec2 arrows{bx + 120.0f, by + 130.0f};
    // The two arrows are the same shape given opposite quarter turns. Each turns about its own
    // centre, so it stays inside the box set for it.
    drawIcon(img,
             rotate(icon::arrow(arrows + glm::vec2(0.0f, -30.0f), 34.0f, 1.0f), arrows + glm::vec2(0.0f, -30.0f),
                    -kPi * 0.5f),
             {arrows.x - 25, arrows.y - 60, 50, 50}, ui::kGold, 0.8f);
    drawIcon(
        img,
        rotate(icon::arrow(arrows + glm::vec2(0.0f, 30.0f), 34.0f, 1.0f), arrows + glm::vec2(0.0f, 30.0f), kPi * 0.5f),
        {arrows.x - 25, arrows.y + 10, 50, 50}, ui::kGold, 0.8f);
    TextStyle side = captionStyle(15.0f);
    side.align = Align::Left;
    drawText(img, say(text::stronger, lang), arrows.x + 22.0f, arrows.y - 30.0f, side);
    drawText(img, say(text::softer, lang), arrows.x + 22.0f, arrows.y + 30.0f, side);
    const float g = 86.0f;
    // The right edge sits 20 pixels inside the column, and the label below subtracts the same 20
    // and half the button to land on its centre.
    img.draw(shotButton(ShotButton::Go, false), kFigure.x + kFigure.w - g - 20.0f, 300.0f, g, g);
    drawText(img, say(text::tapToStrike, lang), kFigure.x + kFigure.w - 20.0f - g * 0.5f, 400.0f, captionStyle(15.0f));
    return img;
}

Image cameraPage(Column lang)
{
    Image img = pageFrame(6, say(text::cameraTitle, lang), lang);
    bullets(img,
            {
                say(text::camera1, lang),
                say(text::camera2, lang),
                say(text::camera3, lang),
                say(text::camera4, lang),
            },
            52.0f, 118.0f, 370.0f);
    const float x = kFigure.x + 46.0f;
    // Row centres, shared by the icons here and the labels further down so that each pair stays
    // level.
    const std::array<float, 3> ys{128.0f, 196.0f, 264.0f};
    drawIcon(img, icon::camera({x, ys[0]}, 50.0f), {x - 30.0f, ys[0] - 30.0f, 60.0f, 60.0f}, ui::kWhite, 0.8f);
    // This one is a finished button picture, placed by its corner, so half of its 56 pixels is
    // subtracted to centre it; the neighbours are shapes that take a centre.
    img.draw(hudButton(HudIcon::View2D), x - 28.0f, ys[1] - 28.0f, 56.0f, 56.0f);
    drawIcon(img, icon::eye({x, ys[2]}, 52.0f), {x - 30.0f, ys[2] - 30.0f, 60.0f, 60.0f}, ui::kWhite, 0.8f);
    TextStyle label = captionStyle(18.0f);
    label.align = Align::Left;
    drawText(img, say(text::behindCue, lang), x + 46.0f, ys[0], label);
    drawText(img, say(text::topView, lang), x + 46.0f, ys[1], label);
    drawText(img, say(text::freeView, lang), x + 46.0f, ys[2], label);
    const float b = 64.0f;
    img.draw(shotButton(ShotButton::Far, false), kFigure.x + 70.0f, 306.0f, b, b);
    img.draw(shotButton(ShotButton::Near, false), kFigure.x + 186.0f, 306.0f, b, b);
    drawText(img, say(text::far, lang), kFigure.x + 70.0f + b * 0.5f, 384.0f, captionStyle(15.0f));
    drawText(img, say(text::near, lang), kFigure.x + 186.0f + b * 0.5f, 384.0f, captionStyle(15.0f));
    figureCaption(img, say(text::zoom, lang), 410.0f);
    return img;
}

Image haloPage(Column lang)
{
    Image img = pageFrame(7, say(text::colourTitle, lang), lang);
    TextStyle intro = bodyStyle();
    // The returned position is not used, since the rows below have fixed heights. The first halo's
    // nominal top is 186 - 34 = 152, so a longer intro would run into it.
    drawParagraph(img, say(text::colourIntro, lang), 52.0f, 112.0f, 700.0f, kLineHeight, intro);
    struct Row {
        int ball;
        Rgba first;
        Rgba second;
        std::string title;
        std::string text;
    };
    // Equals first for the single-colour rows; only the 8 ball's row differs, which gives its halo
    // two halves. The row's title is painted in first alone.
    const std::array<Row, 3> rows{{
        {3, ui::kGreen, ui::kGreen, say(text::green, lang), say(text::greenMeans, lang)},
        {12, ui::kRed, ui::kRed, say(text::red, lang), say(text::redMeans, lang)},
        {8, hex(0xffeb04), hex(0x2a5bff), say(text::yellowBlue, lang), say(text::yellowBlueMeans, lang)},
    }};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Rows are centred at 186, 254 and 322, with the title 12 above and the explanation 15
        // below the centre.
        const float y = 186.0f + static_cast<float>(i) * 68.0f;
        const glm::vec2 c{110.0f, y};
        // Painted before the ball. The ring's radius is about 28 and the ball's is 22, so the glow
        // stays visible around it.
        halo(img, c, 34.0f, rows[i].first, rows[i].second);
        ball(img, rows[i].ball, c, 44.0f);
        TextStyle head = captionStyle(22.0f);
        head.align = Align::Left;
        head.fill = solid(rows[i].first);
        drawText(img, rows[i].title, 170.0f, y - 12.0f, head);
        TextStyle body = bodyStyle();
        drawText(img, rows[i].text, 170.0f, y + 15.0f, body);
    }
    TextStyle note = bodyStyle();
    note.size = 17.0f;
    note.fill = solid(withAlpha(ui::kWhite, 0.8f));
    drawParagraph(img, say(text::colourNote, lang), 52.0f, 392.0f, 700.0f, 22.0f, note);
    return img;
}

}  // namespace

// The case numbers repeat the index that each page hands to pageFrame, so reordering means
// changing both. Index 7 and any value outside 0 to 6 give the halo page.
Image helpPage(int index, Column column)
{
    switch (index) {
    case 0: return goalPage(column);
    case 1: return hardPage(column);
    case 2: return easyPage(column);
    case 3: return timePage(column);
    case 4: return aimPage(column);
    case 5: return powerPage(column);
    case 6: return cameraPage(column);
    default: return haloPage(column);
    }
}

// Builds on its own image instead of pageFrame, so it has no backdrop, dots or hint. The
// coordinates are fixed to the panel, which spans 10 to 998 by 10 to 588; its middle, 504, is the
// centre line for the text at the bottom.
Image aboutPicture(Column lang)
{
    Image img(kAboutWidth, kAboutHeight);
    drawPanel(img, {10.0f, 10.0f, 988.0f, 578.0f}, 48.0f, hex(0x20324a, 0.95f), hex(0x0d1622, 0.95f), ui::kGoldDeep,
              2.0f);
    img.fill(outline(roundRect(26.0f, 26.0f, 956.0f, 546.0f, 36.0f), 1.6f), solid(withAlpha(ui::kGold, 0.45f)));
    // Rendered at 260 for a drawn size of 130, the same doubling as in ball, but placed directly
    // and so without a shadow.
    const Image eight = ballView(sharedBallTexture(8), 260, 0.22f, 0.45f);
    img.draw(eight, 80.0f, 70.0f, 130.0f, 130.0f);
    drawTitle(img, word(wordingIndex::title, lang), {560.0f, 112.0f}, 96.0f, 600.0f);
    TextStyle version = captionStyle(30.0f);
    version.fill = solid(withAlpha(ui::kWhite, 0.85f));
    // The label and the version are joined with nothing between them, so any space has to come
    // from the label's text.
    drawText(img, say(text::version, lang) + ASSETGEN_GAME_VERSION, 560.0f, 182.0f, version);
    img.fill(segment({90.0f, 236.0f}, {918.0f, 236.0f}, 1.2f), solid(withAlpha(ui::kGold, 0.45f)));
    TextStyle body = bodyStyle();
    body.size = 34.0f;
    body.align = Align::Center;
    drawParagraph(img, say(text::aboutText, lang), 504.0f, 296.0f, 820.0f, 48.0f, body);
    TextStyle foot = captionStyle(26.0f);
    foot.fill = solid(hex(0xffe7a3));
    drawText(img, say(text::aboutFoot, lang), 504.0f, 528.0f, foot);
    return img;
}

}  // namespace assetgen
