/*
 * Checks when trigger enter and exit hooks run, and on which objects, as bodies pass through a
 * thin trigger box. A typical test places a marker and a mover on the Z axis, steps the world for
 * a set time, then compares the list of events a recorder component collected. Movers are driven
 * by a velocity or, when kinematic, by a probe that shifts their transform in the fixed update.
 * The expected lists are exact, so start position, speed and duration together decide which events
 * may have happened by each check.
 */
#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsFixture.h"

namespace Engine::Testing {
namespace {

/// Records trigger contacts as "enter <tag>" / "exit <tag>" of the other collider's object.
class TriggerRecorder : public Component {
public:
    std::vector<std::string> events;
    std::function<void(Collider&)> onEnter;

protected:
    void OnTriggerEnter(Collider& other) override
    {
        // Recorded before the hook runs, since a hook may deactivate or destroy the objects
        // involved.
        events.push_back("enter " + other.GetGameObject().Tag());
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(Collider& other) override { events.push_back("exit " + other.GetGameObject().Tag()); }
};

// Movers and markers share the Z axis, so a mover's place is its start plus speed times time: from
// z = -2 at 2 m/s it reaches the marker's centre after 1 s.
class TriggerTest : public PhysicsTest {
protected:
    /// A static trigger box tagged `tag`, 2 m wide and 0.5 m deep across the Z axis at z = 0.
    GameObject* Marker(const std::string& tag, float z = 0.0f)
    {
        GameObject* marker = headless.Create(tag);
        // Name and tag hold the same text because the recorder reports tags while World::Find is
        // given names.
        marker->SetTag(tag);
        marker->GetTransform().SetPosition({0.0f, 0.0f, z});
        auto* box = marker->AddComponent<BoxCollider>();
        box->SetSize({2.0f, 2.0f, 0.5f});
        box->SetIsTrigger(true);
        return marker;
    }

    /// A ball drifting along Z at `speed` without gravity, tagged "Player".
    Rigidbody* Rider(float z, float speed)
    {
        Rigidbody* ball = Ball("Rider", {0.0f, 0.0f, z}, 0.25f);
        ball->GetGameObject().SetTag("Player");
        ball->SetUseGravity(false);
        ball->SetVelocity({0.0f, 0.0f, speed});
        return ball;
    }
};

TEST_F(TriggerTest, FiresOnceOnEntryAndAgainOnlyAfterLeaving)
{
    GameObject* marker = Marker("SecondPhase");
    auto* markerLog = marker->AddComponent<TriggerRecorder>();
    Rigidbody* rider = Rider(-2.0f, 2.0f);
    // Both sides get a recorder, as each must hear of the contact under the other's tag.
    auto* riderLog = rider->GetGameObject().AddComponent<TriggerRecorder>();

    StepSeconds(1.0f);  // from z = -2 to 0: inside for several steps
    EXPECT_EQ(riderLog->events, (std::vector<std::string>{"enter SecondPhase"}));
    StepSeconds(1.0f);  // out at the far side
    EXPECT_EQ(riderLog->events, (std::vector<std::string>{"enter SecondPhase", "exit SecondPhase"}));

    // The rider turns round at z = 2; 1.5 s at -2 m/s ends at z = -1, clear of the marker, so the
    // second pass ends in an exit too.
    rider->SetVelocity({0.0f, 0.0f, -2.0f});
    StepSeconds(1.5f);  // back through the marker and out again
    EXPECT_EQ(riderLog->events, (std::vector<std::string>{"enter SecondPhase", "exit SecondPhase", "enter SecondPhase",
                                                          "exit SecondPhase"}));
    EXPECT_EQ(markerLog->events, (std::vector<std::string>{"enter Player", "exit Player", "enter Player", "exit Player"}));
}

TEST_F(TriggerTest, BodyObjectAndColliderObjectBothHearOfAChildColliderContact)
{
    Marker("ThirdPhase");
    GameObject* vehicle = headless.Create("Vehicle");
    vehicle->GetTransform().SetPosition({0.0f, 0.0f, -2.0f});
    auto* vehicleLog = vehicle->AddComponent<TriggerRecorder>();
    // The collider is on the child and the body on the parent, so one contact has two objects to
    // tell. The bumper starts at z = -1.5 and is at 0.1 after 0.8 s, still within the marker, so
    // neither log holds an exit.
    GameObject* bumper = headless.Create("Bumper", vehicle);
    bumper->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.5f});
    bumper->AddComponent<SphereCollider>()->SetRadius(0.25f);
    auto* bumperLog = bumper->AddComponent<TriggerRecorder>();
    auto* body = vehicle->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetVelocity({0.0f, 0.0f, 2.0f});
    StepSeconds(0.8f);

    EXPECT_EQ(vehicleLog->events, (std::vector<std::string>{"enter ThirdPhase"}));
    EXPECT_EQ(bumperLog->events, (std::vector<std::string>{"enter ThirdPhase"}));
}

TEST_F(TriggerTest, KinematicBodyMovedByItsTransformFiresTriggers)
{
    Marker("FourthPhase");
    Rigidbody* platform = Box("Platform", {0.0f, 0.0f, -2.0f}, {0.5f, 0.5f, 0.5f});
    platform->SetIsKinematic(true);
    auto* log = platform->GetGameObject().AddComponent<TriggerRecorder>();
    auto* probe = platform->GetGameObject().AddComponent<FixedStepProbe>();
    // No velocity is set: the change of transform alone must bring about the contact. At 0.05 m
    // per 0.02 s step, 2 s take the platform from z = -2 to about 3, right through the marker.
    probe->onFixedUpdate = [&] { platform->GetTransform().Translate({0.0f, 0.0f, 0.05f}); };
    StepSeconds(2.0f);

    EXPECT_EQ(log->events, (std::vector<std::string>{"enter FourthPhase", "exit FourthPhase"}));
}

TEST_F(TriggerTest, TriggerRidingOnABodyReportsStaticGeometry)
{
    GameObject* wall = headless.Create("Wall");
    wall->SetTag("DeadZone");
    wall->AddComponent<BoxCollider>()->SetSize({2.0f, 2.0f, 0.5f});
    Rigidbody* probeBody = Box("Probe", {0.0f, 0.0f, -3.0f}, {0.2f, 0.2f, 0.2f});
    probeBody->SetIsKinematic(true);
    GameObject* sensor = headless.Create("Sensor", &probeBody->GetGameObject());
    sensor->GetTransform().SetLocalPosition({0.0f, 0.0f, 1.0f});
    auto* sensorBox = sensor->AddComponent<BoxCollider>();
    sensorBox->SetSize({0.5f, 0.5f, 0.5f});
    sensorBox->SetIsTrigger(true);
    // The recorder sits on the body's object, so the event has to reach it from the trigger on its
    // child.
    auto* log = probeBody->GetGameObject().AddComponent<TriggerRecorder>();
    auto* mover = probeBody->GetGameObject().AddComponent<FixedStepProbe>();
    // About 50 moves take the sensor from z = -2 to 0.5, the far edge of the wall; a longer run
    // would add an exit.
    mover->onFixedUpdate = [&] { probeBody->GetTransform().Translate({0.0f, 0.0f, 0.05f}); };
    StepSeconds(1.0f);  // the sensor reaches the wall at z = -0.5 while the body itself stays clear

    EXPECT_EQ(log->events, (std::vector<std::string>{"enter DeadZone"}));
}

TEST_F(TriggerTest, DeactivatingTheMarkerOnEntryEndsTheOverlapAndReactivatingStartsIt)
{
    GameObject* marker = Marker("SecondPhase");
    Rigidbody* rider = Rider(-1.0f, 1.0f);
    auto* log = rider->GetGameObject().AddComponent<TriggerRecorder>();
    log->onEnter = [](Collider& other) { other.GetGameObject().SetActive(false); };  // as the vehicles do
    StepSeconds(1.0f);
    // Stopped at z = 0, within the marker's box, so that reactivating the marker is enough to
    // start a new overlap.
    rider->SetVelocity({0.0f, 0.0f, 0.0f});
    StepSeconds(0.2f);

    EXPECT_EQ(log->events, (std::vector<std::string>{"enter SecondPhase", "exit SecondPhase"}));
    // With the hook left in place the marker would be deactivated again on entry, and a second
    // exit would follow.
    log->onEnter = nullptr;
    marker->SetActive(true);
    StepSeconds(0.2f);
    EXPECT_EQ(log->events, (std::vector<std::string>{"enter SecondPhase", "exit SecondPhase", "enter SecondPhase"}));
}

TEST_F(TriggerTest, DestroyingBothSidesInsideTheFirstHookStopsTheRest)
{
    GameObject* marker = Marker("DeadZone");
    Rigidbody* rider = Rider(-1.0f, 2.0f);
    // Counted outside the recorders, as these are destroyed with their objects before the checks.
    int enters = 0;
    auto destroyBoth = [&](Collider&) {
        ++enters;
        GetWorld().DestroyImmediate(GetWorld().Find("DeadZone"));
        GetWorld().DestroyImmediate(GetWorld().Find("Rider"));
    };
    // Both sides carry the same hook, so the test holds whichever side is told first; the other
    // must then not be called.
    marker->AddComponent<TriggerRecorder>()->onEnter = destroyBoth;
    rider->GetGameObject().AddComponent<TriggerRecorder>()->onEnter = destroyBoth;
    StepSeconds(1.0f);

    EXPECT_EQ(enters, 1);
    EXPECT_EQ(GetWorld().Find("Rider"), nullptr);
    EXPECT_EQ(GetWorld().Find("DeadZone"), nullptr);
}

TEST_F(TriggerTest, StaticGeometryAloneNeverTriggers)
{
    GameObject* marker = Marker("SecondPhase");
    auto* log = marker->AddComponent<TriggerRecorder>();
    // Neither object has a Rigidbody. The rock stays at the origin, inside the marker, so the
    // overlap is real and only the lack of a body keeps the log empty.
    GameObject* rock = headless.Create("Rock");
    rock->AddComponent<SphereCollider>();
    StepSeconds(0.5f);

    EXPECT_TRUE(log->events.empty());
}

}  // namespace
}  // namespace Engine::Testing
