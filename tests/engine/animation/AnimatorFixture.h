#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "tests/support/HeadlessWorld.h"

namespace Engine::Testing {

/// Counts the animation events it receives; "Explode" destroys its own object at once.
class FlipReceiver final : public Component {
public:
    std::vector<std::string> calls;
    void OnFlipStart() { calls.push_back("OnFlipStart"); }
    void OnFlipEnd() { calls.push_back("OnFlipEnd"); }
    void Explode() { GetWorld()->DestroyImmediate(&GetGameObject()); }
    void StopAnimator() { GetComponent<Animator>()->SetEnabled(false); }

    static void Reflect(TypeBuilder<FlipReceiver>& t)
    {
        t.Method("OnFlipStart", &FlipReceiver::OnFlipStart)
            .Method("OnFlipEnd", &FlipReceiver::OnFlipEnd)
            .Method("Explode", &FlipReceiver::Explode)
            .Method("StopAnimator", &FlipReceiver::StopAnimator);
    }
};

/// A rider with a child "Body": the clip "Flip" (1 s) lifts the rider to y = 2 at 0.5 s and back at
/// 1 s, and turns the body a full turn about X; trigger "Flip1" starts it.
class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest()
    {
        body = world.Create("Body", rider);
        animator = rider->AddComponent<Animator>();
        receiver = rider->AddComponent<FlipReceiver>();
        animator->SetClips({FlipClip()});
        animator->SetTriggers({{"Flip1", "Flip"}});
    }

    static AnimationClip FlipClip()
    {
        AnimationClip clip;
        clip.name = "Flip";
        clip.length = 1.0f;
        AnimationTrack lift;
        lift.position = {{0.0f, {0, 0, 0}}, {0.5f, {0, 2, 0}}, {1.0f, {0, 0, 0}}};
        AnimationTrack turn;
        turn.path = "Body";
        turn.rotation = {{0.0f, {0, 0, 0}}, {1.0f, {360, 0, 0}}};
        clip.tracks = {lift, turn};
        return clip;
    }

    static AnimationClip IdleClip()
    {
        AnimationClip clip;
        clip.name = "Idle";
        clip.length = 0.5f;
        clip.loop = true;
        AnimationTrack sway;
        sway.position = {{0.0f, {0, 0, 0}}, {0.25f, {1, 0, 0}}, {0.5f, {0, 0, 0}}};
        clip.tracks = {sway};
        return clip;
    }

    float Height() const { return rider->GetTransform().LocalPosition().y; }
    /// Body turn about X, in degrees within [0, 360).
    float BodyTurn() const { return body->GetTransform().LocalEulerAngles().x; }

    HeadlessWorld world;
    GameObject* rider = world.Create("Rider");
    GameObject* body = nullptr;
    Animator* animator = nullptr;
    FlipReceiver* receiver = nullptr;
};

}  // namespace Engine::Testing
