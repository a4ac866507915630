#pragma once

#include <functional>

#include "core/commands/AbstractCommand.h"
#include "platform/di/Factory.h"

namespace Modules::Core {

/// Turns work that takes a completion callback into a command.
class ActionCommand : public AbstractCommand {
public:
    /// The completion callback: true for success. Each call reports completion once more.
    using Callback = std::function<void(bool)>;
    /// The work; it receives a new callback at each `Execute()`.
    using Action = std::function<void(Callback)>;

    /// Makes a new ActionCommand with the given action.
    class Factory : public Orvik::DI::Factory<ActionCommand, Action> {};

    /// A command that runs `action`; an empty action makes a command that never completes.
    explicit ActionCommand(Action action);

    /// Calls the action once with a new callback; without an action nothing happens and the command never
    /// completes. A callback called after the command has been released does nothing.
    void Execute() override;

private:
    Action m_action;
};

}  // namespace Modules::Core
