#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace platform::log {

/// One line to the log (standard error by default).
void info(std::string_view line);
/// One line about bad outside input or a missing device, and what is done instead.
void warn(std::string_view line);

/// `text` made safe for one terminal line: printable ASCII as it is, anything else (NUL,
/// control characters, other encodings' bytes) as \xNN; longer than `maxLength`, cut with "...".
std::string printable(std::string_view text, std::size_t maxLength = 200);

using Sink = std::function<void(std::string_view level, std::string_view line)>;
/// Replaces where lines go (tests capture them); an empty sink restores standard error.
void setSink(Sink sink);

/// Captures log lines for the lifetime of the object (tests).
class Capture {
public:
    Capture();
    ~Capture();
    const std::string& text() const { return m_text; }
    int lines() const { return m_lines; }

private:
    std::string m_text;
    int m_lines = 0;
};

}  // namespace platform::log
