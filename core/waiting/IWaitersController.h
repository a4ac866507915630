#pragma once

#include <memory>

#include "core/commands/AbstractCommand.h"

namespace Modules::Core {

/// Hands out the waiters loader: one sequence command running every start-up waiter.
class IWaitersController {
public:
    virtual ~IWaitersController() = default;
    /// The loader, built at the first call (or at start-up) and the same for every caller; not executed.
    virtual std::shared_ptr<AbstractCommand> GetWaitersLoader() = 0;
};

}  // namespace Modules::Core
