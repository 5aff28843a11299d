/*
 * Simulates the advertising SDK on the desktop by keeping one slot of state per advert and moving
 * it through a small state machine. An advert's load starts a countdown in its slot, advance runs
 * it down, and finish picks the outcome, either at once or through a job for the worker thread.
 * Events raised here only join the SDK's queue; their handlers run later, in deliverEvents. Input
 * and drawing read the same slots on the main thread, so what is drawn is also what can be
 * pressed. The SDK must outlive its adverts, because each removes its slot from the SDK's list
 * when it is destructed.
 */
#include "platform/ads/SimulatedAds.h"
#include "platform/device/Log.h"
#include "platform/device/Trace.h"
#include "platform/input/Input.h"
#include "platform/ui/UiCanvas.h"

#include <algorithm>
#include <atomic>
#include <cassert>

namespace platform::ads {

namespace {

// A load goes Idle, Loading, then Loaded or Failed, with Finishing in between only when the worker
// thread reports the outcome. Showing and Shown are reached only by interstitials; a new load
// leads from Shown or Failed back to Loading.
enum class Status { Idle, Loading, Finishing, Loaded, Failed, Showing, Shown };

const char* kindName(Ad::Kind kind) { return kind == Ad::Kind::Banner ? "banner" : "interstitial"; }

// Placeholder colours: nothing in the game is this yellow on near-black, so the strip never
// passes for part of the table or the menus.
constexpr glm::vec4 kStrip{0.10f, 0.10f, 0.12f, 0.96f};
constexpr glm::vec4 kAccent{1.0f, 0.80f, 0.10f, 1.0f};
constexpr glm::vec4 kInk{0.08f, 0.08f, 0.10f, 1.0f};
constexpr glm::vec4 kPaper{0.96f, 0.95f, 0.91f, 1.0f};
constexpr glm::vec4 kCurtain{0.04f, 0.05f, 0.08f, 0.94f};
constexpr glm::vec4 kWhite{1.0f};

UiDrawCommand box(const AdRect& r, glm::vec4 color)
{
    UiDrawCommand cmd;
    cmd.kind = UiDrawCommand::Kind::Image;
    cmd.min = {r.x, r.y};
    cmd.max = {r.x + r.width, r.y + r.height};
    cmd.color = color;
    return cmd;
}

// Starts from box for the rectangle and colour, then turns the command into unwrapped text, so a
// long string stays on one line.
UiDrawCommand text(const AdRect& r, std::string words, float size, glm::vec4 color,
                   TextAnchor alignment = TextAnchor::MiddleCenter)
{
    UiDrawCommand cmd = box(r, color);
    cmd.kind = UiDrawCommand::Kind::Text;
    cmd.text = std::move(words);
    cmd.fontSize = size;
    cmd.alignment = alignment;
    cmd.wrap = false;
    return cmd;
}

// Flips y so the pointer can be tested against AdRect: on a screen 720 high, a pointer 700 above
// the bottom becomes y = 20.
glm::vec2 pointerOnScreen(const Input& input, glm::vec2 screen)
{
    const glm::vec3 p = input.mousePosition();
    return {p.x, screen.y - p.y};  // pointer pixels count y from the bottom
}

}  // namespace

// Belongs to the main thread except for status. That one is shared and atomic so that a job on the
// worker can still write it after the advert and its slot are gone.
struct SimulatedAds::Slot {
    Ad::Kind kind = Ad::Kind::Banner;
    std::string unitId;
    AdSize size = AdSize::FullWidth;
    AdPosition position = AdPosition::Bottom;
    // Written by the SDK's thread when loads finish there; read on the main thread.
    std::shared_ptr<std::atomic<Status>> status = std::make_shared<std::atomic<Status>>(Status::Idle);
    float remaining = 0.0f;
    bool hidden = false;
    bool destroyed = false;
    std::function<void(AdEvent, AdEventArgs)> raise;

    Status now() const { return status->load(); }
};

// Holds an advert's slot in the SDK for the advert's life.
template <class Base>
class SimAd : public Base {
public:
    // The slot stays in the SDK's list until the object itself is destructed, so every search
    // through the slots has to skip destroyed ones. Retiring also silences events that are already
    // queued.
    void destroy() override
    {
        m_slot.destroyed = true;
        this->retire();
    }

protected:
    // Base receives a copy of unitId, which leaves the original to be moved into the slot. The SDK
    // keeps a bare pointer to m_slot, which holds because adverts can't be copied and so never
    // change address.
    SimAd(SimulatedAds& sdk, std::string unitId, Ad::Kind kind) : Base(sdk, unitId), m_sdk(sdk)
    {
        m_slot.kind = kind;
        m_slot.unitId = std::move(unitId);
        m_slot.raise = this->raiser();
        m_sdk.m_slots.push_back(&m_slot);
    }
    ~SimAd() override { std::erase(m_sdk.m_slots, &m_slot); }
    void startLoad() { m_sdk.startLoad(m_slot); }

    SimulatedAds& m_sdk;
    SimulatedAds::Slot m_slot;
};

class SimBanner final : public SimAd<Banner> {
public:
    SimBanner(SimulatedAds& sdk, std::string unitId, AdSize size, AdPosition position)
        : SimAd(sdk, std::move(unitId), Kind::Banner)
    {
        m_slot.size = size;
        m_slot.position = position;
    }

    void load(const AdRequest&) override
    {
        if (!m_slot.destroyed) startLoad();
    }
    // Only flips a flag, whatever the load state: a banner hidden while it loads stays off the
    // screen once loaded, until show is called.
    void show() override { m_slot.hidden = false; }
    void hide() override { m_slot.hidden = true; }
};

class SimInterstitial final : public SimAd<Interstitial> {
public:
    SimInterstitial(SimulatedAds& sdk, std::string unitId) : SimAd(sdk, std::move(unitId), Kind::Interstitial) {}

    void load(const AdRequest&) override
    {
        // One that is on the screen finishes its showing first.
        if (!m_slot.destroyed && m_slot.now() != Status::Showing) startLoad();
    }
    bool isLoaded() const override { return !m_slot.destroyed && m_slot.now() == Status::Loaded; }
    void show() override
    {
        if (!isLoaded()) return;
        // The game is covered from this moment, since coversGame looks for this status, while
        // handlers hear of the opening only at the next deliverEvents.
        m_slot.status->store(Status::Showing);
        trace::event("advert", {{"ad", "interstitial"}, {"what", "opened"}});
        m_slot.raise(AdEvent::Opening, {});
    }
};

SimulatedAds::SimulatedAds(SimulatedAdsSettings settings) : m_settings(std::move(settings))
{
    // Started in the body, when all members exist: m_worker is declared before the mutex,
    // condition and job list that the new thread uses at once.
    if (m_settings.eventThread) m_worker = std::thread([this] { workerLoop(); });
}

// The worker is joined before any member is destroyed. It runs the jobs still waiting before it
// stops, so this blocks until they are done.
SimulatedAds::~SimulatedAds()
{
    if (!m_worker.joinable()) return;
    {
        const std::lock_guard<std::mutex> lock(m_jobsMutex);
        m_stopping = true;
    }
    m_jobsChanged.notify_all();
    m_worker.join();
}

// The mode is read when a load ends, not when it starts, so a load already counting down follows
// the change as well.
void SimulatedAds::setMode(Mode mode, std::string message)
{
    m_settings.mode = mode;
    // An empty message keeps the earlier text, because failureFor uses an empty string to mean
    // success.
    if (!message.empty()) m_settings.failMessage = std::move(message);
}

void SimulatedAds::initialize(const std::string& appId)
{
    m_appId = appId;
    m_initialized = true;
}

std::unique_ptr<Banner> SimulatedAds::createBanner(const std::string& unitId, AdSize size, AdPosition position)
{
    return std::make_unique<SimBanner>(*this, unitId, size, position);
}

std::unique_ptr<Interstitial> SimulatedAds::createInterstitial(const std::string& unitId)
{
    return std::make_unique<SimInterstitial>(*this, unitId);
}

// Restarts the countdown even for an advert that is already loaded; a banner therefore leaves the
// screen until the new load succeeds. Negative latency counts as zero, and even then the load ends
// only in the next advance.
void SimulatedAds::startLoad(Slot& slot)
{
    slot.status->store(Status::Loading);
    slot.remaining = std::max(m_settings.latency, 0.0f);
}

// Returns the reason a load fails, or an empty string for success. The order decides which reason
// is reported: with adverts off, a missing id is never mentioned.
std::string SimulatedAds::failureFor(const Slot& slot) const
{
    if (m_settings.mode == Mode::Off) return "adverts are switched off";
    if (!m_initialized || m_appId.empty()) return "the advertising SDK was not initialised with an application id";
    if (slot.unitId.empty()) return "no ad unit id for the " + std::string(kindName(slot.kind));
    if (m_settings.mode == Mode::Fail) return m_settings.failMessage;
    return {};
}

void SimulatedAds::finish(Slot& slot)
{
    const std::string failure = failureFor(slot);
    const Status outcome = failure.empty() ? Status::Loaded : Status::Failed;
    trace::event("advert", {{"ad", kindName(slot.kind)}, {"what", failure.empty() ? "loaded" : "failed"}});
    const AdEvent event = failure.empty() ? AdEvent::Loaded : AdEvent::FailedToLoad;
    if (!m_settings.eventThread) {
        slot.status->store(outcome);
        slot.raise(event, {failure});
        return;
    }
    // As a phone SDK's network thread would: the outcome and its event arrive from there.
    slot.status->store(Status::Finishing);
    // Captures everything by value and touches neither the slot nor the SDK, so the advert may be
    // destructed before the job runs; raise then does nothing.
    hand([status = slot.status, raise = slot.raise, outcome, event, failure] {
        Status expected = Status::Finishing;
        // A load started again meanwhile wins over this one.
        if (status->compare_exchange_strong(expected, outcome)) raise(event, {failure});
    });
}

void SimulatedAds::advance(float seconds)
{
    // Copy: finishing raises only into the queue, but stay safe if that ever changes.
    const std::vector<Slot*> slots = m_slots;
    for (Slot* slot : slots) {
        if (slot->destroyed || slot->now() != Status::Loading) continue;
        // With a latency of 1 s and frames of 0.25 s, the load finishes in the fourth call after
        // it was started.
        slot->remaining -= seconds;
        // Frame times summed in floats fall a hair short of the whole latency.
        if (slot->remaining <= 1e-4f) finish(*slot);
    }
}

SimulatedAds::Slot* SimulatedAds::openInterstitial() const
{
    for (Slot* slot : m_slots) {
        if (slot->kind == Ad::Kind::Interstitial && !slot->destroyed && slot->now() == Status::Showing) return slot;
    }
    return nullptr;
}

// Picks the first match in creation order. Drawing, presses and clickBanner all go through here,
// so when several banners are loaded they agree on the same one.
SimulatedAds::Slot* SimulatedAds::visibleBanner() const
{
    // With adverts switched off nothing is ever loaded, so nothing shows.
    for (Slot* slot : m_slots) {
        if (slot->kind == Ad::Kind::Banner && !slot->destroyed && !slot->hidden && slot->now() == Status::Loaded) {
            return slot;
        }
    }
    return nullptr;
}

bool SimulatedAds::coversGame() const { return openInterstitial() != nullptr; }

int SimulatedAds::liveBanners() const
{
    return static_cast<int>(std::count_if(m_slots.begin(), m_slots.end(),
                                          [](const Slot* s) { return s->kind == Ad::Kind::Banner && !s->destroyed; }));
}

bool SimulatedAds::bannerVisible() const { return visibleBanner() != nullptr; }

// Shown makes isLoaded false, so the advert needs a new load before it can be shown again. Held
// buttons are cleared because the back key can close it in the middle of a press.
void SimulatedAds::close(Slot& slot)
{
    slot.status->store(Status::Shown);
    m_closeHeld = m_learnMoreHeld = false;
    trace::event("advert", {{"ad", "interstitial"}, {"what", "closed"}});
    slot.raise(AdEvent::Closed, {});
}

void SimulatedAds::clickBanner()
{
    Slot* banner = visibleBanner();
    if (!banner) return;
    trace::event("advert", {{"ad", "banner"}, {"what", "clicked"}});
    banner->raise(AdEvent::Opening, {});
    banner->raise(AdEvent::LeavingApplication, {});
    banner->raise(AdEvent::Closed, {});
}

bool SimulatedAds::takeInput(const Input& input, glm::vec2 screen)
{
    const glm::vec2 pointer = pointerOnScreen(input, screen);
    if (Slot* open = openInterstitial()) {
        // The advert owns the screen: the back key and its close button close it, every other
        // press lands on the advert.
        if (input.backKeyDown()) {
            close(*open);
            return true;
        }
        // A button counts only when press and release both fall on it. Testing the press first
        // lets a press and release within one frame still work.
        if (input.getMouseButtonDown(0)) {
            m_closeHeld = closeButton(screen).contains(pointer);
            m_learnMoreHeld = learnMoreButton(screen).contains(pointer);
        }
        if (input.getMouseButtonUp(0)) {
            if (m_closeHeld && closeButton(screen).contains(pointer)) {
                close(*open);
            } else if (m_learnMoreHeld && learnMoreButton(screen).contains(pointer)) {
                open->raise(AdEvent::LeavingApplication, {});
            }
            m_closeHeld = m_learnMoreHeld = false;
        }
        return true;
    }
    // A press that starts on the banner is the banner's until it is released.
    Slot* banner = visibleBanner();
    if (input.getMouseButtonDown(0) && banner && bannerRect(screen, banner->size, banner->position).contains(pointer)) {
        m_bannerHeld = true;
    }
    if (!m_bannerHeld) return false;
    // The first test also ends the hold when the release itself went unseen here, as when an
    // interstitial was taking the input.
    if (!input.getMouseButton(0) || input.getMouseButtonUp(0)) {
        m_bannerHeld = false;
        // The banner is checked again, since it may have been hidden or destroyed since the press.
        // Releasing outside it cancels the click.
        if (banner && bannerRect(screen, banner->size, banner->position).contains(pointer)) clickBanner();
    }
    return true;
}

AdRect SimulatedAds::bannerRect(glm::vec2 screen, AdSize size, AdPosition position)
{
    AdRect r;
    if (size == AdSize::FullWidth) {
        // A strip about a tenth of the screen high, as the adaptive phone banners are.
        r.width = screen.x;
        // A screen 720 high gives 64.8, rounded to 65; 300 high is raised to 32 and 1080 high is
        // cut to 90.
        r.height = std::clamp(std::round(screen.y * 0.09f), 32.0f, 90.0f);
    } else {
        r.width = std::min(320.0f, screen.x);
        r.height = 50.0f;
    }
    r.x = (screen.x - r.width) * 0.5f;
    r.y = position == AdPosition::Bottom ? screen.y - r.height : 0.0f;
    return r;
}

// At 1280 x 720 the size is 65 and the margin 22, which puts the button at x = 1193, y = 22. It
// never gets smaller than 44 pixels.
AdRect SimulatedAds::closeButton(glm::vec2 screen)
{
    const float size = std::max(44.0f, std::round(screen.y * 0.09f));
    const float margin = std::round(screen.y * 0.03f);
    return {screen.x - margin - size, margin, size, size};
}

namespace {

// The second width limit keeps the card from stretching on wide screens: at 1280 x 720 it is
// min(921.6, 792) = 792 wide and 475.2 high.
AdRect card(glm::vec2 screen)
{
    const float width = std::min(screen.x * 0.72f, screen.y * 1.1f);
    const float height = screen.y * 0.66f;
    return {(screen.x - width) * 0.5f, (screen.y - height) * 0.5f, width, height};
}

}  // namespace

AdRect SimulatedAds::learnMoreButton(glm::vec2 screen)
{
    const AdRect c = card(screen);
    const float width = c.width * 0.4f, height = c.height * 0.14f;
    // Lifting the button by 1.6 of its height leaves 0.6 of that height free below it, inside the
    // card.
    return {c.x + (c.width - width) * 0.5f, c.y + c.height - height * 1.6f, width, height};
}

void SimulatedAds::drawOverlay(std::vector<UiDrawCommand>& out, glm::vec2 screen) const
{
    if (screen.x <= 0.0f || screen.y <= 0.0f) return;
    if (const Slot* open = openInterstitial()) {
        (void)open;
        // Commands are added from back to front: curtain, card, band and texts, then the buttons.
        // The return at the end leaves the banner out while an interstitial is open.
        out.push_back(box({0.0f, 0.0f, screen.x, screen.y}, kCurtain));
        const AdRect c = card(screen);
        out.push_back(box(c, kPaper));
        const AdRect band{c.x, c.y, c.width, c.height * 0.2f};
        out.push_back(box(band, kAccent));
        out.push_back(text(band, "ADVERTISEMENT", band.height * 0.42f, kInk));
        out.push_back(text({c.x, c.y + c.height * 0.28f, c.width, c.height * 0.16f}, "Full-screen advert",
                           c.height * 0.1f, kInk));
        out.push_back(text({c.x, c.y + c.height * 0.46f, c.width, c.height * 0.1f},
                           "A stand-in of the simulated advertising SDK", c.height * 0.055f, kInk));
        out.push_back(text({c.x, c.y + c.height * 0.57f, c.width, c.height * 0.1f},
                           "Close it with the button at the top right", c.height * 0.055f, kInk));
        const AdRect more = learnMoreButton(screen);
        out.push_back(box(more, kInk));
        out.push_back(text(more, "Learn more", more.height * 0.45f, kWhite));
        const AdRect x = closeButton(screen);
        out.push_back(box(x, kWhite));
        const float inset = std::round(x.width * 0.08f);
        out.push_back(box({x.x + inset, x.y + inset, x.width - 2 * inset, x.height - 2 * inset}, kInk));
        out.push_back(text(x, "X", x.height * 0.55f, kWhite));
        return;
    }
    if (const Slot* banner = visibleBanner()) {
        const AdRect r = bannerRect(screen, banner->size, banner->position);
        out.push_back(box(r, kStrip));
        // A yellow rule on the side that faces the game marks where the advert begins.
        const float rule = std::max(2.0f, std::round(r.height * 0.05f));
        out.push_back(
            box({r.x, banner->position == AdPosition::Bottom ? r.y : r.y + r.height - rule, r.width, rule}, kAccent));
        const float pad = r.height * 0.2f;
        const AdRect badge{r.x + pad, r.y + pad, r.height * 1.1f, r.height - 2 * pad};
        out.push_back(box(badge, kAccent));
        out.push_back(text(badge, "AD", badge.height * 0.6f, kInk));
        // The three pads are those left of the badge, between badge and text, and at the right
        // end. A strip 1280 x 65 has a pad of 13, so the text runs from x = 97.5 to 1267.
        out.push_back(text({badge.x + badge.width + pad, r.y, r.width - badge.width - 3 * pad, r.height},
                           "Advertisement - placeholder banner", r.height * 0.36f, kWhite, TextAnchor::MiddleLeft));
    }
}

void SimulatedAds::hand(std::function<void()> job)
{
    {
        const std::lock_guard<std::mutex> lock(m_jobsMutex);
        m_jobs.push_back(std::move(job));
    }
    // Wakes all waiters because the worker and waitForEventThread share this condition; waking
    // just one could pick the wrong one.
    m_jobsChanged.notify_all();
}

void SimulatedAds::workerLoop()
{
    std::unique_lock<std::mutex> lock(m_jobsMutex);
    for (;;) {
        m_jobsChanged.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        if (m_jobs.empty()) return;  // stopping with nothing left
        std::function<void()> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        // Set under the same lock as the removal, so waitForEventThread never sees an empty list
        // while the job taken from it has yet to run.
        m_busy = true;
        // The job runs unlocked, so the main thread can hand over more work meanwhile.
        lock.unlock();
        job();
        lock.lock();
        m_busy = false;
        m_jobsChanged.notify_all();
    }
}

void SimulatedAds::waitForEventThread()
{
    if (!m_worker.joinable()) return;
    std::unique_lock<std::mutex> lock(m_jobsMutex);
    m_jobsChanged.wait(lock, [this] { return m_jobs.empty() && !m_busy; });
}

}  // namespace platform::ads
