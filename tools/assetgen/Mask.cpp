/*
 * Stores a coverage value for each pixel of a rectangular area, with 0 for outside and 1 for
 * inside. Masks are made from a signed distance shape, then softened, thickened, moved or combined
 * before a picture is painted through them. The area may lie anywhere in picture coordinates:
 * local counts from its corner, at takes picture coordinates. Methods that grow, blur, dilate,
 * shift or scale return a new mask, while unite, intersect and subtract change this one and keep
 * its area.
 */
#include "assetgen/Mask.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

// Negative sizes count as zero and give a mask without values.
Mask::Mask(Box area) : m_area(area), m_values(static_cast<std::size_t>(std::max(area.w, 0) * std::max(area.h, 0)), 0.0f)
{}

Mask Mask::fromSdf(Box area, const Sdf& shape)
{
    Mask m(area);
    // Blocks far from the edge are wholly inside or outside: one look at their centre settles
    // them. The margin is generous because combined fields only estimate the distance.
    constexpr int kBlock = 8;
    // One and a half times the block's half diagonal plus two pixels, about 10.5. The farthest
    // pixel centre in a full block is only about 4.95 from the middle.
    const float settled = 1.5f * static_cast<float>(kBlock) * 0.7072f + 2.0f;
    for (int by = 0; by < area.h; by += kBlock) {
        for (int bx = 0; bx < area.w; bx += kBlock) {
            const int bw = std::min(kBlock, area.w - bx);
            const int bh = std::min(kBlock, area.h - by);
            const glm::vec2 centre{static_cast<float>(area.x + bx) + static_cast<float>(bw) * 0.5f,
                                   static_cast<float>(area.y + by) + static_cast<float>(bh) * 0.5f};
            const float d = shape(centre);
            // Wholly outside: the values already start at 0.
            if (d > settled) {
                continue;
            }
            if (d < -settled) {
                for (int j = by; j < by + bh; ++j) {
                    for (int i = bx; i < bx + bw; ++i) {
                        m.local(i, j) = 1.0f;
                    }
                }
                continue;
            }
            for (int j = by; j < by + bh; ++j) {
                for (int i = bx; i < bx + bw; ++i) {
                    const glm::vec2 p{static_cast<float>(area.x + i) + 0.5f, static_cast<float>(area.y + j) + 0.5f};
                    // Turns distance into a soft edge one pixel wide. A pixel centre on the
                    // outline gets 0.5, one half a pixel inside gets 1, and one 0.25 outside gets
                    // 0.25.
                    m.local(i, j) = std::clamp(0.5f - shape(p), 0.0f, 1.0f);
                }
            }
        }
    }
    return m;
}

float Mask::at(int x, int y) const
{
    const int i = x - m_area.x;
    const int j = y - m_area.y;
    // Everything beyond the area counts as uncovered, which lets masks with different areas be
    // combined.
    if (i < 0 || j < 0 || i >= m_area.w || j >= m_area.h) {
        return 0.0f;
    }
    return local(i, j);
}

Mask Mask::grown(int margin) const
{
    Mask m(m_area.grown(margin));
    for (int j = 0; j < m_area.h; ++j) {
        for (int i = 0; i < m_area.w; ++i) {
            // Old values shift by the margin because the new area starts that much further up and
            // left; the new border stays 0.
            m.local(i + margin, j + margin) = local(i, j);
        }
    }
    return m;
}

namespace {

// One running-sum box pass along rows (horizontal) or columns.
void boxPass(std::vector<float>& v, std::vector<float>& tmp, int w, int h, int r, bool horizontal)
{
    const int len = horizontal ? w : h;
    const int lines = horizontal ? h : w;
    // The divisor is always the full window, so places beyond the ends count as 0 and coverage
    // fades out there.
    const float inv = 1.0f / static_cast<float>(2 * r + 1);
    for (int line = 0; line < lines; ++line) {
        auto idx = [&](int k) { return static_cast<std::size_t>(horizontal ? line * w + k : k * w + line); };
        float sum = 0.0f;
        // Fills the window around position 0. With r = 1, the row 0 0 3 0 0 becomes 0 1 1 1 0.
        for (int k = -r; k <= r; ++k) {
            if (k >= 0 && k < len) {
                sum += v[idx(k)];
            }
        }
        for (int k = 0; k < len; ++k) {
            tmp[idx(k)] = sum * inv;
            // After each output the window slides on by one: the value at k - r leaves and the one
            // at k + r + 1 enters. The cost per pixel therefore does not depend on r.
            const int out = k - r;
            const int in = k + r + 1;
            if (out >= 0) {
                sum -= v[idx(out)];
            }
            if (in < len) {
                sum += v[idx(in)];
            }
        }
    }
    // The sums need the unchanged input, so results go to tmp and the buffers trade places at the
    // end of the pass.
    v.swap(tmp);
}

}  // namespace

Mask Mask::blurred(float radius) const
{
    // Three box passes of radius r approximate a Gaussian of sigma ~ r.
    const int r = std::max(1, static_cast<int>(std::lround(radius * 0.6f)));
    // Each pass spreads coverage by r, three of them by 3r. A radius of 10 gives r = 6 and a
    // margin of 19.
    Mask m = grown(3 * r + 1);
    std::vector<float> tmp(m.m_values.size());
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(m.m_values, tmp, m.m_area.w, m.m_area.h, r, true);
        boxPass(m.m_values, tmp, m.m_area.w, m.m_area.h, r, false);
    }
    return m;
}

Mask Mask::dilated(float radius) const
{
    const int r = static_cast<int>(std::ceil(radius));
    // Kept apart from the result, since later pixels must read the original coverage and not
    // values already thickened.
    const Mask src = grown(r + 1);
    Mask m(src.m_area);
    struct Tap {
        int dx;
        int dy;
        float weight;
    };
    std::vector<Tap> taps;
    for (int dy = -r; dy <= r; ++dy) {
        for (int dx = -r; dx <= r; ++dx) {
            const float dist = std::sqrt(static_cast<float>(dx * dx + dy * dy));
            // The disc has a soft rim: for radius 2, a tap at distance 2 weighs 0.5 and one at
            // distance 2.83 weighs nothing and is dropped.
            const float weight = std::clamp(radius + 0.5f - dist, 0.0f, 1.0f);
            if (weight > 0.0f) {
                taps.push_back({dx, dy, weight});
            }
        }
    }
    const int w = src.m_area.w;
    const int h = src.m_area.h;
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            float best = 0.0f;
            for (const Tap& t : taps) {
                const int x = i + t.dx;
                const int y = j + t.dy;
                if (x >= 0 && y >= 0 && x < w && y < h) {
                    // The strongest weighted neighbour wins; adding them up would overfill.
                    best = std::max(best, src.local(x, y) * t.weight);
                }
            }
            m.local(i, j) = best;
        }
    }
    return m;
}

Mask Mask::shifted(int dx, int dy) const
{
    // Only the area's position changes; the values are copied as they are.
    Mask m = *this;
    m.m_area.x += dx;
    m.m_area.y += dy;
    return m;
}

Mask Mask::scaled(float k) const
{
    Mask m = *this;
    for (float& v : m.m_values) {
        // Factors above 1 harden a soft edge: with k = 2, 0.4 becomes 0.8 and 0.7 stops at 1.
        v = std::min(1.0f, v * k);
    }
    return m;
}

void Mask::unite(const Mask& other)
{
    for (int j = 0; j < m_area.h; ++j) {
        for (int i = 0; i < m_area.w; ++i) {
            // Only this mask's own area is visited, so coverage of the other mask beyond it is
            // lost. Call grown first if it must be kept.
            local(i, j) = std::max(local(i, j), other.at(m_area.x + i, m_area.y + j));
        }
    }
}

void Mask::intersect(const Mask& other)
{
    for (int j = 0; j < m_area.h; ++j) {
        for (int i = 0; i < m_area.w; ++i) {
            // A product, so two half-covered edges give 0.25, and pixels outside the other mask's
            // area become 0.
            local(i, j) *= other.at(m_area.x + i, m_area.y + j);
        }
    }
}

void Mask::subtract(const Mask& other)
{
    for (int j = 0; j < m_area.h; ++j) {
        for (int i = 0; i < m_area.w; ++i) {
            // Outside the other mask's area the factor is 1 and the value stays unchanged.
            local(i, j) *= 1.0f - other.at(m_area.x + i, m_area.y + j);
        }
    }
}

}  // namespace assetgen
