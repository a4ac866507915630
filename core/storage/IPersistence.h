#pragma once

#include <memory>
#include <string>

#include "core/storage/IStorable.h"

namespace Orvik::Storage {

/// A storable object: exposes the data object that the storage writes and reads.
class IPersistence {
public:
    virtual ~IPersistence() = default;
    /// A flag the owner of the object keeps; the storage neither reads nor writes it.
    virtual bool JustCreate() const = 0;
    virtual void SetJustCreate(bool value) = 0;
    /// The data object saved and loaded; a load replaces it with a new object.
    virtual std::shared_ptr<IStorable> Persistence() const = 0;
    virtual void SetPersistence(std::shared_ptr<IStorable> value) = 0;
    /// The text form used in log lines; by default the namespace-qualified class name.
    virtual std::string ToString() const;
};

/// Helpers over storable objects.
class IPersistenceExtensions {
public:
    /// The namespace-qualified name of the object's own class ("Orvik.Game.Progress"); objects of one
    /// class share it.
    static std::string GetDefaultSaveKey(const IPersistence& persistence);
};

}  // namespace Orvik::Storage
