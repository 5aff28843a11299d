#pragma once
#include "platform/input/Input.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

/// Plays an input script: pointer, touch and back-key events frame by frame, for automation.
///
///     # a comment
///     down X Y              pointer down at pixels, origin at the bottom left
///     down design X Y       the same in design units (800 x 480, y down)
///     move [design] X Y     pointer (or held pointer) moves
///     up [design] X Y       pointer up
///     click [design] X Y    down now, up in the next frame
///     hold [design] X Y N   down now, up N frames later
///     touch down|move|up ID [design] X Y   the first finger down is the primary pointer
///     back                  the back key
///     wait N                N frames with no events
///     waitaim [N]           until the aiming phase begins again (at most N frames)
///
/// Frame counts run from 0 (1 for hold and waitaim) to a day of frames, coordinates from
/// -100000 to 100000; anything else is a bad line.
///     quitifover            ends the game if the match is over
///     skipifover            if the match is over, goes on after the next 'resume'
///     resume                where a 'skipifover' goes on
///     quit                  ends the game
class ScriptInput : public InputSource {
public:
    static constexpr std::size_t kMaxScriptBytes = 4u << 20;

    struct Hooks {
        std::function<glm::vec2(glm::vec2 design)> designToPixels;  // pixels, origin bottom left
        std::function<bool()> aiming;
        /// The match is over: the aiming phase will not begin again.
        std::function<bool()> over;
        std::function<void()> quit;
    };

    struct Command {
        enum class Kind { Event, Wait, WaitAim, QuitIfOver, SkipIfOver, Resume, Quit } kind = Kind::Event;
        InputEvent event;
        bool design = false;
        int frames = 0;
        int line = 0;
    };

    /// Parses a script; on a bad line returns nothing and sets `error` to "FILE:LINE: what".
    static std::optional<std::vector<Command>> parse(const std::string& text, const std::string& fileName,
                                                     std::string& error);
    /// Reads a script file: a plain file of at most `kMaxScriptBytes`, never a folder, a device
    /// or a pipe (those would read nothing, without end, or block).
    static bool readScript(const std::filesystem::path& file, std::string& text, std::string& error);
    static std::optional<ScriptInput> load(const std::filesystem::path& file, Hooks hooks, std::string& error);

    ScriptInput(std::vector<Command> commands, Hooks hooks);

    void poll(std::vector<InputEvent>& events) override;
    bool finished() const { return m_next >= m_commands.size() && m_waitFrames == 0; }

private:
    void routeTouch(InputEvent& e);

    std::vector<Command> m_commands;
    Hooks m_hooks;
    std::size_t m_next = 0;
    int m_waitFrames = 0;
    bool m_waitingForAim = false;
    bool m_sawStroke = false;
    int m_aimBudget = 0;
    bool m_hasPrimary = false;
    int m_primaryFinger = 0;
};

}  // namespace platform
