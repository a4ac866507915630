#include <vector>

#include "tests/platform/tween/TweenFixture.h"

namespace Orvik::Tween::Testing {
namespace {

using TweenKinds = TweenTest;

float AngleBetween(const glm::quat& a, const glm::quat& b)
{
    return glm::degrees(glm::angle(glm::normalize(b * glm::inverse(a))));
}

TEST_F(TweenKinds, FastBeyond360TurnsThroughTheWholeDifference)
{
    // The gyroscooter's flip: upright to (750, 0, 0) over 2 s is two full turns plus 30 degrees.
    Rotate(transform, {750, 0, 0}, 2.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    float turned = 0.0f;
    glm::quat previous = transform.Rotation();
    for (int frame = 1; frame <= 120; ++frame) {
        world.Step();
        turned += AngleBetween(previous, transform.Rotation());
        previous = transform.Rotation();
        // Every turn is about the world X axis.
        EXPECT_NEAR(transform.Right().x, 1.0f, 1e-4f);
        if (frame == 30) {
            EXPECT_TRUE(SameRotation(transform.Rotation(), Engine::Transform::EulerToQuat({187.5f, 0, 0})));
        }
    }
    EXPECT_NEAR(turned, 750.0f, 0.05f);
    EXPECT_TRUE(SameRotation(transform.Rotation(), Engine::Transform::EulerToQuat({30, 0, 0})));
}

TEST_F(TweenKinds, FastRotationTakesTheShortWay)
{
    Rotate(transform, {750, 0, 0}, 2.0f).SetEase(Ease::Linear);
    world.Step(30);
    EXPECT_TRUE(SameRotation(transform.Rotation(), Engine::Transform::EulerToQuat({7.5f, 0, 0})));
    world.Step(90);
    EXPECT_TRUE(SameRotation(transform.Rotation(), Engine::Transform::EulerToQuat({30, 0, 0})));
}

TEST_F(TweenKinds, RotationTargetsWorldAnglesUnderARotatedParent)
{
    Engine::GameObject* parent = world.Create("Parent");
    parent->GetTransform().SetEulerAngles({0, 90, 0});
    object->GetTransform().SetParent(&parent->GetTransform(), false);
    Rotate(transform, {0, 0, 45}, 0.5f, RotateMode::FastBeyond360);
    world.Step(30);
    EXPECT_TRUE(SameRotation(transform.Rotation(), Engine::Transform::EulerToQuat({0, 0, 45})));
}

TEST_F(TweenKinds, MoveTargetsWorldPositionAndCanSnap)
{
    Engine::GameObject* parent = world.Create("Parent");
    parent->GetTransform().SetPosition({100, 0, 0});
    object->GetTransform().SetParent(&parent->GetTransform(), false);
    Move(transform, {0, 3.4f, 0}, 1.0f, true).SetEase(Ease::Linear);
    world.Step(20);
    const glm::vec3 p = transform.Position();
    EXPECT_TRUE(Near(p, glm::round(p)));  // snapped to whole units on the way
    world.Step(40);
    EXPECT_TRUE(Near(transform.Position(), {0, 3, 0}));
    EXPECT_TRUE(Near(transform.LocalPosition(), {-100, 3, 0}));
}

TEST_F(TweenKinds, FloatTweenDrivesAValueThroughItsCallbacks)
{
    float red = 0.2f;
    std::vector<float> written;
    To([&] { return red; }, [&](float v) { red = v; written.push_back(v); }, 1.0f, 0.5f).SetEase(Ease::Linear);
    red = 0.6f;  // the start is read on the first update
    world.Step(15);
    EXPECT_NEAR(red, 0.8f, 1e-4f);
    world.Step(15);
    EXPECT_EQ(red, 1.0f);
    const std::size_t writes = written.size();
    world.Step(5);
    EXPECT_EQ(written.size(), writes);
}

TEST_F(TweenKinds, PulseChainRestsAtItsEndsAtAnyTimeScale)
{
    // The target circle's pulse: swell to 1.2 over 0.3 x scale seconds, then back to 1 on completion.
    struct Case {
        float timeScale;
        int framesToRest;
    };
    const Case cases[] = {
        // scale  frames (18 of real time per half, from the frame it starts in)
        {1.0f, 37},
        {0.15f, 37},
        {0.0f, 1},  // both halves have a duration of 0: jump to 1.2, then straight back, in one pass
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeScale);
        Engine::Time::SetTimeScale(c.timeScale);
        transform.SetLocalScale(glm::vec3(1.0f));
        float peak = 1.0f;
        bool rested = false;
        object->AddComponent<UpdateHook>()->onUpdate = [&] {
            Scale(transform, 1.2f, 0.3f * Engine::Time::TimeScale()).OnComplete([&] {
                peak = transform.LocalScale().x;
                Scale(transform, 1.0f, 0.3f * Engine::Time::TimeScale()).OnComplete([&] { rested = true; });
            });
        };
        world.Step(c.framesToRest);
        EXPECT_TRUE(rested);
        EXPECT_EQ(peak, 1.2f);
        EXPECT_EQ(transform.LocalScale(), glm::vec3(1.0f));
    }
}

TEST_F(TweenKinds, IndependentTweensOnOneTargetAllRunToTheirEnds)
{
    // Two quick right swipes: a second pulse starts while the first runs; neither stops the other.
    int completions = 0;
    float channel = 1.0f;
    auto pulse = [&] {
        Scale(transform, 1.2f, 0.3f).OnComplete([&] { ++completions; });
        To([&] { return channel; }, [&](float v) { channel = v; }, 0.0f, 0.3f).OnComplete([&] { ++completions; });
    };
    pulse();
    world.Step(9);
    pulse();
    Move(transform, {0, 0, 5}, 0.2f).OnComplete([&] { ++completions; });
    world.Step(12);
    EXPECT_EQ(completions, 3);  // the first pulse's two tweens and the move
    world.Step(9);
    EXPECT_EQ(completions, 5);
    EXPECT_EQ(transform.LocalScale(), glm::vec3(1.2f));
    EXPECT_EQ(transform.Position(), glm::vec3(0, 0, 5));
    EXPECT_EQ(channel, 0.0f);
}

}  // namespace
}  // namespace Orvik::Tween::Testing
