/*
 * Pins down the frame on which a tween starts, moves and completes, with the world stepped at 60
 * frames per second. Expected frames follow from duration / time scale x 60, and most positions
 * are read half way, where the eased value is easy to work out. Where a tween is started matters:
 * one made between frames advances in the next Step, while one made inside an Update only reads
 * its start value in that frame. UpdateHook provides the second kind of start.
 */
#include "tests/platform/tween/TweenFixture.h"

namespace Orvik::Tween::Testing {
namespace {

using TweenTiming = TweenTest;

TEST_F(TweenTiming, MoveReachesItsEndOnTheFrameItsScaledDurationHasPassed)
{
    struct Case {
        float timeScale;
        float duration;
        // duration / timeScale x 60, for example 0.3 / 0.75 x 60 = 24. Keep it even, since the
        // test steps half of it at a time.
        int framesToEnd;  // at 60 frames per second
    };
    const Case cases[] = {
        // scale  duration  frames
        {1.0f, 1.0f, 60},
        {0.5f, 1.0f, 120},   // half speed: twice the frames
        {2.0f, 1.0f, 30},
        {0.75f, 0.3f, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeScale);
        Engine::Time::SetTimeScale(c.timeScale);
        transform.SetPosition({0, 0, 0});
        int completions = 0;
        Tweener tween = Move(transform, {10, 0, 0}, c.duration).SetEase(Ease::Linear).OnComplete([&] { ++completions; });

        world.Step(c.framesToEnd / 2);
        EXPECT_TRUE(Near(transform.Position(), {5, 0, 0}, 1e-3f));
        // Stops one frame short of the end: for 24 frames the steps are 12, 11 and then 1, so
        // finishing a frame early or late fails.
        world.Step(c.framesToEnd / 2 - 1);
        EXPECT_EQ(completions, 0);
        EXPECT_TRUE(tween.IsActive());
        EXPECT_LT(transform.Position().x, 10.0f);

        world.Step();
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(tween.IsActive());
        EXPECT_EQ(transform.Position(), glm::vec3(10, 0, 0));  // exact end value, not an approximation

        // Further frames must not call the completion again.
        world.Step(10);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TweenTiming, TimeScaleZeroFreezesTweensUntilTimeRunsAgain)
{
    transform.SetPosition({0, 0, 0});
    bool completed = false;
    Move(transform, {6, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { completed = true; });
    world.Step(30);
    Engine::Time::SetTimeScale(0.0f);
    world.Step(200);
    EXPECT_TRUE(Near(transform.Position(), {3, 0, 0}, 1e-3f));
    EXPECT_FALSE(completed);

    Engine::Time::SetTimeScale(1.0f);
    // The 30 frames before the freeze and these 29 make 59 of the 60 the move needs. The 200
    // frozen frames count for nothing, so the next Step completes it.
    world.Step(29);
    EXPECT_FALSE(completed);
    world.Step();
    EXPECT_TRUE(completed);
}

TEST_F(TweenTiming, UnscaledTweensIgnoreTheTimeScale)
{
    Engine::Time::SetTimeScale(0.0f);
    bool completed = false;
    // SetUpdate(true) puts the tween on unscaled time, so 0.5 s is 30 frames even though scaled
    // time stands still.
    Scale(transform, 2.0f, 0.5f).SetUpdate(true).OnComplete([&] { completed = true; });
    world.Step(30);
    EXPECT_TRUE(completed);
    EXPECT_EQ(transform.LocalScale(), glm::vec3(2.0f));
}

TEST_F(TweenTiming, ZeroDurationJumpsToTheEndOnItsFirstUpdateEvenWhenTimeIsFrozen)
{
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        Engine::Time::SetTimeScale(scale);
        transform.SetLocalScale(glm::vec3(1.0f));
        bool completed = false;
        // Started from game code's Update, the tween completes in the same frame's tween pass.
        object->AddComponent<UpdateHook>()->onUpdate = [&] {
            // The scale also multiplies the duration, giving 0.3 s in the first case and 0 in the
            // second.
            Scale(transform, 1.2f, 0.3f * scale).OnComplete([&] { completed = true; });
        };
        world.Step();
        EXPECT_EQ(completed, scale == 0.0f);
        if (scale == 0.0f) {
            EXPECT_EQ(transform.LocalScale(), glm::vec3(1.2f));
        }
        // At scale 1 the tween needs 18 frames after the one it started in, so 20 are enough.
        world.Step(20);
        EXPECT_TRUE(completed);
    }
}

TEST_F(TweenTiming, TweenStartedInUpdateCountsTimeFromThatFrameLikeARoutineWait)
{
    transform.SetPosition({0, 0, 0});
    world.Step(5);
    // Stays -1 if the tween never completes, which can't be mistaken for a frame number.
    int completedOnFrame = -1;
    object->AddComponent<UpdateHook>()->onUpdate = [&] {
        Move(transform, {1, 0, 0}, 0.5f).OnComplete([&] { completedOnFrame = static_cast<int>(Engine::Time::FrameCount()); });
    };
    world.Step();
    // In its first frame the tween only reads its start value.
    EXPECT_EQ(transform.Position(), glm::vec3(0, 0, 0));
    world.Step(40);
    // Five frames pass first, so the hook starts the tween in frame 6, and 0.5 s adds 30 frames.
    // Counting the starting frame as elapsed time would give 35.
    EXPECT_EQ(completedOnFrame, 6 + 30);
}

TEST_F(TweenTiming, StartValueIsReadOnTheFirstUpdateNotAtCreation)
{
    transform.SetPosition({0, 0, 0});
    Move(transform, {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
    transform.SetPosition({4, 0, 0});  // moved after the call, before the tween first ran
    world.Step(30);
    // Half way from 4 to 10 is 7. A start read at creation would give 5.
    EXPECT_TRUE(Near(transform.Position(), {7, 0, 0}, 1e-3f));
}

TEST_F(TweenTiming, DefaultEaseIsOutQuad)
{
    transform.SetPosition({0, 0, 0});
    Move(transform, {8, 0, 0}, 1.0f);
    world.Step(30);
    // Out-quad at half time is 1 - 0.5 x 0.5 = 0.75, and 0.75 x 8 = 6. A linear ease would give 4.
    EXPECT_TRUE(Near(transform.Position(), {6, 0, 0}, 1e-3f));
}

}  // namespace
}  // namespace Orvik::Tween::Testing
