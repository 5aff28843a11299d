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
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}
}  // namespace

void info(std::string_view line) { emit("info", line); }
void warn(std::string_view line) { emit("warn", line); }
void setSink(Sink s) { sink() = std::move(s); }

Capture::Capture()
{
    setSink([this](std::string_view, std::string_view line) {
        m_text.append(line);
        m_text.push_back('\n');
        ++m_lines;
    });
}

Capture::~Capture() { setSink({}); }

}  // namespace platform::log
