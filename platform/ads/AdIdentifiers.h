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
/// file. Keys it lacks stay empty. Nothing, and `error` set, when the file cannot be read or
/// parsed.
std::optional<AdIdentifiers> readAdIdentifiers(const std::filesystem::path& file, std::string& error);

}  // namespace platform::ads
