#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/event/Connection.h"
#include "platform/di/CodeInstaller.h"
#include "platform/di/ComponentInstaller.h"
#include "platform/di/Container.h"
#include "platform/di/SettingsAssetInstaller.h"
#include "platform/di/TemplateInstallerBase.h"

namespace Orvik::DI {

/// The project-wide context: one container for the whole run, built once, the first time a scene needs it.
///
/// `Build()` does, once per run: (1) raise the static pre-install event, whose handlers may rewrite the
/// installer lists; (2) copy the template object of every template installer; (3) run the installers,
/// code installers first, then settings-asset installers, component installers of the context, and last
/// the installers of the template copies, each list in its order; (4) `Container::FinishInstall()`
/// (queued injections, eager creations, initialise hooks). Later calls, and calls made while the build
/// runs, do nothing. A build that failed is not repeated: later calls throw again. Empty entries in the
/// lists fail the build.
class ProjectContext {
public:
    using PreInstallHandler = std::function<void()>;

    ProjectContext(const ProjectContext&) = delete;
    ProjectContext& operator=(const ProjectContext&) = delete;
    ~ProjectContext();

    /// The context of this run, created empty (not built) on first use.
    static ProjectContext& Instance();
    /// True when the context of this run exists.
    static bool HasInstance();
    /// Adds a handler of the pre-install event, raised by `Build()` before any installer runs; the handler
    /// reaches the context through `Instance()`. The handler stays while the returned connection lives
    /// (Release() it to keep the handler for the whole run).
    static Engine::Connection SubscribePreInstall(PreInstallHandler handler);
    /// Removes the handler of `connection` (as disconnecting it does); an empty one does nothing.
    static void UnsubscribePreInstall(Engine::Connection& connection);
    /// Destroys the context with everything its container holds and forgets every pre-install handler,
    /// so that a test starts as a fresh run would.
    static void ResetForTests();

    /// Builds the context once (see the class comment).
    void Build();
    /// True once a build has completed.
    bool IsBuilt() const { return m_state == State::Built; }
    /// The context's container.
    Container& GetContainer() { return m_container; }

    /// Code installers, run in this order.
    const std::vector<std::shared_ptr<CodeInstaller>>& CodeInstallers() const { return m_codeInstallers; }
    void SetCodeInstallers(std::vector<std::shared_ptr<CodeInstaller>> installers);
    /// Settings-asset installers, run in this order after the code installers.
    const std::vector<std::shared_ptr<SettingsAssetInstaller>>& SettingsAssetInstallers() const
    {
        return m_settingsAssetInstallers;
    }
    void SetSettingsAssetInstallers(std::vector<std::shared_ptr<SettingsAssetInstaller>> installers);
    /// Component installers placed on the context itself, run after the settings-asset installers.
    const std::vector<std::shared_ptr<ComponentInstaller>>& ComponentInstallers() const { return m_componentInstallers; }
    void SetComponentInstallers(std::vector<std::shared_ptr<ComponentInstaller>> installers);
    /// Template installers; their copies run last, in this order.
    const std::vector<std::shared_ptr<TemplateInstallerBase>>& TemplateInstallers() const { return m_templateInstallers; }
    void SetTemplateInstallers(std::vector<std::shared_ptr<TemplateInstallerBase>> installers);

private:
    enum class State { NotBuilt, Building, Built, Failed };

    ProjectContext() = default;
    void RaisePreInstall();
    void Install();

    State m_state = State::NotBuilt;
    Container m_container;
    std::vector<std::shared_ptr<CodeInstaller>> m_codeInstallers;
    std::vector<std::shared_ptr<SettingsAssetInstaller>> m_settingsAssetInstallers;
    std::vector<std::shared_ptr<ComponentInstaller>> m_componentInstallers;
    std::vector<std::shared_ptr<TemplateInstallerBase>> m_templateInstallers;
};

}  // namespace Orvik::DI
