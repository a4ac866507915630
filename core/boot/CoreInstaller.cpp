/*
 * Fills the project context in two stages. While the context prepares to install, a static handler
 * extends its lists of code, settings-asset and template installers, with the loader asset
 * supplying the last two. Later the CoreInstaller object that the handler put in the list binds
 * the core services into the container it is given. The two stages share no members; they are
 * linked only through the context's lists.
 */
#include "core/boot/CoreInstaller.h"

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "core/ads/IAds.h"
#include "core/ads/OrvikAdsSimulationConfig.h"
#include "core/ads/OrvikAdsSimulationOptions.h"
#include "core/ads/OrvikAdsSimulator.h"
#include "core/analytics/IAnalytics.h"
#include "core/analytics/OrvikAnalitycsDummy.h"
#include "core/boot/CoreLoaderConfigs.h"
#include "core/boot/TemplateInstallerLink.h"
#include "core/commands/ActionCommand.h"
#include "core/commands/CustomMacroCommandsFactory.h"
#include "core/commands/MacroCommandsFactory.h"
#include "core/commands/ParallelCommand.h"
#include "core/commands/SequenceCommand.h"
#include "core/storage/IStorage.h"
#include "core/storage/Storage.h"
#include "core/utils/OrderExtension.h"
#include "core/waiting/IWaitersController.h"
#include "core/waiting/WaitersController.h"
#include "engine/log/Log.h"
#include "engine/reflect/ContentReport.h"
#include "engine/runtime/Application.h"
#include "platform/debug_panel/Panel.h"
#include "platform/di/ProjectContext.h"
#include "platform/di/SignalBusInstaller.h"

namespace Modules::Core {

using Orvik::Core::Utils::OrderExtension;
using Orvik::DI::ProjectContext;

void CoreInstaller::ProjectContextRegistration()
{
    // The installer stays for the whole run.
    ProjectContext::SubscribePreInstall(&CoreInstaller::OnPreInstallProjectContext).Release();
}

// Each list is copied, changed and handed back, because edits to the local copy reach the context
// only through the setter.
void CoreInstaller::OnPreInstallProjectContext()
{
    ProjectContext& context = ProjectContext::Instance();

    std::vector<std::shared_ptr<Orvik::DI::CodeInstaller>> codeInstallers = context.CodeInstallers();
    // Goes in front of the code installers already listed, whose relative order stays the same.
    codeInstallers.insert(codeInstallers.begin(), std::make_shared<CoreInstaller>());
    context.SetCodeInstallers(std::move(codeInstallers));

    std::shared_ptr<CoreLoaderConfigs> loader = CoreLoaderConfigs::Load();
    // The code installers were already stored above, so leaving here still lets the core services
    // be bound.
    if (!loader) {
        // A file that is there but can't be read has had its own error line; don't call it missing.
        std::error_code ignored;
        // The overload with an error code doesn't throw; a failed check yields false and is
        // reported as missing. The result only picks the wording of the message.
        const bool present = std::filesystem::exists(Engine::Application::ContentPath() + "/resources/CoreLoaderConfigs.json", ignored);
        Engine::Log::Error(Engine::ContentText("The settings asset \"CoreLoaderConfigs\" {}: "
                                               "no waiters and no template installers of the loader are installed",
                                               present ? "could not be read (see the error above)" : "is missing from the resources"));
        return;
    }

    std::vector<std::shared_ptr<Orvik::DI::SettingsAssetInstaller>> assetInstallers = context.SettingsAssetInstallers();
    assetInstallers.push_back(loader);
    // The loader is appended last, but its Order of -100 moves it ahead of an installer with order
    // 0. Installers of equal order may change places, so none may rely on its position in the
    // list.
    OrderExtension::Sort(assetInstallers);
    context.SetSettingsAssetInstallers(std::move(assetInstallers));

    std::vector<std::shared_ptr<Orvik::DI::TemplateInstallerBase>> templateInstallers = context.TemplateInstallers();
    for (const Engine::Handle<TemplateInstaller<>>& installer : loader->TemplateInstallers()) {
        // The list holds TemplateInstallerBase pointers while the loader holds handles to scene
        // components, so each handle is wrapped in a link object.
        templateInstallers.push_back(std::make_shared<TemplateInstallerLink>(installer));
    }
    OrderExtension::Sort(templateInstallers);
    context.SetTemplateInstallers(std::move(templateInstallers));
}

void CoreInstaller::InstallBindings(Orvik::DI::Container& container)
{
#ifdef DEV_MARKETING
    InitDebug();
#endif
    Orvik::DI::SignalBusInstaller::Install(container);
    container.BindFactory<MacroCommandsFactory>().FromFactory<CustomMacroCommandsFactory>();
    container.BindFactory<SequenceCommand::Factory>();
    container.BindFactory<ParallelCommand::Factory>();
    // One settings object is shared: the container binds this instance, and in DEV_MARKETING
    // builds the panel options receive the same pointer, so a choice made there changes the bound
    // settings.
    auto adsSimulation = std::make_shared<OrvikAdsSimulationConfig>();
    container.BindInstance(adsSimulation);
#ifdef DEV_MARKETING
    // Testers pick the simulated reward outcome in the panel.
    Orvik::DebugPanel::Panel::Options().AddContainer(std::make_shared<OrvikAdsSimulationOptions>(adsSimulation));
#endif
    container.Bind<Orvik::Storage::IStorage>().To<Orvik::Storage::Storage>().AsSingle();
    container.BindFactory<ActionCommand::Factory>();
    container.Bind<Orvik::Core::Ads::IAds>().To<OrvikAdsSimulator>().AsCached();
    container.Bind<Orvik::Core::Analytics::IAnalytics>().To<Scripts::OrvikAnalitycsDummy>().AsCached();
    // Unlike the lazy services above, this one is created without waiting for something to ask for
    // it.
    container.Bind<IWaitersController>().To<WaitersController>().AsSingle().Eager();
}

void CoreInstaller::InitDebug()
{
    Orvik::DebugPanel::Panel::Init();
}

}  // namespace Modules::Core
