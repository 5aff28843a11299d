#pragma once

#include "assetgen/Image.h"

#include <filesystem>
#include <iosfwd>

namespace assetgen {

/// Sides of the application icon a desktop asks for (the hicolor theme's usual sizes).
inline constexpr int kAppIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

/// The application icon: the black 8 ball, lit, on a transparent square of `size` pixels.
Image appIcon(int size);

/// Writes ROOT/hicolor/NxN/apps/solopool.png for every size. False (and a line on `log`) if any
/// file could not be written.
bool writeAppIcons(const std::filesystem::path& root, std::ostream& log);

}  // namespace assetgen
