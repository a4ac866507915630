#pragma once

#include <cstdint>
#include <memory>
#include <utility>

namespace Engine {

/// What a Connection refers to: a list of subscriptions that can say whether one is still there and
/// remove it. Kept by shared_ptr so that a connection outliving its source does nothing.
class IConnectionTarget {
public:
    virtual ~IConnectionTarget() = default;
    virtual bool IsConnected(std::uint64_t id) const = 0;
    virtual void Disconnect(std::uint64_t id) = 0;
};

/// One subscription, owned by its holder: it is removed when the connection is destroyed, reassigned
/// or disconnected, whichever comes first. Move-only. A connection whose source (an event, the project
/// context's pre-install list) is gone or cleared reads as disconnected and does nothing.
class [[nodiscard]] Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<IConnectionTarget> target, std::uint64_t id) : m_target(std::move(target)), m_id(id) {}
    ~Connection() { Disconnect(); }
    Connection(Connection&& other) noexcept : m_target(std::move(other.m_target)), m_id(other.m_id)
    {
        other.m_target.reset();
    }
    Connection& operator=(Connection&& other) noexcept
    {
        if (this != &other) {
            Disconnect();
            m_target = std::move(other.m_target);
            m_id = other.m_id;
            other.m_target.reset();
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    /// Removes the subscription now; later calls do nothing.
    void Disconnect()
    {
        if (auto target = m_target.lock()) target->Disconnect(m_id);
        m_target.reset();
    }
    /// True while the subscription is still in its source's list.
    bool IsConnected() const
    {
        auto target = m_target.lock();
        return target && target->IsConnected(m_id);
    }
    /// Lets go of the subscription without removing it: it then lasts as long as its source (for a
    /// listener that is meant to stay for the whole run).
    void Release() { m_target.reset(); }

private:
    std::weak_ptr<IConnectionTarget> m_target;
    std::uint64_t m_id = 0;
};

}  // namespace Engine
