#pragma once

namespace Orvik::Storage {

/// Base of every data object the storage writes and reads. Data classes register with
/// StorableTypes and declare their members in a static Reflect(StorableBuilder<T>&).
class IStorable {
public:
    virtual ~IStorable() = default;
};

}  // namespace Orvik::Storage
