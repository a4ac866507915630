#pragma once

#include <cstdint>

namespace Engine {

/// A small value naming one started routine. It never keeps the routine alive: ask the scheduler that
/// started it whether it is still running (RoutineScheduler::IsRunning). Safe to copy and keep.
class RoutineHandle {
public:
    /// The empty handle: names no routine and never reads as running.
    constexpr RoutineHandle() = default;
    /// A handle with the scheduler's id (0 is the empty handle).
    constexpr explicit RoutineHandle(std::uint64_t id) : m_id(id) {}

    /// The id the scheduler gave; 0 for the empty handle.
    constexpr std::uint64_t Id() const { return m_id; }
    /// True when the handle names a routine (which may have ended since).
    constexpr bool IsValid() const { return m_id != 0; }
    /// Makes this the empty handle.
    constexpr void Reset() { m_id = 0; }

    /// Handles are equal when they carry the same id.
    friend constexpr bool operator==(RoutineHandle, RoutineHandle) = default;

private:
    std::uint64_t m_id = 0;
};

}  // namespace Engine
