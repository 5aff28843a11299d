#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace platform::ads {

/// The identifiers the advertising service issued for a product.
struct AdIdentifiers {
    std::string appId;
    std::string bannerUnitId;
    std::string interstitialUnitId;
};

/// Reads `app_id`, `banner_unit_id` and `interstitial_unit_id` from the [ads] section of an INI
/// file. Keys it lacks stay empty. Nothing, and `error` set, when the file is not a plain file
/// of at most 64 KB that can be read (a FIFO is refused at once, never waited on), is not INI,
/// has no [ads] section, or gives one of the three a value that is not 1 to 128 printable
/// characters.
std::optional<AdIdentifiers> readAdIdentifiers(const std::filesystem::path& file, std::string& error);

}  // namespace platform::ads
