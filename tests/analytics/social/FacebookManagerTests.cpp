/*
 * Checks FacebookManager against a recording SDK backend whose initialisation can be held open,
 * made to fail or be done beforehand. Place creates a manager and records the values its two flags
 * publish, and stepping the world lets the manager question the SDK and act on the answer. The
 * tests then compare the recorded calls, the flag values and the log. The fixture installs the
 * backend before any manager exists and removes it at the end.
 */
#include <gtest/gtest.h>

#include "platform/debug_panel/Panel.h"

#include <memory>
#include <string>
#include <vector>

#include "analytics/social/FacebookInstaller.h"
#include "analytics/social/FacebookManager.h"
#include "analytics/social/SocialTypes.h"
#include "engine/scene/SceneLoader.h"
#include "platform/di/Container.h"
#include "platform/rx/DisposableHandle.h"
#include "platform/sdk/FacebookSdk.h"
#include "platform/sdk/FacebookTestBackend.h"
#include "tests/support/HeadlessWorld.h"

namespace SocialTest {

using Orvik::Analytics::Social::FacebookManager;
using Strings = std::vector<std::string>;
using Flags = std::vector<bool>;

class FacebookManagerTest : public ::testing::Test {
protected:
    FacebookManagerTest()
    {
        Orvik::Analytics::Social::RegisterSocialTypes();
        Orvik::Sdk::FacebookSdk::SetBackend(sdk);
    }
    /// The log lines, in order.
    std::vector<Engine::MemoryLogSink::Line> LogLines()
    {
        std::vector<Engine::MemoryLogSink::Line> lines = world.Log().Lines();
        return lines;
    }

    ~FacebookManagerTest() override { Orvik::Sdk::FacebookSdk::SetBackend(nullptr); }

    /// A manager whose flags are observed from its creation on.
    FacebookManager* Place()
    {
        FacebookManager* manager = world.Create("Manager")->AddComponent<FacebookManager>();
        // A subscription reports the current value first, so `initialized` begins with false and
        // `shown` with true before the manager has done anything.
        m_subscriptions.push_back(manager->IsInitialized().Subscribe([this](const bool& value) { initialized.push_back(value); }));
        m_subscriptions.push_back(manager->IsGameShown().Subscribe([this](const bool& value) { shown.push_back(value); }));
        return manager;
    }

    Engine::Testing::HeadlessWorld world;
    std::shared_ptr<Orvik::Sdk::FacebookTestBackend> sdk = std::make_shared<Orvik::Sdk::FacebookTestBackend>();
    Flags initialized;
    Flags shown;

private:
    // Declared last, so the handles are destroyed first, before the vectors the callbacks write to
    // and the world that holds the manager.
    std::vector<Orvik::Rx::DisposableHandle> m_subscriptions;
};

TEST_F(FacebookManagerTest, SuccessfulStartActivatesTheAppOnceAndRaisesIsInitialized)
{
    // Holds the initialisation open, so the state between the request and its completion can be
    // checked.
    sdk->SetCompletesAtOnce(false);
    Place();
    world.Step();
    EXPECT_EQ(sdk->Calls(), (Strings{"IsInitialized", "Init"}));
    EXPECT_EQ(initialized, (Flags{false}));

    sdk->CompleteInit();
    // More than one step, so that a repeated activation would show up as extra calls.
    world.Step(3);
    // The second IsInitialized comes after the initialisation has completed: the manager asks the
    // SDK for the result before it activates the app.
    EXPECT_EQ(sdk->Calls(), (Strings{"IsInitialized", "Init", "IsInitialized", "ActivateApp"}));
    EXPECT_EQ(initialized, (Flags{false, true}));
    EXPECT_FALSE(sdk->HadAuthResponse());
    EXPECT_TRUE(LogLines().empty());
}

TEST_F(FacebookManagerTest, SdkAlreadyInitialisedActivatesAtOnceWithoutAskingAndLeavesTheFlag)
{
    sdk->SetInitialized(true);
    FacebookManager* manager = Place();
    world.Step();
    EXPECT_EQ(sdk->Calls(), (Strings{"IsInitialized", "ActivateApp"}));
    // The flag is raised when an initialisation this manager asked for succeeds. Here Init is
    // never called, so the flag stays false although the app is activated.
    EXPECT_FALSE(manager->IsInitialized().Value());
    EXPECT_EQ(initialized, (Flags{false}));
}

TEST_F(FacebookManagerTest, FailedInitialisationWarnsOnceAndIsNotRetried)
{
    sdk->SetInitSucceeds(false);
    FacebookManager* manager = Place();
    // Five steps leave room for a retry, which would appear as a second Init.
    world.Step(5);
    EXPECT_EQ(sdk->Calls(), (Strings{"IsInitialized", "Init", "IsInitialized"}));
    EXPECT_FALSE(manager->IsInitialized().Value());
    EXPECT_EQ(initialized, (Flags{false}));
    std::vector<Engine::MemoryLogSink::Line> lines = LogLines();
    // Stops the test here if the count is wrong, since the checks below index the first line.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, Engine::LogLevel::Warning);
    EXPECT_EQ(lines[0].text, "Failed to Initialize the Facebook SDK");
}

TEST_F(FacebookManagerTest, IsGameShownFollowsTheSdkHidingAndShowingTheGame)
{
    FacebookManager* manager = Place();
    world.Step();
    sdk->HideGame();
    // There is no step between the SDK's call and this check, so the flag has to change within the
    // callback itself.
    EXPECT_FALSE(manager->IsGameShown().Value());
    sdk->ShowGame();
    EXPECT_EQ(shown, (Flags{true, false, true}));
}

TEST_F(FacebookManagerTest, CallbacksReachingADestroyedManagerAreIgnored)
{
    sdk->SetCompletesAtOnce(false);
    FacebookManager* manager = Place();
    world.Step();
    // The manager goes while its Init is still pending, so the completion below arrives after its
    // destruction.
    world.GetWorld().DestroyImmediate(&manager->GetGameObject());
    EXPECT_TRUE(sdk->CompleteInit());
    EXPECT_TRUE(sdk->HideGame());
    // In a successful start the completion leads to another IsInitialized and to ActivateApp.
    // Neither may follow here.
    EXPECT_EQ(sdk->Calls(), (Strings{"IsInitialized", "Init"}));
    EXPECT_TRUE(LogLines().empty());
}

TEST_F(FacebookManagerTest, ShippedInstallerBindsAManagerCopiedFromItsTemplate)
{
    std::string error;
    Engine::GameObject* prefab = Engine::SceneLoader::LoadPrefab("prefabs/sdk/FacebookInstaller", error);
    ASSERT_NE(prefab, nullptr) << error;
    auto* installer = prefab->GetComponent<Orvik::Analytics::Social::FacebookInstaller>();
    ASSERT_NE(installer, nullptr);

    Orvik::DI::Container container;
    installer->InstallBindings(container);
    container.FinishInstall();
    std::shared_ptr<FacebookManager> manager = container.Resolve<FacebookManager>();
    EXPECT_NE(manager.get(), installer->Template());
    EXPECT_EQ(manager->GetGameObject().Name(), "FacebookManager");
    EXPECT_TRUE(manager->GetGameObject().SurvivesSceneLoad());
    world.Step();
    // The backend completes Init at once unless a test turns that off, so a single step is enough
    // for the flag.
    EXPECT_TRUE(manager->IsInitialized().Value());
}

TEST_F(FacebookManagerTest, TesterPanelEntryExistsOnlyInDevMarketingBuilds)
{
    // Entries from other tests in the same process would be counted below, so the shared panel
    // starts empty and is left empty.
    Orvik::DebugPanel::Panel::Reset();
    Place();
    world.Step(2);
    int entries = 0;
    for (const auto& row : Orvik::DebugPanel::Panel::SystemInfo().Read())
        entries += row.category == "Analytics" && row.title == "Facebook";
#ifdef DEV_MARKETING
    EXPECT_EQ(entries, 1);
#else
    EXPECT_EQ(entries, 0);
#endif
    Orvik::DebugPanel::Panel::Reset();
}

}  // namespace SocialTest
