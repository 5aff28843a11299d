#pragma once

#include "assetgen/Image.h"
#include "assetgen/Text.h"

#include <string_view>

namespace assetgen {

/// Colours of a glossy button: the face's gradient and the darker rim round it.
struct ButtonLook {
    Rgba top;
    Rgba bottom;
    Rgba rim;
};

namespace look {
ButtonLook glass();
ButtonLook orange();
ButtonLook blue();
ButtonLook green();
ButtonLook purple();
ButtonLook red();
ButtonLook grey();
ButtonLook gold();
}  // namespace look

/// A rectangle in pixels, with fractions.
struct Rect {
    float x, y, w, h;
    glm::vec2 centre() const { return {x + w * 0.5f, y + h * 0.5f}; }
    Box box(int margin = 0) const;
};

/// Paints a glossy rounded button (a circle when the radius is half the side) with a drop
/// shadow. A pressed button sits lower, darker and without its shadow. `unit` scales rims,
/// shadows and gloss to the picture's size. Returns where the face ended up, so that icons
/// and lettering move with it.
Rect drawButton(Image& image, Rect r, float radius, const ButtonLook& look, bool pressed, float unit);

/// Paints an icon in `color` with a soft dark shadow below it.
void drawIcon(Image& image, const Sdf& shape, Rect area, Rgba color, float unit);

/// Lettering on a button: white with a rim in the button's colour and a soft shadow; shrunk to
/// fit the width.
void drawButtonLabel(Image& image, std::string_view text, glm::vec2 centre, float size, float maxWidth,
                     const ButtonLook& look, float unit);

/// A framed panel: gradient face, light inner edge and a soft shadow.
/// `shadowScale` scales the drop shadow's offset and blur (a picture with little room around
/// its panel takes a shorter shadow, which its edges do not cut off).
void drawPanel(Image& image, Rect r, float radius, Rgba top, Rgba bottom, Rgba border, float unit,
               float shadowScale = 1.0f);

/// A big title: gold gradient letters with a dark brown outline and a drop shadow.
void drawTitle(Image& image, std::string_view text, glm::vec2 centre, float size, float maxWidth);

}  // namespace assetgen
