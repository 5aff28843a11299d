/*
 * Grows a control's rectangle to a least side, then pulls an edge back where a neighbour is close;
 * a second helper turns millimetres into design units.
 */
#include "platform/gui/TouchArea.h"

#include <algorithm>

namespace platform {

namespace {

// Strict comparisons, so ranges that only touch at an end do not overlap.
bool overlaps(float a0, float a1, float b0, float b1) { return a0 < b1 && b0 < a1; }

}  // namespace

GuiRect TouchArea::around(GuiRect picture, float minSide, const std::vector<GuiRect>& neighbours)
{
    // Half the shortfall goes on each side: a width of 20 with minSide 40 grows by 10 left and
    // right. A neighbour starting 8 to the right then cuts that side to 4.
    const float growX = std::max(0.0f, (minSide - picture.width) * 0.5f);
    const float growY = std::max(0.0f, (minSide - picture.height) * 0.5f);
    const float px0 = picture.x, px1 = picture.x + picture.width;
    const float py0 = picture.y, py1 = picture.y + picture.height;
    float x0 = px0 - growX, x1 = px1 + growX, y0 = py0 - growY, y1 = py1 + growY;
    for (const GuiRect& n : neighbours) {
        const float nx0 = n.x, nx1 = n.x + n.width, ny0 = n.y, ny1 = n.y + n.height;
        // The picture itself, or one lying over it, sets no bound.
        if (overlaps(px0, px1, nx0, nx1) && overlaps(py0, py1, ny0, ny1)) continue;
        // A neighbour beside the grown area bounds it across; one above or below, up and down.
        if (overlaps(y0, y1, ny0, ny1)) {
            if (nx0 >= px1) x1 = std::min(x1, std::max(px1, (px1 + nx0) * 0.5f));
            if (nx1 <= px0) x0 = std::max(x0, std::min(px0, (nx1 + px0) * 0.5f));
        }
        // Uses x0 and x1 as just trimmed, so a diagonal neighbour already cut off across does not
        // also cut the height.
        if (overlaps(x0, x1, nx0, nx1)) {
            if (ny0 >= py1) y1 = std::min(y1, std::max(py1, (py1 + ny0) * 0.5f));
            if (ny1 <= py0) y0 = std::max(y0, std::min(py0, (ny1 + py0) * 0.5f));
        }
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

float TouchArea::unitsOfMm(float mm, float dpi, float unitPixels)
{
    // Negated comparisons, so NaN gives 0 as well.
    if (!(dpi > 0.0f) || !(unitPixels > 0.0f)) return 0.0f;
    return mm / 25.4f * dpi / unitPixels;
}

}  // namespace platform
