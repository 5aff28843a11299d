#pragma once
#include <string>

namespace pool {

/// The product's own settings: its title in each of the three languages, and the identifiers
/// the advertising service issued for it (read from ads.ini beside the game's data, flags
/// override them; empty until then).
struct ProductSettings {
    std::string titleEnglish = "Solo Pool";
    std::string titleSimplified = "单人台球";
    std::string titleTraditional = "單人撞球";

    std::string adAppId;
    std::string adBannerUnitId;
    std::string adInterstitialUnitId;

    static const ProductSettings& current();
    /// Replaces the run's settings (the app at start, after reading its configuration; tests).
    static void use(ProductSettings settings);
};

}  // namespace pool
