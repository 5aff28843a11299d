#include "foundation/Settings.h"
#include "foundation/PrefKeys.h"
#include "foundation/Wording.h"

#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/prefs/Prefs.h"

#include <algorithm>
#include <cmath>

namespace pool {

platform::Ref<Settings> Settings::control;

void Settings::awake()
{
    Settings* registered = control.get();
    if (!registered) {
        control = this;
        engine().dontDestroyOnLoad(gameObject());
    } else if (&registered->gameObject() != &gameObject()) {
        // The menu scene brings a new settings object each time it loads; the first one stays.
        engine().destroy(gameObject());
        return;
    }
    // The stored value is reversed: 0 (or absent) means sound on.
    IsSoundEnable = engine().prefs().getInt(prefkeys::IsSoundOn) == 0;
}

std::string Settings::getWording(int index) const { return wording(index, engine().device().language); }

bool Settings::IsTablet() const
{
    const platform::Device& d = engine().device();
    return isTabletScreen(d.screenWidth, d.screenHeight, d.dpi, d.platform);
}

bool isTabletScreen(int width, int height, float dpi, const std::string& platformName)
{
    if (std::max(width, height) < 800) return false;
    if (platformName != "Android" && platformName != "iOS") return false;
    const float w = static_cast<float>(width) / dpi, h = static_cast<float>(height) / dpi;
    const float diagonal = std::sqrt(w * w + h * h);
    // NaN compares false, so a screen with no size reading is no tablet.
    return diagonal >= 6.5f;
}

}  // namespace pool
