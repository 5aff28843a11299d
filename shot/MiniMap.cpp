#include "shot/MiniMap.h"

namespace pool {

// The mini map's drawing arrives with the mini map itself.
void MiniMap::drawMiniMap() {}

}  // namespace pool
