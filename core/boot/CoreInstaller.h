#pragma once

#include "platform/di/CodeInstaller.h"
#include "platform/di/Container.h"

namespace Modules::Core {

/// The framework's code installer: binds the core services into the project-wide context, and puts
/// itself, the loader settings and the loader's template installers into that context when it is built.
class CoreInstaller final : public Orvik::DI::CodeInstaller {
public:
    /// Subscribes OnPreInstallProjectContext to the project context's pre-install event and does nothing
    /// else. Call it once per run, when the application starts and before the first scene loads.
    static void ProjectContextRegistration();

    /// Pre-install handler: puts a new CoreInstaller first among the context's code installers, appends
    /// the "CoreLoaderConfigs" asset to its settings-asset installers and the loader's template installers
    /// to its template installers, each of those two lists sorted by Order (unstable). Without the asset
    /// it logs an error and adds only the CoreInstaller.
    static void OnPreInstallProjectContext();

    /// Binds, in order: the signal bus; the MacroCommandsFactory (through CustomMacroCommandsFactory), the
    /// SequenceCommand and ParallelCommand factories; the ads simulation settings; IStorage to Storage
    /// (single, lazy); the ActionCommand factory; IAds to OrvikAdsSimulator and IAnalytics to
    /// OrvikAnalitycsDummy (cached, lazy); IWaitersController to WaitersController (single, eager).
    void InstallBindings(Orvik::DI::Container& container) override;

private:
    /// Starts the tester options panel; compiled in only with DEV_MARKETING.
    void InitDebug();
};

}  // namespace Modules::Core
