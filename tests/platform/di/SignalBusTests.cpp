/*
 * Checks that an installed signal bus is shared through its container, calls handlers in
 * subscription order and refuses undeclared signal types. The delivery test records calls as text,
 * while the refusal test uses a bus without a container and compares the logged errors.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/di/Container.h"
#include "platform/di/InjectionError.h"
#include "platform/di/SignalBus.h"
#include "platform/di/SignalBusInstaller.h"
#include "tests/support/LogCapture.h"

namespace DiTest {

using Engine::Testing::LogCapture;

struct LevelStarted {
    int level = 0;
};
struct NeverDeclared {};

TEST(SignalBusTest, InstalledBusIsOneSharedObjectThatDeliversInSubscriptionOrder)
{
    Orvik::DI::Container container;
    Orvik::DI::SignalBusInstaller::Install(container);
    std::shared_ptr<Orvik::DI::SignalBus> bus = container.Resolve<Orvik::DI::SignalBus>();
    EXPECT_EQ(container.Resolve<Orvik::DI::SignalBus>(), bus);

    bus->DeclareSignal<LevelStarted>();
    std::vector<std::string> calls;
    // Captured by reference because the id is known only after the first handler has been
    // subscribed.
    std::size_t second = 0;
    bus->Subscribe<LevelStarted>([&](const LevelStarted& signal) {
        calls.push_back("first " + std::to_string(signal.level));
        bus->Unsubscribe(second);  // still called in this dispatch
    });
    second = bus->Subscribe<LevelStarted>([&](const LevelStarted& signal) { calls.push_back("second " + std::to_string(signal.level)); });
    bus->Fire(LevelStarted{4});
    bus->Fire(LevelStarted{5});
    // Signal 4 reaches both handlers although the first removes the second midway; signal 5
    // reaches only the first, whose repeated Unsubscribe does no harm.
    EXPECT_EQ(calls, (std::vector<std::string>{"first 4", "second 4", "first 5"}));
}

TEST(SignalBusTest, UndeclaredSignalsAreRefused)
{
    LogCapture log;
    Orvik::DI::SignalBus bus;
    EXPECT_THROW(bus.Fire(NeverDeclared{}), Orvik::DI::InjectionError);
    // Subscribing needs a declaration just as firing does.
    EXPECT_THROW(bus.Subscribe<NeverDeclared>([](const NeverDeclared&) {}), Orvik::DI::InjectionError);
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Signal DiTest::NeverDeclared was not declared",
                                                      "Signal DiTest::NeverDeclared was not declared"}));
}

}  // namespace DiTest
