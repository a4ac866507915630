/*
 * Names a command by its most derived class, since typeid(*this) resolves at run time.
 */
#include "core/commands/ICommand.h"

#include <typeinfo>

#include "platform/di/TypeName.h"

namespace Modules::Core {

std::string ICommand::ToString() const { return Orvik::DI::TypeName(typeid(*this)); }

}  // namespace Modules::Core
