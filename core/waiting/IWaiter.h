#pragma once

#include <memory>

#include "core/commands/AbstractCommand.h"

namespace Modules::Core {

/// A condition that application start-up waits for.
class IWaiter {
public:
    virtual ~IWaiter() = default;
    /// The command that completes when the condition is met (with success or failure), or nullptr for none.
    virtual std::shared_ptr<AbstractCommand> GetWaiter() = 0;
};

}  // namespace Modules::Core
