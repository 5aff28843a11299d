#include "shot/CamControl.h"

namespace pool {

// The views and their drags arrive with the camera rig; until then the buttons that move the
// camera and the referee's reset after a re-spot have nothing to move.
void CamControl::moveCame(float) {}
void CamControl::setFreeCame() {}

}  // namespace pool
