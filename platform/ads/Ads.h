#pragma once
#include <glm/glm.hpp>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace platform {
class Input;
struct UiDrawCommand;
}  // namespace platform

// The advertising SDK as the game sees it. A phone build puts the vendor's SDK behind these
// classes; on the desktop the simulated one (SimulatedAds.h) is the product's SDK.
namespace platform::ads {

/// What an advert is asked for. The game sends empty requests: no keywords, no targeting.
struct AdRequest {};

/// Builds requests: the empty request.
class AdRequestBuilder {
public:
    AdRequest build() const { return m_request; }

private:
    AdRequest m_request;
};

/// Banner sizes: the screen's full width with a height that suits the device, or the fixed
/// 320 x 50 strip.
enum class AdSize { FullWidth, Standard };
enum class AdPosition { Top, Bottom };

enum class AdEvent { Loaded, FailedToLoad, Opening, Closed, LeavingApplication };
inline constexpr std::size_t kAdEventCount = 5;

struct AdEventArgs {
    std::string message;  // why a load failed; empty for the other events
};

class Ad;
class AdSdk;
using AdHandler = std::function<void(const Ad& sender, const AdEventArgs& args)>;

/// What banners and interstitials share: a unit id and five events. Events may be raised on any
/// thread (phone SDKs call back on their own); they wait in the SDK's queue and reach the
/// handlers only in AdSdk::deliverEvents, on the game's main thread. An advert that has been
/// destroyed delivers nothing more, even what was already queued.
class Ad {
public:
    enum class Kind { Banner, Interstitial };
    virtual ~Ad();
    Ad(const Ad&) = delete;
    Ad& operator=(const Ad&) = delete;

    Kind kind() const { return m_kind; }
    const std::string& unitId() const { return m_unitId; }

    /// Adds a handler (main thread); handlers of one event run in the order they were added.
    void subscribe(AdEvent event, AdHandler handler);

    struct Core;

protected:
    Ad(AdSdk& sdk, Kind kind, std::string unitId);
    /// Queues an event for the main thread. Safe from any thread while this advert lives; a
    /// thread that may outlive it raises through raiser() instead.
    void raise(AdEvent event, AdEventArgs args = {}) const;
    /// Raises this advert's events from any thread, also after the advert is gone (then it
    /// does nothing).
    std::function<void(AdEvent, AdEventArgs)> raiser() const;
    /// No more events reach the handlers, also those already queued (a destroyed advert).
    void retire();

private:
    Kind m_kind;
    std::string m_unitId;
    std::shared_ptr<Core> m_core;
};

/// A banner view: created at a size and a position, loaded with a request; once loaded it shows
/// until it is hidden.
class Banner : public Ad {
public:
    virtual void load(const AdRequest& request) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    /// Takes the banner off the screen for good; it raises no more events.
    virtual void destroy() = 0;

protected:
    Banner(AdSdk& sdk, std::string unitId) : Ad(sdk, Kind::Banner, std::move(unitId)) {}
};

/// A full-screen advert: loaded with a request, shown once. After it has been shown it reports
/// that it is not loaded.
class Interstitial : public Ad {
public:
    virtual void load(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
    virtual void destroy() = 0;

protected:
    explicit Interstitial(AdSdk& sdk, std::string unitId) : Ad(sdk, Kind::Interstitial, std::move(unitId)) {}
};

/// The SDK: initialisation, advert factories and the event queue. The engine owns one and
/// gives it each frame's time, input and a place to draw.
class AdSdk {
public:
    /// The thread that makes the SDK is the game's main thread.
    AdSdk();
    virtual ~AdSdk();
    AdSdk(const AdSdk&) = delete;
    AdSdk& operator=(const AdSdk&) = delete;

    /// Starts the SDK with the product's application id.
    virtual void initialize(const std::string& appId) = 0;
    virtual std::unique_ptr<Banner> createBanner(const std::string& unitId, AdSize size, AdPosition position) = 0;
    virtual std::unique_ptr<Interstitial> createInterstitial(const std::string& unitId) = 0;

    /// Runs the handlers of the events queued so far, in the order they were raised; only on
    /// the main thread. Events raised meanwhile wait for the next call.
    void deliverEvents();
    /// Events waiting for deliverEvents.
    std::size_t pendingEvents() const;

    // The engine's side.
    /// The SDK's own clock, which runs while the game waits under an advert too.
    virtual void advance(float /*seconds*/) {}
    /// A full-screen advert is open: the game gets no frame time and no input.
    virtual bool coversGame() const { return false; }
    /// Input over the SDK's views (pointer pixels from the bottom left); true when the game
    /// must not see this frame's input.
    virtual bool takeInput(const Input& /*input*/, glm::vec2 /*screen*/) { return false; }
    /// What the SDK draws over the game, in screen pixels (y down), after the game's own UI.
    virtual void drawOverlay(std::vector<UiDrawCommand>& /*out*/, glm::vec2 /*screen*/) const {}

    struct Queue;

private:
    friend class Ad;
    std::shared_ptr<Queue> m_queue;
    std::thread::id m_mainThread;
};

}  // namespace platform::ads
