#pragma once

namespace Orvik::DI {

/// Declares a class's constructor dependencies, in parameter order, for the container:
/// `using InjectConstructor = Orvik::DI::Dependencies<IStorage, Optional<IAds>, All<IWaiter>>;`
/// A plain T arrives as a std::shared_ptr<T> and must be bound. Arguments of a factory call come first.
template <class... TDependencies>
struct Dependencies {};

/// A constructor dependency that may be unbound: the parameter receives nullptr then.
template <class T>
struct Optional {};

/// A constructor dependency on every binding of T in binding order: a std::vector<std::shared_ptr<T>>, maybe empty.
template <class T>
struct All {};

}  // namespace Orvik::DI
