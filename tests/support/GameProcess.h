#pragma once
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct Outcome {
    int exitCode = -1;
    std::string output;  // standard output and standard error together
};

struct Environment {
    std::vector<std::string> unset;                        // variables the game must not see
    std::vector<std::pair<std::string, std::string>> set;  // variables set for the game
};

/// Which game is started, and as whom.
struct Launch {
    std::filesystem::path binary;  // another copy of the game; none: the build's
    bool unprivileged = false;     // as "nobody" when the tests run as root (root reads every folder)
};

/// Runs the real game binary with `args` and waits for it.
Outcome runGame(const std::vector<std::string>& args, const Environment& environment = {}, const Launch& launch = {});

/// A display to open windows on (DISPLAY or WAYLAND_DISPLAY set).
bool haveDisplay();

/// An empty folder of this test process's own under the test's temporary folder:
/// TEMP/solopool-NAME-PID, emptied if it was there.
std::filesystem::path freshFolder(const std::string& name);

}  // namespace testsupport
