#pragma once
#include "app/Options.h"

#include <memory>

namespace platform {
class Engine;
}

namespace pool {

/// Applies the options that override the device (screen, language, platform, DPI, date, seed).
void applyDeviceOptions(const Options& options, platform::Engine& engine);

/// Builds the engine the options ask for, registers the scenes and runs frames until the
/// frame count is reached or the game quits. Returns the process exit code.
int runGame(const Options& options);

}  // namespace pool
