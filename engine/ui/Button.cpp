/*
 * Turns a click into calls: first the ones wired in content, then the listeners added from code. A
 * click from a pointer event and a direct Press() take the same path, which does nothing unless
 * the button is active, enabled and interactable. Pointer down and up just track the pressed flag.
 * Broken calls are logged through one helper, used both for the one-time check and at each click.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/reflect/ContentReport.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/ObjectPath.h"

namespace Engine::UI {

void Button::Reflect(TypeBuilder<Button>& t)
{
    t.Field("interactable", &Button::m_interactable).Field("onClick", &Button::m_onClick);
}

void Button::AddPersistentCall(Component* target, std::string method)
{
    m_onClick.push_back({Handle<Component>(target), std::move(method)});
}

int Button::AddListener(std::function<void()> listener)
{
    // Ids count up from 1 and are not reused, so removing a stale id erases nothing.
    const int id = m_nextListenerId++;
    m_listeners.emplace_back(id, std::move(listener));
    return id;
}

void Button::RemoveListener(int id)
{
    std::erase_if(m_listeners, [id](const auto& entry) { return entry.first == id; });
}

void Button::Press()
{
    if (!IsActiveAndEnabled() || !m_interactable) return;
    // Calls may change the button (or destroy it); run over what was wired when the click began.
    const std::vector<PersistentCall> calls = m_onClick;
    const auto listeners = m_listeners;
    const Handle<Button> self(this);
    for (const PersistentCall& call : calls) {
        // An earlier call may have destroyed the button, and the check below reads its members.
        if (!self) return;
        if (ReportIfBroken(call)) continue;
        Component* component = call.Resolve();
        component->Type().Invoke(*component, call.method);
    }
    for (const auto& [_, listener] : listeners)
        if (listener) listener();
}

void Button::OnPointerDown(PointerEventData&) { m_pressed = true; }

void Button::OnPointerUp(PointerEventData&) { m_pressed = false; }

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Awake() { CheckCalls(); }

void Button::CheckCalls()
{
    if (m_callsChecked) return;
    // Awake and the scene-load pass both come here; the flag keeps them from logging the same
    // broken call twice.
    m_callsChecked = true;
    for (const PersistentCall& call : m_onClick) ReportIfBroken(call);
}

bool Button::ReportIfBroken(const PersistentCall& call) const
{
    if (call.Resolve()) return false;
    if (const Component* target = call.target.Get())
        Log::Error(ContentText("Button \"{}\": object \"{}\" has no method \"{}\"", ObjectPath(GetGameObject()), ObjectPath(target->GetGameObject()),
                               Cut{call.method}));
    else
        Log::Error(ContentText("Button \"{}\": the target of the call \"{}\" is missing", ObjectPath(GetGameObject()), Cut{call.method}));
    return true;
}

}  // namespace Engine::UI
