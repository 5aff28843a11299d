/*
 * Sends each line to one process-wide sink, or to standard error while that sink is empty.
 */
#include "platform/device/Log.h"

#include <cstdio>

namespace platform::log {
namespace {
Sink& sink()
{
    static Sink current;
    return current;
}

void emit(std::string_view level, std::string_view line)
{
    if (sink()) {
        sink()(level, line);
        return;
    }
    // A string_view need not end in NUL, so its length is passed along.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}
}  // namespace

std::string printable(std::string_view text, std::size_t maxLength)
{
    std::string out;
    for (std::size_t i = 0; i < text.size() && i < maxLength; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f) {
            out.push_back(static_cast<char>(c));
        } else {
            // Four characters and the closing NUL: a newline becomes \x0a.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    // The limit counts input bytes, so escapes can make the result up to four times as long, plus
    // the dots.
    if (text.size() > maxLength) out += "...";
    return out;
}

void info(std::string_view line) { emit("info", line); }
void warn(std::string_view line) { emit("warn", line); }
void setSink(Sink s) { sink() = std::move(s); }

Capture::Capture()
{
    // The sink holds this object's address, so the capture must stay where it was built.
    setSink([this](std::string_view, std::string_view line) {
        m_text.append(line);
        m_text.push_back('\n');
        ++m_lines;
    });
}

Capture::~Capture() { setSink({}); }

}  // namespace platform::log
