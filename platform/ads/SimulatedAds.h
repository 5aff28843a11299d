#pragma once
#include "platform/ads/Ads.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform::ads {

/// How the simulated SDK behaves.
struct SimulatedAdsSettings {
    enum class Mode {
        On,    // every load succeeds after the latency
        Fail,  // every load fails with `failMessage`
        Off,   // adverts switched off: nothing is shown and every load fails
    };
    Mode mode = Mode::On;
    /// Seconds of the SDK's clock until a load finishes (either way).
    float latency = 1.0f;
    std::string failMessage = "no advert to show (simulated failure)";
    /// Loads finish on the SDK's own thread, as a phone SDK's network callbacks do.
    bool eventThread = false;
};

/// A pixel rectangle, y down.
struct AdRect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    bool contains(glm::vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

/// The advertising SDK of the desktop: adverts that load after a latency (or fail, or are
/// switched off), a clearly marked placeholder banner and a full-screen interstitial with a close
/// button, drawn over the game by the renderer. No network and no real adverts.
class SimulatedAds : public AdSdk {
public:
    using Mode = SimulatedAdsSettings::Mode;

    explicit SimulatedAds(SimulatedAdsSettings settings = {});
    ~SimulatedAds() override;

    /// Fail every later load with `message` (a test, or --ads fail), or succeed again (On).
    void setMode(Mode mode, std::string message = {});
    const SimulatedAdsSettings& settings() const { return m_settings; }

    void initialize(const std::string& appId) override;
    std::unique_ptr<Banner> createBanner(const std::string& unitId, AdSize size, AdPosition position) override;
    std::unique_ptr<Interstitial> createInterstitial(const std::string& unitId) override;

    void advance(float seconds) override;
    bool coversGame() const override;
    bool takeInput(const Input& input, glm::vec2 screen) override;
    void drawOverlay(std::vector<UiDrawCommand>& out, glm::vec2 screen) const override;

    // What a player would see and do; for tests and tools.
    const std::string& appId() const { return m_appId; }
    /// Banners that exist (not destroyed).
    int liveBanners() const;
    /// A banner is on the screen: loaded, not hidden, not destroyed.
    bool bannerVisible() const;
    bool interstitialOpen() const { return coversGame(); }
    /// As a press on the banner: its page opens in the browser and the player comes back.
    void clickBanner();
    /// Blocks until the SDK's thread has finished what it was handed (tests; no sleeping).
    void waitForEventThread();

    /// Where the simulated adverts stand on a screen of that size (pixels, y down).
    static AdRect bannerRect(glm::vec2 screen, AdSize size, AdPosition position);
    static AdRect closeButton(glm::vec2 screen);
    static AdRect learnMoreButton(glm::vec2 screen);

    struct Slot;

private:
    template <class Base>
    friend class SimAd;
    void startLoad(Slot& slot);
    std::string failureFor(const Slot& slot) const;
    void finish(Slot& slot);
    void hand(std::function<void()> job);
    void workerLoop();
    void close(Slot& slot);
    Slot* openInterstitial() const;
    Slot* visibleBanner() const;

    SimulatedAdsSettings m_settings;
    std::string m_appId;
    bool m_initialized = false;
    std::vector<Slot*> m_slots;  // every advert that exists, main thread only
    bool m_closeHeld = false;
    bool m_learnMoreHeld = false;
    bool m_bannerHeld = false;

    std::thread m_worker;
    std::mutex m_jobsMutex;
    std::condition_variable m_jobsChanged;
    std::deque<std::function<void()>> m_jobs;
    bool m_busy = false;
    bool m_stopping = false;
};

}  // namespace platform::ads
