#pragma once
#include <string>

namespace pool {

/// The product's own texts: its title in each of the three languages.
struct ProductSettings {
    std::string titleEnglish = "Solo Pool";
    std::string titleSimplified = "单人台球";
    std::string titleTraditional = "單人撞球";

    static const ProductSettings& current();
};

}  // namespace pool
