/*
 * Gathers input as it is fed and cuts it into frames. The feed callbacks and RecordFocus all
 * append to m_pending, which keeps their relative order; BeginFrame moves that list into a new
 * frame, and EndFrame adds the pose to it. Input that arrives after BeginFrame therefore belongs
 * to the next frame.
 */
#include "game/play/ReplayRecorder.h"

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/flow/PhaseController.h"
#include "game/vehicles/IVehicle.h"

namespace Game::Play {

std::optional<ReplayPose> VehiclePose()
{
    const PhaseController* phases = PhaseController::Instance();
    auto* vehicle = phases ? dynamic_cast<Engine::Component*>(phases->Vehicle()) : nullptr;
    if (!vehicle) return std::nullopt;
    const Engine::Transform& transform = vehicle->GetTransform();
    return ReplayPose{transform.Position(), transform.Rotation()};
}

// The earlier listener is saved before this one takes its place, so the destructor can put it
// back.
ReplayRecorder::ReplayRecorder(ReplayHeader header) : m_previousListener(Engine::Input::FeedListener())
{
    m_replay.header = std::move(header);
    Engine::Input::SetFeedListener(this);
}

ReplayRecorder::~ReplayRecorder()
{
    // If another listener has taken over since, it is left in place.
    if (Engine::Input::FeedListener() == this) Engine::Input::SetFeedListener(m_previousListener);
}

void ReplayRecorder::OnPointerFed(const Engine::PointerInput& pointer)
{
    ReplayEvent event;
    event.kind = ReplayEvent::Kind::Pointer;
    event.pointer = pointer;
    m_pending.push_back(event);
}

void ReplayRecorder::OnKeyFed(Engine::KeyCode key, bool down)
{
    ReplayEvent event;
    event.kind = ReplayEvent::Kind::Key;
    event.key = key;
    event.down = down;
    m_pending.push_back(event);
}

void ReplayRecorder::RecordFocus(bool focused)
{
    ReplayEvent event;
    event.kind = ReplayEvent::Kind::Focus;
    event.down = focused;
    m_pending.push_back(event);
}

void ReplayRecorder::BeginFrame(float delta)
{
    ReplayFrame& frame = m_replay.frames.emplace_back();
    frame.delta = delta;
    frame.events = std::move(m_pending);
    // A moved-from vector has no promised content, so it is emptied explicitly.
    m_pending.clear();
}

void ReplayRecorder::EndFrame()
{
    if (!m_replay.frames.empty()) m_replay.frames.back().pose = VehiclePose();
}

}  // namespace Game::Play
