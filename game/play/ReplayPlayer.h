#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "game/play/Replay.h"

namespace Game::Play {

/// Plays a replay back into the engine: before each frame its recorded input goes into Engine::Input
/// through the same Feed calls the window uses, and the frame is stepped with the recorded delta.
/// After each frame the vehicle's pose is compared with the recorded one; the first difference is
/// logged as a warning naming the frame (a replay that diverged is not the recorded ride).
///
/// Prepare() before the first scene load: it puts the recorded store values into a store in memory
/// (the player's saved data is never touched) and seeds the random generator.
class ReplayPlayer {
public:
    explicit ReplayPlayer(Replay replay);

    /// Checks the build and content (CheckReplayCompatible) and sets up the store and the random
    /// generator; false with `error` naming what differs.
    bool Prepare(std::string& error) const;

    const Replay& Recording() const { return m_replay; }
    /// Frames played so far.
    std::size_t FramesPlayed() const { return m_next; }
    bool Done() const { return m_next >= m_replay.frames.size(); }
    /// Feeds the next frame's input and returns the delta to step it with. Not after Done().
    float BeginFrame();
    /// Compares the vehicle's pose after the step with the recording.
    void EndFrame();
    /// True once a frame's pose differed from the recording.
    bool Diverged() const { return m_diverged; }

    /// Told of each recorded focus change (the run's loop decides what focus means).
    std::function<void(bool focused)> onFocus;

private:
    Replay m_replay;
    std::size_t m_next = 0;
    bool m_diverged = false;
};

}  // namespace Game::Play
