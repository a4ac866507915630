/*
 * Checks which UIManager is the registered instance when a scene holds two or is loaded again, and
 * how a missing level text is reported. A duplicate gives way to the first, yet a reload must
 * bring in a new one.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIManager.h"
#include "tests/game/RideScene.h"

namespace Game::Testing {
namespace {

TEST(UIManagerTest, SecondRegistryLeavesTheFirstRegisteredAndRemovesItsOwnObject)
{
    FlowWorld game;
    std::string scene = FlowScene(ThreeLevels);
    scene.insert(scene.rfind(']'), R"(, { "name": "SecondRegistry", "components": [{ "type": "UIManager" }] })");
    game.AddScene("Flow", scene);
    ASSERT_TRUE(game.LoadScene("Flow"));
    UIManager* first = &game.Get<UIManager>("UIManager");
    EXPECT_EQ(UIManager::Instance(), first);
    game.Step();
    EXPECT_EQ(game.CountObjects("SecondRegistry"), 0);
    EXPECT_EQ(UIManager::Instance(), first);
    EXPECT_TRUE(game.Errors().empty()) << "the removed registry set up no texts";
}

TEST(UIManagerTest, RegistryOfAReloadedSceneIsTheNewOne)
{
    FlowWorld game;
    game.AddScene("Flow", FlowScene(ThreeLevels));
    ASSERT_TRUE(game.LoadScene("Flow"));
    // Keeps the id, not the pointer: the old registry is destroyed by the reload, and a new one
    // could even get the same address.
    const auto before = UIManager::Instance()->InstanceId();
    ASSERT_TRUE(game.LoadScene("Flow"));
    ASSERT_NE(UIManager::Instance(), nullptr);
    EXPECT_NE(UIManager::Instance()->InstanceId(), before);
    EXPECT_EQ(UIManager::Instance(), &game.Get<UIManager>("UIManager"));
}

TEST(UIManagerTest, LevelNumberWithoutItsTextIsReportedAndTheOtherIsStillSet)
{
    FlowWorld game;
    std::string scene = FlowScene(ThreeLevels);
    // Must match the scene text exactly; replace throws if it isn't found.
    const std::string field = R"("m_levelNumberTextInCompletePanel": { "ref": "completeText" })";
    scene.replace(scene.find(field), field.size(), R"("m_levelNumberTextInCompletePanel": null)");
    // The shown number is the counter plus one, so 41 gives "Level 42".
    Engine::PlayerPrefs::SetInt("Level", 41);
    game.AddScene("Flow", scene);
    ASSERT_TRUE(game.LoadScene("Flow"));
    game.Step();
    EXPECT_EQ(game.Errors(), std::vector<std::string>{"UIManager on \"UIManager\": m_levelNumberTextInCompletePanel is not set; "
                                                      "the level number is not shown there"});
    EXPECT_EQ(game.Get<Engine::UI::Text>("StartText").GetText(), "Level 42");
}

}  // namespace
}  // namespace Game::Testing
