#pragma once

#include "engine/base/Assert.h"
#include "platform/rx/CallbackObserver.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/DisposableHandle.h"
#include "platform/rx/IObserver.h"

#include <exception>
#include <functional>
#include <memory>

namespace Orvik::Rx {

/// A source of notifications for observers. Subscribing returns a handle; disposing it ends the
/// subscription, also from inside one of its own notifications, and no notification reaches the
/// observer afterwards. Subscribing never returns an empty handle.
template <typename T>
class IObservable {
public:
    virtual ~IObservable() = default;

    /// Subscribes `observer` (not null); the source keeps it until the sequence ends or the handle is
    /// disposed. A source may notify the observer before this call returns.
    DisposableHandle Subscribe(std::shared_ptr<IObserver<T>> observer) const
    {
        ENGINE_ASSERT(observer != nullptr, "Subscribe needs an observer");
        if (!observer) return Disposable::Empty();
        return SubscribeCore(std::move(observer));
    }

    /// Subscribes callbacks; any but `onNext` may be empty (see CallbackObserver for a missing error
    /// callback).
    DisposableHandle Subscribe(std::function<void(const T&)> onNext,
                               std::function<void(const std::exception_ptr&)> onError = nullptr,
                               std::function<void()> onCompleted = nullptr) const
    {
        return SubscribeCore(
            std::make_shared<CallbackObserver<T>>(std::move(onNext), std::move(onError), std::move(onCompleted)));
    }

    /// Subscribes a value callback and a completion callback.
    DisposableHandle Subscribe(std::function<void(const T&)> onNext, std::function<void()> onCompleted) const
    {
        return Subscribe(std::move(onNext), nullptr, std::move(onCompleted));
    }

protected:
    /// The source's own subscription step; `observer` is never null.
    virtual DisposableHandle SubscribeCore(std::shared_ptr<IObserver<T>> observer) const = 0;
};

}  // namespace Orvik::Rx
