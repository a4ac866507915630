#pragma once

#include "core/storage/IStorage.h"

namespace Orvik::Storage {

/// The storage over the engine's persistent key-value store. Documents are indented JSON; null members
/// are left out; members whose value's class differs from their declared type carry "$type", which on
/// reading may name only registered storable classes compatible with the member.
class Storage final : public IStorage {
public:
    std::shared_ptr<Rx::IObservable<bool>> HasProperty(const std::string& propertyName) override;
    std::shared_ptr<Rx::IObservable<bool>> Load(IPersistence& loadingObject, const std::string& keyName) override;
    void Save(IPersistence& savingObject, const std::string& keyName) override;
};

}  // namespace Orvik::Storage
