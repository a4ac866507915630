/*
 * Checks how a DI container builds factories and what their Create calls do. The fixture binds
 * IClock as a single instance, so a test can prove injection by comparing a product's clock with
 * the one the container resolves. Product and Labelled are built by their own nested factories,
 * while KindFactory makes an abstract type and depends on a custom factory or a method given at
 * binding time. Failures are checked twice, as a thrown InjectionError and as the exact text
 * logged.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/di/Container.h"
#include "platform/di/Factory.h"
#include "platform/di/IFactory.h"
#include "platform/di/InjectionError.h"
#include "tests/support/LogCapture.h"

namespace DiTest {

using Engine::Testing::LogCapture;

using Orvik::DI::Container;
using Orvik::DI::Dependencies;
using Orvik::DI::InjectionError;
using Orvik::DI::Resolver;

class IClock {
public:
    virtual ~IClock() = default;
};
class Clock : public IClock {};

enum class Kind { First = 0, Second = 1 };

class Product {
public:
    virtual ~Product() = default;
    std::shared_ptr<IClock> clock;
    // Product is default-constructed and gets its clock here afterwards, whereas Labelled receives
    // its clock through the constructor.
    void Inject(Resolver& resolver) { clock = resolver.Resolve<IClock>(); }
    // Product is still incomplete at this point, so the base template's class definition must not
    // need its size or members.
    class Factory : public Orvik::DI::Factory<Product> {};
};

// A factory argument comes before the declared dependencies.
class Labelled {
public:
    using InjectConstructor = Dependencies<IClock>;
    Labelled(std::string label, std::shared_ptr<IClock> clock) : label(std::move(label)), clock(std::move(clock)) {}
    std::string label;
    std::shared_ptr<IClock> clock;
    class Factory : public Orvik::DI::Factory<Labelled, std::string> {};
};

class Abstract {
public:
    virtual ~Abstract() = default;
    virtual Kind GetKind() const = 0;
};
class FirstKind : public Abstract {
public:
    Kind GetKind() const override { return Kind::First; }
};
// Abstract has a pure virtual method, so this factory cannot construct its product by itself.
class KindFactory : public Orvik::DI::Factory<Abstract, Kind> {};

// Derives from IFactory, not from KindFactory: tests resolve KindFactory, and its Create calls end
// up here.
class CustomKindFactory : public Orvik::DI::IFactory<Abstract, Kind> {
public:
    CustomKindFactory() { ++s_made; }
    void Inject(Resolver& resolver) { clock = resolver.Resolve<IClock>(); }
    std::shared_ptr<Abstract> Create(Kind kind) override
    {
        if (kind == Kind::First) return std::make_shared<FirstKind>();
        return nullptr;
    }
    std::shared_ptr<IClock> clock;
    // Being static, the count survives from one test to the next, which is why SetUp zeroes it.
    static inline int s_made = 0;
};

class FactoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CustomKindFactory::s_made = 0;
        container.Bind<IClock>().To<Clock>().AsSingle();
    }
    // Declared before the container, so it is constructed first and destroyed last.
    LogCapture log;
    Container container;
};

TEST_F(FactoryTest, EachCallMakesANewInjectedProduct)
{
    container.BindFactory<Product::Factory>();
    std::shared_ptr<Product::Factory> factory = container.Resolve<Product::Factory>();
    // The factory itself is shared: resolving it again gives the same object, and only its
    // products are new.
    EXPECT_EQ(container.Resolve<Product::Factory>(), factory);
    std::shared_ptr<Product> first = factory->Create();
    std::shared_ptr<Product> second = factory->Create();
    EXPECT_NE(first, second);
    EXPECT_EQ(first->clock, container.Resolve<IClock>());
    EXPECT_EQ(second->clock, first->clock);
}

TEST_F(FactoryTest, ArgumentReachesTheConstructorBeforeDependencies)
{
    container.BindFactory<Labelled::Factory>();
    std::shared_ptr<Labelled> made = container.Resolve<Labelled::Factory>()->Create("loader");
    EXPECT_EQ(made->label, "loader");
    EXPECT_EQ(made->clock, container.Resolve<IClock>());
}

TEST_F(FactoryTest, CustomFactoryIsMadeAndInjectedOnceAndGetsEveryCall)
{
    container.BindFactory<KindFactory>().FromFactory<CustomKindFactory>();
    std::shared_ptr<KindFactory> factory = container.Resolve<KindFactory>();
    EXPECT_EQ(factory->Create(Kind::First)->GetKind(), Kind::First);
    // A null product is a valid answer and is passed through without an exception.
    EXPECT_EQ(factory->Create(Kind::Second), nullptr);
    EXPECT_EQ(CustomKindFactory::s_made, 1);
}

TEST_F(FactoryTest, MethodFactoryRunsTheMethodForEachCall)
{
    std::vector<Kind> asked;
    // The explicit return type is needed because the lambda would otherwise return a pointer to
    // FirstKind instead of Abstract.
    container.BindFactory<KindFactory>().FromMethod([&asked](Resolver&, Kind kind) -> std::shared_ptr<Abstract> {
        asked.push_back(kind);
        return std::make_shared<FirstKind>();
    });
    container.Resolve<KindFactory>()->Create(Kind::Second);
    EXPECT_EQ(asked, std::vector<Kind>{Kind::Second});
}

TEST_F(FactoryTest, FactoryOfAnAbstractProductNeedsACustomFactoryOrMethod)
{
    container.BindFactory<KindFactory>();
    // Binding alone is accepted; the error comes when the factory is resolved, before any Create
    // call.
    EXPECT_THROW(container.Resolve<KindFactory>(), InjectionError);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Factory DiTest::KindFactory cannot construct DiTest::Abstract: "
                                                     "bind it with FromFactory or FromMethod"});
}

TEST_F(FactoryTest, ProductWithAMissingDependencyNamesTheFactoryInTheChain)
{
    // Has no IClock binding, unlike the fixture's container, so Product::Inject cannot be
    // satisfied.
    Container bare;
    bare.BindFactory<Product::Factory>();
    EXPECT_THROW(bare.Resolve<Product::Factory>()->Create(), InjectionError);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Missing binding for DiTest::IClock, required by "
                                                     "DiTest::Product::Factory (DiTest::Product)"});
}

TEST_F(FactoryTest, FactoryWithoutAContainerOrPastItsContainerFails)
{
    Product::Factory loose;
    EXPECT_THROW(loose.Create(), InjectionError);

    std::shared_ptr<Product::Factory> survivor;
    {
        Container shortLived;
        shortLived.BindFactory<Product::Factory>();
        // The shared pointer keeps the factory alive past the block but not its container, and
        // Create must detect that.
        survivor = shortLived.Resolve<Product::Factory>();
    }
    EXPECT_THROW(survivor->Create(), InjectionError);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{"Factory DiTest::Product::Factory was not made by a container",
                                        "Factory DiTest::Product::Factory was used after its container was destroyed"}));
}

}  // namespace DiTest
