#pragma once

#include <memory>

#include "core/commands/AbstractCommand.h"

namespace Modules::Core {

/// A command composed of child commands.
class MacroCommand : public AbstractCommand {
public:
    /// Adds a child; the composite holds it (see each composite for how long). An empty pointer is refused
    /// with an error line.
    virtual void Add(std::shared_ptr<ICommand> command) = 0;

protected:
    MacroCommand() = default;
};

}  // namespace Modules::Core
