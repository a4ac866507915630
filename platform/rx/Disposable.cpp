/*
 * Wraps simple disposables in handles, either one shared no-op object or a new object per action.
 */
#include "platform/rx/Disposable.h"

#include "platform/rx/ActionDisposable.h"
#include "platform/rx/EmptyDisposable.h"

namespace Orvik::Rx {

DisposableHandle Disposable::Empty()
{
    // Made on the first call; sharing it makes all these handles compare equal.
    static const std::shared_ptr<IDisposable> s_empty = std::make_shared<EmptyDisposable>();
    return DisposableHandle(s_empty);
}

DisposableHandle Disposable::Create(std::function<void()> action)
{
    return DisposableHandle(std::make_shared<ActionDisposable>(std::move(action)));
}

}  // namespace Orvik::Rx
