/*
 * Checks when animation events fire, whom they reach and what happens if one of them stops or
 * destroys the animator that is firing it. The tests play short clips frame by frame and compare
 * the calls recorded by the receiver components. The first step after a start shows time 0, so n
 * steps bring the clip to (n - 1)/60 s.
 */
#include "tests/engine/animation/AnimatorFixture.h"

namespace Engine::Testing {
namespace {

using AnimatorEvents = AnimatorTest;

TEST_F(AnimatorEvents, EventsCallTheirMethodOnceWhenTheClipPassesTheirTime)
{
    AnimationClip clip = FlipClip();
    // The events are listed out of time order, yet they have to fire by time.
    clip.events = {{0.5f, "OnFlipEnd"}, {0.0f, "OnFlipStart"}, {1.0f, "OnFlipEnd"}};
    animator->SetClips({clip});
    animator->SetTrigger("Flip1");

    world.Step();  // time 0
    EXPECT_EQ(receiver->calls, std::vector<std::string>{"OnFlipStart"});
    // This brings the clip to 29/60 s, just short of the event at 0.5 s.
    world.Step(29);
    EXPECT_EQ(receiver->calls.size(), 1u);
    world.Step();  // time 0.5
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"OnFlipStart", "OnFlipEnd"}));
    world.Step(30);  // the end
    EXPECT_EQ(receiver->calls.size(), 3u);
    world.Step(30);
    EXPECT_EQ(receiver->calls.size(), 3u);
}

TEST_F(AnimatorEvents, EventsReachEveryComponentWithTheMethodAndWarnWithoutOne)
{
    auto* second = rider->AddComponent<FlipReceiver>();
    AnimationClip clip = FlipClip();
    clip.events = {{0.1f, "OnFlipStart"}, {0.2f, "Wave"}};
    animator->SetClips({clip});
    animator->SetTrigger("Flip1");
    // The clip is now at 19/60 s, about 0.32 s, past both events.
    world.Step(20);
    EXPECT_EQ(receiver->calls, std::vector<std::string>{"OnFlipStart"});
    EXPECT_EQ(second->calls, std::vector<std::string>{"OnFlipStart"});
    // A method that no component offers gives one warning for the object, not one for each
    // receiver.
    EXPECT_EQ(world.Log().Texts(),
              std::vector<std::string>{"Animation event \"Wave\" of clip \"Flip\" on \"Rider\" has no receiver"});
}

TEST_F(AnimatorEvents, LoopingClipFiresItsEventsEveryLoop)
{
    AnimationClip idle = IdleClip();
    idle.events = {{0.0f, "OnFlipStart"}, {0.4f, "OnFlipEnd"}};
    animator->SetClips({idle});
    animator->Play("Idle");
    // A loop takes 30 frames, so the last step lands on 1.5 s, where the event at time 0 fires
    // again.
    world.Step(1 + 3 * 30);  // three loops of 0.5 s
    const std::vector<std::string> loop = {"OnFlipStart", "OnFlipEnd"};
    std::vector<std::string> expected;
    for (int i = 0; i < 3; ++i) expected.insert(expected.end(), loop.begin(), loop.end());
    expected.push_back("OnFlipStart");  // the fourth loop has just begun
    EXPECT_EQ(receiver->calls, expected);
}

TEST_F(AnimatorEvents, AnEventThatStopsOrDestroysTheAnimatorEndsThePass)
{
    struct Case {
        const char* method;
        bool destroysObject;
    };
    const Case cases[] = {
        {"StopAnimator", false},
        {"Explode", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // Each case needs its own object, since "Explode" destroys the one it runs on.
        GameObject* object = world.Create("Bomb");
        auto* bombAnimator = object->AddComponent<Animator>();
        auto* bombReceiver = object->AddComponent<FlipReceiver>();
        AnimationClip clip = FlipClip();
        // Both events share one time, so they fall due in the same frame and the first can cut off
        // the second.
        clip.events = {{0.2f, c.method}, {0.2f, "OnFlipEnd"}};
        bombAnimator->SetClips({clip});
        bombAnimator->Play("Flip");
        Handle<Animator> handle(bombAnimator);
        world.Step(20);
        // After the object is destroyed the raw pointers dangle; only the handle may still be
        // used.
        if (c.destroysObject) {
            EXPECT_FALSE(handle);
        } else {
            EXPECT_FALSE(bombAnimator->IsPlaying());
            EXPECT_TRUE(bombReceiver->calls.empty());  // the later event of the same time did not run
        }
        // Steps on past the clip's end, so that later frames also run with the animator stopped or
        // gone.
        world.Step(60);
    }
}

}  // namespace
}  // namespace Engine::Testing
