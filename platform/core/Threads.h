#pragma once
#include <future>

namespace platform {

/// The build has threads. A page that any static host can serve has none: threads in a browser
/// need shared memory, which needs headers from the host.
#ifdef SOLOPOOL_NO_THREADS
inline constexpr bool kHasThreads = false;
#else
inline constexpr bool kHasThreads = true;
#endif

/// How work that may run beside its caller starts: on a thread of its own, or, without threads,
/// on the caller's when its result is first asked for.
inline constexpr std::launch kAside = kHasThreads ? std::launch::async : std::launch::deferred;

}  // namespace platform
