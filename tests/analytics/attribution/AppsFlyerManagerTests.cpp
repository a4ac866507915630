/*
 * Checks how AppsFlyerManager starts the SDK from its settings, using a backend that records the
 * calls it gets. The fixture installs that backend and fills a config with different Android and
 * iOS values; Place puts a manager with a config into the world, and the first world step makes
 * the calls. Two tests also take a manager from the shipped prefabs, through the scene loader or
 * through the installer and a container. The backend is state shared through the SDK class, so the
 * fixture takes it out again after each test.
 */
#include <gtest/gtest.h>

#include "platform/debug_panel/Panel.h"

#include <memory>
#include <string>
#include <vector>

#include "analytics/attribution/AppsFlyerConfig.h"
#include "analytics/attribution/AppsFlyerManager.h"
#include "analytics/attribution/AppsflyerInstaller.h"
#include "analytics/attribution/AttributionTypes.h"
#include "engine/runtime/Application.h"
#include "engine/scene/SceneLoader.h"
#include "platform/di/Container.h"
#include "platform/di/ProjectContext.h"
#include "platform/sdk/AppsFlyerSdk.h"
#include "platform/sdk/AppsFlyerTestBackend.h"
#include "tests/support/HeadlessWorld.h"

namespace AttributionTest {

using namespace Orvik::Analytics::Attribution;
using Engine::RuntimePlatform;
using Strings = std::vector<std::string>;

class AppsFlyerManagerTest : public ::testing::Test {
protected:
    AppsFlyerManagerTest()
    {
        // Prefab files name their components as text, so the types are registered before any test
        // loads one.
        RegisterAttributionTypes();
        Orvik::Sdk::AppsFlyerSdk::SetBackend(sdk);
        // The two platforms' values differ, so a mix-up shows in the comparison. Both keys contain
        // "dev-key", which the log test searches for.
        config->Key = Orvik::Core::Ads::CrossPlatformKey("android-dev-key-0001", "ios-dev-key-0002");
        config->AppId = AppsFlyerConfig::ApplicationId("com.orvik.stunt", "id1234567");
    }
    /// The log lines, in order.
    Strings LogLines()
    {
        Strings lines = world.Log().Texts();
        return lines;
    }

    ~AppsFlyerManagerTest() override
    {
        // The destructor's body runs before the members are destroyed, so the backend is taken out
        // and the project context reset while the world still exists.
        Orvik::Sdk::AppsFlyerSdk::SetBackend(nullptr);
        Orvik::DI::ProjectContext::ResetForTests();
    }

    AppsFlyerManager* Place(std::shared_ptr<AppsFlyerConfig> settings)
    {
        // The settings are assigned after the component has been added. That is early enough
        // because the manager doesn't use them before the world's first step.
        auto* manager = world.Create("Manager")->AddComponent<AppsFlyerManager>();
        manager->Config = std::move(settings);
        return manager;
    }

    Engine::Testing::HeadlessWorld world;
    std::shared_ptr<Orvik::Sdk::AppsFlyerTestBackend> sdk = std::make_shared<Orvik::Sdk::AppsFlyerTestBackend>();
    std::shared_ptr<AppsFlyerConfig> config = std::make_shared<AppsFlyerConfig>();
};

TEST_F(AppsFlyerManagerTest, StartsTheSdkBeforeItsFirstFrameWithThePlatformsKeyAndId)
{
    struct Case {
        bool debugging;
        RuntimePlatform platform;
        Strings calls;
        const char* key;
        const char* appId;
    };
    const Case cases[] = {
        // debugging off: exactly initialise and start
        {false, RuntimePlatform::Desktop, {"initSDK", "startSDK"}, "ios-dev-key-0002", "id1234567"},
        // debugging on: the debug switch comes first
        {true, RuntimePlatform::Android, {"setIsDebug(true)", "initSDK", "startSDK"}, "android-dev-key-0001", "com.orvik.stunt"},
        // the editor and iOS take the iOS values
        {false, RuntimePlatform::Editor, {"initSDK", "startSDK"}, "ios-dev-key-0002", "id1234567"},
        {true, RuntimePlatform::IPhonePlayer, {"setIsDebug(true)", "initSDK", "startSDK"}, "ios-dev-key-0002", "id1234567"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Engine::Application::PlatformName(c.platform));
        Engine::Application::SetPlatform(c.platform);
        // A new backend for each case starts with an empty call list. The member is replaced too,
        // because the checks below read the calls from it.
        sdk = std::make_shared<Orvik::Sdk::AppsFlyerTestBackend>();
        Orvik::Sdk::AppsFlyerSdk::SetBackend(sdk);
        // All cases share one config, so the switch is set in both directions; otherwise the
        // second case's debugging would carry over into the third.
        config->SetIsDebugging(c.debugging);
        AppsFlyerManager* manager = Place(config);
        // Creating the manager must not touch the SDK yet; the calls belong to the step that
        // follows.
        EXPECT_TRUE(sdk->Calls().empty());

        world.Step();
        EXPECT_EQ(sdk->Calls(), c.calls);
        EXPECT_EQ(sdk->DevKey(), c.key);
        EXPECT_EQ(sdk->AppId(), c.appId);
        EXPECT_EQ(sdk->CallbackObjectId(), manager->InstanceId());
        world.GetWorld().DestroyImmediate(&manager->GetGameObject());  // the next case's manager registers anew
    }
}

TEST_F(AppsFlyerManagerTest, EmptyValuesArePassedAsTheyAre)
{
    Engine::Application::SetPlatform(RuntimePlatform::Android);
    // Only the Android values are empty. Falling back to the iOS ones would show up as a non-empty
    // key or id.
    config->Key = Orvik::Core::Ads::CrossPlatformKey("", "ios-dev-key-0002");
    config->AppId = AppsFlyerConfig::ApplicationId("", "id1234567");
    Place(config);
    world.Step();
    EXPECT_EQ(sdk->Calls(), (Strings{"initSDK", "startSDK"}));
    EXPECT_EQ(sdk->DevKey(), "");
    EXPECT_EQ(sdk->AppId(), "");
}

TEST_F(AppsFlyerManagerTest, LoadingAnotherSceneDoesNotStartTheSdkAgain)
{
    Place(config);
    // The first manager has to start the SDK before the scene changes, so that a second start
    // would be seen as extra calls.
    world.Step();
    // The next scene carries another manager from the shipped prefab: it destroys itself at once.
    world.GetWorld().RegisterScene("Next", [](Engine::World& w) {
        std::string error;
        Engine::GameObject* prefab = Engine::SceneLoader::LoadPrefab("prefabs/sdk/AppsFlyerManager", error);
        // A failed assertion returns from this lambda only, not from the test; the checks after
        // the scene load still run.
        ASSERT_NE(prefab, nullptr) << error;
        w.Instantiate(*prefab);
    });
    ASSERT_TRUE(world.LoadScene("Next"));
    // Several steps give the second manager time to start the SDK, should it survive.
    world.Step(3);
    EXPECT_EQ(sdk->Calls(), (Strings{"initSDK", "startSDK"}));
    EXPECT_EQ(world.GetWorld().FindObjectsOfType<AppsFlyerManager>().size(), 1u);
}

TEST_F(AppsFlyerManagerTest, WithoutSettingsItLogsAnErrorAndStartsNothing)
{
    Place(nullptr);
    world.Step();
    EXPECT_TRUE(sdk->Calls().empty());
    EXPECT_EQ(LogLines(), (Strings{"AppsFlyerManager has no Config: the AppsFlyer SDK is not started"}));
}

TEST_F(AppsFlyerManagerTest, NoLogLineShowsTheDeveloperKey)
{
    Orvik::Sdk::AppsFlyerSdk::SetBackend(nullptr);  // the default backend logs every call
    config->SetIsDebugging(true);
    Place(config);
    world.Step();
    // The masked key in the expected lines keeps just its last four characters, as in ****0002, so
    // the searched part can appear only if more of the key gets out.
    for (const std::string& line : world.Log().Texts()) EXPECT_EQ(line.find("dev-key"), std::string::npos) << line;
    EXPECT_EQ(LogLines(), (Strings{"AppsFlyer SDK: setIsDebug(true)",
                                   "AppsFlyer SDK: initSDK(devKey ****0002, appId \"id1234567\", callbacks \"AppsFlyerManager\")",
                                   "AppsFlyer SDK: startSDK()"}));
}

TEST_F(AppsFlyerManagerTest, ShippedInstallerBindsAManagerCopiedFromItsTemplateWithTheShippedSettings)
{
    std::string error;
    Engine::GameObject* prefab = Engine::SceneLoader::LoadPrefab("prefabs/sdk/AppsflyerInstaller", error);
    ASSERT_NE(prefab, nullptr) << error;
    auto* installer = prefab->GetComponent<AppsflyerInstaller>();
    ASSERT_NE(installer, nullptr);

    Orvik::DI::Container container;
    installer->InstallBindings(container);
    container.FinishInstall();
    std::shared_ptr<AppsFlyerManager> manager = container.Resolve<AppsFlyerManager>();
    // The resolved manager must be a live copy, neither marked as a template nor the installer's
    // own template object. The step at the end shows that this copy starts the SDK.
    EXPECT_FALSE(manager->GetGameObject().IsTemplate());
    EXPECT_NE(manager.get(), installer->Template());
    ASSERT_TRUE(manager->Config);
    EXPECT_EQ(manager->Config->Name(), "AppsFlyerConfig");
    // With debugging off in the shipped settings, the expected calls below have no setIsDebug in
    // front.
    EXPECT_FALSE(manager->Config->IsDebugging());

    world.Step();
    EXPECT_EQ(sdk->Calls(), (Strings{"initSDK", "startSDK"}));
}

TEST_F(AppsFlyerManagerTest, TesterPanelEntryExistsOnlyInDevMarketingBuilds)
{
    // The panel is shared by all tests in the process, so it is reset before and after; entries
    // left by another test would be counted here.
    Orvik::DebugPanel::Panel::Reset();
    Place(config);
    world.Step(2);
    EXPECT_EQ(sdk->Calls(), (Strings{"initSDK", "startSDK"}));  // the entry reads the version only when shown
    int entries = 0;
    // Reading the rows is what makes the entry ask for the SDK version, so getSdkVersion is
    // expected only after this loop. Each comparison adds 0 or 1 to the count.
    for (const auto& row : Orvik::DebugPanel::Panel::SystemInfo().Read())
        entries += row.category == "Analytics" && row.title == "AppsFlyer";
#ifdef DEV_MARKETING
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(sdk->Calls(), (Strings{"initSDK", "startSDK", "getSdkVersion"}));
#else
    EXPECT_EQ(entries, 0);
#endif
    Orvik::DebugPanel::Panel::Reset();
}

}  // namespace AttributionTest
