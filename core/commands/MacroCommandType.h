#pragma once

namespace Modules::Core {

/// The kinds of composite command the macro-commands factory makes.
enum class MacroCommandType : int { Sequence = 0, Parallel = 1 };

}  // namespace Modules::Core
