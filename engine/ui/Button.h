#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/PersistentCall.h"

namespace Engine::UI {

/// A screen element that runs calls when tapped: a press on it (or on a child) released over it again.
/// It needs a raycast-target graphic on itself or a child to be hit.
///
/// Content fields: "interactable" (true) and "onClick", a list of PersistentCall records run in order
/// on each click. A call whose target is gone or has no such method logs an error naming the button,
/// the target object and the method: once when the scene loads or the button is created (buttons on
/// hidden panels too), and again at each click; the other calls still run.
class Button final : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    static void Reflect(TypeBuilder<Button>& t);

    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool interactable) { m_interactable = interactable; }
    /// True between a press that the button took and its release.
    bool IsPressed() const { return m_pressed; }

    /// The calls wired in content, in the order they run.
    const std::vector<PersistentCall>& OnClickCalls() const { return m_onClick; }
    /// Adds a call as content would (for scenes built in code).
    void AddPersistentCall(Component* target, std::string method);
    /// Adds a code listener, run after the content calls; returns an id for RemoveListener.
    int AddListener(std::function<void()> listener);
    void RemoveListener(int id);

    /// Clicks the button: when it is active, enabled and interactable, runs the content calls, then the
    /// listeners. A call that throws ends the click there.
    void Press();

    /// Logs the calls that can't be made; only the first call per button does anything (see above).
    void CheckCalls();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void Awake() override;

private:
    bool ReportIfBroken(const PersistentCall& call) const;

    bool m_interactable = true;
    std::vector<PersistentCall> m_onClick;
    std::vector<std::pair<int, std::function<void()>>> m_listeners;
    int m_nextListenerId = 1;
    bool m_pressed = false;
    bool m_callsChecked = false;
};

}  // namespace Engine::UI
