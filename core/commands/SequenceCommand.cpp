/*
 * Runs queued children in order, each success pulling the next from the queue. RunNextCommand()
 * moves a child from _commands to _running, and OnCommandCompleted() takes it out again before
 * going on or reporting failure.
 */
#include "core/commands/SequenceCommand.h"

#include <algorithm>
#include <utility>

#include "engine/log/Log.h"
#include "engine/reflect/ContentReport.h"

namespace Modules::Core {

void SequenceCommand::Add(std::shared_ptr<ICommand> command)
{
    if (!command) {
        Engine::Log::Error(Engine::ContentText("Empty command not added to {}", ToString()));
        return;
    }
    _commands.push_back(std::move(command));
}

void SequenceCommand::Execute() { RunNextCommand(); }

void SequenceCommand::RunNextCommand()
{
    if (_commands.empty()) {
        OnCompleted(true);
        return;
    }
    // Dequeued before it is executed: a child that reports at once re-enters this method, which
    // must then find the next head.
    std::shared_ptr<ICommand> command = std::move(_commands.front());
    _commands.pop_front();
    _running.push_back(command);
    command->SubscribeCompleted(CompletedHandler::Of<&SequenceCommand::OnCommandCompleted>(this));
    command->Execute();
}

void SequenceCommand::OnCommandCompleted(ICommand& command, bool result)
{
    command.UnsubscribeCompleted(CompletedHandler::Of<&SequenceCommand::OnCommandCompleted>(this));
    auto running = std::find_if(_running.begin(), _running.end(),
                                [&command](const std::shared_ptr<ICommand>& started) { return started.get() == &command; });
    // Keeps the child alive after its removal from _running, as the failure line below still uses
    // it.
    std::shared_ptr<ICommand> finished;
    if (running != _running.end()) {
        finished = std::move(*running);
        _running.erase(running);
    }
    if (result) {
        // Children that report at once nest: with two of them, three RunNextCommand() calls are on
        // the stack when success is reported.
        RunNextCommand();
        return;
    }
    Engine::Log::Error(Engine::ContentText("Error on execute command {}. Sequence command failed.", command.ToString()));
    OnCompleted(false);
}

}  // namespace Modules::Core
