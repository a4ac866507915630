/*
 * Stores bindings by contract and turns a request into an object: a lookup picks one binding,
 * `InstanceOf` reuses or creates its object by lifetime, and `Get` converts it to the contract.
 * Creation calls back into the resolver for dependencies, so a stack of frames follows the
 * nesting, both to detect cycles and to name the requesting chain in errors. Ready-made instances
 * are queued for injection instead. `Finish()` closes binding, then drains the queue, creates
 * eager objects and calls the initialise hooks, in that order.
 */
#include "platform/di/Resolver.h"

#include <unordered_set>

#include "engine/reflect/ContentReport.h"
#include "platform/di/IInitializable.h"
#include "platform/di/InjectionError.h"

namespace Orvik::DI {

namespace {

std::string FrameText(const Detail::ResolveFrame& frame)
{
    // A contract IStorage bound to DiskStorage reads "IStorage (DiskStorage)"; a type bound to
    // itself is named once.
    if (frame.implementation == nullptr || *frame.implementation == *frame.contract) return *frame.contract;
    return *frame.contract + " (" + *frame.implementation + ")";
}

std::string IdText(std::string_view id)
{
    if (id.empty()) return {};
    return " with identifier \"" + std::string(id) + "\"";
}

}  // namespace

// The token's value carries no meaning, only its lifetime does: factories check it for expiry
// before they use their pointer to the resolver.
Resolver::Resolver() : m_life(std::make_shared<char>(0)) {}

Resolver::~Resolver() = default;

Resolver::FrameScope::FrameScope(Resolver& resolver, Detail::ResolveFrame frame) : m_resolver(resolver)
{
    // Checked before the push, or the frame would match itself. If the check throws, the
    // destructor does not run, so nothing is popped that was not pushed.
    resolver.CheckCycle(frame);
    resolver.m_frames.push_back(frame);
}

Resolver::FrameScope::~FrameScope() { m_resolver.m_frames.pop_back(); }

void Resolver::CheckCycle(const Detail::ResolveFrame& frame) const
{
    // Frames without a key, such as those of factory calls, appear in the chain but take no part
    // in cycle detection.
    if (frame.key == nullptr) return;
    for (std::size_t i = 0; i < m_frames.size(); ++i) {
        if (m_frames[i].key != frame.key) continue;
        std::string cycle;
        // Starts at the repeated frame and leaves out what led to it: with A, B, C on the stack
        // and B requested again, the text is "B -> C -> B".
        for (std::size_t j = i; j < m_frames.size(); ++j) cycle += FrameText(m_frames[j]) + " -> ";
        InjectionError::Raise(Engine::ContentText("Dependency cycle: {}{}", cycle, FrameText(frame)));
    }
}

std::string Resolver::Chain() const
{
    std::string chain;
    for (const Detail::ResolveFrame& frame : m_frames) {
        if (!chain.empty()) chain += " -> ";
        chain += FrameText(frame);
    }
    return chain;
}

Detail::BindingStatement& Resolver::AddStatement(std::unique_ptr<Detail::BindingStatement> statement)
{
    if (m_installed) {
        InjectionError::Raise(Engine::ContentText("Cannot bind {} after installation has finished", *statement->firstContractName));
    }
    m_statements.push_back(std::move(statement));
    // The statement is owned through a pointer, so this reference, which contract bindings and
    // cycle keys rely on, stays valid as the list grows.
    return *m_statements.back();
}

void Resolver::AddContract(std::type_index contract, Detail::ContractBinding binding)
{
    m_bindings[contract].push_back(binding);
}

// The identifier must match exactly. Two or more matches raise an error even when `required` is
// false; that flag only lets zero matches return an empty binding, whose statement is null.
Detail::ContractBinding Resolver::Find(std::type_index contract, const std::string& name, std::string_view id,
                                       bool required)
{
    const Detail::ContractBinding* found = nullptr;
    std::size_t count = 0;
    if (auto it = m_bindings.find(contract); it != m_bindings.end()) {
        for (const Detail::ContractBinding& binding : it->second) {
            if (binding.statement->id != id) continue;
            if (found == nullptr) found = &binding;
            ++count;
        }
    }
    if (count == 1) return *found;
    if (count == 0 && !required) return {};
    std::string requiredBy = m_frames.empty() ? std::string() : ", required by " + Chain();
    if (count > 1) {
        InjectionError::Raise(Engine::ContentText("Ambiguous binding for {}{}: {} bindings match{}",
                                                  name, IdText(id), count, requiredBy));
    }
    InjectionError::Raise(Engine::ContentText("Missing binding for {}{}{}", name, IdText(id), requiredBy));
}

std::vector<Detail::ContractBinding> Resolver::FindAll(std::type_index contract, std::string_view id) const
{
    std::vector<Detail::ContractBinding> found;
    if (auto it = m_bindings.find(contract); it != m_bindings.end()) {
        for (const Detail::ContractBinding& binding : it->second) {
            if (binding.statement->id == id) found.push_back(binding);
        }
    }
    return found;
}

std::size_t Resolver::CountBindings(std::type_index contract, std::string_view id) const
{
    std::size_t count = 0;
    if (auto it = m_bindings.find(contract); it != m_bindings.end()) {
        for (const Detail::ContractBinding& binding : it->second) count += binding.statement->id == id ? 1 : 0;
    }
    return count;
}

std::shared_ptr<void> Resolver::TryResolve(std::type_index type, std::string_view id)
{
    Detail::ContractBinding binding = Find(type, TypeName(type), id, false);
    return binding.statement ? Get(binding) : nullptr;
}

std::shared_ptr<void> Resolver::Get(const Detail::ContractBinding& binding)
{
    // `InstanceOf` returns a type-erased pointer to the implementation. The contract may be a base
    // at another address within the object, so the pointer has to pass through this cast.
    return binding.toContract(InstanceOf(*binding.statement, binding.contractName));
}

std::shared_ptr<void> Resolver::InstanceOf(Detail::BindingStatement& statement, const std::string* contractName)
{
    if (statement.isInstance) {
        // An instance requested before its queued injection has run is injected first, so the
        // requester receives it ready. Two queued instances whose injections resolve each other
        // therefore end in a cycle error.
        if (m_pendingLeft > 0) {
            const void* identity = statement.identityOf(statement.instance.get());
            for (std::size_t i = 0; i < m_pending.size(); ++i) {
                if (m_pending[i].identity == identity) RunPendingInjection(m_pending[i]);
            }
        }
        return statement.instance;
    }
    switch (statement.lifetime) {
        case Detail::Lifetime::Single: {
            // Looked up by implementation type rather than by statement, so separate Single
            // bindings of one class share an object.
            if (auto it = m_singles.find(*statement.implementation); it != m_singles.end()) return it->second;
            std::shared_ptr<void> object = Create(statement, contractName, statement.implementation);
            m_singles.emplace(*statement.implementation, object);
            return object;
        }
        case Detail::Lifetime::Cached:
            // Stored after creation succeeds, so a failed attempt leaves the slot empty and a
            // later request tries again. A nested request for the same statement meets the cycle
            // check instead of making a second object.
            if (!statement.instance) statement.instance = Create(statement, contractName, &statement);
            return statement.instance;
        case Detail::Lifetime::Transient:
            break;
    }
    return Create(statement, contractName, &statement);
}

std::shared_ptr<void> Resolver::Create(Detail::BindingStatement& statement, const std::string* contractName,
                                       const void* key)
{
    // The frame must cover the `create` call, because dependencies are resolved inside it, and the
    // error below, whose chain then includes this binding.
    FrameScope frame(*this, {contractName, statement.implementationName, key});
    std::shared_ptr<void> object = statement.create(*this);
    if (!object) {
        InjectionError::Raise(Engine::ContentText("The binding of {} to {} made no object, required by {}",
                                                  *contractName, *statement.implementationName, Chain()));
    }
    return object;
}

void Resolver::Queue(const void* identity, std::string name, std::function<void(Resolver&)> inject)
{
    // Finished entries stay in the list, so queuing an object again does nothing, even after it
    // has been injected.
    for (const PendingInjection& pending : m_pending) {
        if (pending.identity == identity) return;
    }
    m_pending.push_back({identity, std::move(name), std::move(inject), false});
    ++m_pendingLeft;
    if (m_installed) RunPendingInjection(m_pending.back());
}

void Resolver::RunPendingInjection(PendingInjection& pending)
{
    if (pending.done) return;
    FrameScope frame(*this, {&pending.name, &pending.name, pending.identity});
    pending.inject(*this);
    // Set after the injection: a request for the object from within it reaches the cycle check
    // above, and an injection that throws stays pending.
    pending.done = true;
    --m_pendingLeft;
}

void Resolver::Finish()
{
    if (m_installed) return;
    // Set first, so that injections, constructors and hooks run below cannot add statements,
    // objects they queue are injected at once, and a nested call returns.
    m_installed = true;
    // Indexed, with the size read again on each pass, because an injection may queue further
    // entries.
    for (std::size_t i = 0; i < m_pending.size(); ++i) RunPendingInjection(m_pending[i]);
    for (std::size_t i = 0; i < m_statements.size(); ++i) {
        Detail::BindingStatement& statement = *m_statements[i];
        if (!statement.eager) continue;
        std::shared_ptr<void> object = InstanceOf(statement, statement.firstContractName);
        // A transient is not stored by its statement, so without this list an eager one could be
        // destroyed as soon as it was made.
        if (statement.lifetime == Detail::Lifetime::Transient && !statement.isInstance) {
            m_eagerTransients.push_back(std::move(object));
        }
    }
    std::unordered_set<const void*> initialised;
    for (std::size_t i = 0; i < m_statements.size(); ++i) {
        Detail::BindingStatement& statement = *m_statements[i];
        if (statement.asInitializable == nullptr) continue;
        if (statement.lifetime == Detail::Lifetime::Transient && !statement.isInstance) continue;
        // Creates the object if it is still lazy. Hooks follow statement order, so a dependency
        // bound later is injected by now but may not be initialised yet.
        std::shared_ptr<void> object = InstanceOf(statement, statement.firstContractName);
        IInitializable* initializable = statement.asInitializable(object.get());
        // Two statements can lead to one object, such as two Single bindings of a class; the
        // second finds its identity in the set and is skipped.
        if (initializable == nullptr || !initialised.insert(statement.identityOf(object.get())).second) continue;
        initializable->Initialize();
    }
}

}  // namespace Orvik::DI
