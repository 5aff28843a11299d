#pragma once

namespace platform {

/// Base of the state that game code keeps for the whole run of one engine: created on first
/// use, kept across scene loads, gone with the engine. A fresh engine starts with none.
class RunState {
public:
    virtual ~RunState() = default;

protected:
    RunState() = default;
};

}  // namespace platform
