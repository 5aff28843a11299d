/*
 * Lets the inih parser call back for each pair it reads, copies the three wanted values into a
 * local AdIdentifiers, and turns the parser's result code into either that value or an error text.
 */
#include "platform/ads/AdIdentifiers.h"

#include <ini.h>

#include <cstring>

namespace platform::ads {

std::optional<AdIdentifiers> readAdIdentifiers(const std::filesystem::path& file, std::string& error)
{
    AdIdentifiers ids;
    auto take = [](void* user, const char* section, const char* name, const char* value) -> int {
        auto& out = *static_cast<AdIdentifiers*>(user);
        if (std::strcmp(section, "ads") != 0) return 1;  // other sections belong to others
        if (std::strcmp(name, "app_id") == 0)
            out.appId = value;
        else if (std::strcmp(name, "banner_unit_id") == 0)
            out.bannerUnitId = value;
        else if (std::strcmp(name, "interstitial_unit_id") == 0)
            out.interstitialUnitId = value;
        // Nonzero tells inih the pair was accepted, so an unknown name is skipped instead of
        // counting as a bad line.
        return 1;
    };
    const int result = ini_parse(file.c_str(), take, &ids);
    if (result == -1) {
        error = "cannot open it";
        return std::nullopt;
    }
    if (result != 0) {
        error = "line " + std::to_string(result) + " is not 'key = value'";
        return std::nullopt;
    }
    return ids;
}

}  // namespace platform::ads
