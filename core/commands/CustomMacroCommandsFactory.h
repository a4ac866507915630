#pragma once

#include <memory>

#include "core/commands/MacroCommand.h"
#include "core/commands/MacroCommandType.h"
#include "core/commands/ParallelCommand.h"
#include "core/commands/SequenceCommand.h"
#include "platform/di/Dependencies.h"
#include "platform/di/IFactory.h"

namespace Modules::Core {

/// The container's factory of composites: a new sequence or parallel command, each injected.
class CustomMacroCommandsFactory : public Orvik::DI::IFactory<MacroCommand, MacroCommandType> {
public:
    using InjectConstructor = Orvik::DI::Dependencies<SequenceCommand::Factory, ParallelCommand::Factory>;

    /// Receives the two factories from the container.
    CustomMacroCommandsFactory(std::shared_ptr<SequenceCommand::Factory> sequenceCommandFactory,
                               std::shared_ptr<ParallelCommand::Factory> parallelCommandFactory);

    /// `Sequence` gives a new SequenceCommand, `Parallel` a new ParallelCommand, any other value nullptr.
    std::shared_ptr<MacroCommand> Create(MacroCommandType commandType) override;

private:
    std::shared_ptr<SequenceCommand::Factory> _sequenceCommandFactory;
    std::shared_ptr<ParallelCommand::Factory> _parallelCommandFactory;
};

}  // namespace Modules::Core
