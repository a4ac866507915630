#pragma once

#include "core/commands/MacroCommand.h"
#include "core/commands/MacroCommandType.h"
#include "platform/di/Factory.h"

namespace Modules::Core {

/// Makes a composite command of the given type; bound to hand every call to CustomMacroCommandsFactory.
class MacroCommandsFactory : public Orvik::DI::Factory<MacroCommand, MacroCommandType> {};

}  // namespace Modules::Core
