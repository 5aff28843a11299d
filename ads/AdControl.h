#pragma once
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace pool {

/// The run-wide advert controller: the banner and the full-screen interstitial.
class AdControl : public platform::Component {
public:
    static platform::Ref<AdControl> control;

    void showInterstitial();
    void hideBanner();
    void showBanner();
};

}  // namespace pool
