#include "ads/AdControl.h"
#include "foundation/ProductSettings.h"

#include "platform/core/Engine.h"
#include "platform/device/Device.h"

namespace pool {

namespace {
// The scene whose buttons, power bar and mini map a banner must never cover.
constexpr const char* kGameScene = "GameScene";
}  // namespace

platform::Ref<AdControl> AdControl::control;

void AdControl::awake()
{
    if (AdControl* registered = control.get(); registered && registered != this) {
        // Each load of the menu scene brings another controller; the first one stays.
        engine().destroy(gameObject());
        return;
    }
    control = this;
    engine().dontDestroyOnLoad(gameObject());
    initAdmob();
    ShowBannerAD();
    keepBannerOffGame();
}

void AdControl::start() { loadGoogleAd(); }

void AdControl::update()
{
    engine().ads().deliverEvents();
    keepBannerOffGame();
}

void AdControl::initAdmob()
{
    engine().ads().initialize(ProductSettings::current().adAppId);
    engine().device().log("admob inited -------------");
}

void AdControl::wire(platform::ads::Ad& ad)
{
    using platform::ads::AdEvent;
    using Handler = void (AdControl::*)(const platform::ads::Ad&, const platform::ads::AdEventArgs&);
    const std::pair<AdEvent, Handler> handlers[] = {
        {AdEvent::Loaded, &AdControl::HandleOnAdLoaded},
        {AdEvent::FailedToLoad, &AdControl::HandleOnAdFailedToLoad},
        {AdEvent::Opening, &AdControl::HandleOnAdOpened},
        {AdEvent::Closed, &AdControl::HandleOnAdClosed},
        {AdEvent::LeavingApplication, &AdControl::HandleOnAdLeavingApplication},
    };
    // Through a safe reference: a controller destroyed with events still queued gets none.
    const platform::Ref<AdControl> self(this);
    // A plain pair, not a structured binding: clang 14 (the fuzz build) cannot capture those.
    for (const auto& entry : handlers) {
        const Handler handler = entry.second;
        ad.subscribe(entry.first,
                     [self, handler](const platform::ads::Ad& sender, const platform::ads::AdEventArgs& args) {
                         if (AdControl* live = self.get()) (live->*handler)(sender, args);
                     });
    }
}

void AdControl::ShowBannerAD()
{
    bannerView = engine().ads().createBanner(ProductSettings::current().adBannerUnitId,
                                             platform::ads::AdSize::FullWidth, platform::ads::AdPosition::Bottom);
    wire(*bannerView);
    bannerView->load(platform::ads::AdRequestBuilder().build());
    m_bannerShown = true;
}

void AdControl::loadGoogleAd()
{
    interstitial = engine().ads().createInterstitial(ProductSettings::current().adInterstitialUnitId);
    wire(*interstitial);
    interstitial->load(platform::ads::AdRequestBuilder().build());
}

void AdControl::showGoogleAd()
{
    if (interstitial && interstitial->isLoaded()) {
        interstitial->show();
    } else {
        loadGoogleAd();
    }
}

void AdControl::RemoveBannerAD()
{
    if (!bannerView) return;
    bannerView->destroy();
    // Nothing may use a destroyed banner later: the menus and the game check for one.
    bannerView.reset();
}

void AdControl::hideBanner()
{
    if (bannerView) bannerView->hide();
    m_bannerShown = false;
}

void AdControl::showBanner()
{
    if (bannerView) bannerView->show();
    m_bannerShown = true;
    m_hiddenForGame = false;
}

void AdControl::keepBannerOffGame()
{
    const bool inGame = engine().activeSceneName() == kGameScene;
    if (inGame && m_bannerShown) {
        // Whoever loaded the game scene left the banner up; it would cover the shot buttons.
        hideBanner();
        m_hiddenForGame = true;
    } else if (!inGame && m_hiddenForGame) {
        showBanner();
    }
}

void AdControl::HandleOnAdLoaded(const platform::ads::Ad&, const platform::ads::AdEventArgs&)
{
    engine().device().log("HandleAdLoaded event received");
}

void AdControl::HandleOnAdFailedToLoad(const platform::ads::Ad&, const platform::ads::AdEventArgs& args)
{
    engine().device().log("HandleFailedToReceiveAd event received with message: " + args.message);
}

void AdControl::HandleOnAdOpened(const platform::ads::Ad&, const platform::ads::AdEventArgs&)
{
    engine().device().log("HandleAdOpened event received");
}

void AdControl::HandleOnAdClosed(const platform::ads::Ad& sender, const platform::ads::AdEventArgs&)
{
    engine().device().log("HandleAdClosed event received");
    // Only the interstitial that was on the screen makes way for the next one; a banner's
    // close must not throw away an interstitial that is loaded and waiting.
    if (&sender == interstitial.get()) loadGoogleAd();
}

void AdControl::HandleOnAdLeavingApplication(const platform::ads::Ad&, const platform::ads::AdEventArgs&)
{
    engine().device().log("HandleAdLeavingApplication event received");
}

}  // namespace pool
