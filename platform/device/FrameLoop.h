#pragma once
#include <functional>

namespace platform {

/// Runs `frame` until it returns false, then `finish`, whose value is the run's exit code.
/// On a desktop this is a plain loop and the code is returned. In a browser, which must get
/// control back after every frame, the frames run in the page's animation callbacks and the call
/// never returns (what the caller holds on its stack stays alive); the code ends the program.
/// `paced`: one frame a callback (a window); otherwise as many as fit in a few milliseconds.
int runFrameLoop(std::function<bool()> frame, std::function<int()> finish, bool paced);

/// The host paces the frames (a browser calls back at the display's rate), so a run must not
/// sleep between them.
bool hostPacesFrames();

}  // namespace platform
