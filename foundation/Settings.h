#pragma once
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <string>

namespace pool {

/// The run-wide settings object: flags the two scenes hand to each other and the wording.
/// Lives from the first menu scene to the end of the run; later copies remove themselves.
class Settings : public platform::Component {
public:
    static platform::Ref<Settings> control;

    bool IsSoundEnable = true;
    bool isFromGame = false;
    bool is3D = true;
    bool isPause = false;

    void awake() override;

    /// The text at `index` (0 to 19) in the device's language, read at every call.
    std::string getWording(int index) const;
    bool IsTablet() const;
};

/// A tablet: the larger side at least 800 pixels, a phone platform, and a diagonal of 6.5
/// inches or more.
bool isTabletScreen(int width, int height, float dpi, const std::string& platformName);

}  // namespace pool
