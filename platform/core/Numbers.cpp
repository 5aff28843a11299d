#include "platform/core/Numbers.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>

namespace platform {

bool parseFloat(std::string_view text, float& value)
{
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    float parsed = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (error != std::errc() || end != text.data() + text.size()) return false;
    value = parsed;
    return true;
#else
    // A standard library without floating-point from_chars: strtof, held to from_chars' grammar.
    // strtof also takes leading spaces, a '+' and hexadecimal, which from_chars refuses.
    if (text.empty() || text.front() == '+' || std::isspace(static_cast<unsigned char>(text.front())) ||
        text.find_first_of("xX") != std::string_view::npos) {
        return false;
    }
    // The game never changes the C locale, so strtof's decimal point is '.'.
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const float parsed = std::strtof(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || errno == ERANGE) return false;
    value = parsed;
    return true;
#endif
}

}  // namespace platform
