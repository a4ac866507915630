#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/boot/TemplateInstaller.h"
#include "core/commands/AbstractCommand.h"
#include "core/commands/ActionCommand.h"
#include "core/waiting/Waiting.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/scene/Component.h"

namespace BootTest {

/// A waiter settings asset that records its injection, its reading by the loader and its run.
class JournalWaiting final : public Engine::ScriptableObject, public Modules::Core::Waiting {
public:
    JournalWaiting() = default;
    JournalWaiting(std::string label, std::vector<std::string>* journal) : m_label(std::move(label)), m_journal(journal) {}

    void Inject(Orvik::DI::Resolver&) override { Note("inject " + m_label); }
    std::shared_ptr<Modules::Core::AbstractCommand> GetWaiter() override
    {
        Note("get " + m_label);
        return std::make_shared<Modules::Core::ActionCommand>([this](Modules::Core::ActionCommand::Callback done) {
            Note("run " + m_label);
            done(true);
        });
    }

private:
    void Note(std::string entry)
    {
        if (m_journal) m_journal->push_back(std::move(entry));
    }

    std::string m_label = "waiter";
    std::vector<std::string>* m_journal = nullptr;
};

/// A waiter whose command cannot be made: it throws a plain exception, not the container's error.
class ThrowingWaiting final : public Modules::Core::Waiting {
public:
    std::shared_ptr<Modules::Core::AbstractCommand> GetWaiter() override { throw std::runtime_error("the waiter is broken"); }
};

/// A service component with no behaviour of its own.
class IdleService final : public Engine::Component {};

/// The template installer of IdleService.
class IdleInstaller final : public Modules::Core::TemplateInstaller<IdleService> {
public:
    static void Reflect(Engine::TypeBuilder<IdleInstaller>& t) { t.Base<Modules::Core::TemplateInstaller<IdleService>>(); }
};

/// Registers the types above under names the boot tests' content uses.
inline void RegisterBootTestTypes()
{
    Engine::RegisterType<JournalWaiting>("BootJournalWaiting");
    Engine::RegisterType<IdleService>("BootIdleService");
    Engine::RegisterType<IdleInstaller>("BootIdleInstaller");
}

}  // namespace BootTest
