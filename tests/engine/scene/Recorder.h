#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Engine::Testing {

/// Every hook call of every Recorder in the order it happened, as "<label>.<Hook>".
inline std::vector<std::string>& HookLog()
{
    static std::vector<std::string> log;
    return log;
}

/// A component that writes each hook call to HookLog(); the label is m_label or the object's name.
/// Tests hang actions on hooks through `actions` ("Awake" -> callback) to act from inside a hook.
class Recorder : public Component {
public:
    std::string m_label;
    Handle<GameObject> m_target;
    Handle<Recorder> m_peer;
    std::vector<Handle<GameObject>> m_list;
    std::vector<PrefabHandle> m_templates;
    int m_value = 0;

    std::map<std::string, std::function<void(Recorder&)>> actions;
    /// Called on every hook of every recorder, after its own action (for recorders made by the loader).
    static inline std::function<void(Recorder&, const std::string& hook)> s_onAnyHook;
    int fixedUpdates = 0;
    int updates = 0;

    static void Reflect(TypeBuilder<Recorder>& t)
    {
        t.Field("m_label", &Recorder::m_label);
        t.Field("m_target", &Recorder::m_target);
        t.Field("m_peer", &Recorder::m_peer);
        t.Field("m_list", &Recorder::m_list);
        t.Field("m_templates", &Recorder::m_templates);
        t.Field("m_value", &Recorder::m_value);
    }

    std::string Label() const { return m_label.empty() ? GetGameObject().Name() : m_label; }

protected:
    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void FixedUpdate() override
    {
        ++fixedUpdates;
        Record("FixedUpdate");
    }
    void Update() override
    {
        ++updates;
        Record("Update");
    }
    void LateUpdate() override { Record("LateUpdate"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }

private:
    void Record(const std::string& hook)
    {
        HookLog().push_back(Label() + "." + hook);
        if (auto it = actions.find(hook); it != actions.end()) it->second(*this);
        if (s_onAnyHook) s_onAnyHook(*this, hook);
    }
};

}  // namespace Engine::Testing
