/*
 * Checks how a component on a template object becomes a service. BindTemplate records bindings for
 * the template's runtime class and its declared contracts, and FinishInstall then makes one copy
 * under the ProjectContext object, injects it and runs its creation hook. The same path is then
 * followed through a whole ProjectContext, where a TemplateInstallerLink refers to an installer
 * object that is copied too. A global journal records the order of injection and creation, and
 * refused or failed bindings must both throw and log an error.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/boot/ProjectContextObject.h"
#include "core/boot/RootSingletonManager.h"
#include "core/boot/TemplateContracts.h"
#include "core/boot/TemplateInstaller.h"
#include "core/boot/TemplateInstallerLink.h"
#include "platform/di/CodeInstaller.h"
#include "platform/di/Container.h"
#include "platform/di/InjectionError.h"
#include "tests/core/boot/BootFixture.h"

namespace BootTest {

using Modules::Core::TemplateInstaller;
using Orvik::DI::Container;
using Orvik::DI::InjectionError;
using Orvik::DI::ProjectContext;

// Global because the engine creates the services from their registered types, which leaves no
// place to hand them a journal. It outlives a test, so the fixture clears it.
Strings g_journal;

class Clock {};

class IGreeter {
public:
    virtual ~IGreeter() = default;
    virtual std::string Greeting() const = 0;
};

// A second contract, declared for GreeterService but not for LoudGreeter, which shows whether
// contracts carry over to a derived class.
class IFarewell {
public:
    virtual ~IFarewell() = default;
};

/// A service component that records its injection and creation hook.
class GreeterService : public Engine::Component, public IGreeter, public IFarewell {
public:
    static void Reflect(Engine::TypeBuilder<GreeterService>& t) { t.Field("m_greeting", &GreeterService::m_greeting); }
    void Inject(Orvik::DI::Resolver& resolver)
    {
        clock = resolver.Resolve<Clock>();
        // Records the greeting too, so "inject hi" shows that the template's field values are in
        // the copy before injection; the class default would give "inject hello".
        g_journal.push_back("inject " + m_greeting);
    }
    std::string Greeting() const override { return m_greeting; }

    std::shared_ptr<Clock> clock;
    std::string m_greeting = "hello";

protected:
    // Tells whether the clock was there when the hook ran, which pins injection before creation.
    void Awake() override { g_journal.push_back(std::string("awake ") + (clock ? "injected" : "not injected")); }
};

// Also an IFarewell through its base, but registered below with IGreeter alone, so the binding has
// to follow the declaration and not the class hierarchy.
class LoudGreeter final : public GreeterService {
public:
    static void Reflect(Engine::TypeBuilder<LoudGreeter>& t) { t.Base<GreeterService>(); }
};

// Known to the engine by name but given no contracts, which makes BindTemplate refuse it when it
// is passed as a GreeterService.
class UnlistedGreeter final : public GreeterService {
public:
    static void Reflect(Engine::TypeBuilder<UnlistedGreeter>& t) { t.Base<GreeterService>(); }
};

class GreeterInstaller final : public TemplateInstaller<GreeterService> {
public:
    static void Reflect(Engine::TypeBuilder<GreeterInstaller>& t) { t.Base<TemplateInstaller<GreeterService>>(); }
};

// As a root singleton it destroys its own object when another one is registered, which gives a
// copy that vanishes during its creation.
class SoleKeeper final : public Modules::Core::RootSingletonManager<SoleKeeper> {};

class CodeRecorder final : public Orvik::DI::CodeInstaller {
public:
    void InstallBindings(Container& container) override
    {
        g_journal.push_back("code installer");
        // The context builds its own container, so the Clock that GreeterService needs must be
        // bound there as well; the fixture's binding does not reach it.
        container.Bind<Clock>().ToSelf().AsSingle();
    }
};

class TemplateInstallerTest : public BootFixture {
protected:
    TemplateInstallerTest()
    {
        g_journal.clear();
        Engine::RegisterType<GreeterService>("BootGreeterService");
        Engine::RegisterType<LoudGreeter>("BootLoudGreeter");
        Engine::RegisterType<UnlistedGreeter>("BootUnlistedGreeter");
        Engine::RegisterType<GreeterInstaller>("BootGreeterInstaller");
        Engine::RegisterType<SoleKeeper>("BootSoleKeeper");
        Modules::Core::TemplateContracts::Register<GreeterService, IGreeter, IFarewell>();
        Modules::Core::TemplateContracts::Register<LoudGreeter, IGreeter>();
        container.Bind<Clock>().ToSelf().AsSingle();
    }

    template <class T>
    T& TemplateOf(const char* type, const char* greeting = "hi")
    {
        nlohmann::json component = {{"type", type}};
        // SoleKeeper has no such field, so its document leaves the greeting out.
        if (std::string(type) != "BootSoleKeeper") component["m_greeting"] = greeting;
        return *Template({{"name", "Greeter"}, {"components", {component}}}).GetComponent<T>();
    }

    /// A template object carrying a GreeterInstaller whose m_template is `templateComponent` (may be null).
    GreeterInstaller& InstallerTemplate(GreeterService* templateComponent)
    {
        Engine::GameObject& object = Template({{"name", "Installer"}, {"components", {{{"type", "BootGreeterInstaller"}}}}});
        auto* installer = object.GetComponent<GreeterInstaller>();
        installer->SetTemplate(templateComponent);
        return *installer;
    }

    Container container;
};

TEST_F(TemplateInstallerTest, BindTemplateBindsTheClassAndItsContractsToOneInjectedCopyMadeEagerly)
{
    GreeterService& templateComponent = TemplateOf<GreeterService>("BootGreeterService");
    TemplateInstaller<>::BindTemplate(container, &templateComponent);
    // Binding makes no copy, so code may still add bindings the copy depends on until
    // FinishInstall.
    EXPECT_TRUE(g_journal.empty());  // nothing is made before installation ends

    container.FinishInstall();
    EXPECT_EQ(g_journal, (Strings{"inject hi", "awake injected"}));

    std::shared_ptr<GreeterService> service = container.Resolve<GreeterService>();
    // Contract and class must lead to the same object. The cast gives the address of the interface
    // part, which can differ from that of the component.
    EXPECT_EQ(container.Resolve<IGreeter>().get(), static_cast<IGreeter*>(service.get()));
    EXPECT_EQ(container.Resolve<IFarewell>().get(), static_cast<IFarewell*>(service.get()));
    // The service is a live copy; the template stays apart and remains a template.
    EXPECT_NE(service.get(), &templateComponent);
    EXPECT_FALSE(service->GetGameObject().IsTemplate());
    EXPECT_EQ(service->Greeting(), "hi");
    EXPECT_EQ(service->GetGameObject().Name(), "Greeter");
    Engine::GameObject* context = service->GetGameObject().Parent();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->Name(), "ProjectContext");
    EXPECT_TRUE(context->SurvivesSceneLoad());
    EXPECT_EQ(context->Children().size(), 1u);  // only the copy: its holder is gone
}

TEST_F(TemplateInstallerTest, BindTemplateFollowsTheRuntimeClassOfTheTemplate)
{
    // The parameter type is GreeterService but the object is a LoudGreeter, and the runtime class
    // decides: LoudGreeter and its one contract are bound, while GreeterService and IFarewell are
    // not.
    TemplateInstaller<>::BindTemplate<GreeterService>(container, &TemplateOf<LoudGreeter>("BootLoudGreeter"));
    container.FinishInstall();
    EXPECT_TRUE(container.HasBinding<LoudGreeter>());
    EXPECT_EQ(container.Resolve<IGreeter>().get(), static_cast<IGreeter*>(container.Resolve<LoudGreeter>().get()));
    EXPECT_FALSE(container.HasBinding<GreeterService>());
    EXPECT_FALSE(container.HasBinding<IFarewell>());
}

TEST_F(TemplateInstallerTest, BindTemplateRefusesWhatItCannotBind)
{
    EXPECT_THROW(TemplateInstaller<>::BindTemplate<GreeterService>(container, nullptr), InjectionError);
    // A more derived class without declared contracts is refused, because binding it as
    // GreeterService alone would hide what it really is from the container.
    EXPECT_THROW(TemplateInstaller<>::BindTemplate<GreeterService>(container, &TemplateOf<UnlistedGreeter>("BootUnlistedGreeter")),
                 InjectionError);
    EXPECT_EQ(Lines(Engine::LogLevel::Error),
              (Strings{"BindTemplate of BootTest::GreeterService needs a template",
                       "The template component BootTest::UnlistedGreeter is more derived than BootTest::GreeterService: "
                       "declare its contracts with TemplateContracts::Register"}));
}

TEST_F(TemplateInstallerTest, UnregisteredClassBindsAsItself)
{
    // No contracts are declared here either, but the template's runtime class equals the parameter
    // type, so it can be bound as just itself.
    TemplateInstaller<>::BindTemplate(container, &TemplateOf<SoleKeeper>("BootSoleKeeper"));
    container.FinishInstall();
    // The template was named "Greeter"; the new name shows that the singleton's creation hook ran
    // on the copy.
    EXPECT_EQ(container.Resolve<SoleKeeper>()->GetGameObject().Name(), "SoleKeeper");
}

TEST_F(TemplateInstallerTest, CopyThatDestroysItselfWhileCreatedFailsWithAnError)
{
    // Registers first, which turns the copy made later into the duplicate that destroys itself.
    world.Create("Already there")->AddComponent<SoleKeeper>();
    TemplateInstaller<>::BindTemplate(container, &TemplateOf<SoleKeeper>("BootSoleKeeper"));
    // The copy is made eagerly, so the failure appears at the end of installation and not at the
    // first lookup.
    EXPECT_THROW(container.FinishInstall(), InjectionError);
    EXPECT_EQ(Lines(Engine::LogLevel::Error),
              (Strings{"The copy of the template of BootTest::SoleKeeper destroyed its component while it was created"}));
    EXPECT_EQ(world.GetWorld().FindObjectsOfType<SoleKeeper>().size(), 1u);
}

TEST_F(TemplateInstallerTest, ContextCopiesTheInstallerObjectFirstAndRunsTheCopyLast)
{
    GreeterInstaller& installer = InstallerTemplate(&TemplateOf<GreeterService>("BootGreeterService"));
    ProjectContext& context = ProjectContext::Instance();
    context.SetCodeInstallers({std::make_shared<CodeRecorder>()});
    // The link holds the installer on the template object; Build works with a copy of that object.
    context.SetTemplateInstallers({std::make_shared<Modules::Core::TemplateInstallerLink>(&installer)});
    context.Build();

    EXPECT_EQ(g_journal, (Strings{"code installer", "inject hi", "awake injected"}));
    Engine::GameObject& contextObject = Modules::Core::ProjectContextObject::Get();
    std::vector<std::string> children;
    for (Engine::GameObject* child : contextObject.Children()) children.push_back(child->Name());
    // Children appear in creation order: the copy of the installer object first, then the service
    // it bound.
    EXPECT_EQ(children, (Strings{"Installer", "Greeter"}));
    EXPECT_TRUE(context.GetContainer().HasBinding<GreeterService>());
}

TEST_F(TemplateInstallerTest, MissingTemplateOrInstallerFailsTheContextWithAnError)
{
    struct Case {
        const char* what;
        bool installerPresent;
        const char* error;
    };
    const Case cases[] = {
        {"installer without m_template", true, "Template installer GreeterInstaller on \"Installer\" has no template (m_template)"},
        {"empty entry", false, "The loader settings list a template installer that is missing or was destroyed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A context lasts beyond one case, so it is reset, and the log cleared, to let each case
        // build anew and see only its own error.
        ProjectContext::ResetForTests();
        world.Log().Clear();
        Engine::Handle<TemplateInstaller<>> entry;
        // Without this assignment the handle refers to nothing, which is the empty entry; with it
        // the installer exists but its m_template is null.
        if (c.installerPresent) entry = &InstallerTemplate(nullptr);
        ProjectContext::Instance().SetTemplateInstallers({std::make_shared<Modules::Core::TemplateInstallerLink>(entry)});
        EXPECT_THROW(ProjectContext::Instance().Build(), InjectionError);
        // A build that threw must not count as done.
        EXPECT_FALSE(ProjectContext::Instance().IsBuilt());
        EXPECT_EQ(Lines(Engine::LogLevel::Error), (Strings{c.error}));
    }
}

}  // namespace BootTest
