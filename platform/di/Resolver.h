#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/di/BindingStatement.h"
#include "platform/di/InjectAccess.h"
#include "platform/di/TypeName.h"

namespace Orvik::DI {

template <class... TContracts>
class ContractBinder;
template <class TFactory, class TProduct, class... TArgs>
class FactoryBinder;

/// The read side of a container: what injection methods and binding methods may ask for.
/// Handed to `Inject(Resolver&)`; don't keep the reference beyond the call.
///
/// Identifiers: a lookup with an empty `id` finds bindings made without identifier, a lookup with an
/// identifier finds only the bindings made under that identifier. Failures throw InjectionError
/// (also logged as an error) naming the contract and the chain of objects that asked for it.
class Resolver {
public:
    Resolver(const Resolver&) = delete;
    Resolver& operator=(const Resolver&) = delete;

    /// The object of the one binding of T under `id`. Throws when there is none or more than one.
    template <class T>
    std::shared_ptr<T> Resolve(std::string_view id = {})
    {
        return std::static_pointer_cast<T>(Get(Find(typeid(T), TypeName<T>(), id, true)));
    }

    /// Like Resolve, but nullptr when T has no binding under `id` (several bindings still throw).
    template <class T>
    std::shared_ptr<T> TryResolve(std::string_view id = {})
    {
        Detail::ContractBinding binding = Find(typeid(T), TypeName<T>(), id, false);
        return binding.statement ? std::static_pointer_cast<T>(Get(binding)) : nullptr;
    }

    /// The objects of every binding of T under `id`, in binding order; empty when there is none.
    template <class T>
    std::vector<std::shared_ptr<T>> ResolveAll(std::string_view id = {})
    {
        std::vector<std::shared_ptr<T>> objects;
        for (const Detail::ContractBinding& binding : FindAll(typeid(T), id)) {
            objects.push_back(std::static_pointer_cast<T>(Get(binding)));
        }
        return objects;
    }

    /// The object of the one binding of the contract `type`, as a pointer to that contract; nullptr when unbound.
    /// For callers that know the type only at run time.
    std::shared_ptr<void> TryResolve(std::type_index type, std::string_view id = {});

    /// True when T has at least one binding under `id`.
    template <class T>
    bool HasBinding(std::string_view id = {}) const
    {
        return CountBindings(typeid(T), id) > 0;
    }

    /// Injects the members of an existing object now (calls its `Inject(Resolver&)`, if any).
    template <class T>
    void Inject(T& object)
    {
        InjectAccess::InjectMembers(object, *this);
    }

    /// A new, injected T that is not bound anywhere; `args` come before its declared dependencies.
    template <class T, class... TArgs>
    std::shared_ptr<T> Instantiate(TArgs&&... args)
    {
        static_assert(InjectAccess::CanConstruct<T, TArgs...>(), "The container cannot construct this type");
        FrameScope frame(*this, {&TypeName<T>(), &TypeName<T>(), nullptr});
        return InjectAccess::Construct<T>(*this, std::forward<TArgs>(args)...);
    }

protected:
    Resolver();
    ~Resolver();

    template <class...>
    friend class ContractBinder;
    template <class, class, class...>
    friend class FactoryBinder;

    /// Pushes a frame for the lifetime of the scope, after checking it does not close a cycle.
    class FrameScope {
    public:
        FrameScope(Resolver& resolver, Detail::ResolveFrame frame);
        ~FrameScope();
        FrameScope(const FrameScope&) = delete;
        FrameScope& operator=(const FrameScope&) = delete;

    private:
        Resolver& m_resolver;
    };

    struct PendingInjection {
        const void* identity = nullptr;
        std::string name;
        std::function<void(Resolver&)> inject;
        bool done = false;
    };

    /// Adds a statement; throws when installation has finished.
    Detail::BindingStatement& AddStatement(std::unique_ptr<Detail::BindingStatement> statement);
    void AddContract(std::type_index contract, Detail::ContractBinding binding);
    /// The one matching binding; an empty binding when none matches and `required` is false.
    Detail::ContractBinding Find(std::type_index contract, const std::string& name, std::string_view id,
                                 bool required);
    std::vector<Detail::ContractBinding> FindAll(std::type_index contract, std::string_view id) const;
    std::size_t CountBindings(std::type_index contract, std::string_view id) const;
    /// The object of a binding, as a pointer to its contract.
    std::shared_ptr<void> Get(const Detail::ContractBinding& binding);
    /// The object of a statement, as a pointer to its implementation; makes it when its lifetime says so.
    std::shared_ptr<void> InstanceOf(Detail::BindingStatement& statement, const std::string* contractName);
    /// Queues an object for injection, or injects it at once when installation has finished.
    void Queue(const void* identity, std::string name, std::function<void(Resolver&)> inject);
    void RunPendingInjection(PendingInjection& pending);
    /// Runs the queued injections, the eager creations and the initialise hooks, once.
    void Finish();
    /// Text of the frames under way, "A (AImpl) -> B"; empty when nothing is being resolved.
    std::string Chain() const;
    /// The token that expires with this container; factories watch it.
    std::weak_ptr<void> LifeToken() const { return m_life; }

    bool m_installed = false;

private:
    std::shared_ptr<void> Create(Detail::BindingStatement& statement, const std::string* contractName,
                                 const void* key);
    void CheckCycle(const Detail::ResolveFrame& frame) const;

    std::vector<std::unique_ptr<Detail::BindingStatement>> m_statements;
    std::unordered_map<std::type_index, std::vector<Detail::ContractBinding>> m_bindings;
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_singles;
    std::deque<PendingInjection> m_pending;
    std::size_t m_pendingLeft = 0;
    std::vector<Detail::ResolveFrame> m_frames;
    std::vector<std::shared_ptr<void>> m_eagerTransients;
    std::shared_ptr<char> m_life;
};

}  // namespace Orvik::DI
