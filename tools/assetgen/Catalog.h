#pragma once

#include "assetgen/Image.h"
#include "assetgen/Wave.h"

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace assetgen {

/// One picture the game loads by name, written as NAME.png.
struct PictureAsset {
    std::string name;
    int width;
    int height;
    std::string purpose;
    std::function<Image()> make;
};

/// One sound the game loads by name, written as NAME.wav.
struct SoundAsset {
    std::string name;
    std::string purpose;
    std::function<Wave()> make;
};

/// Every generated picture, in a stable order.
const std::vector<PictureAsset>& pictures();
/// Every generated sound.
const std::vector<SoundAsset>& sounds();

/// Writes every asset into `dir` (created if needed). Problems are reported on `log`; the
/// result is false if any file could not be made.
bool generateAll(const std::filesystem::path& dir, std::ostream& log);

/// The list of names and purposes as a Markdown table (the content of tools/ASSETS.md).
void writeIndex(std::ostream& out);

}  // namespace assetgen
