#pragma once

#include "platform/di/IInstaller.h"

namespace Orvik::DI {

/// An installer stored as a settings asset; its serialized fields are authored content.
class SettingsAssetInstaller : public IInstaller {
protected:
    SettingsAssetInstaller() = default;
};

}  // namespace Orvik::DI
