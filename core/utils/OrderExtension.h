#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "core/utils/IOrder.h"

namespace Orvik::Core::Utils {

/// Ordering by declared `Order`, ascending: the comparison used for installer lists and waiters.
class OrderExtension {
public:
    /// -1, 0 or 1 as the key of `x` is less than, equal to or greater than the key of `y`. The key is
    /// `Order()` for a value that implements IOrder, otherwise 0; an absent value counts as 0.
    template <class T>
    static std::int32_t Sorter(const T* x, const T* y)
    {
        return CompareKeys(KeyOf(x), KeyOf(y));
    }

    template <class T>
    static std::int32_t Sorter(const std::shared_ptr<T>& x, const std::shared_ptr<T>& y)
    {
        return Sorter<T>(x.get(), y.get());
    }

    /// Sorts `_this` in place by Sorter. Not stable: values of equal key keep no guaranteed relative order.
    template <class T>
    static void Sort(std::vector<std::shared_ptr<T>>& _this)
    {
        std::sort(_this.begin(), _this.end(),
                  [](const std::shared_ptr<T>& x, const std::shared_ptr<T>& y) { return Sorter(x, y) < 0; });
    }

    /// The key of a value: its Order() when it implements IOrder, else 0 (also for nullptr).
    template <class T>
    static std::int32_t KeyOf(const T* value)
    {
        if constexpr (std::is_base_of_v<IOrder, T>) {
            return KeyOfOrder(value);
        } else if constexpr (std::is_polymorphic_v<T>) {
            return KeyOfOrder(dynamic_cast<const IOrder*>(value));
        } else {
            return 0;
        }
    }

private:
    static std::int32_t KeyOfOrder(const IOrder* value);
    static std::int32_t CompareKeys(std::int32_t x, std::int32_t y);
};

}  // namespace Orvik::Core::Utils
