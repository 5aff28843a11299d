#include "assetgen/TableArt.h"

#include "assetgen/Noise.h"
#include "assetgen/Palette.h"
#include "assetgen/Random.h"

#include <glm/geometric.hpp>

#include <array>
#include <cmath>
#include <numbers>

namespace assetgen {

namespace {

// A pixel's centre on a square picture of `size` pixels seen as a disc: x and y from -1 to 1
// across the picture, and the distance from its middle.
struct DiscPoint {
    float dx, dy, r;
};

DiscPoint discPoint(int x, int y, int size)
{
    const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
    const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
    return {dx, dy, std::sqrt(dx * dx + dy * dy)};
}

constexpr float kPi = std::numbers::pi_v<float>;

Rgba woodAt(float x, float y, const Noise& noise, float scale)
{
    // Growth rings seen from the side: bands along x, bent by a slow warp, each with a soft
    // light early part and a darker late edge; fine pores streak along the grain. The periods
    // divide 512 pixels (at scale 1), so the full texture tiles.
    const float warp = noise.fractal(x / (128.0f * scale), y / (64.0f * scale), 3, 4, 8) * 10.0f * scale;
    // Gives 24 rings per 512 * scale pixels of y, about 21 pixels each at scale 1. The count must
    // stay whole: stepping one full period then adds exactly 24, which the floor below removes, so
    // the rings meet at the seam.
    const float phase = (y + warp) * 24.0f / (512.0f * scale) +
                        0.35f * noise.fractal(x / (256.0f * scale), y / (128.0f * scale), 2, 2, 4);
    const float ring = phase - std::floor(phase);
    // Darkness climbs from 0.5 to 0.92 of a ring and drops back to zero by 1, so the jump of ring
    // from 1 to 0 leaves no hard line.
    const float late = smoothstep(0.5f, 0.92f, ring) * (1.0f - smoothstep(0.92f, 1.0f, ring));
    const float pores = noise.fractal(x / (64.0f * scale), y / (2.0f * scale), 2, 8, 256) * 0.5f + 0.5f;
    const float tone = noise.fractal(x / (256.0f * scale), y / (256.0f * scale), 2, 2, 2) * 0.5f + 0.5f;
    Rgba c = mix(hex(0x7a3214), hex(0x9c4c22), tone);
    c = mix(c, hex(0x4a1908), late * 0.75f);
    return shade(c, 0.88f + 0.2f * pores);
}

// The pixels round a point that a small shape there can touch.
Box around(glm::vec2 p, float radius)
{
    // The two spare pixels leave room for the fractional centre and a soft edge. A radius of 2.2
    // gives r = 5 and a box of 11 by 11.
    const int r = static_cast<int>(std::ceil(radius)) + 2;
    return {static_cast<int>(std::floor(p.x)) - r, static_cast<int>(std::floor(p.y)) - r, 2 * r + 1, 2 * r + 1};
}

}  // namespace

// The axes swap here: world z becomes the column and world x the row. The point (-6.6, -8) lands
// on pixel (130, 18).
glm::vec2 miniTablePixel(float x, float z) { return kMiniTableOrigin + glm::vec2(z, x) * kMiniTablePixelsPerUnit; }

Image miniTable()
{
    Image img(kMiniTableWidth, kMiniTableHeight);
    const float k = kMiniTablePixelsPerUnit;
    // Both half sizes are negated to get the upper left corner, and the width comes from halfZ,
    // the height from halfX, to match the swapped axes. The rail's 7.5 by 13.8 becomes 552 by 300
    // pixels starting at (14, 0).
    auto rectWorld = [&](float halfX, float halfZ, float radius) {
        const glm::vec2 a = miniTablePixel(-halfX, -halfZ);
        return roundRect(a.x, a.y, 2.0f * halfZ * k, 2.0f * halfX * k, radius * k);
    };
    const Noise noise(7);

    // Wooden rail.
    const float cx = kCushionFaceX + kCushionDepth;
    const float cz = kCushionFaceZ + kCushionDepth;
    const Sdf rail = rectWorld(kRailOuterX, kRailOuterZ, 0.9f);
    // Only the visible frame needs its grain; the cushions and the bed cover the rest.
    const Mask railMask = Mask::fromSdf(img.bounds(), subtract(rail, rectWorld(cx - 0.2f, cz - 0.2f, 0.0f)));
    // The hole in the mask is 0.2 units (4 pixels) smaller than the cushion rectangle on each
    // side, so the grain runs under the cushions and no gap opens between them. Scale 0.5 halves
    // the ring width to suit the small picture.
    img.fill(railMask, [&](glm::vec2 p) { return woodAt(p.x, p.y, noise, 0.5f); });
    // Bevel: light outer edge, dark inner edge where the rail meets the cushion.
    img.fill(outline(offset(rail, -1.5f), 1.0f), solid(withAlpha(hex(0xffd9a8), 0.35f)));

    // Cushions, then the bed with a light falling on its middle.
    img.fill(rectWorld(cx + 0.06f, cz + 0.06f, 0.1f), solid(hex(0x1c120a, 0.8f)));
    // Covers the dark rectangle beneath except for a rim of 0.06 units, about 1.2 pixels, which
    // remains as the joint between rail and cushion.
    img.fill(rectWorld(cx, cz, 0.05f), solid(hex(0x17603a)));
    const Sdf bed = rectWorld(kCushionFaceX, kCushionFaceZ, 0.0f);
    const glm::vec2 centre = miniTablePixel(0.0f, 0.0f);
    img.fill(bed, [&](glm::vec2 p) {
        // Dividing by the half sizes makes the light an ellipse: r is 1 at the middle of every
        // side and about 1.41 in the corners, past the 1.25 where the darker green is reached.
        const float r = glm::length((p - centre) / glm::vec2(kCushionFaceZ * k, kCushionFaceX * k));
        Rgba c = mix(hex(0x2a9a5c), hex(0x1a7444), smoothstep(0.2f, 1.25f, r));
        // With cells of 6 pixels, a period of 1000 is far longer than the picture, so no repeat
        // shows.
        const float n = noise.fractal(p.x / 6.0f, p.y / 6.0f, 3, 1000, 1000);
        return shade(c, 1.0f + 0.05f * n);
    });
    // The cushion nose throws a little shade onto the cloth.
    img.fill(intersect(bed, offset(bed, 6.0f)), [&](glm::vec2 p) {
        const glm::vec2 q = glm::abs(p - centre);
        // Distance to the nearest cushion face. The alpha is 0.28 at the face, 0.14 three pixels
        // in and zero from six pixels on, which leaves the middle of the bed untouched.
        const float d = std::min(kCushionFaceZ * k - q.x, kCushionFaceX * k - q.y);
        return Rgba{0.0f, 0.05f, 0.02f, 0.28f * (1.0f - clamp01(d / 6.0f))};
    });

    // Head string and spots: the cue ball's spot (z = -8) and the rack's apex (z = 5.8).
    const glm::vec2 head0 = miniTablePixel(-kCushionFaceX, -8.0f);
    const glm::vec2 head1 = miniTablePixel(kCushionFaceX, -8.0f);
    // Constant z is a vertical line in the picture. The box limits the fill to a strip 7 pixels
    // wide and 271 high; its height relies on head0 being the upper end, hence the negative x
    // first.
    img.fill(
        segment(head0, head1, 0.6f), solid(withAlpha(ui::kWhite, 0.22f)),
        {static_cast<int>(head0.x) - 3, static_cast<int>(head0.y) - 3, 7, static_cast<int>(head1.y - head0.y) + 7});
    for (float z : {-8.0f, 5.8f}) {
        const glm::vec2 p = miniTablePixel(0.0f, z);
        img.fill(circle(p, 2.2f), solid(withAlpha(ui::kWhite, 0.55f)), around(p, 2.2f));
    }

    // Pockets: leather liners cut into the rail, black holes with a little depth.
    std::array<glm::vec2, 6> pockets{};
    std::array<float, 6> radii{};
    // Each side of the table adds two corners and one middle pocket, filling all six slots. The
    // radius line advances n, so the centre must be stored first.
    std::size_t n = 0;
    for (float sx : {-1.0f, 1.0f}) {
        for (float sz : {-1.0f, 1.0f}) {
            pockets[n] = miniTablePixel(sx * kCornerPocket.x, sz * kCornerPocket.y);
            radii[n++] = kCornerPocketRadius * k;
        }
        pockets[n] = miniTablePixel(sx * kSidePocketX, 0.0f);
        radii[n++] = kSidePocketRadius * k;
    }
    for (std::size_t i = 0; i < pockets.size(); ++i) {
        const Box area = around(pockets[i], radii[i] + 4.0f);
        // Clipping to the rail keeps the leather on the table: a side pocket's liner would reach
        // 137 + 12.4 + 3 = 152.4 pixels from the centre line, but the rail ends at 150.
        const Sdf liner = intersect(circle(pockets[i], radii[i] + 3.0f), offset(rail, -1.0f));
        img.fill(liner, solid(hex(0x2a1a10)), area);
        img.fill(intersect(outline(circle(pockets[i], radii[i] + 1.5f), 1.0f), offset(rail, -1.0f)),
                 solid(withAlpha(hex(0xd8c7a0), 0.45f)), area);
        // The gradient's centre sits a quarter radius above the hole's, so the upper edge stays
        // almost black while the lower edge reaches the lightest grey, which reads as depth.
        img.fill(circle(pockets[i], radii[i]),
                 radial(pockets[i] + glm::vec2(0.0f, -radii[i] * 0.25f), radii[i],
                        {{0.0f, hex(0x000000)}, {0.75f, hex(0x0b0b0b)}, {1.0f, hex(0x262626)}}),
                 area);
    }

    // Sights on the rails: three between neighbouring pockets on each side.
    const float railMidX = (cx + kRailOuterX) * 0.5f;
    const float railMidZ = (cz + kRailOuterZ) * 0.5f;
    auto sight = [&](glm::vec2 p) {
        const float s = 3.2f;
        img.fill(polygon({p + glm::vec2(0, -s), p + glm::vec2(s, 0), p + glm::vec2(0, s), p + glm::vec2(-s, 0)}),
                 solid(hex(0xf3ecd8)), around(p, s));
    };
    for (float sx : {-1.0f, 1.0f}) {
        for (int i = -3; i <= 3; ++i) {
            // The middle of a long side holds a pocket, so it gets no sight. The others stand 3.2
            // units (64 pixels) apart.
            if (i != 0) {
                sight(miniTablePixel(sx * railMidX, static_cast<float>(i) * kCushionFaceZ / 4.0f));
            }
        }
    }
    for (float sz : {-1.0f, 1.0f}) {
        // The short sides have no middle pocket, so zero is kept here.
        for (int i = -1; i <= 1; ++i) {
            sight(miniTablePixel(static_cast<float>(i) * kCushionFaceX / 2.0f, sz * railMidZ));
        }
    }
    return img;
}

Image cueMini()
{
    constexpr int kW = 320;
    constexpr int kH = 32;
    Image img(kW, kH);
    const float mid = static_cast<float>(kH) * 0.5f;
    const float x0 = 2.0f;
    const float x1 = static_cast<float>(kW) - 2.0f;
    const float buttHalf = 11.0f;
    const float tipHalf = 4.5f;
    // The taper starts 3 pixels in and overlaps the rounded cap, which gives the butt soft corners
    // without a gap.
    const Sdf body = unite(
        polygon({{x0 + 3.0f, mid - buttHalf}, {x1, mid - tipHalf}, {x1, mid + tipHalf}, {x0 + 3.0f, mid + buttHalf}}),
        roundRect(x0, mid - buttHalf, 8.0f, 2.0f * buttHalf, 4.0f));
    const Noise noise(11);
    const Mask m = Mask::fromSdf(img.bounds(), body);
    // The shadow goes down first so that the cue's own fill covers the part beneath it.
    img.shadow(m, 0.0f, 2.0f, 2.0f, {0.0f, 0.0f, 0.0f, 0.35f});
    img.fill(m, [&](glm::vec2 p) {
        const float t = (p.x - x0) / (x1 - x0);
        // Half the cue's thickness at this point, 11 at the butt and 4.5 at the tip. Dividing by
        // it makes the shading and inlays narrow with the taper.
        const float half = buttHalf + (tipHalf - buttHalf) * t;
        const float across = (p.y - mid) / half;  // -1 top edge .. 1 bottom edge
        Rgba c;
        if (t < 0.025f) {
            c = hex(0x141414);
        } else if (t < 0.2f) {
            // Linen wrap: fine diagonal weave.
            const float weave = 0.5f + 0.5f * std::sin((p.x + p.y) * 1.6f);
            c = mix(hex(0x1b2233), hex(0x2c3650), weave);
        } else if (t < 0.205f || (t > 0.445f && t < 0.47f)) {
            c = hex(0xd9dde3);  // rings
        } else if (t < 0.445f) {
            // Forearm: rosewood with four maple points reaching towards the joint.
            c = woodAt(p.x * 2.0f, p.y * 6.0f, noise, 1.0f);
            c = shade(mix(c, hex(0x3d130a), 0.45f), 1.0f);
            const float pointT = (t - 0.205f) / 0.24f;
            // Wedges centred on across = -0.5 and 0.5 that shrink to nothing at the joint. Halfway
            // along, pointT = 0.5 allows 0.175 either side, so maple covers |across| from 0.325 to
            // 0.675. The 0.02 limit leaves a thin dark strip beside the ring.
            if (std::abs(std::abs(across) - 0.5f) < 0.35f * (1.0f - pointT) && pointT > 0.02f) {
                c = hex(0xe7c98f);
            }
        } else if (t < 0.955f) {
            const float grain = noise.fractal(p.x / 30.0f, p.y / 2.0f, 3, 100, 100);
            c = shade(hex(0xeed3a0), 0.95f + 0.08f * grain);
        } else if (t < 0.978f) {
            c = hex(0xf6f4ee);  // ferrule
        } else {
            c = hex(0x3e6fc9);  // chalked tip
        }
        // Round it: lit from the top, darker towards the lower edge, with a highlight line.
        const float light = 0.78f + 0.32f * (1.0f - across * across) - 0.12f * across;
        const float gloss = std::exp(-std::pow((across + 0.4f) / 0.18f, 2.0f)) * 0.25f;
        return Rgba{clamp01(c.r * light + gloss), clamp01(c.g * light + gloss), clamp01(c.b * light + gloss), 1.0f};
    });
    return img;
}

Image clothTexture()
{
    constexpr int kSize = 512;
    Image img(kSize, kSize);
    const Noise coarse(3);
    const Noise fine(5);
    Random grain(9);
    img.generate([&](int x, int y) {
        const float fx = static_cast<float>(x);
        const float fy = static_cast<float>(y);
        const float blotch = coarse.fractal(fx / 64.0f, fy / 64.0f, 4, 8, 8);
        const float fibre = fine.fractal(fx / 3.0f, fy / 3.0f, 2, 170, 170);
        const float speck = grain.signedUnit();
        // A fine twill: threads two pixels wide, over two and under two, stepping one thread a
        // row, so the weave runs in faint diagonals as on a real worsted cloth.
        const int thread = ((x >> 1) + (y >> 1)) & 3;
        const float weave = (thread < 2 ? 1.0f : -1.0f) * (((x ^ y) & 1) != 0 ? 0.6f : 1.0f);
        const float k = 1.0f + 0.045f * blotch + 0.03f * fibre + 0.015f * speck + 0.035f * weave;
        return shade(hex(0x1f7d47), k);
    });
    return img;
}

Image woodTexture()
{
    constexpr int kSize = 512;
    Image img(kSize, kSize);
    const Noise noise(13);
    // Size and scale belong together: woodAt repeats every 512 * scale pixels, so a scale such as
    // 0.7 would leave a visible seam.
    img.generate([&](int x, int y) { return woodAt(static_cast<float>(x), static_cast<float>(y), noise, 1.0f); });
    return img;
}

Image leatherTexture()
{
    // Dark tanned hide: a slow mottle and a fine pebbled grain.
    constexpr int kSize = 256;
    Image img(kSize, kSize);
    const Noise mottle(21);
    const Noise pebble(23);
    img.generate([&](int x, int y) {
        const float fx = static_cast<float>(x);
        const float fy = static_cast<float>(y);
        const float slow = mottle.fractal(fx / 64.0f, fy / 64.0f, 3, 4, 4);
        const float grain = pebble.fractal(fx / 3.0f, fy / 3.0f, 2, 85, 85);
        return shade(hex(0x4a2712), 1.0f + 0.12f * slow + 0.1f * grain);
    });
    return img;
}

Image pocketLiner()
{
    // Down a pocket's shaft: black at the catch (v 0, the first row) turning to leather a little
    // below the cloth (v 0.37) and leather above, so a hole shows how deep it is.
    constexpr int kSize = 256;
    Image img(64, kSize);
    const Noise pebble(29);
    img.generate([&](int x, int y) {
        const float v = static_cast<float>(y) / static_cast<float>(kSize - 1);
        const float light = smoothstep(0.05f, 0.4f, v);
        const float grain = pebble.fractal(static_cast<float>(x) / 3.0f, static_cast<float>(y) / 3.0f, 2, 21, 85);
        return shade(mix(hex(0x050303), hex(0x4a2712), light), 1.0f + 0.08f * grain * light);
    });
    return img;
}

Image wallpaper()
{
    // Deep red damask-like stripes: broad bands with a thin gold pinstripe, and a soft pattern
    // of lozenges in the bands.
    constexpr int kSize = 256;
    Image img(kSize, kSize);
    const Noise noise(31);
    img.generate([&](int x, int y) {
        const float fx = static_cast<float>(x);
        const float fy = static_cast<float>(y);
        const float band = std::fmod(fx, 64.0f);
        const float pin = 1.0f - smoothstep(0.6f, 1.6f, std::abs(band - 32.0f));
        const float lx = std::abs(std::fmod(fx + 16.0f, 32.0f) - 16.0f) / 16.0f;
        const float ly = std::abs(std::fmod(fy, 64.0f) - 32.0f) / 32.0f;
        const float lozenge = 1.0f - smoothstep(0.85f, 1.0f, lx + ly);
        const float tone = noise.fractal(fx / 64.0f, fy / 64.0f, 2, 4, 4);
        Rgba c = shade(hex(0x5a1a1c), 1.0f + 0.08f * lozenge + 0.05f * tone);
        return mix(c, hex(0xb08a4a), pin * 0.6f);
    });
    return img;
}

Image floorBoards()
{
    // Oak boards along v, four across the picture, their ends staggered, with dark seams.
    constexpr int kSize = 256;
    Image img(kSize, kSize);
    const Noise noise(37);
    img.generate([&](int x, int y) {
        const int board = x / 128;
        const int offset = (board * 197) % 512;
        const int along = (y + offset) % 512;
        const float seam = (x % 128 < 2 || along < 2) ? 0.45f : 1.0f;
        const Rgba wood =
            woodAt(static_cast<float>(along), static_cast<float>(x % 128) * 4.0f + 37.0f * board, noise, 1.0f);
        return shade(mix(wood, hex(0xa0703c), 0.35f), seam * (0.9f + 0.05f * static_cast<float>(board % 3)));
    });
    return img;
}

Image cueTipBall()
{
    // The cue ball seen from behind the cue: a lit white disc, a faint ring at half a radius
    // (how far the tip may go) and a faint cross through the centre.
    constexpr int kSize = 128;
    Image img(kSize, kSize);
    img.generate([&](int x, int y) {
        const auto [dx, dy, r] = discPoint(x, y, kSize);
        const float edge = 1.0f - smoothstep(0.94f, 0.99f, r);
        if (edge <= 0.0f) return Rgba{0.0f, 0.0f, 0.0f, 0.0f};
        // Light from the upper left, darker towards the rim.
        const float z = std::sqrt(std::max(0.0f, 1.0f - r * r));
        const float light = 0.55f + 0.45f * std::max(0.0f, -0.45f * dx - 0.45f * dy + 0.77f * z);
        float shade = light;
        const float ring = std::abs(r - 0.5f);
        if (ring < 0.012f) shade *= 0.7f;
        if ((std::abs(dx) < 0.008f || std::abs(dy) < 0.008f) && r < 0.9f) shade *= 0.85f;
        const float rim = r > 0.9f ? 0.75f : 1.0f;
        return Rgba{0.97f * shade * rim, 0.96f * shade * rim, 0.92f * shade * rim, edge};
    });
    return img;
}

Image cueTipDot()
{
    // Where the tip meets the ball: a blue chalk mark with a dark edge.
    constexpr int kSize = 32;
    Image img(kSize, kSize);
    img.generate([&](int x, int y) {
        const auto [dx, dy, r] = discPoint(x, y, kSize);
        const float a = 1.0f - smoothstep(0.85f, 1.0f, r);
        const float inner = r < 0.65f ? 1.0f : 0.35f;
        return Rgba{0.10f * inner, 0.35f * inner, 0.85f * inner, a};
    });
    return img;
}

Image shadowBlob()
{
    constexpr int kSize = 128;
    Image img(kSize, kSize);
    img.generate([&](int x, int y) {
        const auto [dx, dy, r] = discPoint(x, y, kSize);
        const float a = 0.8f * (1.0f - smoothstep(0.15f, 0.98f, r));
        return Rgba{0.0f, 0.0f, 0.0f, a};
    });
    return img;
}

Image haloGlow()
{
    constexpr int kSize = 128;
    Image img(kSize, kSize);
    img.generate([&](int x, int y) {
        const auto [dx, dy, r] = discPoint(x, y, kSize);
        const float ring = std::exp(-std::pow((r - 0.62f) / 0.14f, 2.0f));
        const float core = std::pow(std::max(0.0f, 1.0f - r), 2.0f);
        const float a = clamp01(0.75f * ring + 0.55f * core) * (1.0f - smoothstep(0.9f, 1.0f, r));
        return Rgba{1.0f, 1.0f, 1.0f, a};
    });
    return img;
}

Image aimLineDashes()
{
    constexpr int kW = 32;
    constexpr int kH = 512;
    constexpr int kDashes = 16;
    Image img(kW, kH);
    const float period = static_cast<float>(kH) / kDashes;
    for (int i = 0; i < kDashes; ++i) {
        // A period is 32 pixels: 6.4 of gap, 19.2 of dash and 6.4 of gap. Half a gap at both ends
        // of the picture lets the strip repeat with even spacing.
        const float top = static_cast<float>(i) * period + period * 0.2f;
        const float bottom = top + period * 0.6f;
        const float cxp = static_cast<float>(kW) * 0.5f;
        // The ends are pulled in by the radius of 8 so that the round caps finish at top and
        // bottom. The first dash runs from 14.4 to 17.6 and its caps reach 6.4 and 25.6.
        const Sdf dash = segment({cxp, top + 8.0f}, {cxp, bottom - 8.0f}, 8.0f);
        // A soft glow round a crisp core.
        img.fill(Mask::fromSdf(img.bounds(), offset(dash, 4.0f)).blurred(3.0f), solid(withAlpha(ui::kWhite, 0.35f)));
        img.fill(dash, solid(ui::kWhite));
    }
    return img;
}

}  // namespace assetgen
