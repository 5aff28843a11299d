#pragma once
// Where an input script presses to close the simulated interstitial.
#include "platform/ads/SimulatedAds.h"

#include <string>

namespace testsupport {

/// The close button's centre in script pixels (origin bottom left) on a screen of that size.
inline std::string closeButtonAt(int width, int height)
{
    const platform::ads::AdRect r =
        platform::ads::SimulatedAds::closeButton({static_cast<float>(width), static_cast<float>(height)});
    const int x = static_cast<int>(r.x + r.width * 0.5f);
    const int y = height - static_cast<int>(r.y + r.height * 0.5f);
    return std::to_string(x) + " " + std::to_string(y);
}

}  // namespace testsupport
