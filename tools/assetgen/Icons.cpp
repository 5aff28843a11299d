/*
 * Builds button icons as signed distance shapes by joining and cutting circles, arcs, segments,
 * polygons and rounded rectangles. Lengths are fractions of the size argument, so an icon scales
 * as a whole, and nothing is painted or stored here. The y axis points down: negative y offsets go
 * up and growing angles turn clockwise on screen. Order matters, since a part that must show
 * inside a hole has to be united after the hole is cut.
 */
#include "assetgen/Icons.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <numbers>
#include <vector>

namespace assetgen::icon {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
}

Sdf arrow(glm::vec2 c, float s, float dir)
{
    const float head = s * 0.42f;
    const glm::vec2 tip = c + glm::vec2(dir * s * 0.42f, 0.0f);
    // Head length and tip offset are both 0.42s, so the head's base lies exactly at c. For s = 100
    // and dir = 1 the tip is at +42 and the base at 0.
    const glm::vec2 base = tip - glm::vec2(dir * head, 0.0f);
    Sdf headShape =
        offset(polygon({tip, base + glm::vec2(0.0f, -s * 0.36f), base + glm::vec2(0.0f, s * 0.36f)}), s * 0.03f);
    // The shaft runs 0.05s past the base into the head, so the union has no seam between them.
    Sdf shaft = segment(c - glm::vec2(dir * s * 0.38f, 0.0f), base + glm::vec2(dir * s * 0.05f, 0.0f), s * 0.11f);
    return unite(headShape, shaft);
}

Sdf turnArrow(glm::vec2 c, float s, float dir)
{
    // An arc over the top with the head at the end it turns towards.
    const float r = s * 0.32f;
    // The centre sits 0.1s low because only the upper part of the circle is drawn.
    const glm::vec2 centre = c + glm::vec2(0.0f, s * 0.1f);
    // The arc runs from 189 to 351 degrees, from the left end over the top to the right end. Both
    // ends stop 9 degrees above the horizontal.
    const float a0 = kPi * 1.05f;
    const float a1 = kPi * 1.95f;
    Sdf body = arc(centre, r, a0, a1, s * 0.085f);
    const float endAngle = dir > 0.0f ? a1 : a0;
    const glm::vec2 end = centre + r * glm::vec2(std::cos(endAngle), std::sin(endAngle));
    // The tangent at the end, pointing on along the turn.
    const glm::vec2 tangent = dir > 0.0f ? glm::vec2(-std::sin(endAngle), std::cos(endAngle))
                                         : glm::vec2(std::sin(endAngle), -std::cos(endAngle));
    // The tangent turned by a quarter; it spreads the two rear corners of the head evenly about
    // the end of the arc.
    const glm::vec2 normal{-tangent.y, tangent.x};
    const glm::vec2 tip = end + tangent * (s * 0.26f);
    Sdf headShape = offset(polygon({tip, end + normal * (s * 0.22f), end - normal * (s * 0.22f)}), s * 0.02f);
    return unite(body, headShape);
}

Sdf magnifier(glm::vec2 c, float s, bool plus)
{
    // The lens moves up and left to leave room for the handle. The handle's end lies 0.58s from
    // the lens centre along the diagonal, which is about 0.33s right of and below c.
    const glm::vec2 lens = c + glm::vec2(-s * 0.08f, -s * 0.08f);
    const float r = s * 0.28f;
    Sdf ring = outline(circle(lens, r), s * 0.055f);
    // The components are 1/√2, so the vector has unit length and the distances along the handle
    // are true.
    const glm::vec2 dir = glm::vec2(0.7071f, 0.7071f);
    Sdf handle = segment(lens + dir * (r + s * 0.04f), lens + dir * (r + s * 0.3f), s * 0.085f);
    // The horizontal bar alone is the minus; the plus only adds the vertical one.
    Sdf sign = segment(lens - glm::vec2(s * 0.14f, 0.0f), lens + glm::vec2(s * 0.14f, 0.0f), s * 0.045f);
    if (plus) {
        sign = unite(sign, segment(lens - glm::vec2(0.0f, s * 0.14f), lens + glm::vec2(0.0f, s * 0.14f), s * 0.045f));
    }
    return unite(unite(ring, handle), sign);
}

Sdf cueHit(glm::vec2 c, float s)
{
    // Points up and to the right. All positions are measured along this direction and its
    // perpendicular n, so changing it turns the whole picture.
    const glm::vec2 dir = glm::normalize(glm::vec2(1.0f, -1.0f));
    const glm::vec2 n{-dir.y, dir.x};
    const float r = s * 0.19f;
    const glm::vec2 ball = c + dir * (s * 0.24f);
    Sdf b = circle(ball, r);
    // The cue comes from the lower left; its tip has just met the ball.
    const glm::vec2 contact = ball - dir * r;
    // The tip stops 0.07s short of the contact point. Without that gap the union would melt cue
    // and ball into one silhouette, as the icon has a single colour.
    const glm::vec2 tip = contact - dir * (s * 0.07f);
    // Measured from c along dir, the ball is at +0.24s, the tip at -0.02s and the butt at -0.64s.
    // The cue widens from 0.03s to 0.06s either side of its axis.
    const glm::vec2 butt = tip - dir * (s * 0.62f);
    Sdf cue =
        offset(polygon({tip + n * (s * 0.03f), tip - n * (s * 0.03f), butt - n * (s * 0.06f), butt + n * (s * 0.06f)}),
               s * 0.01f);
    // A little burst at the contact.
    Sdf burst = segment(contact + n * (s * 0.13f) - dir * (s * 0.02f), contact + n * (s * 0.25f) - dir * (s * 0.08f),
                        s * 0.028f);
    // The same stroke mirrored across the cue's axis by changing the sign of n.
    burst = unite(burst, segment(contact - n * (s * 0.13f) - dir * (s * 0.02f),
                                 contact - n * (s * 0.25f) - dir * (s * 0.08f), s * 0.028f));
    return unite(unite(b, cue), burst);
}

Sdf speaker(glm::vec2 c, float s, bool on)
{
    // The loudspeaker sits left of c so that the waves or the cross have room on the right.
    const glm::vec2 o = c + glm::vec2(-s * 0.16f, 0.0f);
    // The box ends at o.x - 0.08s while the cone starts at o.x - 0.1s; the overlap joins them.
    Sdf box = roundRect(o.x - s * 0.24f, o.y - s * 0.12f, s * 0.16f, s * 0.24f, s * 0.03f);
    Sdf cone = offset(polygon({o + glm::vec2(-s * 0.1f, -s * 0.12f), o + glm::vec2(s * 0.1f, -s * 0.3f),
                               o + glm::vec2(s * 0.1f, s * 0.3f), o + glm::vec2(-s * 0.1f, s * 0.12f)}),
                      s * 0.02f);
    Sdf body = unite(box, cone);
    const glm::vec2 w = o + glm::vec2(s * 0.12f, 0.0f);
    if (on) {
        // Both waves share the centre w and open 54 degrees above and below the horizontal,
        // towards the right.
        body = unite(body, arc(w, s * 0.16f, -kPi * 0.3f, kPi * 0.3f, s * 0.04f));
        body = unite(body, arc(w, s * 0.31f, -kPi * 0.3f, kPi * 0.3f, s * 0.045f));
    } else {
        // The cross is centred 0.2s right of w, which is 0.16s right of c, in the space the waves
        // would take.
        const glm::vec2 x = w + glm::vec2(s * 0.2f, 0.0f);
        const float d = s * 0.13f;
        body = unite(body, segment(x + glm::vec2(-d, -d), x + glm::vec2(d, d), s * 0.05f));
        body = unite(body, segment(x + glm::vec2(-d, d), x + glm::vec2(d, -d), s * 0.05f));
    }
    return body;
}

Sdf gear(glm::vec2 c, float s)
{
    Sdf shape = circle(c, s * 0.3f);
    constexpr int kTeeth = 8;
    for (int i = 0; i < kTeeth; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / kTeeth;
        // Each tooth is built at the top and then turned about c in steps of 45 degrees. It
        // reaches from 0.43s down to 0.23s from the centre, so its foot is buried in the disc of
        // radius 0.3s.
        Sdf tooth = roundRect(c.x - s * 0.075f, c.y - s * 0.43f, s * 0.15f, s * 0.2f, s * 0.03f);
        shape = unite(shape, rotate(tooth, c, a));
    }
    // The hub hole is cut last, after all the teeth are joined.
    return subtract(shape, circle(c, s * 0.13f));
}

Sdf reload(glm::vec2 c, float s)
{
    const float r = s * 0.3f;
    // The arc covers 306 degrees, from -63 to 243, and leaves a gap of 54 degrees at the top.
    const float a0 = -kPi * 0.35f;
    const float a1 = kPi * 1.35f;
    Sdf body = arc(c, r, a0, a1, s * 0.075f);
    const glm::vec2 end = c + r * glm::vec2(std::cos(a0), std::sin(a0));
    const glm::vec2 tangent{-std::sin(a0), std::cos(a0)};
    const glm::vec2 normal{-tangent.y, tangent.x};
    // The tangent follows growing angles, so subtracting it points the head back into the gap,
    // anticlockwise on screen.
    const glm::vec2 tip = end - tangent * (s * 0.22f);
    return unite(body, offset(polygon({tip, end + normal * (s * 0.19f), end - normal * (s * 0.19f)}), s * 0.015f));
}

Sdf home(glm::vec2 c, float s)
{
    Sdf roof = offset(polygon({c + glm::vec2(0.0f, -s * 0.38f), c + glm::vec2(s * 0.4f, -s * 0.02f),
                               c + glm::vec2(-s * 0.4f, -s * 0.02f)}),
                      s * 0.02f);
    // The walls begin 0.04s above the roof's lower edge so that the two overlap.
    Sdf walls = roundRect(c.x - s * 0.27f, c.y - s * 0.06f, s * 0.54f, s * 0.42f, s * 0.03f);
    // The door reaches 0.38s below c and the walls only 0.36s. The cut therefore opens at the
    // bottom instead of leaving a thin sill or rounded lower corners.
    Sdf door = roundRect(c.x - s * 0.075f, c.y + s * 0.13f, s * 0.15f, s * 0.25f, s * 0.02f);
    return subtract(unite(roof, walls), door);
}

Sdf play(glm::vec2 c, float s)
{
    // The triangle reaches further right than left, which keeps its centroid close to c (about
    // 0.03s to the left) and makes it look centred.
    return offset(polygon({c + glm::vec2(-s * 0.2f, -s * 0.3f), c + glm::vec2(s * 0.32f, 0.0f),
                           c + glm::vec2(-s * 0.2f, s * 0.3f)}),
                  s * 0.04f);
}

Sdf bubble(glm::vec2 c, float s)
{
    Sdf body = roundRect(c.x - s * 0.4f, c.y - s * 0.32f, s * 0.8f, s * 0.5f, s * 0.12f);
    // The upper corners of the tail lie inside the body, whose lower edge is at 0.18s, so the join
    // is hidden.
    Sdf tail = polygon({c + glm::vec2(-s * 0.2f, s * 0.1f), c + glm::vec2(-s * 0.26f, s * 0.38f),
                        c + glm::vec2(s * 0.04f, s * 0.12f)});
    Sdf shape = unite(body, tail);
    for (int i = 0; i < 2; ++i) {
        const float y = c.y - s * 0.15f + static_cast<float>(i) * s * 0.16f;
        // Half the line's length: the lines are 0.52s and 0.32s long and start at the same left
        // edge. They are cut out, so the background shows through as text.
        const float len = i == 0 ? s * 0.26f : s * 0.16f;
        shape = subtract(shape, segment({c.x - s * 0.26f, y}, {c.x - s * 0.26f + len * 2.0f, y}, s * 0.035f));
    }
    return shape;
}

Sdf miniTable(glm::vec2 c, float s)
{
    const float w = s * 0.84f;
    const float h = s * 0.5f;
    Sdf frame = roundRect(c.x - w / 2, c.y - h / 2, w, h, s * 0.06f);
    Sdf bed = roundRect(c.x - w / 2 + s * 0.07f, c.y - h / 2 + s * 0.07f, w - s * 0.14f, h - s * 0.14f, s * 0.02f);
    // The bed becomes a hole, leaving only the frame as a ring.
    Sdf shape = subtract(frame, bed);
    for (int i = 0; i < 3; ++i) {
        // Pocket centres lie on the bed's corners and the middles of its long sides, at x =
        // -0.35s, 0 and +0.35s from c. They bite into the frame from inside.
        const float x = c.x - w / 2 + s * 0.07f + static_cast<float>(i) * (w - s * 0.14f) / 2.0f;
        shape = subtract(shape, circle({x, c.y - h / 2 + s * 0.07f}, s * 0.055f));
        shape = subtract(shape, circle({x, c.y + h / 2 - s * 0.07f}, s * 0.055f));
    }
    // The balls come after the cuts; subtracting the bed later would remove them.
    shape = unite(shape, circle({c.x - s * 0.14f, c.y + s * 0.02f}, s * 0.06f));
    shape = unite(shape, circle({c.x + s * 0.16f, c.y - s * 0.03f}, s * 0.06f));
    return shape;
}

Sdf struckThrough(Sdf shape, glm::vec2 c, float s)
{
    const glm::vec2 a = c + glm::vec2(-s * 0.36f, -s * 0.36f);
    const glm::vec2 b = c + glm::vec2(s * 0.36f, s * 0.36f);
    // The gap is cut with a thicker segment than the bar laid in it, so a clear strip separates
    // the bar from the shape on both sides.
    return unite(subtract(std::move(shape), segment(a, b, s * 0.1f)), segment(a, b, s * 0.045f));
}

Sdf star(glm::vec2 c, float r)
{
    std::vector<glm::vec2> pts;
    for (int i = 0; i < 10; ++i) {
        // Ten corners 36 degrees apart, starting straight up. Even ones lie on the outer radius,
        // odd ones at 0.45 of it.
        const float a = -kPi / 2.0f + kPi * static_cast<float>(i) / 5.0f;
        const float rr = i % 2 == 0 ? r : r * 0.45f;
        pts.push_back(c + rr * glm::vec2(std::cos(a), std::sin(a)));
    }
    return polygon(std::move(pts));
}

Sdf trophy(glm::vec2 c, float s)
{
    // The rectangle trims only the top of the circle, at 0.36s above c, to give a flat rim. Its
    // lower edge at +0.14s lies below the circle's lowest point at +0.1s.
    Sdf cup = intersect(circle(c + glm::vec2(0.0f, -s * 0.2f), s * 0.3f),
                        roundRect(c.x - s * 0.4f, c.y - s * 0.36f, s * 0.8f, s * 0.5f, 0.0f));
    Sdf handles = unite(outline(circle(c + glm::vec2(-s * 0.28f, -s * 0.16f), s * 0.1f), s * 0.035f),
                        outline(circle(c + glm::vec2(s * 0.28f, -s * 0.16f), s * 0.1f), s * 0.035f));
    Sdf stem = roundRect(c.x - s * 0.05f, c.y + s * 0.05f, s * 0.1f, s * 0.18f, s * 0.02f);
    Sdf base = roundRect(c.x - s * 0.2f, c.y + s * 0.22f, s * 0.4f, s * 0.12f, s * 0.03f);
    return unite(unite(cup, handles), unite(stem, base));
}

Sdf back(glm::vec2 c, float s)
{
    const glm::vec2 centre = c + glm::vec2(s * 0.02f, s * 0.05f);
    // The right half of a circle, from its top to its bottom. The lower end gets a short straight
    // tail and the upper end the head, both towards the left.
    Sdf body = arc(centre, s * 0.24f, -kPi * 0.5f, kPi * 0.5f, s * 0.08f);
    body =
        unite(body, segment(centre + glm::vec2(0.0f, s * 0.24f), centre + glm::vec2(-s * 0.12f, s * 0.24f), s * 0.08f));
    const glm::vec2 end = centre + glm::vec2(0.0f, -s * 0.24f);
    const glm::vec2 tip = end + glm::vec2(-s * 0.3f, 0.0f);
    return unite(body,
                 offset(polygon({tip, end + glm::vec2(0.0f, -s * 0.2f), end + glm::vec2(0.0f, s * 0.2f)}), s * 0.015f));
}

Sdf calendar(glm::vec2 c, float s)
{
    Sdf page = roundRect(c.x - s * 0.34f, c.y - s * 0.28f, s * 0.68f, s * 0.64f, s * 0.07f);
    // The window leaves a solid header strip 0.2s high above it and a thin border on the other
    // sides.
    Sdf body = subtract(page, roundRect(c.x - s * 0.26f, c.y - s * 0.08f, s * 0.52f, s * 0.36f, s * 0.03f));
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 3; ++col) {
            // The day cells go back into the window. Columns start at -0.21s, -0.05s and +0.11s,
            // each 0.1s wide, so the side margins are equal.
            body = unite(
                body, roundRect(c.x - s * 0.21f + static_cast<float>(col) * s * 0.16f,
                                c.y - s * 0.03f + static_cast<float>(row) * s * 0.15f, s * 0.1f, s * 0.1f, s * 0.015f));
        }
    }
    // The two binding rings start above the page's top edge at -0.28s and end inside the header.
    body = unite(body, segment({c.x - s * 0.17f, c.y - s * 0.4f}, {c.x - s * 0.17f, c.y - s * 0.24f}, s * 0.045f));
    body = unite(body, segment({c.x + s * 0.17f, c.y - s * 0.4f}, {c.x + s * 0.17f, c.y - s * 0.24f}, s * 0.045f));
    return body;
}

Sdf stopwatch(glm::vec2 c, float s)
{
    const glm::vec2 centre = c + glm::vec2(0.0f, s * 0.06f);
    Sdf body = outline(circle(centre, s * 0.3f), s * 0.055f);
    body = unite(body, roundRect(c.x - s * 0.08f, c.y - s * 0.42f, s * 0.16f, s * 0.1f, s * 0.03f));
    // The two hands start at the dial's centre, which is 0.06s below c, and stand free in the
    // hollow ring.
    body = unite(body, segment(centre, centre + glm::vec2(0.0f, -s * 0.18f), s * 0.04f));
    body = unite(body, segment(centre, centre + glm::vec2(s * 0.12f, s * 0.06f), s * 0.04f));
    return body;
}

Sdf podium(glm::vec2 c, float s)
{
    // The common floor: each bar starts its own height above it, so all of them end at the same
    // level.
    const float base = c.y + s * 0.34f;
    Sdf mid = roundRect(c.x - s * 0.13f, base - s * 0.5f, s * 0.26f, s * 0.5f, s * 0.03f);
    Sdf left = roundRect(c.x - s * 0.41f, base - s * 0.32f, s * 0.26f, s * 0.32f, s * 0.03f);
    Sdf right = roundRect(c.x + s * 0.15f, base - s * 0.22f, s * 0.26f, s * 0.22f, s * 0.03f);
    // The star's centre is 0.17s above the middle bar's top, which is more than its radius of
    // 0.12s, so it floats clear.
    return unite(unite(mid, left), unite(right, star(c + glm::vec2(0.0f, -s * 0.33f), s * 0.12f)));
}

Sdf touch(glm::vec2 c, float s) { return unite(circle(c, s * 0.14f), outline(circle(c, s * 0.3f), s * 0.035f)); }

Sdf camera(glm::vec2 c, float s)
{
    Sdf body = roundRect(c.x - s * 0.4f, c.y - s * 0.2f, s * 0.8f, s * 0.5f, s * 0.08f);
    body = unite(body, roundRect(c.x - s * 0.16f, c.y - s * 0.3f, s * 0.32f, s * 0.14f, s * 0.04f));
    // The lens opening is cut after the viewfinder hump is joined, and the smaller disc is then
    // put back. That leaves a clear ring 0.08s wide.
    body = subtract(body, circle(c + glm::vec2(0.0f, s * 0.05f), s * 0.17f));
    return unite(body, circle(c + glm::vec2(0.0f, s * 0.05f), s * 0.09f));
}

Sdf eye(glm::vec2 c, float s)
{
    // Two circles of radius 0.5s, centred 0.3s below and above c, overlap in an almond. It is 0.4s
    // wide on each side (√(0.25 - 0.09) = 0.4) and 0.2s high.
    Sdf lid =
        intersect(circle(c + glm::vec2(0.0f, s * 0.3f), s * 0.5f), circle(c + glm::vec2(0.0f, -s * 0.3f), s * 0.5f));
    // Subtracting the shrunken almond keeps only a rim, so the pupil added next stands in an open
    // eye.
    Sdf shape = subtract(lid, offset(lid, -s * 0.06f));
    return unite(shape, circle(c, s * 0.12f));
}

}  // namespace assetgen::icon
