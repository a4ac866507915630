/*
 * Starts a list of children together and uses that same list to count those still to succeed.
 * Execute() subscribes OnCommandCompleted to each child, and each success removes one entry until
 * the empty list triggers the composite's own report.
 */
#include "core/commands/ParallelCommand.h"

#include <algorithm>
#include <utility>

#include "engine/log/Log.h"
#include "engine/reflect/ContentReport.h"

namespace Modules::Core {

void ParallelCommand::Add(std::shared_ptr<ICommand> command)
{
    if (!command) {
        Engine::Log::Error(Engine::ContentText("Empty command not added to {}", ToString()));
        return;
    }
    _commands.push_back(std::move(command));
}

void ParallelCommand::Execute()
{
    if (_commands.empty()) {
        OnCompleted(true);
        return;
    }
    // Children that report within their own Execute change the list; start the list as it stood.
    std::vector<std::shared_ptr<ICommand>> snapshot = _commands;
    for (const std::shared_ptr<ICommand>& command : snapshot) {
        // Subscribed before Execute(), or a child that reports at once would go unheard. With two
        // such children the list shrinks from 2 to 1 to 0, so success is reported only after the
        // second.
        command->SubscribeCompleted(CompletedHandler::Of<&ParallelCommand::OnCommandCompleted>(this));
        command->Execute();
    }
}

void ParallelCommand::OnCommandCompleted(ICommand& command, bool result)
{
    // Of() builds a handler equal to the subscribed one. Without this removal, a child executed
    // again would report here twice.
    command.UnsubscribeCompleted(CompletedHandler::Of<&ParallelCommand::OnCommandCompleted>(this));
    if (!result) {
        Engine::Log::Error(Engine::ContentText("Error on execute command {}. Parallel command failed.", command.ToString()));
        OnCompleted(false);
        return;
    }
    auto found = std::find_if(_commands.begin(), _commands.end(),
                              [&command](const std::shared_ptr<ICommand>& child) { return child.get() == &command; });
    // Holds the erased child until this method returns.
    std::shared_ptr<ICommand> succeeded;
    if (found != _commands.end()) {
        succeeded = std::move(*found);
        _commands.erase(found);
    }
    if (_commands.empty()) OnCompleted(true);
}

}  // namespace Modules::Core
