#pragma once

#include <string>

#include "core/commands/CompletedHandler.h"

namespace Modules::Core {

/// An asynchronous piece of work: `Execute()` starts it, and its `Completed` event reports the command
/// and a success flag, later or within `Execute()` itself. Main thread only.
class ICommand {
public:
    virtual ~ICommand() = default;
    /// Adds a handler to `Completed`; handlers run in subscription order, a handler added twice runs twice.
    virtual void SubscribeCompleted(CompletedHandler handler) = 0;
    /// Removes the last subscription equal to `handler`; nothing when there is none.
    virtual void UnsubscribeCompleted(const CompletedHandler& handler) = 0;
    /// Starts the work.
    virtual void Execute() = 0;
    /// Text form for log lines: the namespace-qualified class name unless a command says otherwise.
    virtual std::string ToString() const;
};

}  // namespace Modules::Core
