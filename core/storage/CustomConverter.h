#pragma once

#include <memory>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "core/storage/StorableTypes.h"
#include "platform/di/Resolver.h"

namespace Orvik::Storage {

/// For callers that read documents with their own settings: the objects of class T (or derived from it)
/// that a reading needs are resolved from the dependency-injection container instead of constructed, so
/// that they arrive injected. Used only for reading; the storage does not install it.
template <class T>
class CustomConverter {
public:
    /// Keeps the container, which must outlive the converter.
    explicit CustomConverter(DI::Resolver& container) : _container(container) {}

    /// Whether objects of the entry's class are T's (checked once per class on a default instance).
    bool CanConvert(const StorableTypes::Entry& entry)
    {
        auto known = m_canConvert.find(entry.type);
        if (known != m_canConvert.end()) return known->second;
        const bool can = entry.create && std::dynamic_pointer_cast<T>(entry.create()) != nullptr;
        m_canConvert.emplace(entry.type, can);
        return can;
    }

    /// Resolves an object of `objectType` from the container; nullptr when the container resolves nothing.
    /// Throws std::bad_cast when what it resolves is not a T.
    std::shared_ptr<T> Create(std::type_index objectType)
    {
        std::shared_ptr<void> resolved = _container.TryResolve(objectType);
        if (!resolved) return nullptr;
        const StorableTypes::Entry* entry = StorableTypes::Find(objectType);
        if (!entry || !entry->fromVoid) throw std::bad_cast();
        auto typed = std::dynamic_pointer_cast<T>(entry->fromVoid(resolved));
        if (!typed) throw std::bad_cast();
        return typed;
    }

    /// A creator for StorableTypes::CreatorScope: objects of T's family come from the container, the rest
    /// (and those the container does not bind) from their constructors.
    StorableTypes::Creator AsCreator()
    {
        return [this](const StorableTypes::Entry& entry) -> std::shared_ptr<IStorable> {
            if (!CanConvert(entry)) return nullptr;
            return Create(entry.type);
        };
    }

private:
    std::unordered_map<std::type_index, bool> m_canConvert;
    DI::Resolver& _container;
};

}  // namespace Orvik::Storage
