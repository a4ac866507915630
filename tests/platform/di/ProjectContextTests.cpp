/*
 * Checks the boot sequence of the project context, a process-wide singleton. Installers, the
 * service and the pre-install handlers append a line to the shared g_boot list as they run, so
 * comparing that list with an expected one verifies both what ran and in which order. Tests set
 * the installer lists first, then call Build, and read the list afterwards. Because the context
 * and g_boot outlive a single test, the fixture resets them around each one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/di/CodeInstaller.h"
#include "platform/di/ComponentInstaller.h"
#include "platform/di/Container.h"
#include "platform/di/IInitializable.h"
#include "platform/di/InjectionError.h"
#include "platform/di/ProjectContext.h"
#include "platform/di/SettingsAssetInstaller.h"
#include "platform/di/TemplateInstallerBase.h"
#include "tests/support/LogCapture.h"

namespace DiTest {

using Engine::Testing::LogCapture;

using Orvik::DI::Container;
using Orvik::DI::InjectionError;
using Orvik::DI::ProjectContext;

// Global because installers, services and handlers without captures all write to it.
std::vector<std::string> g_boot;

class Service : public Orvik::DI::IInitializable {
public:
    Service() { g_boot.push_back("make service"); }
    void Initialize() override { g_boot.push_back("initialize service"); }
};

// The base class decides which installer list an instance can go into, so one template covers the
// code, component and asset kinds.
template <class TKind>
class Recording : public TKind {
public:
    explicit Recording(std::string name) : m_name(std::move(name)) {}
    void InstallBindings(Container&) override { g_boot.push_back("install " + m_name); }

private:
    std::string m_name;
};

class ServiceInstaller : public Orvik::DI::CodeInstaller {
public:
    void InstallBindings(Container& container) override
    {
        g_boot.push_back("install service");
        // Eager makes Build create the service without anyone resolving it, which is how "make
        // service" gets into g_boot.
        container.Bind<Service>().ToSelf().AsSingle().Eager();
    }
};

// Stands for a template that must be copied before use. The copy is a component installer with "
// copy" added to its name, so "template A" later logs "install template A copy".
class RecordingTemplate : public Orvik::DI::TemplateInstallerBase {
public:
    explicit RecordingTemplate(std::string name, bool hasTemplate = true) : m_name(std::move(name)), m_has(hasTemplate) {}
    std::shared_ptr<Orvik::DI::IInstaller> CopyTemplate() override
    {
        // Returns before logging, so a missing template leaves no trace in g_boot.
        if (!m_has) return nullptr;
        g_boot.push_back("copy " + m_name);
        return std::make_shared<Recording<Orvik::DI::ComponentInstaller>>(m_name + " copy");
    }
    // No expected list contains this line, so running the template instead of its copy fails the
    // test that compares the full order.
    void InstallBindings(Container&) override { g_boot.push_back("template itself ran"); }

private:
    std::string m_name;
    bool m_has;
};

class ProjectContextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Also done in TearDown, so neither a context left by earlier code nor one built here
        // leaks into another test.
        ProjectContext::ResetForTests();
        g_boot.clear();
    }
    void TearDown() override { ProjectContext::ResetForTests(); }
    LogCapture log;
};

TEST_F(ProjectContextTest, BuildRaisesPreInstallThenCopiesTemplatesThenRunsKindsInOrderThenWires)
{
    ProjectContext& context = ProjectContext::Instance();
    context.SetCodeInstallers({std::make_shared<Recording<Orvik::DI::CodeInstaller>>("code")});
    context.SetComponentInstallers({std::make_shared<Recording<Orvik::DI::ComponentInstaller>>("component")});
    context.SetTemplateInstallers({std::make_shared<RecordingTemplate>("template A")});
    // The connection must stay in a variable: its subscription ends when it is destroyed, and the
    // handler would then not run.
    Engine::Connection preInstall = ProjectContext::SubscribePreInstall([] {
        g_boot.push_back("pre-install");
        ProjectContext& ctx = ProjectContext::Instance();
        auto code = ctx.CodeInstallers();
        // Inserted at the front, so "install service" comes before "install code" although it was
        // added later.
        code.insert(code.begin(), std::make_shared<ServiceInstaller>());
        ctx.SetCodeInstallers(code);
        auto assets = ctx.SettingsAssetInstallers();
        assets.push_back(std::make_shared<Recording<Orvik::DI::SettingsAssetInstaller>>("asset"));
        ctx.SetSettingsAssetInstallers(assets);
        auto templates = ctx.TemplateInstallers();
        // Added while Build is already running, yet still copied, because templates are copied
        // after the pre-install handlers finish.
        templates.push_back(std::make_shared<RecordingTemplate>("template B"));
        ctx.SetTemplateInstallers(templates);
    });
    EXPECT_TRUE(g_boot.empty());
    context.Build();
    // Order within a kind follows its list; the kinds run as code, asset, component, then template
    // copies. The service is made only after the last installer has run.
    EXPECT_EQ(g_boot, (std::vector<std::string>{"pre-install", "copy template A", "copy template B",
                                                "install service", "install code", "install asset",
                                                "install component", "install template A copy",
                                                "install template B copy", "make service", "initialize service"}));
    EXPECT_TRUE(context.IsBuilt());
    EXPECT_TRUE(context.GetContainer().IsInstalled());
}

TEST_F(ProjectContextTest, SecondBuildRepeatsNothing)
{
    ProjectContext::Instance().SetCodeInstallers({std::make_shared<ServiceInstaller>()});
    Engine::Connection preInstall = ProjectContext::SubscribePreInstall([] { g_boot.push_back("pre-install"); });
    ProjectContext::Instance().Build();
    // Kept to show that the second Build leaves the same container content in place, not an equal
    // but new service.
    std::shared_ptr<Service> service = ProjectContext::Instance().GetContainer().Resolve<Service>();
    ProjectContext::Instance().Build();
    EXPECT_EQ(g_boot, (std::vector<std::string>{"pre-install", "install service", "make service", "initialize service"}));
    EXPECT_EQ(ProjectContext::Instance().GetContainer().Resolve<Service>(), service);
}

// Templates are copied before any installer runs, so the failure leaves even the valid
// ServiceInstaller untouched. The failed state sticks: the second Build throws again with a
// different message and does not retry.
TEST_F(ProjectContextTest, TemplateInstallerWithoutTemplateFailsTheBuildOnceAndForAll)
{
    ProjectContext& context = ProjectContext::Instance();
    context.SetCodeInstallers({std::make_shared<ServiceInstaller>()});
    context.SetTemplateInstallers({std::make_shared<RecordingTemplate>("empty", false)});
    EXPECT_THROW(context.Build(), InjectionError);
    EXPECT_FALSE(context.IsBuilt());
    EXPECT_THROW(context.Build(), InjectionError);
    EXPECT_TRUE(g_boot.empty());  // nothing was installed
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Template installer DiTest::RecordingTemplate has no template to copy",
                                                      "The project context failed to build earlier and is not built again"}));
}

TEST_F(ProjectContextTest, AnInstallerErrorFailsTheBuild)
{
    class Failing : public Orvik::DI::CodeInstaller {
    public:
        void InstallBindings(Container& container) override { container.Resolve<Service>(); }
    };
    // A null entry is reported as an error rather than skipped.
    ProjectContext::Instance().SetCodeInstallers({nullptr});
    EXPECT_THROW(ProjectContext::Instance().Build(), InjectionError);
    // Needed because a failed context refuses to build again; without the reset, the second case
    // would log that refusal instead of the missing binding.
    ProjectContext::ResetForTests();
    ProjectContext::Instance().SetCodeInstallers({std::make_shared<Failing>()});
    EXPECT_THROW(ProjectContext::Instance().Build(), InjectionError);
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"The project context lists an empty code installer",
                                                      "Missing binding for DiTest::Service"}));
}

TEST_F(ProjectContextTest, UnsubscribedAndResetHandlersAreNotRaised)
{
    Engine::Connection removed = ProjectContext::SubscribePreInstall([] { g_boot.push_back("removed"); });
    Engine::Connection kept = ProjectContext::SubscribePreInstall([] { g_boot.push_back("kept"); });
    {
        // Destroyed at the end of this block, which unsubscribes the handler without an explicit
        // call.
        Engine::Connection scoped = ProjectContext::SubscribePreInstall([] { g_boot.push_back("out of scope"); });
    }
    ProjectContext::UnsubscribePreInstall(removed);
    EXPECT_FALSE(removed.IsConnected());
    ProjectContext::Instance().Build();
    EXPECT_EQ(g_boot, std::vector<std::string>{"kept"});

    ProjectContext::ResetForTests();
    EXPECT_FALSE(ProjectContext::HasInstance());
    EXPECT_FALSE(kept.IsConnected());
    ProjectContext::Instance().Build();
    // Still a single "kept": the reset disconnected the handler, so building the new context adds
    // nothing.
    EXPECT_EQ(g_boot, std::vector<std::string>{"kept"});
}

}  // namespace DiTest
