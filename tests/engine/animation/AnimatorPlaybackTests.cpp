/*
 * Checks how clips start, advance, end and stop, by stepping the fixture's world and reading the
 * pose of the rider and its body. A trigger takes effect at the next step, which shows the clip at
 * time 0; each further step adds 1/60 s times the time scale. Step counts such as 16 or 31
 * therefore stand for 15 or 30 frames of progress. Disabling the animator or its object ends the
 * clip and leaves the pose alone.
 */
#include "tests/engine/animation/AnimatorFixture.h"

namespace Engine::Testing {
namespace {

using AnimatorPlayback = AnimatorTest;

TEST_F(AnimatorPlayback, TriggerPlaysItsClipInScaledTime)
{
    struct Case {
        float timeScale;
        int framesPerQuarter;  // 0.25 s of clip time at 60 frames per second
    };
    const Case cases[] = {
        // scale  frames
        {1.0f, 15},
        {0.5f, 30},  // the flip stretches with the time scale
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeScale);
        Time::SetTimeScale(c.timeScale);
        animator->SetTrigger("Flip1");
        world.Step();  // the clip starts at time 0
        EXPECT_EQ(animator->CurrentClipName(), "Flip");
        EXPECT_FLOAT_EQ(Height(), 0.0f);

        // At 0.25 s the rider is halfway to the key at 0.5 s, so its height is 1, and the body has
        // turned a quarter of 360 degrees.
        world.Step(c.framesPerQuarter);
        EXPECT_NEAR(Height(), 1.0f, 1e-3f);
        EXPECT_NEAR(BodyTurn(), 90.0f, 0.05f);
        world.Step(c.framesPerQuarter);
        EXPECT_NEAR(Height(), 2.0f, 1e-3f);
        // Rotation keys interpolate the angles, so the body keeps turning the same way past 180.
        world.Step(c.framesPerQuarter);
        EXPECT_NEAR(BodyTurn(), 270.0f, 0.05f);
        EXPECT_TRUE(animator->IsPlaying());

        world.Step(c.framesPerQuarter);
        EXPECT_FALSE(animator->IsPlaying());
        // The frame that ends the clip still applies its last keys, which bring the rider back to
        // the ground.
        EXPECT_FLOAT_EQ(Height(), 0.0f);
        EXPECT_EQ(animator->CurrentClipName(), "");
    }
}

TEST_F(AnimatorPlayback, TimeScaleZeroHoldsTheClip)
{
    animator->SetTrigger("Flip1");
    world.Step(16);
    Time::SetTimeScale(0.0f);
    world.Step(100);
    EXPECT_NEAR(Height(), 1.0f, 1e-3f);
    EXPECT_NEAR(animator->CurrentTime(), 0.25f, 1e-4f);
}

TEST_F(AnimatorPlayback, TriggerRestartsAPlayingClip)
{
    animator->SetTrigger("Flip1");
    // Brings the clip to 0.5 s. After the restart, 16 steps lead to 0.25 s and height 1; without
    // it the clip would be at 46/60 s and the height about 0.93, which the tolerance tells apart.
    world.Step(31);
    animator->SetTrigger("Flip1");
    world.Step(16);
    EXPECT_NEAR(Height(), 1.0f, 1e-3f);
}

TEST_F(AnimatorPlayback, DisablingStopsTheClipWhereItIsAndDropsTriggers)
{
    animator->SetTrigger("Flip1");
    world.Step(16);
    animator->SetEnabled(false);
    world.Step(60);
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_NEAR(Height(), 1.0f, 1e-3f);

    animator->SetTrigger("Flip1");  // while disabled: dropped
    world.Step();
    animator->SetEnabled(true);
    world.Step(30);
    EXPECT_FALSE(animator->IsPlaying());
    // Enabling again does not reset the pose, so the height from the moment of stopping remains.
    EXPECT_NEAR(Height(), 1.0f, 1e-3f);
}

TEST_F(AnimatorPlayback, InactiveObjectDropsTriggersAndStops)
{
    // The rag doll's animator gets "Flip1" while its model is hidden.
    rider->SetActive(false);
    animator->SetTrigger("Flip1");
    rider->SetActive(true);
    world.Step(30);
    EXPECT_FALSE(animator->IsPlaying());

    animator->SetTrigger("Flip1");
    world.Step(10);
    // No frame passes between hiding and showing, so the stop must happen on deactivation itself
    // and not in an update.
    rider->SetActive(false);
    rider->SetActive(true);
    world.Step();
    EXPECT_FALSE(animator->IsPlaying());
    // Triggers dropped because the object is inactive are not reported as warnings.
    EXPECT_TRUE(world.Log().Texts().empty());
}

TEST_F(AnimatorPlayback, UnknownTriggerOrClipLogsAWarning)
{
    animator->SetTrigger("Flip2");
    // The trigger is known now but points to a clip that does not exist, which gives the second,
    // different warning.
    animator->SetTriggers({{"Flip1", "Missing"}});
    animator->SetTrigger("Flip1");
    world.Step();
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_EQ(world.Log().Texts(), (std::vector<std::string>{"Animator on \"Rider\" has no trigger \"Flip2\"",
                                                               "Animator on \"Rider\" has no clip \"Missing\""}));
}

TEST_F(AnimatorPlayback, DefaultClipPlaysOnEnableAndAfterAOneShotClip)
{
    animator->SetClips({FlipClip(), IdleClip()});
    animator->SetDefaultClip("Idle");
    // The default clip is picked up when the animator is enabled, so it has to be switched off and
    // on after the clip is set.
    animator->SetEnabled(false);
    animator->SetEnabled(true);
    world.Step(16);  // 0.25 s into the loop
    EXPECT_EQ(animator->CurrentClipName(), "Idle");
    EXPECT_NEAR(rider->GetTransform().LocalPosition().x, 1.0f, 1e-3f);
    world.Step(30);  // one loop later, same place
    EXPECT_NEAR(rider->GetTransform().LocalPosition().x, 1.0f, 1e-3f);

    animator->SetTrigger("Flip1");
    // The one-shot clip is now at 59/60 s. The next step reaches its end and starts the default
    // clip at time 0 within the same frame.
    world.Step(60);
    EXPECT_EQ(animator->CurrentClipName(), "Flip");
    world.Step();
    EXPECT_EQ(animator->CurrentClipName(), "Idle");
    EXPECT_FLOAT_EQ(animator->CurrentTime(), 0.0f);
}

}  // namespace
}  // namespace Engine::Testing
