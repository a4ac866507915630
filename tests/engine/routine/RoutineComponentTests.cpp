/*
 * Checks how routines started by a component follow scaled time and the life of their object.
 * Waiter notes the frame number at its start and after each wait, so the tests read its progress
 * from the number of entries and the gaps between them. Each test builds its own headless world,
 * sets any time scale before adding the component, and then advances frame by frame with Step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/WaitForNextFrame.h"
#include "engine/routine/WaitForSeconds.h"
#include "tests/support/HeadlessWorld.h"

using namespace Engine;

namespace {

/// Counts the frames a routine started in Start spends waiting.
class Waiter final : public Component {
public:
    float m_seconds = 0.1f;
    // One entry at the start and one after each of the two waits, so the size tells how far the
    // routine got.
    std::vector<std::int64_t> m_resumedAt;
    bool m_finished = false;

protected:
    void Start() override { StartRoutine(Run()); }

private:
    // Reads and writes the component's members across suspensions, so it must not resume once the
    // component is gone.
    Routine Run()
    {
        m_resumedAt.push_back(Time::FrameCount());
        co_await WaitForSeconds{m_seconds};
        m_resumedAt.push_back(Time::FrameCount());
        co_await WaitForNextFrame{};
        m_resumedAt.push_back(Time::FrameCount());
        m_finished = true;
    }
};

}  // namespace

TEST(RoutinesOnComponents, ResumeOnTheFirstFrameAfterTheWaitAtEachScale)
{
    struct Case {
        float scale;
        std::int64_t framesToResume;  // frames from the start frame to the wait's end
    };
    const Case cases[] = {
        {1.0f, 6},   // 0.1 s at 1/60 s frames
        {0.5f, 12},  // twice as many frames of scaled time
    };
    for (const Case& c : cases) {
        Testing::HeadlessWorld world;
        Time::SetTimeScale(c.scale);
        auto* waiter = world.Create("W")->AddComponent<Waiter>();
        // Thirty frames leave room for the slower case, which needs 12 and then one more.
        world.Step(30);
        ASSERT_EQ(waiter->m_resumedAt.size(), 3u) << c.scale;
        EXPECT_EQ(waiter->m_resumedAt[1] - waiter->m_resumedAt[0], c.framesToResume) << c.scale;
        // WaitForNextFrame counts frames, not time, so the scale makes no difference.
        EXPECT_EQ(waiter->m_resumedAt[2] - waiter->m_resumedAt[1], 1) << c.scale;
    }
}

TEST(RoutinesOnComponents, FrozenTimeHoldsScaledWaits)
{
    Testing::HeadlessWorld world;
    Time::SetTimeScale(0.0f);
    auto* waiter = world.Create("W")->AddComponent<Waiter>();
    world.Step(120);
    EXPECT_EQ(waiter->m_resumedAt.size(), 1u);
    Time::SetTimeScale(1.0f);
    // Five frames make 5/60 s, about 0.083 s, still short of 0.1 s.
    world.Step(5);
    EXPECT_EQ(waiter->m_resumedAt.size(), 1u);
    world.Step();  // the sixth frame of moving time completes the 0.1 s wait
    EXPECT_EQ(waiter->m_resumedAt.size(), 2u);
}

TEST(RoutinesOnComponents, StopWhenTheObjectIsDeactivatedOrDestroyed)
{
    Testing::HeadlessWorld world;
    auto* a = world.Create("A")->AddComponent<Waiter>();
    auto* bObject = world.Create("B");
    bObject->AddComponent<Waiter>();
    // Lets both routines start and reach their first wait before they are stopped.
    world.Step();
    a->GetGameObject().SetActive(false);
    world.GetWorld().Destroy(bObject);
    // Well past the six frames of the wait, so a routine that was still alive would have added an
    // entry.
    world.Step(20);
    a->GetGameObject().SetActive(true);  // a stopped routine does not come back with the object
    world.Step(20);
    EXPECT_EQ(a->m_resumedAt.size(), 1u);
    EXPECT_FALSE(a->m_finished);
}

TEST(RoutinesOnComponents, StartingOnAnInactiveObjectLogsAnError)
{
    Testing::HeadlessWorld world;
    auto* object = world.Create("Idle");
    auto* waiter = object->AddComponent<Waiter>();
    object->SetActive(false);
    // The lambda captures nothing: captures would live in the temporary lambda, which is gone
    // after this statement, not in the routine.
    const RoutineHandle handle = waiter->StartRoutine([]() -> Routine { co_await WaitForNextFrame{}; }());
    EXPECT_FALSE(RoutineScheduler::Main().IsRunning(handle));
    EXPECT_TRUE(world.Log().Contains("Routine can't be started on \"Idle\": the object is inactive or destroyed"));
}
