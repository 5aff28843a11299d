#pragma once
#include "platform/core/Component.h"

namespace pool {

/// The small top view of the table in the corner of the game screen.
class MiniMap : public platform::Component {
public:
    static bool isMiniMap;  // the mini map is drawn; the player's choice lasts the run

    void drawMiniMap();
};

}  // namespace pool
