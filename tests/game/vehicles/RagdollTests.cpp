// The shipped vehicle rigs' rag doll: a defeat throws a jointed rider that takes the riding pose and
// speed and tumbles under real physics, with the cameras on it; and the stunt flip timed over the swipes.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "game/swipe/Arrow.h"
#include "game/swipe/ArrowController.h"
#include "game/swipe/GasButton.h"
#include "game/vehicles/AnimationController.h"
#include "game/vehicles/Bike.h"
#include "game/vehicles/IVehicle.h"
#include "game/vehicles/Ragdoll.h"
#include "platform/camera_rig/VirtualCamera.h"
#include "tests/game/GameWorld.h"

namespace Game::Testing {
namespace {

/// Degrees between two rotations.
float AngleBetween(const glm::quat& a, const glm::quat& b)
{
    // The absolute value treats a quaternion and its negative as the one rotation they are, and
    // the min keeps rounding from pushing acos out of its domain. The result never exceeds 180
    // degrees, so a turn of 350 reads as 10.
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))))));
}

/// A long flat ground and one shipped vehicle rig on it.
std::string RigOnGround(const std::string& rig)
{
    // The rig's name is spliced between two raw strings to complete the prefab path, so BikeRig
    // loads prefabs/vehicles/BikeRig.
    return R"([
      { "name": "Ground", "position": [0, -0.5, 40], "scale": [8, 1, 200],
        "components": [{ "type": "BoxCollider", "m_friction": 1 }] },
      { "prefab": "prefabs/vehicles/)" + rig + R"(" }
    ])";
}

// The rigs name their vehicle and wheel objects differently, while the test finds Ragdoll,
// Character and the cameras under the same names in both.
struct RigCase {
    const char* rig;
    const char* vehicle;  // the object carrying the IVehicle
    const char* wheel;    // its wheel body
};

class RagdollTest : public ::testing::TestWithParam<RigCase> {
protected:
    // Searches by interface because the concrete vehicle class differs from rig to rig. The first
    // match is returned, and an object without one throws, since a reference has no empty value to
    // return.
    IVehicle& Vehicle()
    {
        Engine::GameObject& object = game.Object(GetParam().vehicle);
        for (const auto& component : object.Components())
            if (auto* vehicle = dynamic_cast<IVehicle*>(component.get())) return *vehicle;
        throw Engine::Testing::AssertionFailure("no vehicle");
    }

    GameWorld game;
    Engine::UI::PointerEventData pointer;
};

TEST_P(RagdollTest, DefeatThrowsAJointedRiderInTheRidingPoseThatTumblesAndIsFollowed)
{
    game.AddScene("Rig", RigOnGround(GetParam().rig));
    ASSERT_TRUE(game.LoadScene("Rig"));
    game.Step(30);
    GasButton().OnPointerDown(pointer);
    game.StepSeconds(1.5f);
    Ragdoll& ragdoll = game.Get<Ragdoll>("Ragdoll");
    Engine::Transform& character = game.Object("Character").GetTransform();
    ASSERT_FALSE(ragdoll.GetGameObject().ActiveInHierarchy());
    // The wheel's velocity is copied before the defeat, as the throw is measured against the speed
    // the rider had at that moment.
    const glm::vec3 riding = game.Get<Engine::Rigidbody>(GetParam().wheel).Velocity();
    ASSERT_GT(riding.z, 2.0f) << "the vehicle is under way";
    ASSERT_GT(ragdoll.ThrowVelocity().y, 0.5f) << "thrown upward";

    // No step is run between the defeat and the velocity checks below. Gravity and contacts would
    // otherwise change the speeds that the throw has just set.
    Vehicle().Defeat();
    EXPECT_FALSE(character.GetGameObject().ActiveInHierarchy());
    ASSERT_TRUE(ragdoll.GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(ragdoll.GetTransform().Parent(), nullptr) << "left behind by the vehicle";

    // Every bone starts where the rider's bone of the same name stood.
    const std::vector<Engine::Rigidbody*> bones = ragdoll.Bones();
    ASSERT_FALSE(bones.empty());
    // The pose of a bone at the throw, stored in the order of `bones`, so that one index serves
    // both lists. It is used after the fall to measure how far each bone moved and how much each
    // joint bent.
    struct Start {
        glm::vec3 position;
        glm::quat rotation;
    };
    std::vector<Start> start;
    for (Engine::Rigidbody* bone : bones) {
        const std::string& name = bone->GetGameObject().Name();
        // Searches the rider's skeleton depth first for the bone's name and yields null if there
        // is none. It is a std::function because the lambda has to call itself. The rider is
        // already hidden here, but its transforms can still be read.
        std::function<Engine::Transform*(Engine::Transform&)> find = [&](Engine::Transform& at) -> Engine::Transform* {
            if (at.GetGameObject().Name() == name) return &at;
            for (int i = 0; i < at.ChildCount(); ++i)
                if (Engine::Transform* hit = find(*at.GetChild(i))) return hit;
            return nullptr;
        };
        const Engine::Transform* pose = find(character);
        ASSERT_TRUE(pose) << name << " has no riding bone";
        EXPECT_LT(glm::distance(bone->GetTransform().Position(), pose->Position()), 1e-3f) << name;
        EXPECT_LT(AngleBetween(bone->GetTransform().Rotation(), pose->Rotation()), 0.5f) << name;
        start.push_back({bone->GetTransform().Position(), bone->GetTransform().Rotation()});
    }
    // Thrown as one body: its centre keeps the rider's speed plus the throw, and every bone moves as a
    // point of it turning at the common spin.
    glm::vec3 centre{0.0f}, momentum{0.0f};
    // Positions and velocities are weighted by mass, so that dividing by the total gives the
    // centre of mass and its velocity.
    float mass = 0.0f;
    for (const Engine::Rigidbody* bone : bones) {
        centre += bone->GetTransform().Position() * bone->Mass();
        momentum += bone->Velocity() * bone->Mass();
        mass += bone->Mass();
    }
    centre /= mass;
    EXPECT_LT(glm::distance(momentum / mass, riding + ragdoll.ThrowVelocity()), 0.05f);
    // The first bone's spin serves as the common one, since the loop below holds every bone to it.
    const glm::vec3 spin = bones.front()->AngularVelocity();
    EXPECT_GT(glm::length(spin), 1.0f) << "it tumbles";
    for (const Engine::Rigidbody* bone : bones) {
        EXPECT_LT(glm::distance(bone->AngularVelocity(), spin), 1e-3f) << bone->GetGameObject().Name();
        // The velocity of a point on a rigid body is that of the centre plus spin cross offset.
        // With a spin of (2, 0, 0) and a bone 0.5 above the centre, the cross product adds (0, 0,
        // 1), so that bone moves forward faster than the centre.
        const glm::vec3 expected = momentum / mass + glm::cross(spin, bone->GetTransform().Position() - centre);
        EXPECT_LT(glm::distance(bone->Velocity(), expected), 0.05f) << bone->GetGameObject().Name();
    }

    // Jointed: every bone but the root hangs on its parent bone by a joint, made at the next physics step.
    game.StepSeconds(2 * Engine::Time::FixedDeltaTime);
    std::vector<std::pair<Engine::Joint*, glm::vec3>> anchors;  // joint, its pivot in the connected bone's space
    for (Engine::Rigidbody* bone : bones) {
        auto* joint = bone->GetGameObject().GetComponent<Engine::Joint>();
        // Hips is the root of the jointed tree. It has no parent bone to hang on, so it must have
        // no joint and is left out of the anchors.
        if (bone->GetGameObject().Name() == "Hips") {
            EXPECT_EQ(joint, nullptr);
            continue;
        }
        ASSERT_TRUE(joint) << bone->GetGameObject().Name();
        ASSERT_TRUE(joint->ConnectedBody()) << bone->GetGameObject().Name();
        EXPECT_TRUE(joint->IsConnected()) << bone->GetGameObject().Name();
        // The bone's own origin is stored in the space of its connected bone. After the fall the
        // same local point, taken back to world space, tells where the bone should still be.
        anchors.emplace_back(joint, joint->ConnectedBody()->GetTransform().InverseTransformPoint(bone->GetTransform().Position()));
    }
    for (auto* camera : {&game.Get<Orvik::CameraRig::VirtualCamera>("RideCamera"), &game.Get<Orvik::CameraRig::VirtualCamera>("StuntCamera")}) {
        ASSERT_TRUE(camera->Follow());
        EXPECT_EQ(camera->Follow()->GetGameObject().Name(), "Torso");
        // The rider's bones have the same names as the rag doll's, so the name alone doesn't prove
        // which one is followed. The body's parent does.
        EXPECT_EQ(camera->Follow()->GetGameObject().GetComponent<Engine::Rigidbody>()->GetTransform().Parent(), &ragdoll.GetTransform());
    }

    game.StepSeconds(4.0f);  // thrown, down and at rest
    // It tumbles: the bones moved on and turned, and not as one rigid piece.
    float largestBend = 0.0f;
    // Each bone must have travelled more than half a unit from where it was thrown, so a rag doll
    // stuck in its starting pose fails here.
    for (std::size_t i = 0; i < bones.size(); ++i) {
        const Engine::Transform& bone = bones[i]->GetTransform();
        EXPECT_GT(glm::distance(bone.Position(), start[i].position), 0.5f) << bone.GetGameObject().Name();
    }
    for (const auto& [joint, pivot] : anchors) {
        const Engine::Transform& bone = joint->GetTransform();
        const Engine::Transform& parent = joint->ConnectedBody()->GetTransform();
        // The connected bone's stored pivot and the bone's present origin should coincide. The
        // 0.03 leaves room for the small drift of a joint solver.
        EXPECT_LT(glm::distance(parent.TransformPoint(pivot), bone.Position()), 0.03f) << bone.GetGameObject().Name() << " came apart";
        // The joint and its connected body are turned back into indices of `bones`, which pick the
        // matching starting poses from `start`.
        const std::size_t b = static_cast<std::size_t>(std::find(bones.begin(), bones.end(), joint->GetGameObject().GetComponent<Engine::Rigidbody>()) - bones.begin());
        const std::size_t p = static_cast<std::size_t>(std::find(bones.begin(), bones.end(), joint->ConnectedBody()) - bones.begin());
        // A rotation taken relative to the connected bone leaves out the tumbling of the whole
        // body. If both bones turn by 90 degrees together, before and after are equal and the bend
        // is 0.
        const glm::quat before = glm::inverse(start[p].rotation) * start[b].rotation;
        const glm::quat after = glm::inverse(parent.Rotation()) * bone.Rotation();
        // Only the largest bend is kept, since a single limb may well come to rest near its
        // starting angle.
        largestBend = std::max(largestBend, AngleBetween(before, after));
    }
    EXPECT_GT(largestBend, 10.0f) << "the limbs bend at their joints";
    const Engine::Transform* head = ragdoll.GetTransform().Find("Head");
    ASSERT_TRUE(head);
    EXPECT_LT(head->Position().y, 1.2f) << "the rider is down on the ground";
    EXPECT_GT(head->Position().y, -0.5f) << "and not through it";
}

// The rig's name becomes the suffix of the test's name, so a failure tells which rig it was.
// GoogleTest accepts only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(ShippedRigs, RagdollTest,
                         ::testing::Values(RigCase{"BikeRig", "Bike", "BikeWheel"}, RigCase{"GyroRig", "Gyroscooter", "GyroWheel"}),
                         [](const auto& info) { return std::string(info.param.rig); });

/// The bike rig on a flat ground with a stunt marker at z = 6 and three arrows, 0.8 s apart.
constexpr const char* StuntOnGround = R"([
  { "name": "Ground", "position": [0, -0.5, 80], "scale": [8, 1, 200],
    "components": [{ "type": "BoxCollider", "m_friction": 1 }] },
  { "name": "StuntMarker", "tag": "SecondPhase", "position": [0, 1.5, 6], "scale": [8, 3, 0.5],
    "components": [{ "type": "BoxCollider", "m_isTrigger": true }] },
  { "prefab": "prefabs/vehicles/BikeRig",
    "components": [{ "type": "PhaseController", "m_slowModeSpeed": 0.4, "m_arrowList": ["Right", "Up", "Left"] }],
    "overrides": { "Cameras/StuntRig/StuntScreen/ArrowTrack":
      { "components": [{ "type": "ArrowController", "m_spawnDelay": 0.8, "m_arrowSpeed": 0.4 }] } } }
])";

TEST(FlipTimingTest, TheFlipWaitsForTheFirstArrowAndTurnsTheRiderWhileTheArrowsAreSwiped)
{
    GameWorld game;
    game.AddScene("Stunt", StuntOnGround);
    ASSERT_TRUE(game.LoadScene("Stunt"));
    game.Step(30);
    Engine::UI::PointerEventData pointer;
    GasButton().OnPointerDown(pointer);
    auto& controller = game.Get<AnimationController>("Bike");
    auto& track = game.Get<ArrowController>("ArrowTrack");
    Engine::Animator& rider = game.Get<Engine::Animator>("Character");
    const Engine::Transform& character = rider.GetTransform();
    // The local rotation is used so that pitching of the vehicle under the rider doesn't count as
    // part of the flip.
    const glm::quat rest = character.LocalRotation();
    const auto turned = [&] { return AngleBetween(character.LocalRotation(), rest); };

    ASSERT_TRUE(game.StepUntil([&] { return controller.IsFlipWaiting(); }, 1000)) << "the marker is reached";
    // Until the first arrow reaches the circle the rider sits still.
    int waited = 0;
    // The expectation sits inside the condition, so it is checked each time the condition is asked
    // and not just at the end. The counter shows that the arrow wasn't already at the circle when
    // the wait began.
    ASSERT_TRUE(game.StepUntil([&] {
        ++waited;
        EXPECT_FALSE(rider.IsPlaying());
        return ArrowController::CurrentArrow() != nullptr;
    }, 2000));
    EXPECT_GT(waited, 10) << "the arrow travels to the circle first";
    if (!rider.IsPlaying()) game.Step();  // the controller may run before the track in a frame
    EXPECT_TRUE(rider.IsPlaying()) << "the flip starts as the first arrow is at the circle";
    EXPECT_EQ(rider.CurrentClipName(), "Flip");
    // Three arrows have two gaps of 0.8 s between them, so the flip lasts 1.6 + 0.25 = 1.85 s.
    EXPECT_NEAR(controller.FlipDuration(), 2 * 0.8f + 0.25f, 1e-4f) << "from the first arrow to the last, plus the tail";
    EXPECT_LT(turned(), 5.0f);

    // Each arrow swiped right while it is current; the rider turns on through the swipes.
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE("arrow " + std::to_string(i));
        Arrow* arrow = track.SpawnedArrowsList().at(i).Get();
        ASSERT_TRUE(game.StepUntil([&] { return ArrowController::CurrentArrow() == arrow; }, 2000));
        EXPECT_TRUE(rider.IsPlaying());
        // The flip's clock starts with the first arrow, so the arrows become current at 0, 0.8 and
        // 1.6 s of the clip.
        EXPECT_NEAR(rider.CurrentTime(), static_cast<float>(i) * 0.8f, 0.02f) << "the flip keeps step with the arrows";
        // The turn is checked only at the middle arrow, because the measured angle shrinks again
        // once the rider is past 180 degrees.
        if (i == 1) {
            EXPECT_GT(turned(), 90.0f) << "well into the turn at the middle arrow";
        }
        // The strokes follow the marker scene's arrow list of Right, Up, Left: +x, then +y, then
        // -x.
        const glm::vec2 stroke = i == 0 ? glm::vec2(40, 0) : i == 1 ? glm::vec2(0, 40) : glm::vec2(-40, 0);
        pointer.SetDelta(stroke);
        track.OnDrag(pointer);
        ASSERT_TRUE(arrow->IsSwiped());
        game.Step();
    }
    ASSERT_TRUE(game.StepUntil([&] { return !rider.IsPlaying(); }, 2000));
    // A whole turn brings the rotation back to where it began, so 360 degrees reads as 0 here.
    EXPECT_LT(turned(), 1.0f) << "one whole turn, back upright";
    EXPECT_FALSE(game.Get<Bike>("Bike").IsDead());
}


}  // namespace
}  // namespace Game::Testing
