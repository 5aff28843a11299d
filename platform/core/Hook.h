#pragma once
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <functional>
#include <utility>
#include <vector>

namespace platform {

/// News that a lower component sends up to whoever registered for it. Each callback belongs to
/// a component and is skipped (and dropped) once that component is destroyed, so a listener
/// that leaves with its scene never gets called on a freed object.
template <class... Args>
class Hook {
public:
    using Callback = std::function<void(Args...)>;

    void connect(Component& owner, Callback callback)
    {
        m_listeners.push_back({Ref<Component>(owner), std::move(callback)});
    }

    /// Calls every live listener, in the order they registered.
    void emit(Args... args)
    {
        std::erase_if(m_listeners, [](const Listener& l) { return !l.owner.get(); });
        // A copy: a listener may connect another while it runs.
        const std::vector<Listener> listeners = m_listeners;
        for (const Listener& l : listeners) {
            if (l.owner.get()) l.callback(args...);
        }
    }

    bool empty() const
    {
        for (const Listener& l : m_listeners) {
            if (l.owner.get()) return false;
        }
        return true;
    }

private:
    struct Listener {
        Ref<Component> owner;
        Callback callback;
    };
    std::vector<Listener> m_listeners;
};

}  // namespace platform
