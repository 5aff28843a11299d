// The input-script parser on arbitrary text: it either gives commands within the script's
// bounds or one error line, never more than that, and never hangs or overflows.
#include "platform/device/Log.h"
#include "platform/input/ScriptInput.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    platform::log::Capture quiet;  // a wait for aim that runs out says so
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto commands = platform::ScriptInput::parse(text, "fuzz.txt", error);
    if (!commands) {
        // One printable line: no NUL cut it short, no control character reaches a terminal.
        if (error.empty() || error.size() > 512) std::abort();
        for (unsigned char c : error) {
            if (c < 0x20 || c >= 0x7f) std::abort();
        }
        return 0;
    }
    using Kind = platform::ScriptInput::Command::Kind;
    for (const auto& c : *commands) {
        if (c.frames < 0) std::abort();
        if (c.kind == Kind::Event && (!std::isfinite(c.event.position.x) || !std::isfinite(c.event.position.y) ||
                                      std::fabs(c.event.position.x) > 1e5f || std::fabs(c.event.position.y) > 1e5f)) {
            std::abort();
        }
    }
    // Playing it keeps every counter in range (a wait of the most frames, an aim that comes and
    // goes). Long waits are the parser's to bound; a few thousand frames show the play.
    long frame = 0;
    platform::ScriptInput::Hooks hooks;
    hooks.aiming = [&frame] { return frame % 7 != 0; };
    hooks.over = [&frame] { return frame % 1000 == 999; };
    hooks.designToPixels = [](glm::vec2 design) { return design * 2.0f; };
    platform::ScriptInput script(*commands, std::move(hooks));
    std::vector<platform::InputEvent> events;
    for (; !script.finished() && frame < 5000; ++frame) {
        events.clear();
        script.poll(events);
    }
    return 0;
}
