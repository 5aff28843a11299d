#pragma once
#include "platform/core/Component.h"

namespace pool {

/// Keeps the sound button's picture ("SoundOn" or "SoundOff") in step with the sound setting,
/// whoever changed it. Works on the first image of its object or of its children.
class changeSoundIcon : public platform::Component {
public:
    void update() override;
};

}  // namespace pool
