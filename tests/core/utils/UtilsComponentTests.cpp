/*
 * Checks helpers that sit between the engine and game code: grouped subscriptions, polling for
 * screen changes, an animation event relay, stopping of routines and the bounds of an object tree.
 * The tests that need frames, time or objects build a HeadlessWorld, and the polling tests advance
 * it by hand with Step or StepSeconds. DeviceChange has static events and a static alive state, so
 * its fixture resets it before and after each test.
 */
#include <gtest/gtest.h>

#include "core/utils/ComponentExtension.h"
#include "core/utils/DeviceChange.h"
#include "core/utils/GiftAnimatorEventListener.h"
#include "core/utils/SceneObjectTools.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "core/utils/SubscribersContainer.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/WaitForSeconds.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"
#include "tests/support/HeadlessWorld.h"

using namespace Orvik::Core::Utils;
using Engine::DeviceOrientation;
using Engine::Screen;

TEST(SubscribersContainer, FreeWithoutKeyEndsTheContainersOwnSubscriptions)
{
    Orvik::Rx::Subject<int> subject;
    SubscribersContainer container;
    std::vector<int> seen;
    container.Subscribe<int>(subject, [&](const int& v) { seen.push_back(v); });
    subject.OnNext(1);
    container.FreeSubscribers();
    subject.OnNext(2);
    EXPECT_EQ(seen, std::vector<int>{1});
    EXPECT_TRUE(container.IsEmpty());
}

TEST(SubscribersContainer, KeysAreFreedSeparatelyOrAllTogether)
{
    Orvik::Rx::ReactiveProperty<bool> property(false);
    SubscribersContainer container;
    int a = 0, b = 0;
    // The addresses are the keys, not the values: both ints are 0 and still stand for separate
    // groups.
    const int keyA = 0, keyB = 0;
    container.Subscribe<bool>(property, [&](const bool&) { ++a; }, &keyA);
    container.Subscribe<bool>(property, [&](const bool&) { ++b; }, &keyB);
    EXPECT_EQ(a, 1);  // the property hands its current value on subscription
    container.FreeSubscribers(&keyA);
    EXPECT_FALSE(container.IsEmpty());
    property.SetValue(true);
    EXPECT_EQ(a, 1);
    // One call on subscription plus one for true gives 2, while a stays at 1 because its group was
    // freed first.
    EXPECT_EQ(b, 2);
    container.FreeSubscribers(&keyA);  // an emptied key frees nothing more
    container.FreeAllSubscribers();
    property.SetValue(false);
    EXPECT_EQ(b, 2);
    EXPECT_TRUE(container.IsEmpty());
}

namespace {

struct DeviceEvents {
    std::vector<glm::vec2> sizes;
    std::vector<DeviceOrientation> orientations;
    void OnSize(glm::vec2 size) { sizes.push_back(size); }
    void OnTurn(DeviceOrientation o) { orientations.push_back(o); }
};

class DeviceChangeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DeviceChange::ResetForTests();
        Screen::SetSize(1080, 1920);
        Screen::SetDevice(DeviceOrientation::Portrait);
        // The static events are given the address of m_events, a member of this fixture, so the
        // reset in TearDown has to come before that member is destroyed.
        DeviceChange::OnResolutionChange.Subscribe(&m_events, &DeviceEvents::OnSize);
        DeviceChange::OnOrientationChange.Subscribe(&m_events, &DeviceEvents::OnTurn);
    }
    void TearDown() override { DeviceChange::ResetForTests(); }
    Engine::Testing::HeadlessWorld m_world;
    DeviceEvents m_events;
};

}  // namespace

TEST_F(DeviceChangeTest, RotationRaisesEachEventOnceAndFlatRaisesNothing)
{
    m_world.Create("Poller")->AddComponent<DeviceChange>();
    // With nothing changed yet, the size and orientation found at the start are the baseline and
    // raise no event.
    m_world.StepSeconds(1.0f);
    EXPECT_TRUE(m_events.sizes.empty());
    Screen::SetSize(1920, 1080);
    Screen::SetDevice(DeviceOrientation::LandscapeLeft);
    m_world.StepSeconds(2.0f);
    ASSERT_EQ(m_events.sizes.size(), 1u);
    EXPECT_EQ(m_events.sizes[0], glm::vec2(1920, 1080));
    EXPECT_EQ(m_events.orientations, std::vector<DeviceOrientation>{DeviceOrientation::LandscapeLeft});
    Screen::SetDevice(DeviceOrientation::FaceUp);
    m_world.StepSeconds(2.0f);
    EXPECT_EQ(m_events.orientations.size(), 1u);
}

TEST_F(DeviceChangeTest, PollingWaitsOnScaledTimeAndEndsOnceAnInstanceIsDestroyed)
{
    auto* first = m_world.Create("A")->AddComponent<DeviceChange>();
    m_world.Create("B")->AddComponent<DeviceChange>();
    // One frame gives both pollers the chance to start before time is frozen and the size changes.
    m_world.Step();
    Engine::Time::SetTimeScale(0.0f);
    Screen::SetSize(100, 200);
    m_world.StepSeconds(3.0f);
    EXPECT_TRUE(m_events.sizes.empty());  // frozen time holds the wait
    Engine::Time::SetTimeScale(1.0f);
    // Destroying one instance clears the shared alive state, which ends the poller of B as well.
    // The pending change to 100 x 200 is therefore not raised.
    m_world.GetWorld().Destroy(&first->GetGameObject());
    m_world.StepSeconds(2.0f);
    EXPECT_FALSE(DeviceChange::IsAlive());
    EXPECT_TRUE(m_events.sizes.empty());  // the surviving poller ended at its next check
    EXPECT_EQ(Engine::RoutineScheduler::Main().Count(), 0u);
}

TEST(GiftAnimatorEventListener, AnimationEventByNameRaisesTheEvent)
{
    Engine::Testing::HeadlessWorld world;
    Engine::RegisterType<GiftAnimatorEventListener>();
    auto* listener = world.Create("Gift")->AddComponent<GiftAnimatorEventListener>();
    struct Counter {
        int calls = 0;
        void Hit() { ++calls; }
    } counter;
    listener->OnGiftOpenFinished();  // no subscribers: nothing happens
    listener->OnGiftOpenFinishedEvent.Subscribe(&counter, &Counter::Hit);
    // The call goes by name, as an animation event would. The direct call above ran before the
    // subscription, so the count is 1.
    ASSERT_TRUE(listener->Type().Invoke(*listener, "OnGiftOpenFinished"));
    EXPECT_EQ(counter.calls, 1);
}

TEST(ComponentExtension, TryStopRoutineStopsAndClearsOnlyASetHandle)
{
    Engine::Testing::HeadlessWorld world;
    auto* component = world.Create("Owner")->AddComponent<DeviceChange>();
    // The closure is a temporary that is gone after this statement; the routine can outlive it
    // because the lambda captures nothing. The ten-second wait keeps the routine running for the
    // check below.
    Engine::RoutineHandle handle = component->StartRoutine([]() -> Engine::Routine { co_await Engine::WaitForSeconds{10.0f}; }());
    ASSERT_TRUE(Engine::RoutineScheduler::Main().IsRunning(handle));
    ComponentExtension::TryStopRoutine(*component, handle);
    EXPECT_FALSE(handle.IsValid());
    Engine::RoutineHandle empty;
    ComponentExtension::TryStopRoutine(*component, empty);
    EXPECT_FALSE(empty.IsValid());
    // DeviceChange serves here only as an owner for the routine, but its static state would
    // otherwise carry over into later tests.
    DeviceChange::ResetForTests();
}

TEST(SceneObjectTools, BoundsCoverActiveRenderedMeshesOnly)
{
    Engine::Testing::HeadlessWorld world;
    auto& w = world.GetWorld();
    auto* root = world.Create("Root");
    EXPECT_EQ(SceneObjectTools::GetSceneObjectBounds(*root), Engine::Bounds());  // nothing drawn

    auto* a = Engine::Primitives::CreatePrimitive(w, Engine::PrimitiveType::Cube, root);  // unit cube at the origin
    auto* b = Engine::Primitives::CreatePrimitive(w, Engine::PrimitiveType::Cube, root);
    b->GetTransform().SetPosition({4, 0, 0});
    auto* hidden = Engine::Primitives::CreatePrimitive(w, Engine::PrimitiveType::Cube, root);
    // If this cube were counted, Max().y would be 50.5 instead of 0.5.
    hidden->GetTransform().SetPosition({0, 50, 0});
    hidden->SetActive(false);
    b->GetComponent<Engine::MeshRenderer>()->SetEnabled(false);  // switched off but on an active object: counted
    const Engine::Bounds box = SceneObjectTools::GetSceneObjectBounds(*root);
    // The cube at the origin spans x from -0.5 to 0.5 and the one at x 4 spans 3.5 to 4.5,
    // together -0.5 to 4.5. Reaching 4.5 shows that the disabled renderer was counted.
    EXPECT_NEAR(box.Min().x, -0.5f, 1e-4f);
    EXPECT_NEAR(box.Max().x, 4.5f, 1e-4f);
    EXPECT_NEAR(box.Max().y, 0.5f, 1e-4f);
    (void)a;
}

TEST(SceneObjectTools, AFlatMeshStillCounts)
{
    Engine::Testing::HeadlessWorld world;
    auto* plane = Engine::Primitives::CreatePrimitive(world.GetWorld(), Engine::PrimitiveType::Plane);
    const Engine::Bounds box = SceneObjectTools::GetSceneObjectBounds(*plane);
    // A height of zero must not make the box count as empty; x and z still have to be covered.
    EXPECT_FLOAT_EQ(box.Size().y, 0.0f);
    EXPECT_GT(box.Size().x, 0.0f);
    EXPECT_GT(box.Size().z, 0.0f);
}
