#pragma once

#include "platform/di/IInstaller.h"

namespace Orvik::DI {

/// An installer that is a plain object created in code.
class CodeInstaller : public IInstaller {
protected:
    CodeInstaller() = default;
};

}  // namespace Orvik::DI
