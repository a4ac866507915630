#pragma once

#include <exception>

namespace Orvik::Rx {

/// Receives the notifications of one subscription: any number of OnNext, then at most one of
/// OnError or OnCompleted, after which nothing more arrives. Called on the main thread; calls to one
/// observer never overlap.
template <typename T>
class IObserver {
public:
    virtual ~IObserver() = default;
    /// The next value; `value` is valid only during the call.
    virtual void OnNext(const T& value) = 0;
    /// The sequence ended with a failure.
    virtual void OnError(const std::exception_ptr& error) = 0;
    /// The sequence ended normally.
    virtual void OnCompleted() = 0;
};

}  // namespace Orvik::Rx
