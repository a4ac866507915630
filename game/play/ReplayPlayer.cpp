/*
 * Replays a recording frame by frame and watches for the ride drifting from it. Prepare comes
 * first, then BeginFrame, the caller's step with the returned delta, and EndFrame, repeated until
 * Done. Both frame calls work on the frame at m_next, which only EndFrame moves on, so they have
 * to be paired.
 */
#include "game/play/ReplayPlayer.h"

#include <cstdio>

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/reflect/ContentReport.h"
#include "game/play/PlaySession.h"
#include "game/play/ReplayRecorder.h"

namespace Game::Play {
namespace {

// Nine significant digits are enough to tell any two different floats apart, so a tiny drift still
// shows.
std::string Describe(const std::optional<ReplayPose>& pose)
{
    if (!pose) return "no vehicle";
    char text[96];
    std::snprintf(text, sizeof(text), "(%.9g, %.9g, %.9g)", pose->position.x, pose->position.y, pose->position.z);
    return text;
}

}  // namespace

ReplayPlayer::ReplayPlayer(Replay replay) : m_replay(std::move(replay)) {}

bool ReplayPlayer::Prepare(std::string& error) const
{
    // The check comes before the two global changes, so a refused replay reaches neither the store
    // switch nor the seeding.
    error = CheckReplayCompatible(m_replay.header);
    if (!error.empty()) return false;
    UseMemoryStore(m_replay.header.store);
    Engine::Random::InitState(m_replay.header.seed);
    return true;
}

float ReplayPlayer::BeginFrame()
{
    const ReplayFrame& frame = m_replay.frames.at(m_next);
    for (const ReplayEvent& event : frame.events) {
        switch (event.kind) {
        case ReplayEvent::Kind::Pointer:
            switch (event.pointer.kind) {
            case Engine::PointerInput::Kind::Down: Engine::Input::FeedPointerDown(event.pointer.pointerId, event.pointer.position); break;
            case Engine::PointerInput::Kind::Move: Engine::Input::FeedPointerMove(event.pointer.pointerId, event.pointer.position); break;
            case Engine::PointerInput::Kind::Up: Engine::Input::FeedPointerUp(event.pointer.pointerId, event.pointer.position); break;
            }
            break;
        case ReplayEvent::Kind::Key:
            if (event.down) Engine::Input::FeedKeyDown(event.key);
            else Engine::Input::FeedKeyUp(event.key);
            break;
        case ReplayEvent::Kind::Focus:
            if (onFocus) onFocus(event.down);
            break;
        }
    }
    return frame.delta;
}

void ReplayPlayer::EndFrame()
{
    const ReplayFrame& frame = m_replay.frames.at(m_next);
    ++m_next;
    if (m_diverged || !frame.pose) return;
    const std::optional<ReplayPose> now = VehiclePose();
    // The match is exact, with no tolerance, and a vehicle missing now counts as a difference.
    // m_next has already moved on, so the logged number counts from 1.
    if (now == frame.pose) return;
    m_diverged = true;
    Engine::Log::Warning(Engine::ContentText("Replay diverged at frame {}: the vehicle is at {}, recorded at {}",
                                             m_next, Describe(now), Describe(frame.pose)));
}

}  // namespace Game::Play
