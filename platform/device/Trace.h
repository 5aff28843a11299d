#pragma once
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform::trace {

/// A list of objects of numbers, written as a JSON array: [{"ball":3,"x":1.5},...].
using Records = std::vector<std::vector<std::pair<std::string, double>>>;
using Value = std::variant<int, double, bool, std::string, Records>;
using Field = std::pair<const char*, Value>;

/// Starts writing events to `file`, one JSON object per line. Returns false (and logs) if the
/// file cannot be opened.
bool open(const std::filesystem::path& file);
/// Ends the trace. False (and one line, said when it happened) when any line could not be
/// written: a full disk must not pass for a complete trace.
bool close();
bool enabled();

/// Writes {"frame":F,"event":NAME,...fields} when a trace is open; does nothing otherwise.
void event(const char* name, std::initializer_list<Field> fields = {});
/// The frame number stamped on events.
void setFrame(int frame);

/// Formats one event line (without the newline); exposed for tests.
std::string format(int frame, const char* name, std::initializer_list<Field> fields);

}  // namespace platform::trace
