#pragma once
#include "platform/ads/Ads.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <memory>

namespace pool {

/// The run's one advert controller: a banner at the bottom of the screen from the start, and a
/// full-screen interstitial kept loaded for the HUD's reload and back-to-menu. Made with the menu
/// scene, it survives every later load; copies that come with a later menu scene remove
/// themselves. Reached through AdControl::control; callers check it for a live one.
class AdControl : public platform::Component {
public:
    static platform::Ref<AdControl> control;

    /// The banner for the whole run; empty once RemoveBannerAD() took it down.
    std::unique_ptr<platform::ads::Banner> bannerView;
    /// The current interstitial, replaced at every load.
    std::unique_ptr<platform::ads::Interstitial> interstitial;

    void awake() override;
    void start() override;
    /// Delivers the SDK's events (raised on any thread) here, on the main thread; keeps the
    /// banner off the game screen.
    void update() override;

    void initAdmob();
    void ShowBannerAD();
    void loadGoogleAd();
    /// Shows the interstitial if one is loaded; otherwise starts a load and shows nothing, so
    /// the caller goes on at once.
    void showGoogleAd();
    void RemoveBannerAD();

    /// The same as showGoogleAd().
    void showInterstitial() { showGoogleAd(); }
    void hideBanner();
    void showBanner();
    /// Hides a banner left up while the game scene is the active one, and shows it again in the
    /// menu if it was hidden here; every frame, and by the game scene as it is built.
    void keepBannerOffGame();

    void HandleOnAdLoaded(const platform::ads::Ad& sender, const platform::ads::AdEventArgs& args);
    void HandleOnAdFailedToLoad(const platform::ads::Ad& sender, const platform::ads::AdEventArgs& args);
    void HandleOnAdOpened(const platform::ads::Ad& sender, const platform::ads::AdEventArgs& args);
    void HandleOnAdClosed(const platform::ads::Ad& sender, const platform::ads::AdEventArgs& args);
    void HandleOnAdLeavingApplication(const platform::ads::Ad& sender, const platform::ads::AdEventArgs& args);

private:
    void wire(platform::ads::Ad& ad);

    bool m_bannerShown = true;  // a loaded banner shows until it is hidden
    bool m_hiddenForGame = false;
};

}  // namespace pool
