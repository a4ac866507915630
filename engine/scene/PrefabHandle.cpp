/*
 * Turns a prefab path into its template root on first use. A handle from a path starts Pending;
 * Resolve moves it once to Ready or Failed, and later calls answer from that state.
 */
#include "engine/scene/PrefabHandle.h"

#include <utility>

#include "engine/log/Log.h"
#include "engine/reflect/ContentReport.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneLoader.h"

namespace Engine {

PrefabHandle PrefabHandle::FromPath(std::string path)
{
    PrefabHandle handle;
    handle.m_path = std::move(path);
    handle.m_state = State::Pending;
    return handle;
}

GameObject* PrefabHandle::Resolve(std::string* error) const
{
    if (m_state == State::Pending) {
        std::string fault;
        if (GameObject* root = SceneLoader::LoadPrefab(m_path, fault)) {
            m_target = root;
            m_state = State::Ready;
        } else {
            // Worded as the reference's read would have said it, had the file been read with the field.
            m_error = ContentText("prefab \"{}\": {}", m_path, fault);
            m_state = State::Failed;
            // A caller that takes the error text gets no log line, and a Get() after such a failed
            // Load() stays silent too, as the state is no longer Pending.
            if (!error) Log::Error(m_error);
        }
    }
    // Repeats the stored text without reading the file again.
    if (m_state == State::Failed && error) *error = m_error;
    return m_target.Get();
}

GameObject* PrefabHandle::Get() const { return m_state == State::Ready ? m_target.Get() : Resolve(nullptr); }

GameObject* PrefabHandle::Load(std::string& error) const { return m_state == State::Ready ? m_target.Get() : Resolve(&error); }

GameObject* PrefabHandle::operator->() const
{
    if (m_state != State::Ready) Resolve(nullptr);
    return m_target.operator->();
}

}  // namespace Engine
