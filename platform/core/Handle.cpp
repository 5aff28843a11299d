#include "platform/core/Handle.h"

#include <vector>

namespace platform {
namespace {

struct Slot {
    Handled* target = nullptr;
    std::uint32_t generation = 1;
};

// The engine runs on one thread; tests build many engines in one process, which is why the table
// is process-wide rather than per engine: a Ref held in a class-level value outlives its engine.
std::vector<Slot>& slots()
{
    static std::vector<Slot> table;
    return table;
}

std::vector<std::uint32_t>& freeSlots()
{
    static std::vector<std::uint32_t> list;
    return list;
}

}  // namespace

Handled::Handled()
{
    auto& table = slots();
    auto& freeList = freeSlots();
    if (!freeList.empty()) {
        m_slot = freeList.back();
        freeList.pop_back();
    } else {
        m_slot = static_cast<std::uint32_t>(table.size());
        table.push_back({});
    }
    table[m_slot].target = this;
    m_generation = table[m_slot].generation;
}

Handled::~Handled()
{
    invalidateHandle();
    freeSlots().push_back(m_slot);
}

bool Handled::isAlive() const
{
    const Slot& slot = slots()[m_slot];
    return slot.target == this && slot.generation == m_generation;
}

void Handled::invalidateHandle()
{
    Slot& slot = slots()[m_slot];
    if (slot.target == this && slot.generation == m_generation) {
        slot.target = nullptr;
        ++slot.generation;
    }
}

namespace detail {
Handled* resolveHandle(std::uint32_t slot, std::uint32_t generation)
{
    const auto& table = slots();
    if (slot >= table.size()) return nullptr;
    const Slot& entry = table[slot];
    return entry.generation == generation ? entry.target : nullptr;
}
}  // namespace detail

}  // namespace platform
