#pragma once
#include "platform/device/Device.h"

#include <string>

namespace pool {

constexpr int kWordingCount = 20;

/// The three columns of the wording table.
enum class WordingColumn { English, Simplified, Traditional };

/// The column a device language reads: Chinese and simplified Chinese the simplified one,
/// traditional Chinese the traditional one, every other language English.
WordingColumn wordingColumn(platform::SystemLanguage language);

/// What the name of a lettered picture carries for a column: nothing for English (the plain
/// name), "_zhHans" and "_zhHant" for the Chinese ones. The asset generator names its pictures
/// so and the menus look them up so.
const char* pictureSuffix(WordingColumn column);

/// The text at `index` (0 to 19) in the column of `language`: simplified Chinese for Chinese
/// and simplified Chinese, traditional Chinese for traditional Chinese, English otherwise.
const std::string& wording(int index, platform::SystemLanguage language);
const std::string& wording(int index, WordingColumn column);

}  // namespace pool
