/*
 * Picks one of two injected factories by the requested command type and returns its product as a
 * MacroCommand.
 */
#include "core/commands/CustomMacroCommandsFactory.h"

#include <utility>

namespace Modules::Core {

CustomMacroCommandsFactory::CustomMacroCommandsFactory(std::shared_ptr<SequenceCommand::Factory> sequenceCommandFactory,
                                                       std::shared_ptr<ParallelCommand::Factory> parallelCommandFactory)
    : _sequenceCommandFactory(std::move(sequenceCommandFactory)), _parallelCommandFactory(std::move(parallelCommandFactory))
{
}

std::shared_ptr<MacroCommand> CustomMacroCommandsFactory::Create(MacroCommandType commandType)
{
    switch (commandType) {
        case MacroCommandType::Sequence:
            return _sequenceCommandFactory->Create();
        case MacroCommandType::Parallel:
            return _parallelCommandFactory->Create();
    }
    // Reached only by a value outside the two enumerators, such as 2 cast to MacroCommandType, so
    // callers that cast must check for null.
    return nullptr;
}

}  // namespace Modules::Core
