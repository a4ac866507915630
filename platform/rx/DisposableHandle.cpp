#include "platform/rx/DisposableHandle.h"

#include "platform/rx/CompositeDisposable.h"

namespace Orvik::Rx {

void DisposableHandle::Dispose()
{
    // Emptied first, so that a target whose disposal reaches this handle again finds it empty.
    std::shared_ptr<IDisposable> target = std::move(m_target);
    m_target.reset();
    if (target) target->Dispose();
}

const DisposableHandle& DisposableHandle::AddTo(CompositeDisposable& composite) const
{
    composite.Add(*this);
    return *this;
}

}  // namespace Orvik::Rx
