/*
 * Passes a banner request to the advert controller; the trace comes first because a missing
 * controller ends the call early.
 */
#include "menu/Banner.h"
#include "ads/AdControl.h"

#include "platform/device/Trace.h"

namespace pool::banner {

void show(bool shown)
{
    platform::trace::event("banner", {{"shown", shown}});
    AdControl* ads = AdControl::control.get();
    if (!ads) return;
    if (shown) {
        ads->showBanner();
    } else {
        ads->hideBanner();
    }
}

}  // namespace pool::banner
