#pragma once
#include <cassert>
#include <cstdint>
#include <type_traits>

namespace platform {

/// Base of everything a Ref can point at (objects and components). Each instance owns a slot in
/// a process-wide table; the slot's generation changes when the instance is destroyed, so a
/// Ref taken earlier reads as absent from that moment on, even after the slot is reused.
class Handled {
public:
    Handled();
    virtual ~Handled();
    Handled(const Handled&) = delete;
    Handled& operator=(const Handled&) = delete;

    std::uint32_t handleSlot() const { return m_slot; }
    std::uint32_t handleGeneration() const { return m_generation; }
    /// False once the instance has been destroyed (marked, even before it is freed).
    bool isAlive() const;

protected:
    /// Makes every Ref to this instance read as absent. Memory stays valid until the owner frees it.
    void invalidateHandle();

private:
    std::uint32_t m_slot;
    std::uint32_t m_generation;
};

namespace detail {
Handled* resolveHandle(std::uint32_t slot, std::uint32_t generation);
}

/// A reference that never dangles: get() is null once the target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target)
    {
        if (target && target->isAlive()) {
            m_slot = target->handleSlot();
            m_generation = target->handleGeneration();
        }
    }
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get()))
    {}

    /// The target, or null when it was never set or has been destroyed.
    T* get() const { return static_cast<T*>(detail::resolveHandle(m_slot, m_generation)); }
    T* operator->() const
    {
        T* target = get();
        assert(target && "dereferenced a Ref whose target is absent");
        return target;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }

    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

private:
    std::uint32_t m_slot = UINT32_MAX;
    std::uint32_t m_generation = 0;
};

}  // namespace platform
