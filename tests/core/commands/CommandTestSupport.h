#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/commands/AbstractCommand.h"
#include "core/commands/ActionCommand.h"
#include "core/commands/CustomMacroCommandsFactory.h"
#include "core/commands/MacroCommandsFactory.h"
#include "core/commands/ParallelCommand.h"
#include "core/commands/SequenceCommand.h"
#include "engine/log/Log.h"
#include "platform/di/Container.h"
#include "tests/support/LogCapture.h"

namespace CommandsTest {

using namespace Modules::Core;

/// A child command that records its starts in a shared journal and reports as told.
class Probe : public AbstractCommand {
public:
    enum class Mode { Succeed, Fail, Later };
    Probe(std::string name, Mode mode, std::vector<std::string>& journal)
        : m_name(std::move(name)), m_mode(mode), m_journal(journal)
    {
    }
    void Execute() override
    {
        m_journal.push_back("start " + m_name);
        if (m_mode == Mode::Succeed) OnCompleted(true);
        if (m_mode == Mode::Fail) OnCompleted(false);
    }
    /// Reports from outside, as a later frame or callback would.
    void Report(bool result) { OnCompleted(result); }
    std::string ToString() const override { return m_name; }

private:
    std::string m_name;
    Mode m_mode;
    std::vector<std::string>& m_journal;
};

/// Records every report of one command, as "true" or "false".
struct ReportLog {
    std::vector<bool> reports;
    void Watch(ICommand& command)
    {
        command.SubscribeCompleted(CompletedHandler([this](ICommand&, bool result) { reports.push_back(result); }));
    }
};

/// Captures log lines and wires the command factories as the core installer does.
class CommandFixture {
protected:
    CommandFixture()
    {
        container.BindFactory<MacroCommandsFactory>().FromFactory<CustomMacroCommandsFactory>();
        container.BindFactory<SequenceCommand::Factory>();
        container.BindFactory<ParallelCommand::Factory>();
        container.BindFactory<ActionCommand::Factory>();
        container.FinishInstall();
    }

    std::shared_ptr<MacroCommand> Make(MacroCommandType type)
    {
        return container.Resolve<MacroCommandsFactory>()->Create(type);
    }
    std::shared_ptr<Probe> Child(const std::string& name, Probe::Mode mode)
    {
        return std::make_shared<Probe>(name, mode, journal);
    }
    std::vector<std::string> Logged() const { return m_log.Sink().Texts(); }

    Orvik::DI::Container container;
    std::vector<std::string> journal;
    ReportLog report;

private:
    Engine::Testing::LogCapture m_log;
};

}  // namespace CommandsTest
