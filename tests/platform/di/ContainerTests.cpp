/*
 * Pins down the dependency injection container: what each lifetime shares, how constructors and
 * Inject methods get their dependencies, what errors say and in which order FinishInstall works.
 * Bind records a statement, objects are made on a request or at FinishInstall, and binding is
 * refused after that. Construction counters, a class with two bases and a global event list make
 * the results visible. The wiring tests build on the same fixture and add the IB binding that
 * their waiters need.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/di/Container.h"
#include "platform/di/IInitializable.h"
#include "platform/di/InjectionError.h"
#include "tests/support/LogCapture.h"

namespace DiTest {

using Engine::Testing::LogCapture;

using Orvik::DI::All;
using Orvik::DI::Container;
using Orvik::DI::Dependencies;
using Orvik::DI::InjectionError;
using Orvik::DI::Optional;
using Orvik::DI::Resolver;

class IA {
public:
    virtual ~IA() = default;
};
class IB {
public:
    virtual ~IB() = default;
    int b = 0;
};
class IMissing {
public:
    virtual ~IMissing() = default;
};

// IB sits at a non-zero offset, so a lost pointer adjustment shows as a wrong address.
class Both : public IA, public IB {
public:
    Both() { ++s_made; }
    // Shared by the whole process, so the fixture sets it back to zero before each test.
    static inline int s_made = 0;
};

class Leaf : public IA {};

// Constructor injection: required, optional and list dependencies, in declared order.
class Needy {
public:
    using InjectConstructor = Dependencies<IB, Optional<IMissing>, All<IA>>;
    // The parameters follow the dependency list one for one: a plain entry gives a pointer, an
    // Optional one a pointer that may be null, and an All one a vector.
    Needy(std::shared_ptr<IB> b, std::shared_ptr<IMissing> missing, std::vector<std::shared_ptr<IA>> all)
        : b(std::move(b)), missing(std::move(missing)), all(std::move(all))
    {
    }
    std::shared_ptr<IB> b;
    std::shared_ptr<IMissing> missing;
    std::vector<std::shared_ptr<IA>> all;
};

// Method injection with members kept private, as framework services do.
class Members {
public:
    bool AutoStart() const { return m_autoStart; }
    const std::shared_ptr<IB>& B() const { return m_b; }
    const std::shared_ptr<IMissing>& Missing() const { return m_missing; }
    const std::vector<std::shared_ptr<IA>>& List() const { return m_list; }

private:
    // Inject is private here, so the container can reach it only through this friend.
    friend class Orvik::DI::InjectAccess;
    void Inject(Resolver& resolver)
    {
        // The result is empty when no flag with this identifier is bound, and the member then
        // keeps its default of true.
        if (auto value = resolver.TryResolve<bool>("AutoStartWaiters")) m_autoStart = *value;
        m_b = resolver.Resolve<IB>();
        m_missing = resolver.TryResolve<IMissing>();
        m_list = resolver.ResolveAll<IA>();
    }
    bool m_autoStart = true;
    std::shared_ptr<IB> m_b;
    std::shared_ptr<IMissing> m_missing;
    std::vector<std::shared_ptr<IA>> m_list;
};

template <class T>
const void* Whole(const std::shared_ptr<T>& object)
{
    // A dynamic_cast to void gives the address of the complete object, so an IA and an IB pointer
    // into the same Both compare equal although their own addresses differ. It needs a polymorphic
    // T.
    return dynamic_cast<const void*>(object.get());
}

class ContainerTest : public ::testing::Test {
protected:
    void SetUp() override { Both::s_made = 0; }
    Container container;
    LogCapture log;
};

TEST_F(ContainerTest, SingleIsOneObjectPerImplementationAcrossBindings)
{
    container.Bind<IA>().To<Both>().AsSingle();
    container.Bind<IB>().To<Both>().AsSingle();
    std::shared_ptr<IA> a = container.Resolve<IA>();
    std::shared_ptr<IB> b = container.Resolve<IB>();
    EXPECT_EQ(Whole(a), Whole(b));
    // Goes from the IA pointer to the whole object and from there to its IB part. A pointer handed
    // out without that adjustment would fail here even though the object is the right one.
    EXPECT_EQ(b.get(), static_cast<IB*>(dynamic_cast<Both*>(a.get())));
    EXPECT_EQ(container.Resolve<IA>(), a);
    EXPECT_EQ(Both::s_made, 1);
}

TEST_F(ContainerTest, CachedIsOneObjectPerStatementSharedByItsContracts)
{
    container.Bind<IA, IB>().To<Both>().AsCached();
    // A second statement for the same class has a cache of its own, unlike AsSingle. Both is
    // therefore made twice: once for IA and IB together and once for itself.
    container.Bind<Both>().ToSelf().AsCached();
    std::shared_ptr<IA> a = container.Resolve<IA>();
    std::shared_ptr<IB> b = container.Resolve<IB>();
    EXPECT_EQ(Whole(a), Whole(b));
    EXPECT_EQ(b.get(), static_cast<IB*>(dynamic_cast<Both*>(a.get())));
    EXPECT_NE(Whole(container.Resolve<Both>()), Whole(a));
    EXPECT_EQ(container.Resolve<Both>(), container.Resolve<Both>());
    EXPECT_EQ(Both::s_made, 2);
}

TEST_F(ContainerTest, TransientMakesANewObjectPerRequest)
{
    container.Bind<IA>().To<Both>();
    // Both results are alive during the comparison, so the second object cannot reuse the address
    // of the first.
    EXPECT_NE(container.Resolve<IA>(), container.Resolve<IA>());
    EXPECT_EQ(Both::s_made, 2);
}

TEST_F(ContainerTest, LazyBindingsWaitForARequestEagerOnesAreMadeAtFinish)
{
    container.Bind<IA>().To<Both>().AsCached();
    container.Bind<IB>().To<Both>().AsCached().Eager();
    EXPECT_EQ(Both::s_made, 0);
    // Makes the eager IB object alone, so the count goes from 0 to 1. Resolving IB then uses the
    // cached object, and the request for IA brings the count to 2.
    container.FinishInstall();
    EXPECT_EQ(Both::s_made, 1);
    container.Resolve<IB>();
    EXPECT_EQ(Both::s_made, 1);
    container.Resolve<IA>();
    EXPECT_EQ(Both::s_made, 2);
}

TEST_F(ContainerTest, InstanceBindingHandsOutThatObject)
{
    auto both = std::make_shared<Both>();
    // Even as transient, an instance binding returns the given object, for there is nothing to
    // make anew.
    container.Bind<IA, IB>().FromInstance(both).AsTransient();
    EXPECT_EQ(container.Resolve<IA>().get(), static_cast<IA*>(both.get()));
    EXPECT_EQ(container.Resolve<IB>().get(), static_cast<IB*>(both.get()));
}

TEST_F(ContainerTest, ConstructorReceivesDeclaredDependencies)
{
    auto b = std::make_shared<Both>();
    container.BindInstance<IB>(b);
    // Two plain bindings of one contract are fine for a list, which takes them in binding order. A
    // request for a single IA would be ambiguous here.
    container.Bind<IA>().To<Leaf>();
    container.Bind<IA>().To<Both>();
    container.Bind<Needy>().ToSelf();
    std::shared_ptr<Needy> needy = container.Resolve<Needy>();
    EXPECT_EQ(needy->b.get(), static_cast<IB*>(b.get()));
    EXPECT_EQ(needy->missing, nullptr);
    ASSERT_EQ(needy->all.size(), 2u);
    EXPECT_NE(dynamic_cast<Leaf*>(needy->all[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<Both*>(needy->all[1].get()), nullptr);
}

TEST_F(ContainerTest, InjectMethodFillsRequiredOptionalIdentifiedAndListMembers)
{
    container.Bind<IB>().To<Both>().AsCached();
    container.BindValue(true);  // no identifier: must not be taken for the identified flag
    container.BindValue(false).WithId("AutoStartWaiters");
    container.Bind<IA>().To<Both>().WithId("Other");  // identified: not part of the plain list
    container.Bind<IA>().To<Leaf>();
    container.Bind<Members>().ToSelf();
    std::shared_ptr<Members> members = container.Resolve<Members>();
    EXPECT_FALSE(members->AutoStart());
    // Holds because IB is cached; with a transient binding the member and this request would get
    // different objects.
    EXPECT_EQ(members->B(), container.Resolve<IB>());
    EXPECT_EQ(members->Missing(), nullptr);
    ASSERT_EQ(members->List().size(), 1u);
    EXPECT_NE(dynamic_cast<Leaf*>(members->List()[0].get()), nullptr);
}

TEST_F(ContainerTest, OptionalMembersKeepTheirDefaultsWhenNothingIsBound)
{
    container.Bind<IB>().To<Both>();
    // Members has no binding of its own in this test: Instantiate makes it directly and still runs
    // its Inject, which is why the required IB is bound above.
    std::shared_ptr<Members> members = container.Instantiate<Members>();
    EXPECT_TRUE(members->AutoStart());
    EXPECT_TRUE(members->List().empty());
    EXPECT_TRUE(container.ResolveAll<IMissing>().empty());
}

TEST_F(ContainerTest, IdentifiedAndPlainBindingsAreSeparate)
{
    container.Bind<IA>().To<Both>().WithId("Ads");
    // An identified binding does not answer a plain request, and TryResolve reports that with null
    // instead of an error.
    EXPECT_EQ(container.TryResolve<IA>(), nullptr);
    EXPECT_FALSE(container.HasBinding<IA>());
    EXPECT_TRUE(container.HasBinding<IA>("Ads"));
    EXPECT_NE(container.Resolve<IA>("Ads"), nullptr);
}

TEST_F(ContainerTest, RuntimeTypeLookupReturnsTheContractPointer)
{
    auto both = std::make_shared<Both>();
    container.BindInstance<IB>(both);
    std::shared_ptr<void> found = container.TryResolve(std::type_index(typeid(IB)));
    // A void pointer carries no type to adjust by, so it must already hold the IB address; a
    // caller that casts it back to IB would otherwise get a wrong pointer.
    EXPECT_EQ(found.get(), static_cast<void*>(static_cast<IB*>(both.get())));
    EXPECT_EQ(container.TryResolve(std::type_index(typeid(IMissing))), nullptr);
}

// ---- Errors: one type, a message that names the fix, the same text in the log. ----

class ICycleA {
public:
    virtual ~ICycleA() = default;
};
class ICycleB {
public:
    virtual ~ICycleB() = default;
};
class CycleA : public ICycleA {
public:
    using InjectConstructor = Dependencies<ICycleB>;
    explicit CycleA(std::shared_ptr<ICycleB>) {}
};
class CycleB : public ICycleB {
public:
    // Runs while CycleA is still waiting for its constructor argument, so this request comes back
    // to a binding that is already being resolved.
    void Inject(Resolver& resolver) { resolver.Resolve<ICycleA>(); }
};
class NeedsMissing : public IA {
public:
    using InjectConstructor = Dependencies<IMissing>;
    explicit NeedsMissing(std::shared_ptr<IMissing>) {}
};
// Stands between the request and the failing dependency, so the reported chain has more than one
// link.
class Middle {
public:
    using InjectConstructor = Dependencies<IA>;
    explicit Middle(std::shared_ptr<IA>) {}
};

// The name becomes part of the test's name, run provokes the error in a new container, and message
// is the complete expected text.
struct ErrorCase {
    const char* name;
    std::function<void(Container&)> run;
    std::string message;
};

class ContainerErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ContainerErrorTest, ThrowsAndLogsTheMessage)
{
    LogCapture log;
    Container container;
    try {
        GetParam().run(container);
        // Reached only when run returns normally. An exception of another type is not caught here
        // and fails the test as well.
        FAIL() << "no error raised";
    } catch (const InjectionError& error) {
        EXPECT_EQ(error.what(), GetParam().message);
    }
    // Exactly one entry is expected, so an error that passes through several nested requests must
    // be logged once and not at each level.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{GetParam().message});
}

// GoogleTest builds the test names from the last argument, so the case names must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContainerErrorTest,
    ::testing::Values(
        // Asked for directly: the contract alone.
        ErrorCase{"MissingDirect", [](Container& c) { c.Resolve<IMissing>(); }, "Missing binding for DiTest::IMissing"},
        // Asked for deep in a graph: the chain that asked, root first.
        ErrorCase{"MissingInChain",
                  [](Container& c) {
                      // The chain shows a contract followed by its implementation in brackets when
                      // the two differ. Middle is bound to itself and stands alone, while IA is
                      // followed by NeedsMissing.
                      c.Bind<IA>().To<NeedsMissing>();
                      c.Bind<Middle>().ToSelf();
                      c.Resolve<Middle>();
                  },
                  "Missing binding for DiTest::IMissing, required by DiTest::Middle -> DiTest::IA (DiTest::NeedsMissing)"},
        // An identifier is part of what is missing.
        ErrorCase{"MissingWithIdentifier",
                  [](Container& c) {
                      // A plain bool is bound, yet it must not stand in for the identified one.
                      c.BindValue(true);
                      c.Resolve<bool>("AutoStartWaiters");
                  },
                  "Missing binding for bool with identifier \"AutoStartWaiters\""},
        // Constructor on one side, injection method on the other.
        ErrorCase{"Cycle",
                  [](Container& c) {
                      c.Bind<ICycleA>().To<CycleA>().AsSingle();
                      c.Bind<ICycleB>().To<CycleB>().AsSingle();
                      // CycleA needs ICycleB, and the Inject method of CycleB asks for ICycleA
                      // again. The message repeats the first link at its end to close the circle.
                      c.Resolve<ICycleA>();
                  },
                  "Dependency cycle: DiTest::ICycleA (DiTest::CycleA) -> DiTest::ICycleB (DiTest::CycleB) -> "
                  "DiTest::ICycleA (DiTest::CycleA)"},
        ErrorCase{"Ambiguous",
                  [](Container& c) {
                      c.Bind<IA>().To<Leaf>();
                      c.Bind<IA>().To<Both>();
                      // TryResolve forgives a missing binding, but two matching ones are still an
                      // error.
                      c.TryResolve<IA>();
                  },
                  "Ambiguous binding for DiTest::IA: 2 bindings match"},
        ErrorCase{"BindAfterFinish",
                  [](Container& c) {
                      c.FinishInstall();
                      c.Bind<IA>().To<Leaf>();
                  },
                  "Cannot bind DiTest::IA after installation has finished"},
        ErrorCase{"MethodMadeNothing",
                  [](Container& c) {
                      // The lambda's return type gives the implementation, so the message can name
                      // Leaf although the pointer is null.
                      c.Bind<IA>().FromMethod([](Resolver&) { return std::shared_ptr<Leaf>(); });
                      c.Resolve<IA>();
                  },
                  "The binding of DiTest::IA to DiTest::Leaf made no object, required by DiTest::IA (DiTest::Leaf)"}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

TEST_F(ContainerTest, AFailedResolutionLeavesTheContainerUsable)
{
    container.Bind<IA>().To<NeedsMissing>();
    container.Bind<IB>().To<Both>();
    // The record of requests in progress has to be unwound when this throws; otherwise the
    // requests below could be reported as part of the old chain.
    EXPECT_THROW(container.Resolve<IA>(), InjectionError);
    // Binding is still allowed, since installation has not finished. The method passes a null IA
    // because the bound one cannot be made.
    container.Bind<Middle>().FromMethod([](Resolver&) { return std::make_shared<Middle>(nullptr); });
    EXPECT_NE(container.Resolve<IB>(), nullptr);
    EXPECT_NE(container.Resolve<Middle>(), nullptr);
}

// ---- Wiring at FinishInstall: queued injections, eager creations, initialise hooks. ----

std::vector<std::string> g_events;

class Waiter {
public:
    virtual ~Waiter() = default;
    virtual void Inject(Resolver& resolver)
    {
        b = resolver.Resolve<IB>();
        g_events.push_back("inject waiter");
    }
    std::shared_ptr<IB> b;
};
class DerivedWaiter : public Waiter {
public:
    void Inject(Resolver& resolver) override
    {
        // The container makes one virtual call, which lands here, and the base part runs only
        // through this line. One injection therefore leaves two events.
        Waiter::Inject(resolver);
        g_events.push_back("inject derived");
    }
};

class EagerService {
public:
    EagerService() { g_events.push_back("make eager"); }
};

// Leaves an event at each stage, from construction through injection to initialisation, so the
// tests can compare the exact order.
class Hooked : public Orvik::DI::IInitializable {
public:
    explicit Hooked(std::string name = "hooked") : m_name(std::move(name)) { g_events.push_back("make " + m_name); }
    void Inject(Resolver&) { g_events.push_back("inject " + m_name); }
    void Initialize() override { g_events.push_back("initialize " + m_name); }

private:
    std::string m_name;
};
class SecondHooked : public Hooked {
public:
    // The container makes this class without arguments, so the name that sets its events apart is
    // fixed here.
    SecondHooked() : Hooked("second") {}
};

class WiringTest : public ContainerTest {
protected:
    void SetUp() override
    {
        ContainerTest::SetUp();
        // The list is global and would otherwise still hold the events of the test before.
        g_events.clear();
        // Cached, so a test can compare the IB that a waiter received with the one it resolves
        // itself.
        container.Bind<IB>().To<Both>().AsCached();
    }
};

TEST_F(WiringTest, FinishRunsQueuedInjectionsThenEagerCreationsThenInitialiseHooksInBindingOrder)
{
    container.Bind<Hooked>().ToSelf().AsSingle();  // lazy, yet made for its hook
    container.Bind<SecondHooked>().ToSelf().AsCached().Eager();
    container.Bind<EagerService>().ToSelf().AsCached().Eager();
    container.QueueForInject(std::make_shared<Waiter>());
    EXPECT_TRUE(g_events.empty());
    // The queued waiter comes first, then the eager objects in binding order, then Hooked, which
    // nobody asked for but which has a hook to run. The hooks follow when all objects exist, again
    // in binding order: Hooked before SecondHooked, although the latter was made earlier.
    container.FinishInstall();
    EXPECT_EQ(g_events, (std::vector<std::string>{"inject waiter", "make second", "inject second", "make eager",
                                                  "make hooked", "inject hooked", "initialize hooked",
                                                  "initialize second"}));
    // A second call has nothing left to do, so the eight events stay eight.
    container.FinishInstall();
    EXPECT_EQ(g_events.size(), 8u);
}

TEST_F(WiringTest, AnObjectReachedByTwoBindingsIsInitialisedOnce)
{
    container.Bind<Hooked>().ToSelf().AsSingle();
    // Both statements lead to the one shared Hooked object. The hooks are gathered from the
    // bindings, so it turns up twice and must still be initialised once.
    container.Bind<Orvik::DI::IInitializable>().To<Hooked>().AsSingle();
    container.Bind<SecondHooked>().ToSelf();  // transient: never initialised
    container.FinishInstall();
    EXPECT_EQ(g_events, (std::vector<std::string>{"make hooked", "inject hooked", "initialize hooked"}));
}

TEST_F(WiringTest, QueuedInstanceIsInjectedOnceAtItsFirstHandOutThroughItsBaseInjectMethod)
{
    auto waiter = std::make_shared<DerivedWaiter>();
    container.BindInstance<Waiter>(waiter);
    // The same object is queued under its base type and then under its own type; the container has
    // to see that it is one object.
    container.QueueForInject(std::shared_ptr<Waiter>(waiter));
    container.QueueForInject(waiter);
    // Installation has not finished yet. Handing out the queued instance is what injects it, so
    // its IB is already set when the caller gets it.
    EXPECT_EQ(container.ResolveAll<Waiter>().front()->b, container.Resolve<IB>());
    EXPECT_EQ(g_events, (std::vector<std::string>{"inject waiter", "inject derived"}));
    container.FinishInstall();
    EXPECT_EQ(g_events.size(), 2u);
}

TEST_F(WiringTest, InstancesQueuedAfterFinishAreInjectedAtOnce)
{
    container.FinishInstall();
    auto waiter = std::make_shared<Waiter>();
    // FinishInstall has already run and does nothing when repeated, so the injection has to take
    // place within this call.
    container.QueueForInject(waiter);
    EXPECT_EQ(waiter->b, container.Resolve<IB>());
}

}  // namespace DiTest
