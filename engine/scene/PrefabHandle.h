#pragma once

#include <cstdint>
#include <cstddef>
#include <string>

#include "engine/base/Handle.h"

namespace Engine {

class GameObject;

/// A reference to a template object whose prefab file is read when the reference is first used, not
/// when the field holding it is read: for lists of templates of which a scene places one (levels).
///
/// Read from content as {"prefab": "path"} it keeps the path; the first Get() (or ->, *) reads the
/// prefab through the per-run template cache, so every reference to one file, in any field or copy,
/// reaches the same template root and a file is built at most once per run. Reading the field only
/// checks that the file is there. Set from an object ({"ref": "id"}, or in code) it is a plain
/// Handle<GameObject>. Copies made before the first use read the file themselves (a cache lookup once
/// it is built); a failed read is kept by the reference that made it and not tried again.
class PrefabHandle {
public:
    PrefabHandle() = default;
    PrefabHandle(std::nullptr_t) {}
    /// Refers to `target` itself (nothing is read later).
    PrefabHandle(GameObject* target) : m_target(target) {}
    /// Refers to the root of the prefab at `path` ("prefabs/levels/Level01"), read on first use.
    static PrefabHandle FromPath(std::string path);

    /// The target, reading the prefab on the first call; nullptr when empty, destroyed or when the
    /// prefab can't be read, which is logged as an error the first time.
    GameObject* Get() const;
    /// Get() without the log line: a failed read gives nullptr and `error` (the same text each call);
    /// an empty reference gives nullptr and leaves `error` empty.
    GameObject* Load(std::string& error) const;
    /// The target, which must be there (as Handle::operator->).
    GameObject* operator->() const;
    GameObject& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }

    /// The prefab path it was read from; empty for an object reference.
    const std::string& Path() const { return m_path; }
    /// True while the prefab is named but not read yet.
    bool IsPending() const { return m_state == State::Pending; }
    /// The target as resolved so far, without reading anything (for copying and inspection).
    const Handle<GameObject>& Resolved() const { return m_target; }

private:
    enum class State : std::uint8_t { Ready, Pending, Failed };
    GameObject* Resolve(std::string* error) const;

    std::string m_path;
    mutable Handle<GameObject> m_target;
    mutable std::string m_error;
    mutable State m_state = State::Ready;
};

}  // namespace Engine
