#pragma once

#include "platform/rx/IObserver.h"

#include <exception>
#include <functional>

namespace Orvik::Rx {

/// An observer made of callbacks, any of which may be empty. It keeps the observer contract itself:
/// after an error or completion, later notifications are ignored. An error that reaches an observer
/// without an error callback is raised again to whoever delivered it, so that no failure goes unseen.
template <typename T>
class CallbackObserver final : public IObserver<T> {
public:
    /// Builds the observer from its three callbacks.
    CallbackObserver(std::function<void(const T&)> onNext, std::function<void(const std::exception_ptr&)> onError,
                     std::function<void()> onCompleted)
        : m_onNext(std::move(onNext)), m_onError(std::move(onError)), m_onCompleted(std::move(onCompleted))
    {
    }

    /// Calls the value callback unless the sequence has ended.
    void OnNext(const T& value) override
    {
        if (!m_isStopped && m_onNext) m_onNext(value);
    }

    /// Ends the sequence and calls the error callback, or raises `error` when there is none.
    void OnError(const std::exception_ptr& error) override
    {
        if (m_isStopped) return;
        m_isStopped = true;
        if (m_onError) {
            m_onError(error);
        } else if (error) {
            std::rethrow_exception(error);
        }
    }

    /// Ends the sequence and calls the completion callback.
    void OnCompleted() override
    {
        if (m_isStopped) return;
        m_isStopped = true;
        if (m_onCompleted) m_onCompleted();
    }

private:
    std::function<void(const T&)> m_onNext;
    std::function<void(const std::exception_ptr&)> m_onError;
    std::function<void()> m_onCompleted;
    bool m_isStopped = false;
};

}  // namespace Orvik::Rx
