/*
 * Keeps one context and one list of pre-install handlers in function-local slots and drives the
 * context's container through its installation. `Build()` guards a small state machine around
 * `Install()`, which raises the handlers, copies the templates, runs the installer lists and
 * finishes the container. The setters replace a whole list, so they matter only until `Install()`
 * has read that list. The handler list lives outside the context, because handlers subscribe
 * before a context need exist.
 */
#include "platform/di/ProjectContext.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "engine/reflect/ContentReport.h"
#include "platform/di/InjectionError.h"
#include "platform/di/TypeName.h"

namespace Orvik::DI {

namespace {

struct PreInstallSubscription {
    std::uint64_t token;
    ProjectContext::PreInstallHandler handler;
};

/// The pre-install handlers, as the target of their connections.
struct PreInstallList final : Engine::IConnectionTarget {
    std::vector<PreInstallSubscription> handlers;
    // Counts up and is not reused within a list, so the connection of a removed handler cannot
    // match a later one.
    std::uint64_t nextToken = 1;

    bool IsConnected(std::uint64_t token) const override
    {
        return std::any_of(handlers.begin(), handlers.end(),
                           [token](const PreInstallSubscription& entry) { return entry.token == token; });
    }
    void Disconnect(std::uint64_t token) override
    {
        std::erase_if(handlers, [token](const PreInstallSubscription& entry) { return entry.token == token; });
    }
};

// A local static is constructed at first call, so the slot is usable even from a static
// initialiser in another source file.
std::unique_ptr<ProjectContext>& InstanceSlot()
{
    static std::unique_ptr<ProjectContext> instance;
    return instance;
}

std::shared_ptr<PreInstallList>& PreInstallSlot()
{
    static std::shared_ptr<PreInstallList> list = std::make_shared<PreInstallList>();
    return list;
}

std::vector<PreInstallSubscription>& PreInstallHandlers() { return PreInstallSlot()->handlers; }

template <class T>
void RunAll(const std::vector<std::shared_ptr<T>>& installers, const char* kind, Container& container)
{
    // The list may be rewritten by an installer's side effects; run over the list as it stood.
    std::vector<std::shared_ptr<T>> snapshot = installers;
    for (const std::shared_ptr<T>& installer : snapshot) {
        if (!installer) InjectionError::Raise(Engine::ContentText("The project context lists an empty {}", kind));
        installer->InstallBindings(container);
    }
}

}  // namespace

ProjectContext::~ProjectContext() = default;

ProjectContext& ProjectContext::Instance()
{
    std::unique_ptr<ProjectContext>& slot = InstanceSlot();
    // The constructor is private, so std::make_unique could not call it.
    if (!slot) slot.reset(new ProjectContext());
    return *slot;
}

bool ProjectContext::HasInstance() { return InstanceSlot() != nullptr; }

Engine::Connection ProjectContext::SubscribePreInstall(PreInstallHandler handler)
{
    const std::shared_ptr<PreInstallList>& list = PreInstallSlot();
    const std::uint64_t token = list->nextToken++;
    list->handlers.push_back({token, std::move(handler)});
    // The connection holds the list weakly: it does not keep the list alive once `ResetForTests()`
    // has replaced it.
    return Engine::Connection(std::weak_ptr<Engine::IConnectionTarget>(list), token);
}

void ProjectContext::UnsubscribePreInstall(Engine::Connection& connection) { connection.Disconnect(); }

void ProjectContext::ResetForTests()
{
    InstanceSlot().reset();
    // A fresh list: connections made before read as disconnected and leave the new one alone.
    PreInstallSlot() = std::make_shared<PreInstallList>();
}

void ProjectContext::SetCodeInstallers(std::vector<std::shared_ptr<CodeInstaller>> installers)
{
    m_codeInstallers = std::move(installers);
}

void ProjectContext::SetSettingsAssetInstallers(std::vector<std::shared_ptr<SettingsAssetInstaller>> installers)
{
    m_settingsAssetInstallers = std::move(installers);
}

void ProjectContext::SetComponentInstallers(std::vector<std::shared_ptr<ComponentInstaller>> installers)
{
    m_componentInstallers = std::move(installers);
}

void ProjectContext::SetTemplateInstallers(std::vector<std::shared_ptr<TemplateInstallerBase>> installers)
{
    m_templateInstallers = std::move(installers);
}

void ProjectContext::Build()
{
    // A call made from a handler or installer while the build runs returns at once, so that caller
    // may see a container with only part of its bindings.
    switch (m_state) {
        case State::Built:
        case State::Building:
            return;
        case State::Failed:
            InjectionError::Raise("The project context failed to build earlier and is not built again");
        case State::NotBuilt:
            break;
    }
    m_state = State::Building;
    try {
        Install();
    } catch (...) {
        // Recorded before the rethrow, so a later call raises instead of running installers again
        // over a half-filled container.
        m_state = State::Failed;
        throw;
    }
    m_state = State::Built;
}

void ProjectContext::RaisePreInstall()
{
    // Handlers may subscribe or disconnect while they run, which would change the live list under
    // the loop. With the copy, a handler added now is not called, and one removed now still is.
    std::vector<PreInstallSubscription> snapshot = PreInstallHandlers();
    for (const PreInstallSubscription& entry : snapshot) entry.handler();
}

void ProjectContext::Install()
{
    RaisePreInstall();
    std::vector<std::shared_ptr<IInstaller>> copies;
    // Comes after the pre-install event, so templates set by a handler count, and before the first
    // installer, so a missing template fails the build while no installer has added bindings.
    for (const std::shared_ptr<TemplateInstallerBase>& installer : m_templateInstallers) {
        if (!installer) InjectionError::Raise("The project context lists an empty template installer");
        std::shared_ptr<IInstaller> copy = installer->CopyTemplate();
        if (!copy) InjectionError::Raise(Engine::ContentText("Template installer {} has no template to copy",
                                                             TypeName(typeid(*installer))));
        copies.push_back(std::move(copy));
    }
    // `RunAll` copies a list when it is called, so a code installer can still replace the
    // component installers. Replacing the template installers at this point has no effect, as
    // their copies are already made.
    RunAll(m_codeInstallers, "code installer", m_container);
    RunAll(m_settingsAssetInstallers, "settings-asset installer", m_container);
    RunAll(m_componentInstallers, "component installer", m_container);
    RunAll(copies, "template installer copy", m_container);
    m_container.FinishInstall();
}

}  // namespace Orvik::DI
