#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/base/Handle.h"
#include "engine/base/Object.h"
#include "engine/scene/Transform.h"
#include "engine/scene/WorldSystem.h"
#include "platform/tween/Ease.h"
#include "platform/tween/RotateMode.h"
#include "platform/tween/Tweener.h"

namespace Engine {
class World;
}

namespace Orvik::Tween {

/// Runs the tweens of one world, in the world's update stage (after Update and routines).
///
/// Timing: a tween counts time from the frame it is created in, like WaitForSeconds. Its first update
/// is that frame's tween pass (the next frame's when it is created after the pass); there it reads its
/// start value from the target and applies progress 0. Each later pass adds the frame's scaled delta
/// (unscaled with SetUpdate(true)), so a time scale of 0 freezes it. It applies its exact end value and
/// completes in the first pass at which its elapsed time reaches its duration; a duration of 0 (or
/// less) therefore jumps to the end and completes on its first update. Tweens created in a completion
/// callback get their first update in the same pass.
///
/// Tweens run independently, in creation order: several tweens on one target all run (the later one's
/// value wins where they overlap). A tween whose target (or linked owner) has been destroyed ends
/// without touching it and without callbacks.
class TweenSystem final : public Engine::IWorldSystem, public Engine::Object {
public:
    /// The tween system of `world`, created and added to it on first use.
    static TweenSystem& Of(Engine::World& world);

    /// Moves the world position of `target` to `end` over `duration` seconds; with `snapping` every
    /// value is rounded to whole units.
    Tweener Move(Engine::Transform& target, const glm::vec3& end, float duration, bool snapping = false);
    /// Turns the world rotation of `target` to the Euler angles `endEuler` (degrees) over `duration`.
    Tweener Rotate(Engine::Transform& target, const glm::vec3& endEuler, float duration, RotateMode mode = RotateMode::Fast);
    /// Scales the local scale of `target` to `end` over `duration` seconds.
    Tweener Scale(Engine::Transform& target, const glm::vec3& end, float duration);
    /// Drives a float from `getter()` (read on the first update) to `end` through `setter`.
    Tweener To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);

    /// Tweens still running.
    std::size_t ActiveCount() const;
    /// Ends every tween without callbacks.
    void KillAll();

    void OnUpdate(Engine::World& world) override;

private:
    friend class Tweener;

    enum class Kind : std::uint8_t { Move, RotateFast, RotateBeyond360, Scale, Float };
    enum class State : std::uint8_t { Free, Running, Done };

    struct Slot {
        std::uint32_t generation = 1;
        State state = State::Free;
        Kind kind = Kind::Move;
        Ease ease = DefaultEase;
        bool started = false;
        bool unscaled = false;
        bool snapping = false;
        bool linked = false;
        std::int64_t createdFrame = 0;
        float duration = 0.0f;
        double elapsed = 0.0;
        glm::vec3 from{0.0f};
        glm::vec3 to{0.0f};
        glm::quat fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::quat toRotation{1.0f, 0.0f, 0.0f, 0.0f};
        Engine::Handle<Engine::Transform> target;
        std::weak_ptr<void> link;
        std::function<float()> getter;
        std::function<void(float)> setter;
        std::function<void()> onComplete;
    };

    Slot& Create(Kind kind, float duration, Tweener& handle);
    Slot* Find(std::uint32_t index, std::uint32_t generation);
    const Slot* Find(std::uint32_t index, std::uint32_t generation) const;
    void Kill(Slot& slot, bool complete);
    static bool TargetAlive(const Slot& slot);
    static void ReadStart(Slot& slot);
    static void Apply(Slot& slot, float progress, bool finished);
    void End(Slot& slot);
    void Finish(Slot& slot);
    void ReleaseFinished();

    // A deque keeps slot references valid while callbacks create tweens.
    std::deque<Slot> m_slots;
    std::vector<std::uint32_t> m_free;
    std::vector<std::uint32_t> m_active;
    std::vector<std::uint32_t> m_released;
    bool m_hasEnded = false;  // some tween in m_active has ended and waits to be released
};

}  // namespace Orvik::Tween
