#pragma once

#include "platform/rx/DisposableHandle.h"

#include <functional>

namespace Orvik::Rx {

/// Makers of the simple disposables.
class Disposable {
public:
    Disposable() = delete;

    /// A handle to the one shared disposable that does nothing; the handle itself is not empty.
    static DisposableHandle Empty();
    /// A handle whose first disposal runs `action` (see ActionDisposable).
    static DisposableHandle Create(std::function<void()> action);
};

}  // namespace Orvik::Rx
