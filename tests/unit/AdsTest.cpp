// The advertising SDK's event queue and the simulated SDK: loads that finish or fail after the
// latency, the banner strip, the interstitial with its close button, and events raised on other
// threads. The thread tests also run under ThreadSanitizer (scripts/test.sh, build-tsan).
#include "platform/ads/AdIdentifiers.h"
#include "platform/ads/Ads.h"
#include "platform/ads/SimulatedAds.h"
#include "platform/input/Input.h"
#include "platform/ui/UiCanvas.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace platform::ads;
using Mode = SimulatedAdsSettings::Mode;

// Every rectangle, click and overlay here is worked out against this one size. Advert rectangles
// count y from the top and pointers count it from the bottom, so a helper that mixes in another
// height would press the wrong spot.
constexpr glm::vec2 kScreen{1280.0f, 720.0f};

const char* name(AdEvent e)
{
    // Each event returns from its own case and there is no default, so a compiler that warns about
    // unhandled enumerators can point out a newly added one. The return after the switch serves
    // only a value outside the enumeration.
    switch (e) {
    case AdEvent::Loaded: return "loaded";
    case AdEvent::FailedToLoad: return "failed";
    case AdEvent::Opening: return "opening";
    case AdEvent::Closed: return "closed";
    case AdEvent::LeavingApplication: return "leaving";
    }
    return "?";
}

// What the handlers of one advert saw: "event" or "event: message", and the threads they ran on.
struct Received {
    // The two vectors grow together, one entry each per handler run, so events[i] was handled on
    // threads[i].
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;

    // The handlers keep a pointer to this object, so it must stay at the same address and outlive
    // any delivery for the adverts it listens to. It may listen to several adverts, whose events
    // then share one log.
    void listen(Ad& ad)
    {
        for (AdEvent e :
             {AdEvent::Loaded, AdEvent::FailedToLoad, AdEvent::Opening, AdEvent::Closed, AdEvent::LeavingApplication}) {
            // The event is captured by value because the loop variable changes with each
            // subscription; each handler therefore knows which event it was registered for.
            ad.subscribe(e, [this, e](const Ad&, const AdEventArgs& args) {
                events.push_back(std::string(name(e)) + (args.message.empty() ? "" : ": " + args.message));
                threads.push_back(std::this_thread::get_id());
            });
        }
    }
};

// Gives back an SDK that is already initialised, also when the application id is empty, which is
// how the case of a missing id is set up. Tests keep the pointer alive longer than the adverts
// created from it by declaring it first.
std::unique_ptr<SimulatedAds> sdk(SimulatedAdsSettings settings = {}, const std::string& appId = "app")
{
    auto ads = std::make_unique<SimulatedAds>(std::move(settings));
    ads->initialize(appId);
    return ads;
}

// Pointer pixels (origin bottom left) of the centre of an advert's rectangle.
glm::vec2 pixelOf(const AdRect& r) { return {r.x + r.width * 0.5f, kScreen.y - (r.y + r.height * 0.5f)}; }

// One frame of input handed to the SDK; true when the game would not see it.
bool frame(SimulatedAds& ads, platform::Input& input, std::vector<platform::InputEvent> events)
{
    // Order matters: the events are queued first, beginFrame then makes them this frame's input,
    // and only after that can the SDK look at them and claim them.
    for (const auto& e : events) input.queue(e);
    input.beginFrame();
    return ads.takeInput(input, kScreen);
}

platform::InputEvent pointer(platform::InputEvent::Kind kind, glm::vec2 at)
{
    platform::InputEvent e;
    e.kind = kind;
    e.position = at;
    return e;
}

// A click over two frames, as a finger gives it.
void click(SimulatedAds& ads, platform::Input& input, glm::vec2 at)
{
    // Down and up go into separate frames, so the SDK sees the press begin before it sees it end.
    // Whether the SDK claimed the input is ignored here; tests that care call frame() themselves.
    frame(ads, input, {pointer(platform::InputEvent::Kind::PointerDown, at)});
    frame(ads, input, {pointer(platform::InputEvent::Kind::PointerUp, at)});
}

// Success and each kind of failure must take the same route: nothing before the latency is over,
// then one queued event, then one handler run on delivery.
TEST(SimulatedAds, LoadsFinishAfterTheLatencyEitherWay)
{
    struct Case {
        const char* what;
        Mode mode;
        const char* appId;
        const char* unitId;
        // The exact line that Received should log, so a failure row holds "failed: " followed by
        // the SDK's message.
        const char* outcome;
    };
    const Case cases[] = {
        {"filled", Mode::On, "app", "unit", "loaded"},
        {"told to fail", Mode::Fail, "app", "unit", "failed: no fill today"},
        {"switched off", Mode::Off, "app", "unit", "failed: adverts are switched off"},
        {"no application id", Mode::On, "", "unit",
         "failed: the advertising SDK was not initialised with an application id"},
        {"no unit id", Mode::On, "app", "", "failed: no ad unit id for the interstitial"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimulatedAdsSettings settings;
        // With a latency of 0.5 s, the first step of 0.45 s stops just short of it and the further
        // 0.1 s brings the total to 0.55 s, just past it.
        settings.latency = 0.5f;
        auto ads = sdk(settings, c.appId);
        // The text is handed over in every row but should turn up only in the row whose mode is
        // Fail; the others must report their own reason or none.
        ads->setMode(c.mode, "no fill today");
        auto ad = ads->createInterstitial(c.unitId);
        Received got;
        got.listen(*ad);
        ad->load(AdRequestBuilder().build());

        ads->advance(0.45f);
        // Delivering here as well proves that nothing was queued early, and not merely that a
        // queued event had yet to be handed out.
        ads->deliverEvents();
        EXPECT_TRUE(got.events.empty()) << "finished before its latency";
        EXPECT_FALSE(ad->isLoaded());

        ads->advance(0.1f);
        // The outcome is in the queue but no handler has run yet: advancing time raises events,
        // and delivering them is a separate step.
        EXPECT_EQ(ads->pendingEvents(), 1u);
        EXPECT_TRUE(got.events.empty()) << "handlers run only when the events are delivered";
        ads->deliverEvents();
        EXPECT_EQ(got.events, std::vector<std::string>{c.outcome});
        EXPECT_EQ(ad->isLoaded(), std::string(c.outcome) == "loaded");
        // A long further wait would bring out a second outcome if the finished load were still
        // being counted down.
        ads->advance(5.0f);
        ads->deliverEvents();
        EXPECT_EQ(got.events.size(), 1u) << "one load, one outcome";
    }
}

// Walks one interstitial through its whole life, once for each way of closing it. Events are
// delivered only at the end, so the final comparison also checks the order in which they were
// raised.
TEST(SimulatedAds, InterstitialOwnsTheScreenUntilClosedThenReportsNotLoaded)
{
    struct Case {
        const char* what;
        bool byBackKey;
    };
    for (const Case c : {Case{"close button", false}, Case{"back key", true}}) {
        SCOPED_TRACE(c.what);
        auto ads = sdk();
        auto ad = ads->createInterstitial("unit");
        Received got;
        got.listen(*ad);
        ad->show();  // not loaded yet: nothing happens
        EXPECT_FALSE(ads->coversGame());
        ad->load(AdRequestBuilder().build());
        ads->advance(1.0f);
        // The advert counts as loaded as soon as its latency has passed, although its Loaded event
        // is still undelivered. The rest of the test needs a loaded advert, hence ASSERT.
        ASSERT_TRUE(ad->isLoaded());
        ad->show();
        EXPECT_TRUE(ads->coversGame());
        EXPECT_FALSE(ad->isLoaded()) << "shown, it counts as used";

        // Presses anywhere but the close button stay on the advert, and the game sees none.
        platform::Input input;
        EXPECT_TRUE(frame(*ads, input, {pointer(platform::InputEvent::Kind::PointerDown, {200.0f, 300.0f})}));
        EXPECT_TRUE(frame(*ads, input, {pointer(platform::InputEvent::Kind::PointerUp, {200.0f, 300.0f})}));
        // A press that starts off the button and ends on it is no click of it.
        frame(*ads, input, {pointer(platform::InputEvent::Kind::PointerDown, {200.0f, 300.0f})});
        // Down at (200, 300) and up on the button: if the release alone counted, the advert would
        // close here and the check below would fail.
        frame(*ads, input,
              {pointer(platform::InputEvent::Kind::PointerUp, pixelOf(SimulatedAds::closeButton(kScreen)))});
        EXPECT_TRUE(ads->coversGame());

        if (c.byBackKey) {
            platform::InputEvent back;
            back.kind = platform::InputEvent::Kind::Back;
            // The key press that closes the advert is itself taken, so the game does not also act
            // on it as a back key of its own.
            EXPECT_TRUE(frame(*ads, input, {back}));
        } else {
            click(*ads, input, pixelOf(SimulatedAds::closeButton(kScreen)));
        }
        EXPECT_FALSE(ads->coversGame());
        EXPECT_FALSE(ad->isLoaded());
        ad->show();
        EXPECT_FALSE(ads->coversGame()) << "a used interstitial does not show again";
        ads->deliverEvents();
        // Exactly three events: the show() before loading and the show() after closing must have
        // raised none, and neither may the stray presses.
        EXPECT_EQ(got.events, (std::vector<std::string>{"loaded", "opening", "closed"}));

        // Closed, the advert no longer takes the game's input.
        EXPECT_FALSE(frame(*ads, input, {pointer(platform::InputEvent::Kind::PointerDown, {200.0f, 300.0f})}));
    }
}

// Following the advert's link reports that the application is being left but does not close the
// advert, so there is no "closed" event and the game stays covered.
TEST(SimulatedAds, InterstitialLearnMoreRaisesLeavingTheApplicationAndStaysOpen)
{
    auto ads = sdk();
    auto ad = ads->createInterstitial("unit");
    Received got;
    got.listen(*ad);
    ad->load(AdRequestBuilder().build());
    ads->advance(1.0f);
    ad->show();
    platform::Input input;
    click(*ads, input, pixelOf(SimulatedAds::learnMoreButton(kScreen)));
    ads->deliverEvents();
    EXPECT_EQ(got.events, (std::vector<std::string>{"loaded", "opening", "leaving"}));
    EXPECT_TRUE(ads->coversGame());
}

// The strip the renderer draws, or nothing.
std::vector<platform::UiDrawCommand> overlay(const SimulatedAds& ads)
{
    std::vector<platform::UiDrawCommand> out;
    // drawOverlay puts its commands into the vector it is given, so a fresh one holds the adverts'
    // drawing and nothing else.
    ads.drawOverlay(out, kScreen);
    return out;
}

// Follows a banner through loading, shown, hidden, shown again and destroyed, judging it mostly by
// what would be drawn.
TEST(SimulatedAds, BannerStripShowsAtTheBottomOnceLoadedUntilHiddenOrDestroyed)
{
    auto ads = sdk();
    auto banner = ads->createBanner("unit", AdSize::FullWidth, AdPosition::Bottom);
    banner->load(AdRequestBuilder().build());
    EXPECT_TRUE(overlay(*ads).empty()) << "nothing to show while it loads";
    ads->advance(1.0f);
    // Must hold before going on, since the checks below read the first command of the strip.
    ASSERT_TRUE(ads->bannerVisible());

    const std::vector<platform::UiDrawCommand> strip = overlay(*ads);
    ASSERT_FALSE(strip.empty());
    const AdRect r = SimulatedAds::bannerRect(kScreen, AdSize::FullWidth, AdPosition::Bottom);
    // The first command is expected to be the background across the full width. Drawing has its
    // origin at the top left, so the strip runs from (0, 720 - height) to the corner (1280, 720).
    EXPECT_EQ(strip.front().min, glm::vec2(0.0f, kScreen.y - r.height));
    EXPECT_EQ(strip.front().max, kScreen);
    EXPECT_GE(r.height, 32.0f);
    // Together with the line above this allows a height from 32 to 72 pixels on the 720 pixel
    // screen.
    EXPECT_LE(r.height, kScreen.y * 0.1f) << "a strip, not a wall";
    bool marked = false;
    // The label may be in any of the strip's commands, so its place in the drawing order can
    // change without breaking the test.
    for (const auto& cmd : strip) marked = marked || cmd.text.find("Advertisement") != std::string::npos;
    EXPECT_TRUE(marked) << "the placeholder says what it is";

    banner->hide();
    EXPECT_TRUE(overlay(*ads).empty());
    banner->show();
    EXPECT_FALSE(overlay(*ads).empty());
    banner->destroy();
    EXPECT_TRUE(overlay(*ads).empty());
    EXPECT_EQ(ads->liveBanners(), 0);
    // Calling show() on a destroyed banner is allowed here and must have no effect; the object
    // still exists, only its advert is gone.
    banner->show();
    EXPECT_FALSE(ads->bannerVisible()) << "a destroyed banner stays down";
}

// The calls are the same as with adverts on, so the game needs no special path for the
// switched-off mode: loads and show() may be called and simply lead to nothing visible.
TEST(SimulatedAds, SwitchedOffNothingShowsAndNothingTakesInput)
{
    SimulatedAdsSettings settings;
    settings.mode = Mode::Off;
    auto ads = sdk(settings);
    auto banner = ads->createBanner("unit", AdSize::FullWidth, AdPosition::Bottom);
    auto ad = ads->createInterstitial("unit");
    banner->load(AdRequestBuilder().build());
    ad->load(AdRequestBuilder().build());
    ads->advance(10.0f);
    ad->show();
    EXPECT_FALSE(ads->coversGame());
    EXPECT_TRUE(overlay(*ads).empty());
    platform::Input input;
    // This is where the strip would be. The press there must go through to the game, or an
    // invisible banner would swallow input at the bottom of the screen.
    const glm::vec2 onStrip = pixelOf(SimulatedAds::bannerRect(kScreen, AdSize::FullWidth, AdPosition::Bottom));
    EXPECT_FALSE(frame(*ads, input, {pointer(platform::InputEvent::Kind::PointerDown, onStrip)}));
}

// The place where a press begins decides who owns it until the release, whatever the pointer does
// in between.
TEST(SimulatedAds, PressOnTheBannerIsTheBannersAndOpensItsPage)
{
    auto ads = sdk();
    auto banner = ads->createBanner("unit", AdSize::FullWidth, AdPosition::Bottom);
    Received got;
    got.listen(*banner);
    banner->load(AdRequestBuilder().build());
    ads->advance(1.0f);
    platform::Input input;
    const glm::vec2 onStrip = pixelOf(SimulatedAds::bannerRect(kScreen, AdSize::FullWidth, AdPosition::Bottom));
    EXPECT_FALSE(frame(*ads, input, {pointer(platform::InputEvent::Kind::PointerDown, {640.0f, 400.0f})}))
        << "a press above the strip is the game's";
    // Ends the game's press, so that the next pointer down starts a new one instead of continuing
    // the one that began above the strip.
    frame(*ads, input, {pointer(platform::InputEvent::Kind::PointerUp, {640.0f, 400.0f})});
    EXPECT_TRUE(frame(*ads, input, {pointer(platform::InputEvent::Kind::PointerDown, onStrip)}));
    EXPECT_TRUE(frame(*ads, input, {pointer(platform::InputEvent::Kind::PointerMove, {640.0f, 400.0f})}))
        << "held, the press stays the banner's off the strip too";
    EXPECT_TRUE(frame(*ads, input, {pointer(platform::InputEvent::Kind::PointerUp, onStrip)}));
    ads->deliverEvents();
    // "loaded" comes first because it has been waiting in the queue since the advance; the click
    // then adds the other three, in this order.
    EXPECT_EQ(got.events, (std::vector<std::string>{"loaded", "opening", "leaving", "closed"}));
}

// A queued event must not reach the handlers of an advert that has since gone, whether the object
// was only destroyed through its own method or its memory was freed too.
TEST(AdEvents, AnAdvertGoneBeforeDeliveryDeliversNothing)
{
    for (bool freed : {false, true}) {
        SCOPED_TRACE(freed ? "freed" : "destroyed");
        auto ads = sdk();
        auto ad = ads->createInterstitial("unit");
        Received got;
        got.listen(*ad);
        ad->load(AdRequestBuilder().build());
        ads->advance(1.0f);
        // Makes sure an event really is waiting; without one the test would pass for the wrong
        // reason.
        ASSERT_EQ(ads->pendingEvents(), 1u);
        if (freed)
            ad.reset();
        else
            ad->destroy();
        ads->deliverEvents();
        EXPECT_TRUE(got.events.empty());
    }
}

// The first handler frees the very advert whose event is being delivered. Delivery must notice
// that before it turns to the next handler, and must not touch the freed object.
TEST(AdEvents, HandlerThatReplacesItsAdvertEndsThatAdvertsDelivery)
{
    auto ads = sdk();
    std::unique_ptr<Interstitial> current = ads->createInterstitial("unit");
    int laterHandlerRuns = 0;
    // Assigning to the pointer destroys the old advert while its handler is still running. The
    // replacement has neither subscriptions nor a load, so nothing further can be raised by it.
    current->subscribe(AdEvent::Loaded,
                       [&](const Ad&, const AdEventArgs&) { current = ads->createInterstitial("unit"); });
    current->subscribe(AdEvent::Loaded, [&](const Ad&, const AdEventArgs&) { ++laterHandlerRuns; });
    current->load(AdRequestBuilder().build());
    ads->advance(1.0f);
    ads->deliverEvents();
    EXPECT_EQ(laterHandlerRuns, 0) << "the replaced advert's remaining handlers must not run";
    EXPECT_FALSE(current->isLoaded()) << "the new one has not been loaded";
}

// An interstitial whose events a test raises itself, from any thread.
class RaisingAd : public Interstitial {
public:
    // Only the event side of the base class matters here, so loading and showing do nothing and
    // isLoaded stays false.
    explicit RaisingAd(AdSdk& sdk) : Interstitial(sdk, "probe") {}
    void load(const AdRequest&) override {}
    bool isLoaded() const override { return false; }
    void show() override {}
    void destroy() override { retire(); }
    // raise is called on whatever thread calls fire, and the message travels with the event so
    // that the receiver can tell who sent it and in which position.
    void fire(std::string message) const { raise(AdEvent::FailedToLoad, {std::move(message)}); }
};

// Four threads raise events while this one delivers. None may be lost, all must be handled here,
// and each thread's own order must survive, while the mixing of different threads is left open.
TEST(AdEventsThread, EventsRaisedOnOtherThreadsAreHandledOnTheMainThreadInTheirOrder)
{
    // No initialize() and no advance(): the SDK serves only as the queue between raising and
    // delivering.
    SimulatedAds ads;
    RaisingAd ad(ads);
    // These vectors need no lock, because the handler that fills them should run only inside
    // deliverEvents, which this thread alone calls. A handler run elsewhere would be a data race
    // as well as a failed check.
    std::vector<std::string> messages;
    std::vector<std::thread::id> threads;
    ad.subscribe(AdEvent::FailedToLoad, [&](const Ad&, const AdEventArgs& args) {
        messages.push_back(args.message);
        threads.push_back(std::this_thread::get_id());
    });

    constexpr int kThreads = 4, kEach = 300;
    std::vector<std::thread> raisers;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value because the loop goes on changing t while the
        // threads run. The advert can be captured by reference since every thread is joined before
        // it goes out of scope.
        raisers.emplace_back([&ad, t] {
            for (int i = 0; i < kEach; ++i) ad.fire(std::to_string(t) + ":" + std::to_string(i));
        });
    }
    // The main thread delivers while the others still raise.
    for (int pass = 0; pass < 50; ++pass) ads.deliverEvents();
    // All raisers must have finished before the last delivery. It picks up whatever the 50 passes
    // left behind, which makes the exact count of 4 x 300 = 1200 below dependable.
    for (std::thread& t : raisers) t.join();
    ads.deliverEvents();

    ASSERT_EQ(messages.size(), static_cast<std::size_t>(kThreads * kEach));
    for (const std::thread::id& id : threads) EXPECT_EQ(id, std::this_thread::get_id());
    // Each thread's events arrive in the order it raised them.
    std::vector<int> next(kThreads, 0);
    // next[t] is the number expected from thread t. For "2:17" that gives t = 2 and i = 17, so
    // next[2] must be 17 and then becomes 18; a lost, doubled or overtaken event breaks the run.
    for (const std::string& m : messages) {
        const int t = std::stoi(m.substr(0, m.find(':')));
        const int i = std::stoi(m.substr(m.find(':') + 1));
        EXPECT_EQ(i, next[static_cast<std::size_t>(t)]) << m;
        next[static_cast<std::size_t>(t)] = i + 1;
    }
}

TEST(AdEventsThread, LoadsFinishedOnTheSdksThreadWaitForTheMainThread)
{
    SimulatedAdsSettings settings;
    // Outcomes are now raised from a thread of the SDK's own, so advance() alone no longer
    // guarantees that they have reached the queue.
    settings.eventThread = true;
    auto ads = sdk(settings);
    std::vector<std::unique_ptr<Interstitial>> adverts;
    Received got;
    for (int i = 0; i < 6; ++i) {
        adverts.push_back(ads->createInterstitial("unit"));
        got.listen(*adverts.back());
        adverts.back()->load(AdRequestBuilder().build());
    }
    ads->advance(1.0f);
    // Waits until the SDK's thread has done its work. Without this the check that no handler has
    // run could pass merely because nothing had been raised yet.
    ads->waitForEventThread();
    EXPECT_TRUE(got.events.empty()) << "no handler ran on the SDK's thread";
    // The loaded state is already visible on the main thread, ahead of the event that announces
    // it.
    for (const auto& ad : adverts) EXPECT_TRUE(ad->isLoaded());
    ads->deliverEvents();
    EXPECT_EQ(got.events, std::vector<std::string>(6, "loaded"));
    for (const std::thread::id& id : got.threads) EXPECT_EQ(id, std::this_thread::get_id());

    // An advert freed while its outcome is on the way gives none, and nothing dangles.
    adverts[0]->load(AdRequestBuilder().build());
    ads->advance(1.0f);
    // Freed after the latency has passed but before the wait, so the outcome may be anywhere
    // between the SDK's thread and the queue. In each of these places it has to be dropped, and
    // the log stays at the six earlier entries.
    adverts[0].reset();
    ads->waitForEventThread();
    ads->deliverEvents();
    EXPECT_EQ(got.events.size(), 6u);
}

// Each row is written to a file and read back. A readable row is compared identifier by
// identifier, an unreadable one by a piece of its error message.
TEST(AdIdentifiersFile, ReadsTheAdsSectionAndSaysWhatIsWrong)
{
    struct Case {
        const char* what;
        std::optional<std::string> text;  // none: no file at all
        bool readable;
        AdIdentifiers ids;
        // A part of the message that must appear, so the wording around it is free to change. It
        // is not looked at for readable rows.
        const char* error;
    };
    // A missing key is accepted and stays empty, while a key with nothing after the equals sign is
    // an error. The length limit is tested from both sides, 128 characters accepted and 129
    // refused. The row with the NUL passes its length of 19 explicitly, since a plain literal
    // would end at the NUL and lose the part being tested.
    const Case cases[] = {
        {"complete",
         "; ids\n[ads]\napp_id = app-1\nbanner_unit_id = b-1\ninterstitial_unit_id = i-1\n",
         true,
         {"app-1", "b-1", "i-1"},
         ""},
        {"other sections are not ours", "[other]\napp_id = nope\n[ads]\napp_id = app-2\n", true, {"app-2", "", ""}, ""},
        {"missing keys stay empty", "[ads]\n", true, {"", "", ""}, ""},
        {"not key = value", "[ads]\napp_id = a\nthis is no setting\n", false, {}, "line 3"},
        {"no file", std::nullopt, false, {}, "cannot open"},
        // Values are checked as the identifier flags are: 1 to 128 printable characters.
        {"an empty value", "[ads]\napp_id =\nbanner_unit_id = b\n", false, {}, "app_id has an empty value"},
        {"a control character", "[ads]\nbanner_unit_id = b\x1b[2J\n", false, {}, "banner_unit_id has a character"},
        {"a tab inside", "[ads]\ninterstitial_unit_id = i\t1\n", false, {}, "interstitial_unit_id has a character"},
        {"too long", "[ads]\napp_id = " + std::string(129, 'a') + "\n", false, {}, "longer than 128"},
        {"128 characters",
         "[ads]\napp_id = " + std::string(128, 'a') + "\n",
         true,
         {std::string(128, 'a'), "", ""},
         ""},
        {"a NUL byte", std::string("[ads]\napp_id = a\0b\n", 19), false, {}, "NUL"},
        {"no [ads] section", "app_id = a\n[other]\nbanner_unit_id = b\n", false, {}, "no [ads] section"},
        {"an empty file", "", false, {}, "no [ads] section"},
        {"[ ads ] is another section", "[ ads ]\napp_id = a\n", false, {}, "no [ads] section"},
    };
    // The process id keeps test programs running at the same time from overwriting each other's
    // file.
    const std::filesystem::path file =
        std::filesystem::path(::testing::TempDir()) / ("solopool-ads-" + std::to_string(::getpid()) + ".ini");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears away the previous row's file, without which the "no file" row would read old
        // text.
        std::filesystem::remove(file);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the file is read. An empty text still creates a file, which differs from having
        // none.
        if (c.text) std::ofstream(file) << *c.text;
        std::string error;
        const std::optional<AdIdentifiers> ids = readAdIdentifiers(file, error);
        // Stops at a mismatch and shows the reader's message, which for a wrongly refused row says
        // why.
        ASSERT_EQ(ids.has_value(), c.readable) << error;
        if (ids) {
            EXPECT_EQ(ids->appId, c.ids.appId);
            EXPECT_EQ(ids->bannerUnitId, c.ids.bannerUnitId);
            EXPECT_EQ(ids->interstitialUnitId, c.ids.interstitialUnitId);
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
    std::filesystem::remove(file);
}

// What is not a plain file is refused at once: a FIFO with no writer, which blocked the start
// for ever, a folder, which read as an empty file, a device, and a file too large to be one.
TEST(AdIdentifiersFile, AnythingButAPlainFileIsRefusedAtOnce)
{
    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / ("solopool-ads-kinds-" + std::to_string(::getpid()));
    // Leftovers of an interrupted run with the same process id would make mkfifo and
    // create_symlink fail, because both refuse a name that exists.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    // The link points to itself, so following it never arrives at a file.
    std::filesystem::create_symlink(dir / "loop", dir / "loop");
    // The content would be acceptable, a section header and one long comment. At 6 + 70000 + 1 =
    // 70007 bytes it is over 64 KB (65536), so only its size can be the reason for refusing it.
    std::ofstream(dir / "large") << "[ads]\n" << std::string(70000, ';') << "\n";
    const std::pair<std::filesystem::path, const char*> cases[] = {
        {dir / "fifo", "not a plain file"}, {dir / "folder", "a folder"},         {"/dev/zero", "not a plain file"},
        {dir / "loop", "symbolic links"},   {dir / "large", "larger than 64 KB"},
    };
    for (const auto& [file, said] : cases) {
        SCOPED_TRACE(file.string());
        std::string error;
        // For the FIFO and /dev/zero, getting here at all is part of the test: a plain open of the
        // first would wait for a writer, and reading the second to its end would never finish.
        EXPECT_FALSE(readAdIdentifiers(file, error).has_value());
        EXPECT_NE(error.find(said), std::string::npos) << error;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
