#pragma once
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <string>

namespace pool {

/// The game scene's HUD overlay. For one load of the game scene it is reached through
/// UI::control; the result opens its win or loss window.
class UI : public platform::Component {
public:
    static platform::Ref<UI> control;

    /// The tip line; the power bar writes the current tip here in every GUI pass.
    std::string tipText;

    enum class Window { None, Win, Lose };

    void awake() override;
    void win();
    void lose();
    /// The outcome window that is open.
    Window openWindow() const { return m_window; }
    int windowsOpened() const { return m_windowsOpened; }

private:
    Window m_window = Window::None;
    int m_windowsOpened = 0;
};

}  // namespace pool
