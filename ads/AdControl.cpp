#include "ads/AdControl.h"

namespace pool {

platform::Ref<AdControl> AdControl::control;

// Stands in until the advertising SDK is wired: no banner, no interstitial.
void AdControl::showInterstitial() {}
void AdControl::hideBanner() {}
void AdControl::showBanner() {}

}  // namespace pool
