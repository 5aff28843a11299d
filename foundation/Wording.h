#pragma once
#include "platform/device/Device.h"

#include <string>

namespace pool {

constexpr int kWordingCount = 20;

/// The text at `index` (0 to 19) in the column of `language`: simplified Chinese for Chinese
/// and simplified Chinese, traditional Chinese for traditional Chinese, English otherwise.
const std::string& wording(int index, platform::SystemLanguage language);

}  // namespace pool
