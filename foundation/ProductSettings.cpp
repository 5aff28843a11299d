/*
 * Keeps one settings object for the whole process, created with its defaults on first use and
 * overwritten in place.
 */
#include "foundation/ProductSettings.h"

#include <utility>

namespace pool {

namespace {
ProductSettings& running()
{
    static ProductSettings settings;
    return settings;
}
}  // namespace

const ProductSettings& ProductSettings::current() { return running(); }

void ProductSettings::use(ProductSettings settings) { running() = std::move(settings); }

}  // namespace pool
