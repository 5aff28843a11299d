/*
 * Turns a text script into input events and hands them out frame by frame. Loading reads the whole
 * file, then parses it into a flat list of commands, and one bad line rejects the whole script.
 * Each poll call stands for one frame: it first serves a wait still running, then carries out
 * commands from where the last call stopped until one of them ends the frame. Touch events are
 * renumbered on the way out, so the finger state depends on the events being played in script
 * order.
 */
#include "platform/input/ScriptInput.h"
#include "platform/core/Numbers.h"
#include "platform/device/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace platform {
namespace {

constexpr int kDefaultAimWait = 60 * 600;  // ten minutes of game time
// Bounds of what a script can ask for. A count beyond a day of frames, or a position far off
// any screen, is a typing mistake; it would hang the run or push the game into values it
// cannot handle (a drag of 3e38 pixels leaves no stroke).
constexpr int kMaxFrames = 60 * 60 * 60 * 24;
constexpr int kMaxCoordinate = 100000;
constexpr int kMaxFinger = 1000;
// Checked after each line rather than each command, so a 'click' or 'hold', which adds three
// commands, can pass it by a little before the script is refused.
constexpr std::size_t kMaxCommands = 1'000'000;

// Shown in a message: whole and harmless on a terminal.
std::string shown(std::string_view text) { return log::printable(text, 40); }

// Splits a line at blanks (spaces and tabs); a '#' starts a comment.
std::vector<std::string_view> words(std::string_view line)
{
    // The cut is made wherever the '#' stands, even inside a word: 'back#now' reads as 'back'.
    if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    // The words are views into the caller's text and are valid only as long as that text is. A
    // '\r' counts as a blank, so lines ending in CR LF parse the same.
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const std::size_t begin = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > begin) out.push_back(line.substr(begin, i - begin));
    }
    return out;
}

// The whole word is an integer in [low, high].
bool readInt(std::string_view word, int low, int high, int& value)
{
    int parsed = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), parsed);
    // Comparing `end` with the end of the word refuses a number with something after it, such as
    // '12x'. `value` is written only on success.
    if (error != std::errc() || end != word.data() + word.size() || parsed < low || parsed > high) return false;
    value = parsed;
    return true;
}

// The whole word is a finite number within the coordinate bound.
bool readCoordinate(std::string_view word, float& value)
{
    float parsed = 0.0f;
    // The bound applies to the number as written; design units become pixels only when the event
    // is played.
    if (!parseFloat(word, parsed) || !std::isfinite(parsed) || std::fabs(parsed) > static_cast<float>(kMaxCoordinate)) {
        return false;
    }
    value = parsed;
    return true;
}

// [design] X Y from words[at]; advances `at`.
bool readPoint(const std::vector<std::string_view>& w, std::size_t& at, bool& design, glm::vec2& point)
{
    design = at < w.size() && w[at] == "design";
    if (design) ++at;
    // The size is tested first, so `at` may already lie past the last word when this is called, as
    // it can for a short 'touch' line.
    if (at + 2 > w.size() || !readCoordinate(w[at], point.x) || !readCoordinate(w[at + 1], point.y)) return false;
    at += 2;
    return true;
}

}  // namespace

// Goes through the text line by line, with `at` as the index of the next unread word. Each verb's
// branch moves `at` past what it used, which lets one check at the end catch leftover words.
// `error` is left alone on success.
std::optional<std::vector<ScriptInput::Command>> ScriptInput::parse(const std::string& text,
                                                                    const std::string& fileName, std::string& error)
{
    std::vector<Command> commands;
    int lineNumber = 0;
    auto fail = [&](const std::string& what) {
        error = shown(fileName) + ":" + std::to_string(lineNumber) + ": " + what;
        return std::nullopt;
    };
    const std::string range = " (-" + std::to_string(kMaxCoordinate) + " to " + std::to_string(kMaxCoordinate) + ")";
    const std::string frameRange = " (0 to " + std::to_string(kMaxFrames) + ")";
    std::size_t lineStart = 0;
    while (lineStart < text.size()) {
        std::size_t lineEnd = text.find('\n', lineStart);
        // A last line without a newline still counts; lineStart then passes the end of the text
        // and the loop stops.
        if (lineEnd == std::string::npos) lineEnd = text.size();
        const std::string_view raw(text.data() + lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        ++lineNumber;
        const std::vector<std::string_view> w = words(raw);
        // Blank and comment lines are skipped after the count has gone up, so line numbers in
        // messages match the file.
        if (w.empty()) continue;
        const std::string verb(w[0]);
        std::size_t at = 1;
        Command c;
        c.line = lineNumber;
        using K = InputEvent::Kind;
        if (verb == "down" || verb == "move" || verb == "up" || verb == "click" || verb == "hold") {
            if (!readPoint(w, at, c.design, c.event.position)) {
                return fail("'" + verb + "' needs [design] X Y, each a number" + range);
            }
            int holdFrames = 1;
            if (verb == "hold") {
                if (at >= w.size() || !readInt(w[at], 1, kMaxFrames, holdFrames)) {
                    return fail("'hold' needs [design] X Y FRAMES, FRAMES from 1 to " + std::to_string(kMaxFrames));
                }
                ++at;
            }
            c.event.kind = verb == "move" ? K::PointerMove : verb == "up" ? K::PointerUp : K::PointerDown;
            commands.push_back(c);
            // A click is a hold of one frame. 'hold 10 20 3' becomes a press, a wait of 3 and a
            // release: with the press in frame 1, frames 2 and 3 are empty and the release comes
            // in frame 4.
            if (verb == "click" || verb == "hold") {
                Command wait;
                wait.kind = Command::Kind::Wait;
                wait.frames = holdFrames;
                wait.line = lineNumber;
                commands.push_back(wait);
                // Reuses the press's command, so the release has the same position and the same
                // design flag.
                c.event.kind = K::PointerUp;
                commands.push_back(c);
            }
        } else if (verb == "touch") {
            const std::string_view phase = at < w.size() ? w[at] : std::string_view();
            const bool finger = at + 1 < w.size() && readInt(w[at + 1], 0, kMaxFinger, c.event.fingerId);
            // Moves past the phase and the ID even when they are absent; the checks after it cope
            // with that. The phase word itself is judged last, once the ID and the point are known
            // to be good.
            at += 2;
            if (!finger || !readPoint(w, at, c.design, c.event.position)) {
                return fail("'touch' needs down|move|up ID [design] X Y, ID from 0 to " + std::to_string(kMaxFinger) +
                            ", X and Y" + range);
            }
            if (phase == "down") {
                c.event.kind = K::TouchDown;
            } else if (phase == "move") {
                c.event.kind = K::TouchMove;
            } else if (phase == "up") {
                c.event.kind = K::TouchUp;
            } else {
                return fail("touch phase '" + shown(phase) + "' is not down, move or up");
            }
            commands.push_back(c);
        } else if (verb == "back") {
            c.event.kind = K::Back;
            commands.push_back(c);
        } else if (verb == "wait") {
            c.kind = Command::Kind::Wait;
            if (at >= w.size() || !readInt(w[at++], 0, kMaxFrames, c.frames)) {
                return fail("'wait' needs a number of frames" + frameRange);
            }
            commands.push_back(c);
        } else if (verb == "waitaim") {
            c.kind = Command::Kind::WaitAim;
            c.frames = kDefaultAimWait;
            // With no number the default stays. The index moves on only when a word is there to
            // read.
            if (at < w.size() && !readInt(w[at++], 1, kMaxFrames, c.frames)) {
                return fail("'waitaim' takes at most a number of frames (1 to " + std::to_string(kMaxFrames) + ")");
            }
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
            return fail("unknown command '" + shown(verb) + "'");
        }
        // Refuses a line such as 'back 1', where the verb took fewer words than were written.
        if (at < w.size()) return fail("unexpected '" + shown(w[at]) + "' after '" + verb + "'");
        if (commands.size() > kMaxCommands) return fail("more than " + std::to_string(kMaxCommands) + " commands");
    }
    return commands;
}

// Reading and parsing share `error`, so the caller gets one message whichever step failed.
std::optional<ScriptInput> ScriptInput::load(const std::filesystem::path& file, Hooks hooks, std::string& error)
{
    std::string text;
    if (!readScript(file, text, error)) return std::nullopt;
    auto commands = parse(text, file.string(), error);
    if (!commands) return std::nullopt;
    return ScriptInput(std::move(*commands), std::move(hooks));
}

bool ScriptInput::readScript(const std::filesystem::path& file, std::string& text, std::string& error)
{
    const std::string name = shown(file.string());
    // Non-blocking: a FIFO with no writer must not hang the start. Only a plain file is a
    // script; a folder, a device (/dev/zero) or a pipe is refused before anything is read.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = name + ": cannot read the input script (" + std::strerror(errno) + ")";
        return false;
    }
    struct stat info {};
    // Asks about the open descriptor, not the path, so the file checked is the file read even if
    // the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        error = name + ": the input script is not a plain file";
        return false;
    }
    // Comes before the buffer is sized, so a huge file costs no memory.
    if (info.st_size > static_cast<off_t>(kMaxScriptBytes)) {
        ::close(fd);
        error = name + ": the input script is larger than " + std::to_string(kMaxScriptBytes / 1024) + " KB";
        return false;
    }
    // The size is fixed here: bytes added to the file during the read are not taken.
    text.assign(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        // A signal interrupted the read before any data came; try again from the same place.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // The message is built before the close, which could change errno.
            error = name + ": cannot read the input script (" + std::strerror(errno) + ")";
            ::close(fd);
            return false;
        }
        if (n == 0) break;  // shortened while read: take what is there
        got += static_cast<std::size_t>(n);
    }
    // Drops the unused zero bytes if the file turned out shorter than its stated size.
    text.resize(got);
    ::close(fd);
    return true;
}

ScriptInput::ScriptInput(std::vector<Command> commands, Hooks hooks)
    : m_commands(std::move(commands)), m_hooks(std::move(hooks))
{}

// Rewrites the event in place. For example, if finger 3 goes down first it becomes the pointer,
// and a finger 0 that follows is reported as touch 3, keeping number 0 for the pointer.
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
        // Must come before the kind is rewritten on the next line, since it tests for TouchUp.
        if (e.kind == K::TouchUp) m_hasPrimary = false;
        e.kind = e.kind == K::TouchUp ? K::PointerUp : e.kind == K::TouchMove ? K::PointerMove : K::PointerDown;
        e.fingerId = 0;
        return;
    }
    // m_primaryFinger is not cleared when the primary lifts, so a finger 0 still down can keep its
    // borrowed number.
    if (e.fingerId == 0) e.fingerId = m_primaryFinger;
}

void ScriptInput::poll(std::vector<InputEvent>& events)
{
    // Later frames of a 'wait': no events, and no command is looked at.
    if (m_waitFrames > 0) {
        --m_waitFrames;
        return;
    }
    if (m_waitingForAim) {
        const bool aiming = m_hooks.aiming ? m_hooks.aiming() : true;
        const bool over = m_hooks.over && m_hooks.over();
        // Aiming has to be seen off and then on again. Without this, a 'waitaim' right after a
        // stroke's release could end at once, while the game still reports the old aiming phase.
        if (!aiming) m_sawStroke = true;
        if (!(m_sawStroke && aiming) && !over) {
            // With 'waitaim 3' started in frame 1, the budget falls to 2 and 1 in frames 2 and 3
            // and reaches 0 in frame 4, which goes on with the script. A match that is over ends
            // the wait early and without the warning.
            if (--m_aimBudget > 0) return;
            log::warn("script: the aiming phase did not begin again in time; going on");
        }
        m_waitingForAim = false;
    }
    while (m_next < m_commands.size()) {
        // m_next moves on before the command runs, so a return below never repeats it. Events with
        // no wait between them all land in the same frame.
        const Command& c = m_commands[m_next++];
        switch (c.kind) {
        case Command::Kind::Event: {
            InputEvent e = c.event;
            // Converts the copy, so the stored command keeps its design units. With no hook the
            // position passes through unchanged.
            if (c.design && m_hooks.designToPixels) e.position = m_hooks.designToPixels(e.position);
            routeTouch(e);
            events.push_back(e);
            break;
        }
        case Command::Kind::Wait:
            // This frame counts as the first of the wait.
            m_waitFrames = c.frames > 0 ? c.frames - 1 : 0;
            // 'wait 0' does not end the frame.
            if (c.frames > 0) return;
            break;
        case Command::Kind::WaitAim:
            m_waitingForAim = true;
            // If the game has already left the aiming phase, the stroke counts as seen and the
            // wait needs only its return.
            m_sawStroke = m_hooks.aiming && !m_hooks.aiming();
            m_aimBudget = c.frames;
            return;
        case Command::Kind::SkipIfOver:
            // With no `over` hook the match counts as still running.
            if (!(m_hooks.over && m_hooks.over())) break;
            // On after the next 'resume' (or to the end): the strokes left are not played.
            while (m_next < m_commands.size() && m_commands[m_next].kind != Command::Kind::Resume) ++m_next;
            break;
        case Command::Kind::Resume: break;
        case Command::Kind::QuitIfOver:
            if (!(m_hooks.over && m_hooks.over())) break;
            [[fallthrough]];
        case Command::Kind::Quit:
            if (m_hooks.quit) m_hooks.quit();
            // Jumps to the end so that later calls find nothing to play and the quit hook is not
            // called again. Events already added in this frame stay in the list.
            m_next = m_commands.size();
            return;
        }
    }
}

}  // namespace platform
