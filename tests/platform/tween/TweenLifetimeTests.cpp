/*
 * Checks what ends a tween other than its time running out, and what a handle to it may still do
 * afterwards. The tests start tweens on objects of a headless world, take away the target, the
 * linked owner, the scene or the whole world, and then step well past the planned end. Completion
 * flags and counters then show whether a callback ran. The later tests turn to handles: killing by
 * hand, using one whose tween has finished, and killing or starting tweens from inside a callback.
 */
#include "tests/platform/tween/TweenFixture.h"

namespace Orvik::Tween::Testing {
namespace {

using TweenLifetime = TweenTest;

/// Counts the writes a float tween makes into it; destroying it is what the tests look for.
class Channel final : public Engine::Component {
public:
    float value = 0.0f;
    int writes = 0;
};

TEST_F(TweenLifetime, DestroyedTargetEndsTheTweenWithoutTouchingItOrCallingBack)
{
    struct Case {
        const char* name;
        int framesBeforeDestroy;
    };
    const Case cases[] = {
        {"before its first update", 0},
        {"half way", 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::GameObject* arrow = world.Create("Arrow");
        bool completed = false;
        Tweener tween = Move(arrow->GetTransform(), {0, 100, 0}, 1.0f).OnComplete([&] { completed = true; });
        world.Step(c.framesBeforeDestroy);
        Engine::Destroy(arrow);
        // A one second tween needs 60 frames, so 61 more would have completed it in both cases had
        // it outlived its target.
        world.Step(61);
        EXPECT_FALSE(completed);
        EXPECT_FALSE(tween.IsActive());
        EXPECT_EQ(TweenSystem::Of(world.GetWorld()).ActiveCount(), 0u);
    }
}

TEST_F(TweenLifetime, SceneReloadEndsTweensOnTheOldScene)
{
    world.GetWorld().RegisterScene("Empty", [](Engine::World&) {});
    Engine::GameObject* keeper = world.Create("Keeper");
    Engine::DontDestroyOnLoad(keeper);
    bool arrowCompleted = false;
    bool keeperCompleted = false;
    Move(transform, {0, 5, 0}, 0.5f).OnComplete([&] { arrowCompleted = true; });
    Move(keeper->GetTransform(), {0, 5, 0}, 0.5f).OnComplete([&] { keeperCompleted = true; });
    // Both tweens last 30 frames. The load comes after 10, and the 30 that follow are more than
    // the 20 the keeper's tween still needs, so only the loss of its target can keep the other
    // from completing.
    world.Step(10);
    ASSERT_TRUE(world.LoadScene("Empty"));
    world.Step(30);
    EXPECT_FALSE(arrowCompleted);
    EXPECT_TRUE(keeperCompleted);
}

TEST_F(TweenLifetime, LinkedFloatTweenStopsWritingOnceItsOwnerIsDestroyed)
{
    auto* channel = object->AddComponent<Channel>();
    bool completed = false;
    // The lambdas hold a bare pointer that the tween system can't see into, so SetLink is what
    // ties the tween to the component's life.
    To([channel] { return channel->value; },
       [channel](float v) {
           channel->value = v;
           ++channel->writes;
       },
       1.0f, 1.0f)
        .SetLink(*channel)
        .OnComplete([&] { completed = true; });
    world.Step(10);
    // A tween started between frames writes once in each frame, its first included.
    EXPECT_EQ(channel->writes, 10);
    // Under the sanitizer a write after this point is a use after free.
    Engine::Destroy(object);
    world.Step(60);
    EXPECT_FALSE(completed);
}

TEST_F(TweenLifetime, KillStopsWhereItIsAndKillWithCompleteJumpsToTheEnd)
{
    transform.SetPosition({0, 0, 0});
    int completions = 0;
    Tweener stopped = Move(transform, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    world.Step(30);
    stopped.Kill();
    world.Step(60);
    // Half of a linear 0 to 10 move is 5, and the 60 frames after the kill leave it there.
    EXPECT_TRUE(Near(transform.Position(), {5, 0, 0}, 1e-3f));
    EXPECT_EQ(completions, 0);

    Tweener finished = Scale(transform, 3.0f, 1.0f).OnComplete([&] { ++completions; });
    // No frame has run since this tween was made, so Kill(true) itself must write the end value
    // and call back before it returns. The second call finds the handle inactive and must not
    // count again.
    finished.Kill(true);
    EXPECT_EQ(transform.LocalScale(), glm::vec3(3.0f));
    EXPECT_EQ(completions, 1);
    finished.Kill(true);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenLifetime, StaleHandleDoesNotReachATweenThatReusedItsSlot)
{
    // With a duration of 0 this tween is over after one frame, which frees its slot for the next
    // one while the old handle is kept.
    Tweener first = Scale(transform, 2.0f, 0.0f);
    world.Step();
    ASSERT_FALSE(first.IsActive());
    Tweener second = Move(transform, {1, 0, 0}, 1.0f);
    first.Kill();
    first.SetEase(Ease::Linear).OnComplete([] { FAIL() << "a stale handle changed another tween"; });
    EXPECT_TRUE(second.IsActive());
    world.Step(60);
    EXPECT_FALSE(second.IsActive());
    EXPECT_EQ(transform.Position(), glm::vec3(1, 0, 0));
}

// The victim is assigned after the callback that captures it is set. This works because even a
// tween of duration 0 completes in a Step, not when it is created. The 200 new tweens also have
// duration 0 and must finish in the same Step, which is why none is active at the end.
TEST_F(TweenLifetime, CallbacksMayKillAndStartTweensDuringTheUpdate)
{
    Engine::GameObject* other = world.Create("Other");
    Tweener victim;
    int started = 0;
    // The first tween's completion kills a later one in the same pass and starts many more
    // (growing the tween storage while the pass runs over it).
    Scale(transform, 2.0f, 0.0f).OnComplete([&] {
        victim.Kill();
        for (int i = 0; i < 200; ++i)
            Move(transform, {0, 0, static_cast<float>(i)}, 0.0f).OnComplete([&] { ++started; });
    });
    victim = Move(other->GetTransform(), {0, 9, 0}, 0.5f);
    world.Step();
    EXPECT_EQ(started, 200);
    EXPECT_EQ(other->GetTransform().Position(), glm::vec3(0, 0, 0));
    EXPECT_EQ(TweenSystem::Of(world.GetWorld()).ActiveCount(), 0u);
}

// A plain TEST with a world of its own, so that the world can be destroyed while the handle lives
// on. Asking the handle or killing through it must then be harmless.
TEST(TweenHandle, OutlivesItsWorld)
{
    Tweener tween;
    {
        Engine::Testing::HeadlessWorld other;
        tween = Move(other.Create()->GetTransform(), {1, 1, 1}, 1.0f);
        EXPECT_TRUE(tween.IsActive());
    }
    EXPECT_FALSE(tween.IsActive());
    tween.Kill();
}

}  // namespace
}  // namespace Orvik::Tween::Testing
