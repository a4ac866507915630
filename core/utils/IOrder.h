#pragma once

#include <cstdint>

namespace Orvik::Core::Utils {

/// A value that declares its place in an ordering; lower values come first.
class IOrder {
public:
    virtual ~IOrder() = default;
    /// The declared order; values that implement no IOrder count as 0.
    virtual std::int32_t Order() const = 0;
};

}  // namespace Orvik::Core::Utils
