#include "platform/input/ScriptInput.h"
#include "platform/device/Log.h"

#include <fstream>
#include <sstream>

namespace platform {
namespace {

constexpr int kDefaultAimWait = 60 * 600;  // ten minutes of game time

bool readPoint(std::istringstream& in, bool& design, glm::vec2& point)
{
    std::string first;
    if (!(in >> first)) return false;
    design = first == "design";
    if (design) {
        if (!(in >> point.x)) return false;
    } else {
        std::istringstream number(first);
        if (!(number >> point.x) || !number.eof()) return false;
    }
    return static_cast<bool>(in >> point.y);
}

}  // namespace

std::optional<std::vector<ScriptInput::Command>> ScriptInput::parse(const std::string& text,
                                                                     const std::string& fileName, std::string& error)
{
    std::vector<Command> commands;
    std::istringstream lines(text);
    std::string raw;
    int lineNumber = 0;
    auto fail = [&](const std::string& what) {
        error = fileName + ":" + std::to_string(lineNumber) + ": " + what;
        return std::nullopt;
    };
    while (std::getline(lines, raw)) {
        ++lineNumber;
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream in(raw);
        std::string verb;
        if (!(in >> verb)) continue;
        Command c;
        c.line = lineNumber;
        using K = InputEvent::Kind;
        if (verb == "down" || verb == "move" || verb == "up" || verb == "click" || verb == "hold") {
            if (!readPoint(in, c.design, c.event.position)) return fail("'" + verb + "' needs [design] X Y");
            int holdFrames = 1;
            if (verb == "hold" && !(in >> holdFrames)) return fail("'hold' needs [design] X Y FRAMES");
            c.event.kind = verb == "move" ? K::PointerMove : verb == "up" ? K::PointerUp : K::PointerDown;
            commands.push_back(c);
            if (verb == "click" || verb == "hold") {
                Command wait;
                wait.kind = Command::Kind::Wait;
                wait.frames = holdFrames;
                wait.line = lineNumber;
                commands.push_back(wait);
                c.event.kind = K::PointerUp;
                commands.push_back(c);
            }
        } else if (verb == "touch") {
            std::string phase;
            if (!(in >> phase >> c.event.fingerId) || !readPoint(in, c.design, c.event.position)) {
                return fail("'touch' needs down|move|up ID [design] X Y");
            }
            if (phase == "down") {
                c.event.kind = K::TouchDown;
            } else if (phase == "move") {
                c.event.kind = K::TouchMove;
            } else if (phase == "up") {
                c.event.kind = K::TouchUp;
            } else {
                return fail("touch phase '" + phase + "' is not down, move or up");
            }
            commands.push_back(c);
        } else if (verb == "back") {
            c.event.kind = K::Back;
            commands.push_back(c);
        } else if (verb == "wait") {
            c.kind = Command::Kind::Wait;
            if (!(in >> c.frames) || c.frames < 0) return fail("'wait' needs a number of frames");
            commands.push_back(c);
        } else if (verb == "waitaim") {
            c.kind = Command::Kind::WaitAim;
            c.frames = kDefaultAimWait;
            in >> c.frames;
            commands.push_back(c);
        } else if (verb == "quitifover") {
            c.kind = Command::Kind::QuitIfOver;
            commands.push_back(c);
        } else if (verb == "quit") {
            c.kind = Command::Kind::Quit;
            commands.push_back(c);
        } else if (verb == "skipifover") {
            c.kind = Command::Kind::SkipIfOver;
            commands.push_back(c);
        } else if (verb == "resume") {
            c.kind = Command::Kind::Resume;
            commands.push_back(c);
        } else {
            return fail("unknown command '" + verb + "'");
        }
        std::string extra;
        if (in >> extra) return fail("unexpected '" + extra + "' after '" + verb + "'");
    }
    return commands;
}

std::optional<ScriptInput> ScriptInput::load(const std::filesystem::path& file, Hooks hooks, std::string& error)
{
    std::ifstream in(file);
    if (!in) {
        error = file.string() + ": cannot read the input script";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto commands = parse(text.str(), file.string(), error);
    if (!commands) return std::nullopt;
    return ScriptInput(std::move(*commands), std::move(hooks));
}

ScriptInput::ScriptInput(std::vector<Command> commands, Hooks hooks)
    : m_commands(std::move(commands)), m_hooks(std::move(hooks))
{
}

void ScriptInput::routeTouch(InputEvent& e)
{
    using K = InputEvent::Kind;
    if (e.kind != K::TouchDown && e.kind != K::TouchMove && e.kind != K::TouchUp) return;
    // As on a touch screen: the first finger down is the primary pointer (and so touch 0) until
    // it lifts; the others are touches by their own numbers, 0 taking the primary's.
    if (e.kind == K::TouchDown && !m_hasPrimary) {
        m_hasPrimary = true;
        m_primaryFinger = e.fingerId;
        e.kind = K::PointerDown;
        e.fingerId = 0;
        return;
    }
    if (m_hasPrimary && e.fingerId == m_primaryFinger) {
        if (e.kind == K::TouchUp) m_hasPrimary = false;
        e.kind = e.kind == K::TouchUp ? K::PointerUp : e.kind == K::TouchMove ? K::PointerMove : K::PointerDown;
        e.fingerId = 0;
        return;
    }
    if (e.fingerId == 0) e.fingerId = m_primaryFinger;
}

void ScriptInput::poll(std::vector<InputEvent>& events)
{
    if (m_waitFrames > 0) {
        --m_waitFrames;
        return;
    }
    if (m_waitingForAim) {
        const bool aiming = m_hooks.aiming ? m_hooks.aiming() : true;
        const bool over = m_hooks.over && m_hooks.over();
        if (!aiming) m_sawStroke = true;
        if (!(m_sawStroke && aiming) && !over) {
            if (--m_aimBudget > 0) return;
            log::warn("script: the aiming phase did not begin again in time; going on");
        }
        m_waitingForAim = false;
    }
    while (m_next < m_commands.size()) {
        const Command& c = m_commands[m_next++];
        switch (c.kind) {
        case Command::Kind::Event: {
            InputEvent e = c.event;
            if (c.design && m_hooks.designToPixels) e.position = m_hooks.designToPixels(e.position);
            routeTouch(e);
            events.push_back(e);
            break;
        }
        case Command::Kind::Wait:
            // This frame counts as the first of the wait.
            m_waitFrames = c.frames > 0 ? c.frames - 1 : 0;
            if (c.frames > 0) return;
            break;
        case Command::Kind::WaitAim:
            m_waitingForAim = true;
            m_sawStroke = m_hooks.aiming && !m_hooks.aiming();
            m_aimBudget = c.frames;
            return;
        case Command::Kind::SkipIfOver:
            if (!(m_hooks.over && m_hooks.over())) break;
            // On after the next 'resume' (or to the end): the strokes left are not played.
            while (m_next < m_commands.size() && m_commands[m_next].kind != Command::Kind::Resume) ++m_next;
            break;
        case Command::Kind::Resume:
            break;
        case Command::Kind::QuitIfOver:
            if (!(m_hooks.over && m_hooks.over())) break;
            [[fallthrough]];
        case Command::Kind::Quit:
            if (m_hooks.quit) m_hooks.quit();
            m_next = m_commands.size();
            return;
        }
    }
}

}  // namespace platform
