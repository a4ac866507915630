#pragma once

#include <memory>
#include <string>

#include "core/storage/IPersistence.h"
#include "platform/rx/IObservable.h"

namespace Orvik::Storage {

/// JSON documents of storable objects under string keys of the persistent store. Results are one-shot
/// observables: the work is done during the call and every subscriber gets the result at once.
class IStorage {
public:
    virtual ~IStorage() = default;
    /// True when a non-empty text is stored under `propertyName`.
    virtual std::shared_ptr<Rx::IObservable<bool>> HasProperty(const std::string& propertyName) = 0;
    /// Reads the document under `keyName` into a new object of the current Persistence's class; false after a
    /// logged failure (Persistence unchanged). Never throws.
    virtual std::shared_ptr<Rx::IObservable<bool>> Load(IPersistence& loadingObject, const std::string& keyName) = 0;
    /// Writes Persistence under `keyName`, replacing the previous document; failures reach the caller.
    virtual void Save(IPersistence& savingObject, const std::string& keyName) = 0;
};

}  // namespace Orvik::Storage
