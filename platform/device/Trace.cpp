/*
 * Appends game events to a file as JSON, one object per line, through a single state shared by the
 * whole process. A successful open sets the file, setFrame sets the number that later events
 * carry, and event builds its line with format, then writes and flushes it. The first write error
 * is logged and remembered until close turns it into its result. The frame number outlives open
 * and close, so it must be set before the events it should mark.
 */
#include "platform/device/Trace.h"
#include "platform/device/Log.h"
#include "platform/device/OutputFile.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace platform::trace {
namespace {

struct State {
    std::FILE* out = nullptr;
    std::filesystem::path file;
    int frame = 0;
    bool failed = false;
};

// Said once: later lines of a trace that lost one are no use either.
void reportFailure(State& s)
{
    if (s.failed) return;
    s.failed = true;
    // Taken before the message is built, since the calls that build it may change errno.
    const int error = errno;
    log::warn("trace: could not write '" + log::printable(s.file.string(), 4096) + "' (" + std::strerror(error) +
              "); the trace is incomplete");
}

State& state()
{
    // Constructed on first use, so a call made during another file's static initialisation still
    // finds it ready.
    static State s;
    return s;
}

void appendEscaped(std::string& out, const std::string& text)
{
    out.push_back('"');
    // Unsigned, or where char is signed the bytes of UTF-8 text would be negative (0xC3 as -61),
    // pass the test below 0x20 and be escaped as control characters.
    for (unsigned char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                out += buffer;
            } else {
                out.push_back(static_cast<char>(c));
            }
        }
    }
    out.push_back('"');
}

void appendNumber(std::string& out, double d)
{
    // JSON has no NaN or infinity.
    if (!std::isfinite(d)) {
        out += "null";
        return;
    }
    char buffer[32];
    // Six significant digits: 1234.5678 becomes 1234.57, and 1234567 becomes 1.23457e+06, which is
    // still a JSON number.
    std::snprintf(buffer, sizeof buffer, "%.6g", d);
    out += buffer;
}

void appendValue(std::string& out, const Value& value)
{
    if (const int* i = std::get_if<int>(&value)) {
        out += std::to_string(*i);
    } else if (const double* d = std::get_if<double>(&value)) {
        appendNumber(out, *d);
    } else if (const bool* b = std::get_if<bool>(&value)) {
        out += *b ? "true" : "false";
    } else if (const Records* records = std::get_if<Records>(&value)) {
        out.push_back('[');
        for (std::size_t r = 0; r < records->size(); ++r) {
            if (r > 0) out.push_back(',');
            out.push_back('{');
            const auto& fields = (*records)[r];
            for (std::size_t f = 0; f < fields.size(); ++f) {
                if (f > 0) out.push_back(',');
                appendEscaped(out, fields[f].first);
                out.push_back(':');
                appendNumber(out, fields[f].second);
            }
            out.push_back('}');
        }
        out.push_back(']');
    } else {
        // A string is the only alternative left, so this get cannot throw for a type mismatch.
        appendEscaped(out, std::get<std::string>(value));
    }
}

}  // namespace

bool open(const std::filesystem::path& file)
{
    State& s = state();
    // The previous trace ends even when the new file then fails to open.
    close();
    std::string error;
    std::FILE* out = openOutputFile(file, error);
    if (!out) {
        log::warn("trace: cannot write '" + log::printable(file.string(), 4096) + "' (" + error +
                  "); no trace this run");
        return false;
    }
    s.out = out;
    s.file = file;
    s.failed = false;
    return true;
}

bool close()
{
    State& s = state();
    if (!s.out) return true;
    const bool flushed = std::fflush(s.out) == 0;
    if (!flushed) reportFailure(s);
    // Runs after a failed flush too, because the handle must be released; the failure is still
    // logged once.
    if (std::fclose(s.out) != 0) reportFailure(s);
    s.out = nullptr;
    return !s.failed;
}

bool enabled() { return state().out != nullptr; }

void setFrame(int frame) { state().frame = frame; }

// For example, frame 3, name "hit" and a field x of 1.5 give {"frame":3,"event":"hit","x":1.5}.
// Names must not be null, and repeated ones are written as they come.
std::string format(int frame, const char* name, std::initializer_list<Field> fields)
{
    std::string line = "{\"frame\":" + std::to_string(frame) + ",\"event\":";
    appendEscaped(line, name);
    for (const Field& f : fields) {
        line.push_back(',');
        appendEscaped(line, f.first);
        line.push_back(':');
        appendValue(line, f.second);
    }
    line.push_back('}');
    return line;
}

void event(const char* name, std::initializer_list<Field> fields)
{
    State& s = state();
    if (!s.out) return;
    // Flushed per line: a trace of a run that crashes still shows what led there.
    std::string line = format(s.frame, name, fields);
    line.push_back('\n');
    if (std::fwrite(line.data(), 1, line.size(), s.out) != line.size() || std::fflush(s.out) != 0) reportFailure(s);
}

}  // namespace platform::trace
