#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "core/commands/MacroCommand.h"
#include "platform/di/Factory.h"

namespace Modules::Core {

/// Runs its children one after another and stops at the first failure.
///
/// `Execute()` starts the head of the queue (a child leaves the queue when started); each success starts
/// the next child from inside that report; an empty queue reports success. A failure logs
/// "Error on execute command {child}. Sequence command failed." and reports false; the children still
/// queued stay queued, so executing again runs them. Started children are held until their first report.
class SequenceCommand : public MacroCommand {
public:
    /// Makes a new, injected SequenceCommand.
    class Factory : public Orvik::DI::Factory<SequenceCommand> {};

    /// Appends `command` to the tail of the queue.
    void Add(std::shared_ptr<ICommand> command) override;
    void Execute() override;

private:
    void RunNextCommand();
    void OnCommandCompleted(ICommand& command, bool result);

    std::deque<std::shared_ptr<ICommand>> _commands;
    std::vector<std::shared_ptr<ICommand>> _running;
};

}  // namespace Modules::Core
