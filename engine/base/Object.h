#pragma once

#include <cstdint>
#include <memory>

namespace Engine {

/// Base of everything that handles can refer to: scene objects, components and assets.
/// Each object carries a life token; handles watch it and read as absent once the object is destroyed.
class Object {
public:
    Object() : m_life(std::make_shared<char>(0)), m_instanceId(++s_nextInstanceId) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// A number unique to this object within the run.
    std::uint64_t InstanceId() const { return m_instanceId; }
    /// The token handles watch; it expires when the object is destroyed.
    std::weak_ptr<void> LifeToken() const { return m_life; }
    /// True until the object has been destroyed (its hooks have run and it is about to be freed).
    bool IsAlive() const { return m_life != nullptr; }

protected:
    /// Expires every handle to this object. Called once by the engine when the object is destroyed.
    void ExpireHandles() { m_life.reset(); }

private:
    friend class World;
    friend class GameObject;
    std::shared_ptr<char> m_life;
    std::uint64_t m_instanceId;
    static inline std::uint64_t s_nextInstanceId = 0;
};

}  // namespace Engine
