#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

#include <algorithm>
#include <vector>

namespace pool {

/// An ordered list of references to ball objects. The scene owns the balls; a destroyed ball
/// reads as absent, never as a dangling pointer.
class BallList {
public:
    using Ball = platform::Ref<platform::GameObject>;

    void Add(platform::GameObject& ball) { m_balls.emplace_back(ball); }
    /// Removes the first entry for `ball`; a ball the list does not hold changes nothing.
    void Remove(const platform::GameObject* ball)
    {
        // Null is no ball: it must not match an entry whose ball was destroyed.
        if (!ball) return;
        auto it = std::find_if(m_balls.begin(), m_balls.end(), [ball](const Ball& b) { return b.get() == ball; });
        if (it != m_balls.end()) m_balls.erase(it);
    }
    void Clear() { m_balls.clear(); }
    int Count() const { return static_cast<int>(m_balls.size()); }
    bool empty() const { return m_balls.empty(); }
    /// The ball at `index`, or null if it has been destroyed.
    platform::GameObject* operator[](int index) const { return m_balls.at(static_cast<std::size_t>(index)).get(); }
    bool Contains(const platform::GameObject* ball) const
    {
        if (!ball) return false;
        return std::any_of(m_balls.begin(), m_balls.end(), [ball](const Ball& b) { return b.get() == ball; });
    }
    auto begin() const { return m_balls.begin(); }
    auto end() const { return m_balls.end(); }

private:
    std::vector<Ball> m_balls;
};

}  // namespace pool
