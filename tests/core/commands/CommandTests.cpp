/*
 * Checks how commands report completion and how sequences, parallels and action commands pass
 * those reports on. Typically a test builds a composite through the container's factory, fills it
 * with probes that write their starts to the shared journal, watches it with a ReportLog, executes
 * it, and compares journal, reports and log lines. Probes in Later mode stay silent until the test
 * calls Report, which exposes the state between two reports. Watching has to come before Execute,
 * because a composite of immediate children reports inside that call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/core/commands/CommandTestSupport.h"

namespace CommandsTest {

using Mode = Probe::Mode;
using Strings = std::vector<std::string>;
using Flags = std::vector<bool>;

// GoogleTest builds a new fixture for each test, so the container, journal, report and captured
// log start fresh and no test sees another's entries.
class CommandTest : public CommandFixture, public ::testing::Test {};

// ---- AbstractCommand: the Completed event and the completed flag. ----

TEST_F(CommandTest, CompletedFlagTurnsOnAtTheFirstReportEvenAFailure)
{
    auto command = Child("c", Mode::Later);
    EXPECT_FALSE(command->IsCompleted());
    command->Report(false);
    EXPECT_TRUE(command->IsCompleted());
    command->Report(true);
    EXPECT_TRUE(command->IsCompleted());
}

TEST_F(CommandTest, HandlersRunInSubscriptionOrderAndEveryReportCallsThemAgain)
{
    auto command = Child("c", Mode::Later);
    Strings calls;
    CompletedHandler first([&](ICommand& reported, bool) { calls.push_back(reported.ToString() + " first"); });
    CompletedHandler second([&](ICommand&, bool result) { calls.push_back(result ? "second true" : "second false"); });
    command->SubscribeCompleted(first);
    command->SubscribeCompleted(second);
    // A handler may be subscribed twice, and each subscription gives its own call. The list is now
    // first, second, first, so the true report adds "c first", "second true", "c first".
    command->SubscribeCompleted(first);
    command->Report(true);
    command->Report(false);
    EXPECT_EQ(calls, (Strings{"c first", "second true", "c first", "c first", "second false", "c first"}));
}

TEST_F(CommandTest, UnsubscribeRemovesTheLastEqualSubscriptionOnly)
{
    auto command = Child("c", Mode::Later);
    Strings calls;
    CompletedHandler a([&](ICommand&, bool) { calls.push_back("a"); });
    CompletedHandler b([&](ICommand&, bool) { calls.push_back("b"); });
    command->SubscribeCompleted(a);
    command->SubscribeCompleted(b);
    command->SubscribeCompleted(a);
    // The list is a, b, a before this call. Dropping the last a leaves a, b; dropping the earliest
    // would leave b, a, which the expected order rules out.
    command->UnsubscribeCompleted(a);
    command->UnsubscribeCompleted(CompletedHandler([](ICommand&, bool) {}));  // never subscribed: no effect
    command->Report(true);
    EXPECT_EQ(calls, (Strings{"a", "b"}));
}

TEST_F(CommandTest, AHandlerUnsubscribedDuringAReportStillRunsInThatReport)
{
    auto command = Child("c", Mode::Later);
    Strings calls;
    CompletedHandler late([&](ICommand&, bool) { calls.push_back("late"); });
    command->SubscribeCompleted(CompletedHandler([&](ICommand& reported, bool) {
        calls.push_back("early");
        // Removal during a report affects only the following reports: the first report runs early
        // and late, the second only early. A handler may therefore still be called after it was
        // unsubscribed.
        reported.UnsubscribeCompleted(late);
    }));
    command->SubscribeCompleted(late);
    command->Report(true);
    command->Report(true);
    EXPECT_EQ(calls, (Strings{"early", "late", "early"}));
}

// ---- SequenceCommand ----

TEST_F(CommandTest, EmptyCompositesSucceedInsideExecute)
{
    for (MacroCommandType type : {MacroCommandType::Sequence, MacroCommandType::Parallel}) {
        std::shared_ptr<MacroCommand> composite = Make(type);
        ReportLog reports;
        reports.Watch(*composite);
        composite->Execute();
        EXPECT_EQ(reports.reports, Flags{true});
    }
}

TEST_F(CommandTest, SequenceOfImmediateChildrenRunsToTheEndWithinOneExecute)
{
    auto sequence = Make(MacroCommandType::Sequence);
    for (const char* name : {"a", "b", "c"}) sequence->Add(Child(name, Mode::Succeed));
    report.Watch(*sequence);
    sequence->Execute();
    EXPECT_EQ(journal, (Strings{"start a", "start b", "start c"}));
    EXPECT_EQ(report.reports, Flags{true});
    EXPECT_TRUE(sequence->IsCompleted());
    EXPECT_TRUE(Logged().empty());
}

TEST_F(CommandTest, SequenceRunsLaterChildrenOnlyAfterTheEarlierOnesReport)
{
    auto sequence = Make(MacroCommandType::Sequence);
    auto first = Child("a", Mode::Later);
    auto second = Child("b", Mode::Later);
    sequence->Add(first);
    sequence->Add(second);
    report.Watch(*sequence);
    sequence->Execute();
    EXPECT_EQ(journal, Strings{"start a"});
    // A running sequence still takes children and puts them at the end of its queue, so this one
    // waits for b and delays the sequence's own success.
    sequence->Add(Child("added while running", Mode::Succeed));
    first->Report(true);
    first->Report(true);  // a second report of the same child is not seen
    EXPECT_EQ(journal, (Strings{"start a", "start b"}));
    second->Report(true);
    EXPECT_EQ(journal, (Strings{"start a", "start b", "start added while running"}));
    EXPECT_EQ(report.reports, Flags{true});
}

TEST_F(CommandTest, SequenceStopsAtTheFirstFailureAndLogsTheFailedChild)
{
    auto sequence = Make(MacroCommandType::Sequence);
    sequence->Add(Child("a", Mode::Succeed));
    sequence->Add(Child("b", Mode::Fail));
    sequence->Add(Child("c", Mode::Succeed));
    report.Watch(*sequence);
    sequence->Execute();
    // The failed b is no longer queued, while c still is. That is why the second Execute below
    // starts only c and then reports true.
    EXPECT_EQ(journal, (Strings{"start a", "start b"}));
    EXPECT_EQ(report.reports, Flags{false});
    EXPECT_EQ(Logged(), Strings{"Error on execute command b. Sequence command failed."});

    // Nothing is reset: executing again runs what is still queued.
    sequence->Execute();
    EXPECT_EQ(journal, (Strings{"start a", "start b", "start c"}));
    EXPECT_EQ(report.reports, (Flags{false, true}));
}

TEST_F(CommandTest, FailedChildIsNamedByItsClassByDefault)
{
    auto sequence = Make(MacroCommandType::Sequence);
    sequence->Add(std::make_shared<ActionCommand>([](ActionCommand::Callback done) { done(false); }));
    auto parallel = Make(MacroCommandType::Parallel);
    parallel->Add(sequence);
    parallel->Execute();
    // The lines come from the inside out: the sequence logs its failed action first, and its own
    // false report then makes the parallel log the sequence.
    EXPECT_EQ(Logged(), (Strings{"Error on execute command Modules::Core::ActionCommand. Sequence command failed.",
                                 "Error on execute command Modules::Core::SequenceCommand. Parallel command failed."}));
}

TEST_F(CommandTest, ChildExceptionReachesTheCallerOfExecute)
{
    auto sequence = Make(MacroCommandType::Sequence);
    // The action throws before it calls its callback, and the exception passes through both the
    // action command and the sequence.
    sequence->Add(std::make_shared<ActionCommand>([](ActionCommand::Callback) { throw std::runtime_error("boom"); }));
    EXPECT_THROW(sequence->Execute(), std::runtime_error);
}

TEST_F(CommandTest, CompositesRefuseEmptyChildren)
{
    auto sequence = Make(MacroCommandType::Sequence);
    auto parallel = Make(MacroCommandType::Parallel);
    sequence->Add(nullptr);
    parallel->Add(nullptr);
    report.Watch(*sequence);
    report.Watch(*parallel);
    // Both composites are still empty after the refused Add, so each succeeds at once. They share
    // one log, hence two true entries.
    sequence->Execute();
    parallel->Execute();
    EXPECT_EQ(report.reports, (Flags{true, true}));
    EXPECT_EQ(Logged(), (Strings{"Empty command not added to Modules::Core::SequenceCommand",
                                 "Empty command not added to Modules::Core::ParallelCommand"}));
}

// ---- ParallelCommand ----

TEST_F(CommandTest, ParallelStartsEveryChildAndSucceedsWhenAllHaveSucceeded)
{
    auto parallel = Make(MacroCommandType::Parallel);
    auto a = Child("a", Mode::Later);
    auto b = Child("b", Mode::Later);
    parallel->Add(a);
    // An immediate success in the middle must neither end the loop nor complete the parallel: b is
    // still to start, and a and b are still to report.
    parallel->Add(Child("at once", Mode::Succeed));
    parallel->Add(b);
    report.Watch(*parallel);
    parallel->Execute();
    EXPECT_EQ(journal, (Strings{"start a", "start at once", "start b"}));
    b->Report(true);
    b->Report(true);  // seen once: still waiting for a
    EXPECT_TRUE(report.reports.empty());
    a->Report(true);
    EXPECT_EQ(report.reports, Flags{true});
}

TEST_F(CommandTest, ParallelReportsEachFailureAndCanNoLongerSucceed)
{
    struct Case {
        const char* name;
        std::vector<bool> later;  // how the two later children report, in order
        Flags reports;
        size_t errorLines;
    };
    // The first child fails inside Execute; the other two report later.
    for (const Case& c : {Case{"others succeed", {true, true}, Flags{false}, 1},
                          Case{"another fails", {false, true}, Flags{false, false}, 2}}) {
        SCOPED_TRACE(c.name);
        journal.clear();
        auto parallel = Make(MacroCommandType::Parallel);
        auto b = Child("b", Mode::Later);
        auto d = Child("d", Mode::Later);
        parallel->Add(Child("a", Mode::Fail));
        parallel->Add(b);
        parallel->Add(d);
        ReportLog reports;
        reports.Watch(*parallel);
        parallel->Execute();
        EXPECT_EQ(journal, (Strings{"start a", "start b", "start d"}));  // the loop goes on after a failure
        // By now a has failed, so the log holds one false. In the first case b and d succeed and
        // add nothing; in the second b adds another false and d's success adds nothing.
        b->Report(c.later[0]);
        d->Report(c.later[1]);
        EXPECT_EQ(reports.reports, c.reports);
    }
    // The captured log is not cleared between passes: it holds one line from the first case, then
    // two from the second.
    EXPECT_EQ(Logged(), (Strings{"Error on execute command a. Parallel command failed.",
                                 "Error on execute command a. Parallel command failed.",
                                 "Error on execute command b. Parallel command failed."}));
}

TEST_F(CommandTest, ParallelChildAddedAfterExecuteIsNotStartedAndBlocksSuccess)
{
    auto parallel = Make(MacroCommandType::Parallel);
    auto a = Child("a", Mode::Later);
    parallel->Add(a);
    report.Watch(*parallel);
    parallel->Execute();
    // Success needs every child the parallel holds, so a's report alone is not enough once this
    // one is added, even though nothing has started it.
    parallel->Add(Child("late", Mode::Later));
    a->Report(true);
    EXPECT_EQ(journal, Strings{"start a"});
    EXPECT_TRUE(report.reports.empty());
    parallel->Execute();  // starts what has not succeeded
    EXPECT_EQ(journal, (Strings{"start a", "start late"}));
}

// ---- ActionCommand ----

TEST_F(CommandTest, ActionCommandReportsEveryCallOfItsCallback)
{
    ActionCommand::Callback saved;
    auto command = container.Resolve<ActionCommand::Factory>()->Create([&saved](ActionCommand::Callback done) {
        // The callback can be copied and called after the action has returned. It is not limited
        // to one call, so the later false arrives as a second report.
        saved = done;
        done(true);
    });
    report.Watch(*command);
    command->Execute();
    saved(false);
    EXPECT_EQ(report.reports, (Flags{true, false}));
}

TEST_F(CommandTest, ActionCommandWithoutCallOrActionNeverCompletes)
{
    int calls = 0;
    auto silent = std::make_shared<ActionCommand>([&calls](ActionCommand::Callback) { ++calls; });
    auto empty = std::make_shared<ActionCommand>(nullptr);
    report.Watch(*silent);
    report.Watch(*empty);
    silent->Execute();
    empty->Execute();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(silent->IsCompleted());
    EXPECT_FALSE(empty->IsCompleted());
    EXPECT_TRUE(report.reports.empty());
}

TEST_F(CommandTest, ReportsReachingAReleasedCommandAreDropped)
{
    ActionCommand::Callback saved;
    auto command = std::make_shared<ActionCommand>([&saved](ActionCommand::Callback done) { saved = done; });
    command->Execute();
    // The saved callback does not own the command, so this releases it. The call below then finds
    // no command to complete; no expectation follows, it only has to return normally.
    command.reset();
    saved(true);

    auto child = Child("a", Mode::Later);
    auto sequence = Make(MacroCommandType::Sequence);
    sequence->Add(child);
    sequence->Add(Child("b", Mode::Succeed));
    sequence->Execute();
    // The test still holds the child, but the sequence it would report to is gone, so b is not
    // started.
    sequence.reset();
    child->Report(true);
    EXPECT_EQ(journal, Strings{"start a"});
}

TEST_F(CommandTest, SequenceKeepsItsRunningChildAliveUntilItReports)
{
    ActionCommand::Callback saved;
    auto sequence = Make(MacroCommandType::Sequence);
    // The test keeps no pointer to the action command, and the callback does not own it. Only the
    // sequence can keep it alive until saved(true) is called.
    sequence->Add(std::make_shared<ActionCommand>([&saved](ActionCommand::Callback done) { saved = done; }));
    report.Watch(*sequence);
    sequence->Execute();
    saved(true);
    EXPECT_EQ(report.reports, Flags{true});
}

// ---- Factories ----

TEST_F(CommandTest, MacroCommandsFactoryMakesANewCompositeOfEachTypeAndNothingForOtherValues)
{
    auto factory = container.Resolve<MacroCommandsFactory>();
    std::shared_ptr<MacroCommand> sequence = factory->Create(MacroCommandType::Sequence);
    std::shared_ptr<MacroCommand> parallel = factory->Create(MacroCommandType::Parallel);
    EXPECT_NE(dynamic_cast<SequenceCommand*>(sequence.get()), nullptr);
    EXPECT_NE(dynamic_cast<ParallelCommand*>(parallel.get()), nullptr);
    EXPECT_NE(factory->Create(MacroCommandType::Sequence), sequence);
    // The cast makes values that match neither enumerator; the factory answers them with null
    // instead of an exception.
    EXPECT_EQ(factory->Create(static_cast<MacroCommandType>(2)), nullptr);
    EXPECT_EQ(factory->Create(static_cast<MacroCommandType>(-1)), nullptr);
}

}  // namespace CommandsTest
