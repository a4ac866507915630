#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Handle.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "game/flow/Phase.h"

namespace Game {

class Arrow;

/// Plays the ride's sound cues by watching the game, once per late frame (after every judgement and
/// transition of the frame has happened):
/// - "m_whoosh" when the ride enters the second phase (slow motion);
/// - "m_tick" when an arrow becomes the arrow at the circle;
/// - "m_hit" when the arrow at the circle is marked swiped (a right swipe);
/// - "m_buzz" when the vehicle is defeated in the stunt by a swipe (a wrong one, or one at the empty
///   circle: any defeat of the second phase but a missed arrow leaving the circle), before the crash;
/// - "m_crash" when the vehicle is defeated (any cause);
/// - "m_win" when the level-complete panel shows;
/// - "m_click" on every click of a button of the scene (played outside the scene, so a click that
///   reloads the scene is still heard).
/// The cues play as one-shots of the AudioSource "m_source" (2D, Effects group); the slow-motion
/// cues (tick, hit, buzz) follow the time scale if that source does.
///
/// Content: {"type": "RideCues", "m_source": {"ref": ...}, "m_whoosh": {"clip": "Whoosh"}, ...}.
class RideCues final : public Engine::Component {
public:
    static void Reflect(Engine::TypeBuilder<RideCues>& t);

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Cue(const std::shared_ptr<Engine::AudioClip>& clip);
    void Click();

    Engine::Handle<Engine::AudioSource> m_source;
    std::shared_ptr<Engine::AudioClip> m_whoosh;
    std::shared_ptr<Engine::AudioClip> m_tick;
    std::shared_ptr<Engine::AudioClip> m_hit;
    std::shared_ptr<Engine::AudioClip> m_buzz;
    std::shared_ptr<Engine::AudioClip> m_crash;
    std::shared_ptr<Engine::AudioClip> m_win;
    std::shared_ptr<Engine::AudioClip> m_click;

    Phase m_phase = Phase::FirstPhase;
    Engine::Handle<Arrow> m_current;
    bool m_currentSwiped = false;
    bool m_dead = false;
    bool m_completeShown = false;
    std::vector<std::pair<Engine::Handle<Engine::UI::Button>, int>> m_buttons;
};

}  // namespace Game
