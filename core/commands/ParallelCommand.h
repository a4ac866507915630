#pragma once

#include <memory>
#include <vector>

#include "core/commands/MacroCommand.h"
#include "platform/di/Factory.h"

namespace Modules::Core {

/// Starts all its children together and succeeds when every one of them has succeeded.
///
/// `Execute()` starts every child of the list as it stands (an empty list reports success); a child that
/// succeeds leaves the list, and the report that empties it reports success. Each failure logs
/// "Error on execute command {child}. Parallel command failed." and reports false at once, without
/// stopping the others; the failed child stays in the list, so the command can no longer succeed.
class ParallelCommand : public MacroCommand {
public:
    /// Makes a new, injected ParallelCommand.
    class Factory : public Orvik::DI::Factory<ParallelCommand> {};

    /// Appends `command` to the list; it is started by the next `Execute()`.
    void Add(std::shared_ptr<ICommand> command) override;
    void Execute() override;

private:
    void OnCommandCompleted(ICommand& command, bool result);

    std::vector<std::shared_ptr<ICommand>> _commands;
};

}  // namespace Modules::Core
