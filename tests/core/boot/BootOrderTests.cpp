/*
 * Checks what the first scene load sets off: the pre-install step fills the project context's
 * installer lists, the code installers run, then the settings-asset installers, and the waiters
 * are injected and read before the scene's own objects appear. Probes, waiter and scene all write
 * to one journal, so the order is compared as a single list, while test backends record the SDK
 * calls made by the managers. Those backends are global, so the fixture sets them for each test
 * and clears them afterwards. The failure tests damage the loader settings first and expect scenes
 * to load regardless.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analytics/attribution/AppsFlyerManager.h"
#include "analytics/attribution/AttributionTypes.h"
#include "analytics/social/FacebookManager.h"
#include "analytics/social/SocialTypes.h"
#include "core/boot/CoreBoot.h"
#include "core/boot/CoreInstaller.h"
#include "core/boot/CoreLoaderConfigs.h"
#include "core/boot/TemplateInstallerLink.h"
#include "core/waiting/IWaitersController.h"
#include "engine/base/Object.h"
#include "engine/scene/World.h"
#include "platform/di/CodeInstaller.h"
#include "platform/di/Container.h"
#include "platform/di/SettingsAssetInstaller.h"
#include "platform/sdk/AppsFlyerSdk.h"
#include "platform/sdk/AppsFlyerTestBackend.h"
#include "platform/sdk/FacebookSdk.h"
#include "platform/sdk/FacebookTestBackend.h"
#include "tests/core/boot/BootFixture.h"
#include "tests/core/boot/BootTestTypes.h"

namespace BootTest {

using Modules::Core::CoreLoaderConfigs;
using Orvik::Analytics::Attribution::AppsFlyerManager;
using Orvik::Analytics::Social::FacebookManager;
using Orvik::DI::Container;
using Orvik::DI::ProjectContext;

/// The context's own code installer: notes whether the core bindings and the loader came before it.
class ProbeCode final : public Orvik::DI::CodeInstaller {
public:
    explicit ProbeCode(Strings& journal) : m_journal(journal) {}
    void InstallBindings(Container& container) override
    {
        // Both answers go into one entry. The expected "yes" and "no" place this installer after
        // the core's code installer and before the loader's settings asset.
        m_journal.push_back(std::string("code installer: core bound ") +
                            (container.HasBinding<Modules::Core::IWaitersController>() ? "yes" : "no") + ", loader bound " +
                            (container.HasBinding<CoreLoaderConfigs>() ? "yes" : "no"));
    }

private:
    // Refers to the fixture's journal, which is destroyed before the base fixture resets the
    // context. The installer may outlive it and must not write to it from a destructor.
    Strings& m_journal;
};

/// The context's own settings-asset installer (no order): notes whether the loader and the SDK managers came before it.
class ProbeAsset final : public Orvik::DI::SettingsAssetInstaller {
public:
    explicit ProbeAsset(Strings& journal) : m_journal(journal) {}
    void InstallBindings(Container& container) override
    {
        // The expected answers are "yes" and "no": the loader's asset comes earlier in the same
        // list, while the managers come from template installers, which run later.
        m_journal.push_back(std::string("asset installer: loader bound ") + (container.HasBinding<CoreLoaderConfigs>() ? "yes" : "no") +
                            ", managers bound " + (container.HasBinding<AppsFlyerManager>() ? "yes" : "no"));
    }

private:
    Strings& m_journal;
};

std::string ShortName(const void* object, const std::type_info& type) { return object ? Engine::ShortTypeName(type) : "null"; }

/// The installer lists as the pre-install left them; template entries by the component they refer to, sorted.
std::string DescribeContext()
{
    ProjectContext& context = ProjectContext::Instance();
    std::string text = "code";
    for (const auto& installer : context.CodeInstallers()) text += " " + ShortName(installer.get(), typeid(*installer));
    text += "; assets";
    for (const auto& installer : context.SettingsAssetInstallers()) text += " " + ShortName(installer.get(), typeid(*installer));
    Strings templates;
    for (const auto& entry : context.TemplateInstallers()) {
        // A link is named by the runtime type of the installer component it points to, not by its
        // own type. An entry that is no link, or a link with no installer, shows as "other".
        auto* link = dynamic_cast<Modules::Core::TemplateInstallerLink*>(entry.get());
        templates.push_back(link && link->Installer() ? Engine::ShortTypeName(typeid(*link->Installer())) : "other");
    }
    // Code and asset installers keep their list order because that order is under test; template
    // entries are sorted so that their order does not matter to the comparison.
    std::sort(templates.begin(), templates.end());
    text += "; templates";
    for (const std::string& name : templates) text += " " + name;
    return text;
}

// Prepares everything the boot reaches for: registered component types, recording SDK backends and
// a "Level" scene that reports its own creation.
class BootOrderTest : public BootFixture {
protected:
    BootOrderTest()
    {
        Orvik::Analytics::Attribution::RegisterAttributionTypes();
        Orvik::Analytics::Social::RegisterSocialTypes();
        RegisterBootTestTypes();
        // The backends must be in place before the first scene load, since the managers created by
        // that boot call the SDKs through them.
        Orvik::Sdk::AppsFlyerSdk::SetBackend(appsFlyer);
        Orvik::Sdk::FacebookSdk::SetBackend(facebook);
        // The function runs on each load of "Level", so the number of these journal entries equals
        // the number of loads.
        world.GetWorld().RegisterScene("Level", [this](Engine::World& w) {
            journal.push_back("scene objects created");
            w.CreateGameObject("Level object");
        });
    }
    ~BootOrderTest() override
    {
        // Without this, the next test's SDK calls could still land in this test's recorders.
        Orvik::Sdk::AppsFlyerSdk::SetBackend(nullptr);
        Orvik::Sdk::FacebookSdk::SetBackend(nullptr);
    }

    /// Boots with the shipped loader as `breakLoader` leaves it and loads two scenes: the failed build is
    /// logged once as `error`, never repeated, and both scenes still load.
    void ExpectFailedBootLoggedOnce(const std::function<void(CoreLoaderConfigs&)>& breakLoader, const std::string& error)
    {
        // The boot has to see the change made to this object, so Load must hand out the shared
        // loader rather than a fresh copy.
        std::shared_ptr<CoreLoaderConfigs> loader = CoreLoaderConfigs::Load();
        ASSERT_TRUE(loader);
        breakLoader(*loader);

        Modules::Core::CoreBoot::Start(world.GetWorld());
        ASSERT_TRUE(world.LoadScene("Level"));
        // The second load and the frame after it give an unwanted retry the chance to log a second
        // error.
        ASSERT_TRUE(world.LoadScene("Level"));
        world.Step();

        EXPECT_EQ(journal, (Strings{"scene objects created", "scene objects created"}));
        EXPECT_EQ(Lines(Engine::LogLevel::Error), (Strings{error}));
        EXPECT_FALSE(ProjectContext::Instance().IsBuilt());
        // With the context unbuilt, no manager exists to start the SDK.
        EXPECT_TRUE(appsFlyer->Calls().empty());
    }

    Strings journal;
    std::shared_ptr<Orvik::Sdk::AppsFlyerTestBackend> appsFlyer = std::make_shared<Orvik::Sdk::AppsFlyerTestBackend>();
    std::shared_ptr<Orvik::Sdk::FacebookTestBackend> facebook = std::make_shared<Orvik::Sdk::FacebookTestBackend>();
};

TEST_F(BootOrderTest, FirstSceneLoadBootsTheCoreOnceAndLaterLoadsRepeatNothing)
{
    // The probes are in the lists before the boot. The pre-install must put the core's installers
    // in front of them rather than replace them, which gives "CoreInstaller ProbeCode" and
    // "CoreLoaderConfigs ProbeAsset".
    ProjectContext::Instance().SetCodeInstallers({std::make_shared<ProbeCode>(journal)});
    ProjectContext::Instance().SetSettingsAssetInstallers({std::make_shared<ProbeAsset>(journal)});
    std::shared_ptr<CoreLoaderConfigs> loader = CoreLoaderConfigs::Load();  // the shipped asset
    ASSERT_TRUE(loader);
    loader->AddWaiter(std::make_shared<JournalWaiting>("waiter", &journal));

    Modules::Core::CoreBoot::Start(world.GetWorld());
    // Subscribed after Start, so it runs after the core's own pre-install work and describes the
    // lists as that left them.
    Engine::Connection preInstall = ProjectContext::SubscribePreInstall([this] { journal.push_back("pre-install: " + DescribeContext()); });
    // Start only prepares the boot; nothing is installed until a scene loads.
    EXPECT_TRUE(journal.empty());

    ASSERT_TRUE(world.LoadScene("Level"));
    EXPECT_EQ(journal, (Strings{"pre-install: code CoreInstaller ProbeCode; assets CoreLoaderConfigs ProbeAsset; "
                                "templates AppsflyerInstaller FacebookInstaller",
                                "code installer: core bound yes, loader bound no",
                                "asset installer: loader bound yes, managers bound no",
                                "inject waiter",
                                "get waiter",
                                "scene objects created"}));
    EXPECT_TRUE(appsFlyer->Calls().empty());  // the managers start before their first frame
    EXPECT_TRUE(facebook->Calls().empty());

    world.Step();
    EXPECT_EQ(appsFlyer->Calls(), (Strings{"initSDK", "startSDK"}));
    EXPECT_EQ(facebook->Calls(), (Strings{"IsInitialized", "Init", "IsInitialized", "ActivateApp"}));

    Container& container = ProjectContext::Instance().GetContainer();
    std::shared_ptr<AppsFlyerManager> appsFlyerManager = container.Resolve<AppsFlyerManager>();
    std::shared_ptr<FacebookManager> facebookManager = container.Resolve<FacebookManager>();
    // The SDK addresses its callbacks to an object by id, so the id it was given must belong to
    // the manager that the container hands out.
    EXPECT_EQ(appsFlyer->CallbackObjectId(), appsFlyerManager->InstanceId());
    EXPECT_TRUE(facebookManager->IsInitialized().Value());
    // The managers must outlast the scene whose load created them, so each sits on a root object
    // that survives scene loads.
    for (Engine::Component* manager : std::vector<Engine::Component*>{appsFlyerManager.get(), facebookManager.get()}) {
        EXPECT_EQ(manager->GetGameObject().Parent(), nullptr);
        EXPECT_TRUE(manager->GetGameObject().SurvivesSceneLoad());
    }
    EXPECT_EQ(appsFlyerManager->GetGameObject().Name(), "AppsFlyerManager");
    EXPECT_EQ(facebookManager->GetGameObject().Name(), "FacebookManager");
    auto waitersLoader = container.Resolve<Modules::Core::IWaitersController>()->GetWaitersLoader();
    // The waiter has been read but not run: the journal holds "get waiter" and no "run waiter", so
    // the loader cannot be complete yet.
    EXPECT_FALSE(waitersLoader->IsCompleted());

    ASSERT_TRUE(world.LoadScene("Level"));
    // Several frames pass so that a manager started a second time would show up in the SDK call
    // counts below.
    world.Step(3);
    // Six entries from the first load plus one for the second scene's objects make seven; a
    // repeated boot or a waiter that ran would add more.
    EXPECT_EQ(journal.size(), 7u);
    EXPECT_EQ(journal.back(), "scene objects created");
    EXPECT_EQ(appsFlyer->Calls().size(), 2u);
    EXPECT_EQ(facebook->Calls().size(), 4u);
    // Comparing the whole list with one pointer shows both that no second manager was made and
    // that the first is still the same object.
    EXPECT_EQ(world.GetWorld().FindObjectsOfType<AppsFlyerManager>(), (std::vector<AppsFlyerManager*>{appsFlyerManager.get()}));
    EXPECT_EQ(world.GetWorld().FindObjectsOfType<FacebookManager>(), (std::vector<FacebookManager*>{facebookManager.get()}));
    EXPECT_EQ(world.Log().Count("Return existing waiter"), 1);
}

TEST_F(BootOrderTest, AFailedContextBuildIsLoggedOnceAndTheSceneStillLoads)
{
    // The added entry is an empty one, refused while the context is being built. Its message is
    // logged as it stands, without the prefix used for other exceptions.
    ExpectFailedBootLoggedOnce(
        [](CoreLoaderConfigs& loader) { loader.TemplateInstallers().emplace_back(); },
        "The loader settings list a template installer that is missing or was destroyed");
}

TEST_F(BootOrderTest, AnExceptionOtherThanTheContainersIsLoggedAndTheSceneStillLoads)
{
    // The waiter throws a std::runtime_error when its command is requested. Catching only the
    // container's own error would let it escape into the scene load; instead its text is logged
    // after a general prefix.
    ExpectFailedBootLoggedOnce(
        [](CoreLoaderConfigs& loader) { loader.AddWaiter(std::make_shared<ThrowingWaiting>()); },
        "The project context could not be built: the waiter is broken");
}

}  // namespace BootTest
