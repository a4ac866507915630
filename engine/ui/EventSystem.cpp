/*
 * Turns the frame's pointer inputs into down, up, click and drag calls on screen elements. OnInput
 * first refreshes input and layouts, then feeds each input to the gesture kept for its pointer id.
 * Press picks the receivers by raycast and stores them in the gesture's event data, DeliverMove
 * decides when a drag starts and sends its steps, and Release ends the gesture and decides on the
 * click. Handlers are called through Execute, which logs their exceptions so that the remaining
 * ones still run.
 */
#include "engine/ui/EventSystem.h"

#include <exception>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/reflect/ContentReport.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/ObjectPath.h"

namespace Engine::UI {
namespace {

template <class Handler>
bool HasHandler(const GameObject& object)
{
    for (const auto& component : object.Components())
        if (dynamic_cast<Handler*>(component.get()) && component->IsActiveAndEnabled()) return true;
    return false;
}

/// The object itself or the nearest ancestor with an active, enabled component implementing Handler.
template <class Handler>
GameObject* FindHandler(GameObject* object)
{
    for (GameObject* o = object; o; o = o->Parent())
        if (HasHandler<Handler>(*o)) return o;
    return nullptr;
}

/// Calls `method` on every active, enabled Handler of `target`; each may destroy or deactivate things.
template <class Handler>
void Execute(GameObject* target, PointerEventData& data, void (Handler::*method)(PointerEventData&), const char* name)
{
    if (!target) return;
    // Handles are collected before any call, because a handler may change the component list or
    // destroy a later receiver.
    std::vector<Handle<Component>> receivers;
    for (const auto& component : target->Components())
        if (dynamic_cast<Handler*>(component.get())) receivers.emplace_back(component.get());
    for (const Handle<Component>& receiver : receivers) {
        Component* component = receiver.Get();
        if (!component || !component->IsActiveAndEnabled()) continue;
        // Built before the call, since the component may no longer exist when an exception is
        // caught.
        const std::string where = ContentText("{} of {} on \"{}\"", name, component->Type().name, ObjectPath(component->GetGameObject()));
        try {
            (dynamic_cast<Handler*>(component)->*method)(data);
        } catch (const std::exception& e) {
            Log::Error(ContentText("Exception in {}: {}", where, e.what()));
        } catch (...) {
            Log::Error(ContentText("Exception in {}: unknown exception", where));
        }
    }
}

// Depth-first walk in draw order: a later hit overwrites topmost, so a child beats its parent and
// a later sibling an earlier one. An inactive object hides its whole subtree, while an active one
// without a hit graphic still has its children tested.
void Visit(GameObject& object, glm::vec2 canvasPoint, GameObject*& topmost)
{
    if (!object.ActiveInHierarchy()) return;
    for (const Graphic* graphic : object.GetComponents<Graphic>())
        if (graphic->IsHitAt(canvasPoint)) {
            topmost = &object;
            break;
        }
    for (GameObject* child : object.Children()) Visit(*child, canvasPoint, topmost);
}

}  // namespace

GameObject* EventSystem::Raycast(World& world, glm::vec2 screenPoint) const
{
    GameObject* topmost = nullptr;
    // Canvases come back to front and share topmost, so a hit on a front canvas replaces one
    // behind it.
    for (const Canvas* canvas : Canvas::RootCanvases(world, true))
        Visit(canvas->GetGameObject(), canvas->ScreenToCanvas(screenPoint), topmost);
    return topmost;
}

bool EventSystem::IsPointerPressed(int pointerId) const
{
    auto it = m_gestures.find(pointerId);
    return it != m_gestures.end() && it->second.pressed;
}

void EventSystem::OnInput(World& world)
{
    Input::Update();
    Canvas::ForceUpdateCanvases(world);
    for (const PointerInput& in : Input::PointerInputs()) {
        Gesture& gesture = m_gestures[in.pointerId];
        gesture.data.SetPointerId(in.pointerId);
        switch (in.kind) {
        case PointerInput::Kind::Down:
            // A second down with no up in between ends the earlier gesture first, so its handlers
            // get their release.
            if (gesture.pressed) {
                DeliverMove(gesture);
                Release(world, gesture);
            }
            Press(world, gesture, in.position);
            break;
        case PointerInput::Kind::Move:
            if (gesture.pressed) {
                // Moves are merged: from x = 0, moves to 10, 20 and 35 in one frame give one step
                // with delta 35.
                gesture.pendingPosition = in.position;
                gesture.hasPendingMove = true;
            } else {
                gesture.data.SetPosition(in.position);
            }
            break;
        case PointerInput::Kind::Up:
            if (!gesture.pressed) break;
            // The release point is delivered as a last move, so a drag reaches it, or even starts
            // there, before the gesture ends.
            gesture.pendingPosition = in.position;
            gesture.hasPendingMove = true;
            DeliverMove(gesture);
            Release(world, gesture);
            break;
        }
    }
    for (auto& [_, gesture] : m_gestures)
        if (gesture.pressed) DeliverMove(gesture);
}

void EventSystem::OnSceneLoaded(World& world)
{
    Canvas::ForceUpdateCanvases(world);
    for (Button* button : world.FindObjectsOfType<Button>(true)) button->CheckCalls();
}

void EventSystem::Press(World& world, Gesture& gesture, glm::vec2 position)
{
    PointerEventData& data = gesture.data;
    data.SetPosition(position);
    data.SetPressPosition(position);
    data.SetDelta(glm::vec2(0.0f));
    data.SetDragging(false);
    data.SetEligibleForClick(true);
    gesture.pressed = true;
    gesture.hasPendingMove = false;

    GameObject* over = Raycast(world, position);
    data.SetPointerCurrentRaycast(over);
    GameObject* downHandler = FindHandler<IPointerDownHandler>(over);
    // Without a down handler the click handler is remembered, so a click-only element can still be
    // matched at release.
    data.SetPointerPress(downHandler ? downHandler : FindHandler<IPointerClickHandler>(over));
    data.SetPointerDrag(FindHandler<IDragHandler>(over));
    Execute<IPointerDownHandler>(downHandler, data, &IPointerDownHandler::OnPointerDown, "OnPointerDown");
}

void EventSystem::DeliverMove(Gesture& gesture)
{
    if (!gesture.hasPendingMove) return;
    gesture.hasPendingMove = false;
    PointerEventData& data = gesture.data;
    const glm::vec2 delta = gesture.pendingPosition - data.Position();
    if (delta == glm::vec2(0.0f)) return;
    data.SetDelta(delta);
    data.SetPosition(gesture.pendingPosition);

    if (!data.Dragging()) {
        const glm::vec2 fromPress = data.Position() - data.PressPosition();
        // With a threshold of 10, an offset of (6, 8) gives 100 and starts the drag; (6, 7) gives
        // 85 and does not.
        if (!data.PointerDrag() || glm::dot(fromPress, fromPress) < m_dragThreshold * m_dragThreshold) return;
        Execute<IBeginDragHandler>(data.PointerDrag(), data, &IBeginDragHandler::OnBeginDrag, "OnBeginDrag");
        data.SetDragging(true);
        // When the drag belongs to another object, such as a list around a button, the pressed one
        // gets its up now and loses the click; clearing it keeps Release from sending a second up.
        // An object that takes both keeps its press and can still be clicked after dragging.
        if (data.PointerPress() != data.PointerDrag()) {
            Execute<IPointerUpHandler>(data.PointerPress(), data, &IPointerUpHandler::OnPointerUp, "OnPointerUp");
            data.SetEligibleForClick(false);
            data.SetPointerPress(nullptr);
        }
    }
    Execute<IDragHandler>(data.PointerDrag(), data, &IDragHandler::OnDrag, "OnDrag");
}

void EventSystem::Release(World& world, Gesture& gesture)
{
    PointerEventData& data = gesture.data;
    gesture.pressed = false;
    Execute<IPointerUpHandler>(data.PointerPress(), data, &IPointerUpHandler::OnPointerUp, "OnPointerUp");

    // Cast after OnPointerUp, whose handlers may have hidden or destroyed what was under the
    // pointer.
    GameObject* over = Raycast(world, data.Position());
    data.SetPointerCurrentRaycast(over);
    GameObject* pressed = data.PointerPress();
    // The nearest click handler under the release point must be the pressed object: sliding off a
    // button cancels its click, while releasing on a child without a click handler of its own
    // still counts.
    if (pressed && data.EligibleForClick() && pressed == FindHandler<IPointerClickHandler>(over))
        Execute<IPointerClickHandler>(pressed, data, &IPointerClickHandler::OnPointerClick, "OnPointerClick");
    if (data.Dragging()) Execute<IEndDragHandler>(data.PointerDrag(), data, &IEndDragHandler::OnEndDrag, "OnEndDrag");

    data.SetPointerPress(nullptr);
    data.SetPointerDrag(nullptr);
    data.SetDragging(false);
    data.SetEligibleForClick(false);
}

}  // namespace Engine::UI
