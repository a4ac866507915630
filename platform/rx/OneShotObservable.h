#pragma once

#include "platform/rx/Disposable.h"
#include "platform/rx/IObservable.h"

#include <exception>
#include <memory>
#include <optional>

namespace Orvik::Rx {

/// A result that is already known: every subscriber, whenever it subscribes, receives the value and
/// then completion (or the failure alone) before Subscribe returns. Made by Observable::Return and
/// Observable::Throw.
template <typename T>
class OneShotObservable final : public IObservable<T> {
public:
    /// The failure a failed one-shot delivers.
    struct Failure {
        std::exception_ptr error;
    };

    /// A one-shot that delivers `value`, then completion.
    explicit OneShotObservable(T value) : m_value(std::move(value)) {}
    /// A failed one-shot that delivers `failure.error` (not null) alone.
    explicit OneShotObservable(Failure failure) : m_error(std::move(failure.error)) {}

    /// True for a failed one-shot.
    bool IsFailed() const { return !m_value.has_value(); }

protected:
    DisposableHandle SubscribeCore(std::shared_ptr<IObserver<T>> observer) const override
    {
        if (m_value) {
            observer->OnNext(*m_value);
            observer->OnCompleted();
        } else {
            observer->OnError(m_error);
        }
        return Disposable::Empty();
    }

private:
    std::optional<T> m_value;
    std::exception_ptr m_error;
};

}  // namespace Orvik::Rx
