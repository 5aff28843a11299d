#pragma once
#include <string_view>

namespace platform {

/// The whole text is a decimal number (as std::from_chars reads one: no sign '+', no spaces, no
/// hexadecimal), whatever the locale; false when it is not, or is out of float's range.
bool parseFloat(std::string_view text, float& value);

}  // namespace platform
