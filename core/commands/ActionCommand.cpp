#include "core/commands/ActionCommand.h"

#include <memory>
#include <utility>

namespace Modules::Core {

ActionCommand::ActionCommand(Action action) : m_action(std::move(action)) {}

void ActionCommand::Execute()
{
    if (!m_action) return;
    std::shared_ptr<AbstractCommand> owner = weak_from_this().lock();
    Callback callback;
    if (owner) {
        std::weak_ptr<AbstractCommand> weak = owner;
        callback = [weak](bool result) {
            if (std::shared_ptr<AbstractCommand> self = weak.lock()) static_cast<ActionCommand&>(*self).OnCompleted(result);
        };
    } else {
        // Not shared-owned: the creator keeps the command alive for as long as the callback may run.
        callback = [this](bool result) { OnCompleted(result); };
    }
    // The action may release this command's last owner; keep the action alive while it runs.
    Action action = m_action;
    action(std::move(callback));
}

}  // namespace Modules::Core
