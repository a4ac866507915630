#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <typeindex>

namespace Orvik::DI {

class Resolver;
class IInitializable;

namespace Detail {

/// How long a binding's object lives: a new one per request, one per binding, or one per implementation type.
enum class Lifetime { Transient, Cached, Single };

/// One binding statement: one implementation (or instance) behind one or more contracts.
struct BindingStatement {
    const std::type_info* implementation = &typeid(void);
    const std::string* implementationName = nullptr;
    /// Makes a new, injected implementation; the pointer is typed as the implementation.
    std::function<std::shared_ptr<void>(Resolver&)> create;
    /// The object as an IInitializable, or nullptr; null when the implementation can never be one.
    IInitializable* (*asInitializable)(void*) = nullptr;
    /// The address of the whole object, so that one object reached by several bindings is seen as one.
    const void* (*identityOf)(void*) = nullptr;
    Lifetime lifetime = Lifetime::Transient;
    bool eager = false;
    bool isInstance = false;
    /// The bound instance, or the object a cached binding made.
    std::shared_ptr<void> instance;
    /// The identifier; empty for none.
    std::string id;
    /// Name of the first contract, for messages about the statement as a whole.
    const std::string* firstContractName = nullptr;
};

/// One contract of a statement, as found by a lookup.
struct ContractBinding {
    BindingStatement* statement = nullptr;
    const std::string* contractName = nullptr;
    /// Turns the implementation pointer into a pointer to the contract (adjusting for multiple bases).
    std::shared_ptr<void> (*toContract)(const std::shared_ptr<void>& implementation) = nullptr;
};

/// One step of the resolution that is under way, for cycle checks and error chains.
struct ResolveFrame {
    const std::string* contract = nullptr;
    const std::string* implementation = nullptr;
    /// What is being made: a statement, a single's type or an instance being injected; null when nothing can repeat.
    const void* key = nullptr;
};

}  // namespace Detail
}  // namespace Orvik::DI
