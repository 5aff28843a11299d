#include "foundation/ProductSettings.h"

namespace pool {

const ProductSettings& ProductSettings::current()
{
    static const ProductSettings settings;
    return settings;
}

}  // namespace pool
