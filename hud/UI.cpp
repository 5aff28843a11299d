#include "hud/UI.h"

namespace pool {

platform::Ref<UI> UI::control;

void UI::awake() { control = this; }

void UI::win()
{
    m_window = Window::Win;
    ++m_windowsOpened;
}

void UI::lose()
{
    m_window = Window::Lose;
    ++m_windowsOpened;
}

}  // namespace pool
