#pragma once

#include "platform/rx/IDisposable.h"

namespace Orvik::Rx {

/// A disposable that holds nothing; handed out for subscriptions that are already over.
class EmptyDisposable final : public IDisposable {
public:
    /// Does nothing.
    void Dispose() override {}
};

}  // namespace Orvik::Rx
