#pragma once
#include "platform/core/Component.h"

namespace pool {

/// The power bar, the tip line and the time-trial countdown.
class PowerBar : public platform::Component {
public:
    static int tipIndex;  // wording index of the current tip, 0 to 4
    static int restBars;  // stroke power, 1 to 22 lit bars
    static int showTime;  // seconds left in a time trial; 720 when no countdown runs

    /// The countdown runs.
    bool isStartTime = false;
};

}  // namespace pool
