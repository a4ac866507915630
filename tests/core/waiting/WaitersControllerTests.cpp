/*
 * Checks how the waiters controller collects the bound waiters into one sequence command, when it
 * builds that sequence, and how the sequence runs. Each test adds waiters, then installs the
 * container, then asks the controller for the loader and runs it. Waiters write to a shared
 * journal when they are asked for a command and again when that command runs, so the journal shows
 * both the moment and the order of each. Captured log lines tell a fresh build from a repeated
 * request.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/commands/AbstractCommand.h"
#include "core/commands/ActionCommand.h"
#include "core/commands/CustomMacroCommandsFactory.h"
#include "core/commands/MacroCommandsFactory.h"
#include "core/commands/ParallelCommand.h"
#include "core/commands/SequenceCommand.h"
#include "core/utils/IOrder.h"
#include "core/waiting/IWaitersController.h"
#include "core/waiting/WaitersController.h"
#include "core/waiting/Waiting.h"
#include "engine/log/Log.h"
#include "platform/di/Container.h"
#include "tests/support/LogCapture.h"

namespace WaitingTest {

using namespace Modules::Core;
using Strings = std::vector<std::string>;

// An empty service whose only use is to show whether a waiter has been injected.
class IClock {
public:
    virtual ~IClock() = default;
};
class Clock : public IClock {};

/// A waiter asset whose command records its start and reports as told (or that supplies no command).
class RecordingWaiting : public Waiting {
public:
    enum class Outcome { Succeed, Fail, None };
    // The journal is held by reference and must outlive the waiter.
    RecordingWaiting(std::string name, Outcome outcome, Strings& journal) : m_name(std::move(name)), m_outcome(outcome), m_journal(journal) {}

    void Inject(Orvik::DI::Resolver& resolver) override { clock = resolver.Resolve<IClock>(); }

    std::shared_ptr<AbstractCommand> GetWaiter() override
    {
        // The entry is marked if no clock was resolved yet, so a test that compares the journal
        // also checks that injection came before this call.
        m_journal.push_back("get " + m_name + (clock ? "" : " (not injected)"));
        if (m_outcome == Outcome::None) return nullptr;
        // The command captures the bare pointer to this waiter, so the waiter must still be alive
        // when the command executes. It reports its result before Execute returns.
        return std::make_shared<ActionCommand>([this](ActionCommand::Callback done) {
            m_journal.push_back("run " + m_name);
            done(m_outcome == Outcome::Succeed);
        });
    }

    std::shared_ptr<IClock> clock;

private:
    std::string m_name;
    Outcome m_outcome;
    Strings& m_journal;
};

class OrderedWaiting : public RecordingWaiting, public Orvik::Core::Utils::IOrder {
public:
    OrderedWaiting(std::string name, int order, Strings& journal) : RecordingWaiting(std::move(name), Outcome::Succeed, journal), m_order(order) {}
    std::int32_t Order() const override { return m_order; }

private:
    int m_order;
};

using Outcome = RecordingWaiting::Outcome;

/// Wires the container as the core installer and the loader settings do: command factories, the
/// waiters (instance bindings queued for injection) and the eager single controller.
class WaitersTest : public ::testing::Test {
protected:
    // Call this before Install: that finishes the installation and creates the eager controller,
    // which by default asks the waiters for their commands right away.
    void AddWaiter(std::shared_ptr<Waiting> waiting)
    {
        container.Bind<IWaiter>().FromInstance(waiting);
        container.QueueForInject(waiting);
    }

    std::shared_ptr<IWaitersController> Install(std::optional<bool> autoStart = std::nullopt)
    {
        container.Bind<IClock>().To<Clock>().AsSingle();
        container.BindFactory<MacroCommandsFactory>().FromFactory<CustomMacroCommandsFactory>();
        container.BindFactory<SequenceCommand::Factory>();
        container.BindFactory<ParallelCommand::Factory>();
        container.BindFactory<ActionCommand::Factory>();
        // Without a value nothing is bound under this id and the controller falls back to its own
        // default, which is to build the loader at start up.
        if (autoStart) container.BindValue(*autoStart).WithId(WaitersController::AUTO_START_WAITERS_ID);
        container.Bind<IWaitersController>().To<WaitersController>().AsSingle().Eager();
        container.FinishInstall();
        return container.Resolve<IWaitersController>();
    }

    /// Executes the loader and returns its reports.
    std::vector<bool> Run(const std::shared_ptr<AbstractCommand>& loader)
    {
        // Reports are collected in a list, so a loader that completed twice, or not at all, would
        // show up as a wrong length.
        std::vector<bool> reports;
        // Subscribe before executing, because these commands complete inside Execute. The handler
        // refers to the local list, so the loader must not report after this method has returned.
        loader->SubscribeCompleted(CompletedHandler([&reports](ICommand&, bool result) { reports.push_back(result); }));
        loader->Execute();
        return reports;
    }

    Strings Logged() const { return m_log.Sink().Texts(); }

    Orvik::DI::Container container;
    Strings journal;

private:
    Engine::Testing::LogCapture m_log;
};

TEST_F(WaitersTest, LoaderIsBuiltAtStartUpButNotRun)
{
    AddWaiter(std::make_shared<RecordingWaiting>("a", Outcome::Succeed, journal));
    AddWaiter(std::make_shared<RecordingWaiting>("b", Outcome::Succeed, journal));
    std::shared_ptr<IWaitersController> controller = Install();
    EXPECT_EQ(journal, (Strings{"get a", "get b"}));  // injected before being asked
    EXPECT_TRUE(Logged().empty());

    std::shared_ptr<AbstractCommand> loader = controller->GetWaitersLoader();
    // The same object has to come back on each request. The loader was already built at start up,
    // so both requests log that it exists, hence two lines below.
    EXPECT_EQ(controller->GetWaitersLoader(), loader);
    EXPECT_EQ(Logged(), (Strings{"Return existing waiter", "Return existing waiter"}));
    // A sequence runs its commands one after another, which the order of the journal relies on.
    EXPECT_NE(dynamic_cast<SequenceCommand*>(loader.get()), nullptr);
    EXPECT_FALSE(loader->IsCompleted());

    EXPECT_EQ(Run(loader), std::vector<bool>{true});
    EXPECT_EQ(journal, (Strings{"get a", "get b", "run a", "run b"}));  // GetWaiter is never asked again
}

TEST_F(WaitersTest, WithoutWaitersTheLoaderIsAnEmptySequenceThatSucceedsAtOnce)
{
    std::shared_ptr<IWaitersController> controller = Install();
    EXPECT_EQ(Run(controller->GetWaitersLoader()), std::vector<bool>{true});
}

TEST_F(WaitersTest, AutoStartBoundToFalseDefersTheBuildToTheFirstRequest)
{
    AddWaiter(std::make_shared<RecordingWaiting>("a", Outcome::Succeed, journal));
    std::shared_ptr<IWaitersController> controller = Install(false);
    EXPECT_TRUE(journal.empty());
    std::shared_ptr<AbstractCommand> loader = controller->GetWaitersLoader();
    EXPECT_EQ(journal, Strings{"get a"});
    // The first request builds the loader and logs nothing; only the second finds an existing one.
    EXPECT_TRUE(Logged().empty());
    EXPECT_EQ(controller->GetWaitersLoader(), loader);
    EXPECT_EQ(Logged(), Strings{"Return existing waiter"});
}

TEST_F(WaitersTest, WaitersRunByDeclaredOrderAndThoseWithoutCommandAreSkipped)
{
    // The waiters are added out of order on purpose. The one named "none" has a command but
    // declares no order, so it counts as 0 and runs between -5 and 3. The one named "empty"
    // returns a null command and must leave no gap or failure.
    AddWaiter(std::make_shared<OrderedWaiting>("three", 3, journal));
    AddWaiter(std::make_shared<RecordingWaiting>("none", Outcome::Succeed, journal));
    AddWaiter(std::make_shared<RecordingWaiting>("empty", Outcome::None, journal));
    AddWaiter(std::make_shared<OrderedWaiting>("minus five", -5, journal));
    std::shared_ptr<IWaitersController> controller = Install();
    // Drops the "get" entries written during Install, so that only the runs are compared.
    journal.clear();
    EXPECT_EQ(Run(controller->GetWaitersLoader()), std::vector<bool>{true});
    EXPECT_EQ(journal, (Strings{"run minus five", "run none", "run three"}));
}

TEST_F(WaitersTest, AFailingWaiterStopsTheLoader)
{
    AddWaiter(std::make_shared<RecordingWaiting>("first", Outcome::Succeed, journal));
    AddWaiter(std::make_shared<RecordingWaiting>("middle", Outcome::Fail, journal));
    AddWaiter(std::make_shared<RecordingWaiting>("last", Outcome::Succeed, journal));
    std::shared_ptr<IWaitersController> controller = Install();
    journal.clear();
    EXPECT_EQ(Run(controller->GetWaitersLoader()), std::vector<bool>{false});
    // The sequence ends at the first failure, so "last" is never run and the loader reports false
    // once.
    EXPECT_EQ(journal, (Strings{"run first", "run middle"}));
    // The first line comes from requesting the loader that Install had already built, the second
    // from the sequence, which names the type of the command that failed.
    EXPECT_EQ(Logged(), (Strings{"Return existing waiter",
                                 "Error on execute command Modules::Core::ActionCommand. Sequence command failed."}));
}

}  // namespace WaitingTest
