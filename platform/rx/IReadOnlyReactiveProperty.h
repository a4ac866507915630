#pragma once

#include "platform/rx/IObservable.h"

namespace Orvik::Rx {

/// The read-only view of a ReactiveProperty: its current value, and a subscription that receives
/// the current value at once and then every change.
template <typename T>
class IReadOnlyReactiveProperty : public IObservable<T> {
public:
    /// The current value; the reference is valid until the property changes or is destroyed.
    virtual const T& Value() const = 0;
};

}  // namespace Orvik::Rx
