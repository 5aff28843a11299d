#pragma once
#include "platform/gui/Gui.h"

#include <vector>

namespace platform {

/// Where a finger may press a control: its picture grown to a least size about its centre, but
/// never past half way to a neighbouring control's picture. Rectangles in any one unit.
class TouchArea {
public:
    /// The picture itself when it is large enough; `neighbours` may include the picture itself.
    static GuiRect around(GuiRect picture, float minSide, const std::vector<GuiRect>& neighbours);
    /// Design units (`unitPixels` screen pixels each) of `mm` millimetres at `dpi` dots per inch.
    static float unitsOfMm(float mm, float dpi, float unitPixels);
};

}  // namespace platform
