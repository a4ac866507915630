/*
 * Checks how CoreInstaller sets up the project in two stages. Its pre-install handler puts
 * installers into the lists of the shared ProjectContext, and InstallBindings then binds the core
 * services in a container. The fixture places an empty loader asset in the resource cache, where
 * the handler looks it up, so a test shapes the outcome by editing that loader or by clearing the
 * cache first. Tests of the lists mostly call the handler directly and never build the context,
 * while tests of the bindings use a container of their own.
 */
#include <gtest/gtest.h>

#include "core/ads/OrvikAdsSimulationOptions.h"
#include "platform/debug_panel/Panel.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/ads/IAds.h"
#include "core/ads/OrvikAdsSimulationConfig.h"
#include "core/ads/OrvikAdsSimulator.h"
#include "core/analytics/IAnalytics.h"
#include "core/analytics/OrvikAnalitycsDummy.h"
#include "core/boot/CoreInstaller.h"
#include "core/boot/CoreLoaderConfigs.h"
#include "core/boot/TemplateInstallerLink.h"
#include "core/commands/ActionCommand.h"
#include "core/commands/MacroCommandsFactory.h"
#include "core/commands/ParallelCommand.h"
#include "core/commands/SequenceCommand.h"
#include "core/storage/IStorage.h"
#include "core/storage/Storage.h"
#include "core/waiting/IWaitersController.h"
#include "core/waiting/WaitersController.h"
#include "engine/assets/Resources.h"
#include "engine/runtime/Application.h"
#include "platform/di/CodeInstaller.h"
#include "platform/di/Container.h"
#include "platform/di/SettingsAssetInstaller.h"
#include "platform/di/SignalBus.h"
#include "tests/core/boot/BootFixture.h"
#include "tests/core/boot/BootTestTypes.h"
#include "tests/engine/scene/TempContent.h"

namespace BootTest {

using namespace Modules::Core;
using Orvik::DI::Container;
using Orvik::DI::ProjectContext;

// Plays an installer the context already had. It binds nothing, since only its identity and its
// place in the list are compared.
class OtherCode final : public Orvik::DI::CodeInstaller {
public:
    void InstallBindings(Container&) override {}
};

// Has no order of its own, so two of these tie when the settings assets are sorted.
class OtherAsset final : public Orvik::DI::SettingsAssetInstaller {
public:
    void InstallBindings(Container&) override {}
};

/// A template-installer entry that is not the loader's.
class OtherTemplate final : public Orvik::DI::TemplateInstallerBase {
public:
    // The null copy is never used, because the test that lists this entry runs only the
    // pre-install handler and does not build the context.
    std::shared_ptr<Orvik::DI::IInstaller> CopyTemplate() override { return nullptr; }
    void InstallBindings(Container&) override {}
};

class CoreInstallerTest : public BootFixture {
protected:
    CoreInstallerTest()
    {
        // The component types must be known by name before IdleInstallerTemplate builds objects
        // from documents that name them.
        RegisterBootTestTypes();
        // The cache and the fixture share one object, so a change a test makes through `loader` is
        // what the handler later reads.
        Engine::Resources::Add(CoreLoaderConfigs::AssetName, loader);
    }

    /// A template object with an IdleInstaller, its template set to a second template object.
    IdleInstaller* IdleInstallerTemplate(const char* name)
    {
        auto* installer = Template({{"name", name}, {"components", {{{"type", "BootIdleInstaller"}}}}}).GetComponent<IdleInstaller>();
        // Sets the template in code, where a content file would give a prefab reference in
        // m_template.
        installer->SetTemplate(Template({{"name", "Idle"}, {"components", {{{"type", "BootIdleService"}}}}}).GetComponent<IdleService>());
        return installer;
    }

    /// The loader entries among the context's template installers, by the installer they refer to.
    std::vector<TemplateInstaller<>*> LinkedInstallers()
    {
        std::vector<TemplateInstaller<>*> linked;
        for (const auto& entry : ProjectContext::Instance().TemplateInstallers()) {
            // The cast skips entries of other classes, such as OtherTemplate, so a context list of
            // three entries can give two linked installers.
            if (auto* link = dynamic_cast<TemplateInstallerLink*>(entry.get())) linked.push_back(link->Installer());
        }
        return linked;
    }

    // Member initialisers run before the constructor body, so the loader exists by the time it is
    // added to the resources, although it is declared last.
    std::shared_ptr<CoreLoaderConfigs> loader = std::make_shared<CoreLoaderConfigs>();
};

TEST_F(CoreInstallerTest, RegistrationOnlySubscribesThePreInstallHandler)
{
    CoreInstaller::ProjectContextRegistration();
    // Still empty, because registration only leaves a handler behind; the list is filled when
    // Build runs that handler.
    EXPECT_TRUE(ProjectContext::Instance().CodeInstallers().empty());
    ProjectContext::Instance().Build();
    ASSERT_EQ(ProjectContext::Instance().CodeInstallers().size(), 1u);
    EXPECT_TRUE(dynamic_cast<CoreInstaller*>(ProjectContext::Instance().CodeInstallers()[0].get()));
}

TEST_F(CoreInstallerTest, PreInstallWithAnEmptyLoaderAddsExactlyTheCoreInstallerAndTheLoader)
{
    CoreInstaller::OnPreInstallProjectContext();
    ProjectContext& context = ProjectContext::Instance();
    ASSERT_EQ(context.CodeInstallers().size(), 1u);
    EXPECT_TRUE(dynamic_cast<CoreInstaller*>(context.CodeInstallers()[0].get()));
    ASSERT_EQ(context.SettingsAssetInstallers().size(), 1u);
    EXPECT_EQ(context.SettingsAssetInstallers()[0], loader);
    // The loader lists no template installers, so there is nothing to wrap in a
    // TemplateInstallerLink.
    EXPECT_TRUE(context.TemplateInstallers().empty());
    EXPECT_TRUE(context.ComponentInstallers().empty());
}

TEST_F(CoreInstallerTest, PreInstallPutsItsInstallersFirstAndKeepsTheContextsOwn)
{
    ProjectContext& context = ProjectContext::Instance();
    auto code = std::make_shared<OtherCode>();
    auto assetA = std::make_shared<OtherAsset>();
    auto assetB = std::make_shared<OtherAsset>();
    auto otherTemplate = std::make_shared<OtherTemplate>();
    // The context gets its own entries before the handler runs, so the checks below fail if the
    // handler replaces a list instead of merging into it.
    context.SetCodeInstallers({code});
    context.SetSettingsAssetInstallers({assetA, assetB});
    context.SetTemplateInstallers({otherTemplate});
    IdleInstaller* first = IdleInstallerTemplate("First");
    IdleInstaller* second = IdleInstallerTemplate("Second");
    // Assigns through the reference to the loader's own list, which changes the cached asset
    // itself.
    loader->TemplateInstallers() = {first, second};

    CoreInstaller::OnPreInstallProjectContext();

    ASSERT_EQ(context.CodeInstallers().size(), 2u);
    EXPECT_TRUE(dynamic_cast<CoreInstaller*>(context.CodeInstallers()[0].get()));
    EXPECT_EQ(context.CodeInstallers()[1], code);
    // The loader sorts first; the others have equal keys and keep no guaranteed order.
    const auto& assets = context.SettingsAssetInstallers();
    ASSERT_EQ(assets.size(), 3u);
    EXPECT_EQ(assets[0], loader);
    EXPECT_TRUE(std::find(assets.begin(), assets.end(), assetA) != assets.end());
    EXPECT_TRUE(std::find(assets.begin(), assets.end(), assetB) != assets.end());
    const auto& templates = context.TemplateInstallers();
    // Three entries: a link for each of the two loader installers, plus the context's own
    // OtherTemplate.
    ASSERT_EQ(templates.size(), 3u);
    EXPECT_TRUE(std::find(templates.begin(), templates.end(), otherTemplate) != templates.end());
    std::vector<TemplateInstaller<>*> linked = LinkedInstallers();
    // Both lists are sorted by address, so the comparison covers which installers are linked and
    // not the order in which they were added.
    std::sort(linked.begin(), linked.end());
    std::vector<TemplateInstaller<>*> expected{first, second};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(linked, expected);
}

TEST_F(CoreInstallerTest, PreInstallWithoutTheLoaderAssetAddsOnlyTheCoreInstallerAndLogsAnError)
{
    // Drops the loader the fixture added. The content path must change as well, or the lookup
    // could still find a loader file in the usual content.
    Engine::Resources::ClearCache();
    Engine::Application::SetContentPath(ORVIK_SOURCE_DIR "/tests/core/boot");
    CoreInstaller::OnPreInstallProjectContext();
    // A missing loader does not stop the boot: the core installer is added all the same, and only
    // what the loader would have brought is absent.
    EXPECT_EQ(ProjectContext::Instance().CodeInstallers().size(), 1u);
    EXPECT_TRUE(ProjectContext::Instance().SettingsAssetInstallers().empty());
    EXPECT_EQ(Lines(Engine::LogLevel::Error),
              (Strings{"The settings asset \"CoreLoaderConfigs\" is missing from the resources: no waiters and no "
                       "template installers of the loader are installed"}));
}

// A loader file that is there but damaged is not reported as missing: its own error names the fault.
TEST_F(CoreInstallerTest, PreInstallWithADamagedLoaderAssetSaysItCouldNotBeRead)
{
    Engine::Testing::TempContent content;
    // The document parses as JSON and has the right type, but m_waiters is the number 3 where a
    // list is expected, so reading fails at that field.
    content.Write("resources/CoreLoaderConfigs.json", R"({"type": "CoreLoaderConfigs", "m_waiters": 3})");
    Engine::Resources::ClearCache();
    CoreInstaller::OnPreInstallProjectContext();
    EXPECT_EQ(ProjectContext::Instance().CodeInstallers().size(), 1u);
    // The reader logs the exact fault first and the handler then logs its consequence. The second
    // message says "see the error above", so this order matters.
    EXPECT_EQ(Lines(Engine::LogLevel::Error),
              (Strings{"resources/CoreLoaderConfigs.json: CoreLoaderConfigs, field \"m_waiters\": expected a list, found 3",
                       "The settings asset \"CoreLoaderConfigs\" could not be read (see the error above): no waiters and no "
                       "template installers of the loader are installed"}));
}

TEST_F(CoreInstallerTest, InstallBindingsBindsTheTenCoreServicesWithTheirLifetimes)
{
    Strings journal;
    Container container;
    CoreInstaller().InstallBindings(container);
    auto waiter = std::make_shared<JournalWaiting>("waiter", &journal);
    // Bound after InstallBindings but before FinishInstall, which is early enough: the waiters are
    // first asked for when the controller is made.
    container.Bind<IWaiter>().FromInstance(waiter);
    EXPECT_TRUE(journal.empty());
    container.FinishInstall();
    EXPECT_EQ(journal, (Strings{"get waiter"}));  // the controller was made eagerly and built its loader

    // Two lookups returning one pointer show a single shared instance; the same check is repeated
    // below for the other shared services.
    EXPECT_EQ(container.Resolve<Orvik::DI::SignalBus>(), container.Resolve<Orvik::DI::SignalBus>());

    auto macro = container.Resolve<MacroCommandsFactory>();
    // The enum value passed to Create selects the command class, which the casts confirm.
    EXPECT_TRUE(std::dynamic_pointer_cast<SequenceCommand>(macro->Create(MacroCommandType::Sequence)));
    EXPECT_TRUE(std::dynamic_pointer_cast<ParallelCommand>(macro->Create(MacroCommandType::Parallel)));
    auto sequences = container.Resolve<SequenceCommand::Factory>();
    // A factory makes a new command on each call, unlike the shared services, where repeated
    // lookups must match.
    EXPECT_NE(sequences->Create(), sequences->Create());
    auto parallels = container.Resolve<ParallelCommand::Factory>();
    EXPECT_NE(parallels->Create(), parallels->Create());

    auto simulation = container.Resolve<OrvikAdsSimulationConfig>();
    EXPECT_EQ(simulation, container.Resolve<OrvikAdsSimulationConfig>());
    // These are the defaults of a configuration nobody has edited: the reward counts as watched
    // and the simulated ad ends after a delay of 0.3.
    EXPECT_EQ(simulation->RewardCase(), AdsRewardCase::RewardWatched);
    EXPECT_FLOAT_EQ(simulation->DelayToEndAds(), 0.3f);

    auto storage = container.Resolve<Orvik::Storage::IStorage>();
    EXPECT_TRUE(std::dynamic_pointer_cast<Orvik::Storage::Storage>(storage));
    EXPECT_EQ(storage, container.Resolve<Orvik::Storage::IStorage>());

    bool ran = false;
    // The action calls `done` before it returns, so the command is already complete when Execute
    // comes back and no frame has to be stepped.
    auto action = container.Resolve<ActionCommand::Factory>()->Create([&ran](ActionCommand::Callback done) {
        ran = true;
        done(true);
    });
    action->Execute();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(action->IsCompleted());

    auto ads = container.Resolve<Orvik::Core::Ads::IAds>();
    EXPECT_TRUE(std::dynamic_pointer_cast<OrvikAdsSimulator>(ads));
    EXPECT_EQ(ads, container.Resolve<Orvik::Core::Ads::IAds>());
    auto analytics = container.Resolve<Orvik::Core::Analytics::IAnalytics>();
    EXPECT_TRUE(std::dynamic_pointer_cast<Scripts::OrvikAnalitycsDummy>(analytics));
    EXPECT_EQ(analytics, container.Resolve<Orvik::Core::Analytics::IAnalytics>());

    auto controller = container.Resolve<IWaitersController>();
    EXPECT_TRUE(std::dynamic_pointer_cast<WaitersController>(controller));
    EXPECT_FALSE(controller->GetWaitersLoader()->IsCompleted());
    EXPECT_EQ(journal, (Strings{"get waiter"}));  // built, never run
}

TEST_F(CoreInstallerTest, TesterPanelIsStartedOnlyInDevMarketingBuilds)
{
    // The panel's state is global, so it is reset here to drop what earlier tests left, and again
    // at the end to leave nothing for later ones.
    Orvik::DebugPanel::Panel::Reset();
    Container container;
    CoreInstaller().InstallBindings(container);
#ifdef DEV_MARKETING
    // DEV_MARKETING is fixed at compile time, so one build checks only one of these branches. With
    // it, InstallBindings alone starts the panel and adds the ad simulation options.
    EXPECT_TRUE(Orvik::DebugPanel::Panel::IsInitialized());
    EXPECT_NE(Orvik::DebugPanel::Panel::Options().FindContainer<OrvikAdsSimulationOptions>(), nullptr);
#else
    EXPECT_FALSE(Orvik::DebugPanel::Panel::IsInitialized());
    EXPECT_EQ(Orvik::DebugPanel::Panel::Options().ContainerCount(), 0u);
#endif
    // Applies to both kinds of build: installing the bindings must not log anything.
    EXPECT_TRUE(world.Log().Lines().empty());
    Orvik::DebugPanel::Panel::Reset();
}

}  // namespace BootTest
