#include <benchmark/benchmark.h>

#include <memory>

#include "core/commands/ActionCommand.h"
#include "core/commands/CustomMacroCommandsFactory.h"
#include "core/commands/MacroCommandsFactory.h"
#include "core/commands/ParallelCommand.h"
#include "core/commands/SequenceCommand.h"
#include "platform/di/Container.h"

namespace {

using namespace Modules::Core;

constexpr int kChildren = 100;

/// The command factories wired as the core installer wires them.
class Commands {
public:
    Commands()
    {
        m_container.BindFactory<MacroCommandsFactory>().FromFactory<CustomMacroCommandsFactory>();
        m_container.BindFactory<SequenceCommand::Factory>();
        m_container.BindFactory<ParallelCommand::Factory>();
        m_container.BindFactory<ActionCommand::Factory>();
        m_container.FinishInstall();
        macro = m_container.Resolve<MacroCommandsFactory>();
        action = m_container.Resolve<ActionCommand::Factory>();
    }
    std::shared_ptr<MacroCommandsFactory> macro;
    std::shared_ptr<ActionCommand::Factory> action;

private:
    Orvik::DI::Container m_container;
};

// Build a 100-child sequence of action commands through the factories and run it; every child reports
// success inside its own Execute, so the whole sequence completes within one Execute call.
void BM_SequenceOf100ImmediateChildren(benchmark::State& state)
{
    Commands commands;
    int completed = 0;
    for (auto _ : state) {
        std::shared_ptr<MacroCommand> sequence = commands.macro->Create(MacroCommandType::Sequence);
        for (int i = 0; i < kChildren; ++i) {
            sequence->Add(commands.action->Create([](ActionCommand::Callback done) { done(true); }));
        }
        sequence->SubscribeCompleted(CompletedHandler([&completed](ICommand&, bool result) { completed += result; }));
        sequence->Execute();
    }
    if (completed != static_cast<int>(state.iterations())) state.SkipWithError("sequence did not complete");
}
BENCHMARK(BM_SequenceOf100ImmediateChildren);

}  // namespace

BENCHMARK_MAIN();
