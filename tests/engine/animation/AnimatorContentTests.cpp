/*
 * Checks that an animator described in scene JSON is loaded and plays as written, and that a
 * malformed clip is refused with a useful message. The first test follows the whole path: the
 * document is loaded into a scene, its root is instantiated in a headless world, and a trigger
 * starts the clip. The second stops at loading.
 */
#include <nlohmann/json.hpp>

#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"
#include "tests/engine/animation/AnimatorFixture.h"

namespace Engine::Testing {
namespace {

TEST(AnimatorContent, ClipsTriggersAndEventsAreReadFromSceneFiles)
{
    HeadlessWorld world;
    // The document names its components by type, so the types have to be registered before it is
    // loaded.
    RegisterAnimationTypes();
    RegisterType<FlipReceiver>("FlipReceiver");
    // The second track has no path and therefore moves the rider itself, while the first turns the
    // child "Body".
    const nlohmann::json document = nlohmann::json::parse(R"({
      "objects": [{
        "id": "rider", "name": "Rider",
        "components": [
          {"type": "Animator",
           "m_triggers": [{"name": "Flip1", "clip": "Flip"}],
           "m_clips": [{
             "name": "Flip", "length": 2,
             "tracks": [
               {"path": "Body", "rotation": [{"time": 2, "value": [720, 0, 0]}, {"time": 0, "value": [0, 0, 0]}]},
               {"position": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [0, 0, 4]}]}
             ],
             "events": [{"time": 1, "method": "OnFlipEnd"}]
           }]},
          {"type": "FlipReceiver"}
        ],
        "children": [{"name": "Body"}]
      }]
    })");
    std::string error;
    auto scene = SceneLoader::LoadDocument(document, "scenes/Flip.json", error);
    ASSERT_TRUE(scene) << error;
    GameObject* rider = world.GetWorld().Instantiate(*scene->roots.front());
    auto* animator = rider->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);

    animator->SetTrigger("Flip1");
    // The first step starts the clip at time 0 and the other 60 advance it by 1 s. Halfway through
    // the 2 s clip, z is half of 4.
    world.Step(1 + 60);
    EXPECT_NEAR(rider->GetTransform().LocalPosition().z, 2.0f, 1e-3f);
    // Keys written out of order are sorted: at 1 s of 2 the body has made one whole turn.
    EXPECT_NEAR(std::abs(glm::dot(rider->GetTransform().Find("Body")->LocalRotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-5f);
    // The body turns 720 degrees in 2 s, so 15 frames, or 0.25 s, add 90 degrees.
    world.Step(15);
    EXPECT_NEAR(rider->GetTransform().Find("Body")->LocalEulerAngles().x, 90.0f, 0.05f);
    EXPECT_EQ(rider->GetComponent<FlipReceiver>()->calls, std::vector<std::string>{"OnFlipEnd"});
}

TEST(AnimatorContent, AFaultyClipNamesItsField)
{
    HeadlessWorld world;
    RegisterAnimationTypes();
    const nlohmann::json document = nlohmann::json::parse(R"({
      "objects": [{"name": "Rider", "components": [
        {"type": "Animator", "m_clips": [{"name": "Flip", "tracks": [{"position": [{"time": "late"}]}]}]}
      ]}]
    })");
    std::string error;
    EXPECT_FALSE(SceneLoader::LoadDocument(document, "scenes/Flip.json", error));
    // The message must name both the component's field and the key inside it that holds text
    // instead of a number.
    EXPECT_NE(error.find("m_clips"), std::string::npos) << error;
    EXPECT_NE(error.find("time"), std::string::npos) << error;
}

}  // namespace
}  // namespace Engine::Testing
