#pragma once

#include <memory>

namespace Orvik::DI {

/// A factory contract: makes a new TProduct from the given arguments (none or one in this framework).
template <class TProduct, class... TArgs>
class IFactory {
public:
    virtual ~IFactory() = default;
    /// A new product; it may be null when the factory has nothing to make for these arguments.
    virtual std::shared_ptr<TProduct> Create(TArgs... args) = 0;
};

}  // namespace Orvik::DI
