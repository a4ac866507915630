/*
 * Supplies a null-tolerant key and a three-way comparison that avoids subtraction, which could
 * overflow for keys far apart.
 */
#include "core/utils/OrderExtension.h"

namespace Orvik::Core::Utils {

std::int32_t OrderExtension::KeyOfOrder(const IOrder* value) { return value != nullptr ? value->Order() : 0; }

std::int32_t OrderExtension::CompareKeys(std::int32_t x, std::int32_t y)
{
    if (x < y) return -1;
    return x > y ? 1 : 0;
}

}  // namespace Orvik::Core::Utils
