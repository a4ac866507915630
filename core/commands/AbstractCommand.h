#pragma once

#include <memory>
#include <vector>

#include "core/commands/CompletedHandler.h"
#include "core/commands/ICommand.h"

namespace Modules::Core {

/// Base of the commands: keeps the `Completed` handlers and the completed flag. Commands are owned through
/// std::shared_ptr (factories make them so); whoever executes a command keeps it until it reports.
class AbstractCommand : public ICommand, public std::enable_shared_from_this<AbstractCommand> {
public:
    /// False until the first completion report, successful or not; never reset.
    bool IsCompleted() const { return m_isCompleted; }
    void SubscribeCompleted(CompletedHandler handler) override;
    void UnsubscribeCompleted(const CompletedHandler& handler) override;

protected:
    AbstractCommand() = default;

    /// Reports completion: sets IsCompleted, then calls every handler subscribed at this moment with this
    /// command and `result`. No guard: every call reports again. Handlers stay subscribed.
    void OnCompleted(bool result);

private:
    bool m_isCompleted = false;
    std::vector<CompletedHandler> m_completed;
};

}  // namespace Modules::Core
