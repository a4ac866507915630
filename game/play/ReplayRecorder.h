#pragma once

#include <optional>
#include <vector>

#include "engine/input/Input.h"
#include "game/play/Replay.h"

namespace Game::Play {

/// The pose of the current ride's vehicle (PhaseController::Instance()'s), or none without one.
std::optional<ReplayPose> VehiclePose();

/// Records a run as a replay: every report fed to Engine::Input (it is the feed listener while it
/// lives), the window's focus changes, each frame's delta and the vehicle's pose after each frame.
///
/// Per frame the loop calls BeginFrame(delta) just before World::Step and EndFrame() just after, so a
/// frame holds exactly the input that frame's input step takes.
class ReplayRecorder final : public Engine::IInputFeedListener {
public:
    explicit ReplayRecorder(ReplayHeader header);
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    void OnPointerFed(const Engine::PointerInput& pointer) override;
    void OnKeyFed(Engine::KeyCode key, bool down) override;
    /// The window gained (true) or lost focus; recorded with the next frame's input.
    void RecordFocus(bool focused);

    /// Closes the input fed since the previous frame into a new frame stepped with `delta`.
    void BeginFrame(float delta);
    /// Notes the vehicle's pose after the frame's step.
    void EndFrame();

    /// The run so far.
    const Replay& Recording() const { return m_replay; }

private:
    Replay m_replay;
    std::vector<ReplayEvent> m_pending;
    Engine::IInputFeedListener* m_previousListener = nullptr;
};

}  // namespace Game::Play
