#include "platform/ads/Ads.h"

#include <cassert>
#include <deque>
#include <mutex>

namespace platform::ads {

// Lives as long as anyone may raise for the advert. Only `queue` is read off the main thread,
// and it never changes; the rest belongs to the main thread.
struct Ad::Core {
    std::weak_ptr<AdSdk::Queue> queue;
    Ad* self = nullptr;  // null once the advert is gone or retired
    std::array<std::vector<AdHandler>, kAdEventCount> handlers;
};

struct AdSdk::Queue {
    struct Pending {
        std::weak_ptr<Ad::Core> target;
        AdEvent event;
        AdEventArgs args;
    };
    mutable std::mutex mutex;
    std::deque<Pending> pending;

    void post(std::weak_ptr<Ad::Core> target, AdEvent event, AdEventArgs args)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        pending.push_back({std::move(target), event, std::move(args)});
    }
};

namespace {

void post(const std::weak_ptr<Ad::Core>& weakCore, const std::weak_ptr<AdSdk::Queue>& weakQueue, AdEvent event,
          AdEventArgs args)
{
    if (const std::shared_ptr<AdSdk::Queue> queue = weakQueue.lock()) queue->post(weakCore, event, std::move(args));
}

}  // namespace

Ad::Ad(AdSdk& sdk, Kind kind, std::string unitId)
    : m_kind(kind), m_unitId(std::move(unitId)), m_core(std::make_shared<Core>())
{
    m_core->queue = sdk.m_queue;
    m_core->self = this;
}

Ad::~Ad() { retire(); }

void Ad::retire() { m_core->self = nullptr; }

void Ad::subscribe(AdEvent event, AdHandler handler)
{
    m_core->handlers[static_cast<std::size_t>(event)].push_back(std::move(handler));
}

void Ad::raise(AdEvent event, AdEventArgs args) const { post(m_core, m_core->queue, event, std::move(args)); }

std::function<void(AdEvent, AdEventArgs)> Ad::raiser() const
{
    return [core = std::weak_ptr<Core>(m_core), queue = m_core->queue](AdEvent event, AdEventArgs args) {
        post(core, queue, event, std::move(args));
    };
}

AdSdk::AdSdk() : m_queue(std::make_shared<Queue>()), m_mainThread(std::this_thread::get_id()) {}

AdSdk::~AdSdk() = default;

void AdSdk::deliverEvents()
{
    assert(std::this_thread::get_id() == m_mainThread && "advert events are delivered on the main thread only");
    std::deque<Queue::Pending> batch;
    {
        const std::lock_guard<std::mutex> lock(m_queue->mutex);
        batch.swap(m_queue->pending);
    }
    for (Queue::Pending& p : batch) {
        const std::shared_ptr<Ad::Core> core = p.target.lock();
        if (!core || !core->self) continue;
        // A handler may replace the advert that raised the event (a closed interstitial makes
        // way for the next): go on from a copy and stop once the advert is gone.
        const std::vector<AdHandler> handlers = core->handlers[static_cast<std::size_t>(p.event)];
        for (const AdHandler& handler : handlers) {
            if (!core->self) break;
            handler(*core->self, p.args);
        }
    }
}

std::size_t AdSdk::pendingEvents() const
{
    const std::lock_guard<std::mutex> lock(m_queue->mutex);
    return m_queue->pending.size();
}

}  // namespace platform::ads
