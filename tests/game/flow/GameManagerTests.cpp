/*
 * Checks how a load of the flow scene turns the counters stored in PlayerPrefs into a placed
 * level, a sky, level texts and a time scale, and how GameManager's panel and level operations
 * change them afterwards. The manager reads its counters while the scene loads, so a test stores
 * its values first, then loads, then steps a frame and looks at objects, texts and log. NextLevel
 * and Restart ask for a reload that happens at the end of the frame, so their effects on the scene
 * show after a further step.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIManager.h"
#include "tests/game/RideScene.h"
#include "tests/support/LogCapture.h"

namespace Game::Testing {
namespace {

using Engine::PlayerPrefs;

// GoogleTest builds a new fixture, and with it a new FlowWorld, for each test. Load is left to the
// test body rather than SetUp because several tests must first write PlayerPrefs or register sky
// materials.
class GameManagerTest : public ::testing::Test {
protected:
    /// Loads the flow scene once with these templates and sky materials and runs its first frame.
    void Load(const std::string& levels = ThreeLevels, const std::string& skies = R"([{ "asset": "TestSky" }])")
    {
        // The scene text has to be registered under its name before LoadScene can find it. A
        // failed ASSERT here leaves Load but not the calling test.
        game.AddScene("Flow", FlowScene(levels, skies));
        ASSERT_TRUE(game.LoadScene("Flow"));
        game.Step();
    }
    // Keeps the Info lines alone, so the exact comparisons in the tests aren't disturbed by errors
    // or other levels of output.
    std::vector<std::string> Infos() { return Engine::Testing::LogTexts(game.Log(), Engine::LogLevel::Info); }
    std::string StartText() { return game.Get<Engine::UI::Text>("StartText").GetText(); }
    std::string CompleteText() { return game.Get<Engine::UI::Text>("CompleteText").GetText(); }

    FlowWorld game;
};

TEST_F(GameManagerTest, FreshStoreCreatesTheKeysAndPlaysTheFirstTemplateAtThreeQuarterSpeed)
{
    Load();
    EXPECT_EQ(PlayerPrefs::GetInt("Tutorial"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 0);
    // Reading 0 would not by itself show that the key was written, so its presence is checked
    // separately from its value.
    EXPECT_TRUE(PlayerPrefs::HasKey("SkyBoxMaterials"));
    EXPECT_EQ(PlayerPrefs::GetInt("SkyBoxMaterials"), 0);
    EXPECT_EQ(Infos(), (std::vector<std::string>{"Fake level 0", "Real level 0"}));
    EXPECT_TRUE(GameManager::Instance()->IsTutorialRequired());
    EXPECT_EQ(game.CountObjects("LevelA"), 1);
    EXPECT_EQ(game.CountObjects("LevelB"), 0);
    EXPECT_EQ(StartText(), "Level 1");
    EXPECT_EQ(CompleteText(), "Level 1");
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.75f);
    EXPECT_FALSE(GameManager::Instance()->MIsStartLevel());
}

TEST_F(GameManagerTest, EveryLaterLoadClearsTheTutorialAndOnlyExactlyOneRequiresIt)
{
    Load();
    GameManager::Instance()->Restart();
    // The reload is carried out at the end of the first step; the second is the new scene's first
    // frame.
    game.Step(2);
    EXPECT_EQ(PlayerPrefs::GetInt("Tutorial"), 0);
    EXPECT_FALSE(GameManager::Instance()->IsTutorialRequired());
    // The store is changed under a running manager, so the answer must come from the store at each
    // call and not from a value kept at load. Ending with 1 shows that it can turn true again
    // after being false.
    for (int value : {0, 2, -1, 1}) {
        PlayerPrefs::SetInt("Tutorial", value);
        EXPECT_EQ(GameManager::Instance()->IsTutorialRequired(), value == 1) << value;
    }
}

// The level index is the stored counter modulo the number of templates, while the texts show the
// counter plus one. A stored 7 with three templates gives index 1, so LevelB is placed, yet the
// panels read "Level 8".
TEST_F(GameManagerTest, StoredLevelIsReducedOverTheTemplatesButShownAsCounted)
{
    struct Case {
        int stored;
        const char* placed;
        int index;
    };
    // Three templates: the counter cycles through them while the shown number keeps growing.
    const Case cases[] = {{0, "LevelA", 0}, {1, "LevelB", 1}, {2, "LevelC", 2}, {3, "LevelA", 0}, {4, "LevelB", 1}, {7, "LevelB", 1}};
    game.AddScene("Flow", FlowScene(ThreeLevels));
    for (const Case& c : cases) {
        PlayerPrefs::SetInt("Level", c.stored);
        // The same game is loaded once per case, so the log is emptied to leave just this load's
        // two lines for the exact comparison.
        game.Log().Clear();
        ASSERT_TRUE(game.LoadScene("Flow"));
        game.Step();
        EXPECT_EQ(game.CountObjects(c.placed), 1) << c.stored;
        EXPECT_EQ(GameManager::Instance()->CurrentLevel(), c.index) << c.stored;
        EXPECT_EQ(Infos(), (std::vector<std::string>{"Fake level " + std::to_string(c.stored), "Real level " + std::to_string(c.index)}));
        EXPECT_EQ(StartText(), "Level " + std::to_string(c.stored + 1));
        EXPECT_EQ(CompleteText(), "Level " + std::to_string(c.stored + 1));
        EXPECT_EQ(PlayerPrefs::GetInt("Level"), c.stored) << "the stored counter is never reduced";
    }
}

TEST_F(GameManagerTest, TemplateIsPlacedAtItsOwnPlacementWithoutParent)
{
    PlayerPrefs::SetInt("Level", 2);
    Load();
    // The placed object must carry the position and tilt of its own template. LevelC is used
    // because its placement is not the identity, so a copy put at the origin would fail.
    const Engine::Transform& level = game.Object("LevelC").GetTransform();
    EXPECT_EQ(level.Parent(), nullptr);
    EXPECT_NEAR(level.Position().x, -5.0f, 1e-5f);
    EXPECT_NEAR(level.EulerAngles().x, 10.0f, 1e-3f);
    EXPECT_EQ(game.CountObjects("LevelCTrack"), 1);
}

// The counter is stored at once, but the scene changes later. From 2 it goes to 3, and 3 modulo
// three templates is 0, so the reload wraps round to LevelA.
TEST_F(GameManagerTest, NextLevelStoresOneMoreAndTheReloadPlacesTheNextTemplate)
{
    PlayerPrefs::SetInt("Level", 2);
    Load();
    GameManager::Instance()->NextLevel();
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 3);
    EXPECT_EQ(game.CountObjects("LevelC"), 1) << "the reload waits for the end of the frame";
    game.Step();
    EXPECT_EQ(game.CountObjects("LevelC"), 0);
    EXPECT_EQ(game.CountObjects("LevelA"), 1);
    EXPECT_EQ(game.CountObjects("GameManager"), 1);

    // Restart reloads without touching the counter, so the same template comes up again.
    GameManager::Instance()->Restart();
    game.Step();
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 3);
    EXPECT_EQ(game.CountObjects("LevelA"), 1);
}

TEST_F(GameManagerTest, PanelOperationsShowAndHideTheirPanelsInOrder)
{
    Load();
    GameManager& manager = *GameManager::Instance();
    const std::vector<std::string> panels = {"StartPanel", "GasPanel", "TouchPanel", "ThirdPanel", "CompletePanel", "GameOverPanel"};
    // Joins the names of the visible panels in the list's order, not in the order they were shown.
    // Comparing the whole string also proves that the other panels are hidden.
    auto shown = [&] {
        std::string out;
        for (const std::string& p : panels)
            if (game.IsShown(p)) out += (out.empty() ? "" : " ") + p;
        return out;
    };
    EXPECT_EQ(shown(), "StartPanel");
    manager.StartGame();
    EXPECT_TRUE(manager.MIsStartLevel());
    EXPECT_EQ(shown(), "GasPanel");
    manager.TouchblePanel();
    EXPECT_EQ(shown(), "TouchPanel");
    manager.GasPanel();
    EXPECT_EQ(shown(), "GasPanel");
    // Brings the touch panel back first, so that the next check sees Third hide it.
    manager.TouchblePanel();
    manager.Third();
    EXPECT_EQ(shown(), "ThirdPanel");
    manager.TurnOffPanels();
    EXPECT_EQ(shown(), "ThirdPanel") << "the third-phase panel is not one of the panels turned off";
    manager.CompleteLevel();
    EXPECT_EQ(shown(), "CompletePanel") << "completing hides the third-phase panel";
    manager.GameOverOnLevel();
    EXPECT_EQ(shown(), "CompletePanel GameOverPanel");
    // The complete and game-over panels are among those turned off, unlike the third-phase panel,
    // which completing had already hidden.
    manager.TurnOffPanels();
    EXPECT_EQ(shown(), "");
    EXPECT_TRUE(game.Errors().empty());
}

TEST_F(GameManagerTest, GameOverLogsTheTimeScaleAsItsShortestDecimal)
{
    Load();
    struct Case {
        float scale;
        const char* line;
    };
    // Whole values carry no decimal point, and values such as 0.15f and 0.4f, which binary floats
    // can't hold exactly, must not show stray digits.
    const Case cases[] = {{0.75f, "0.75"}, {1.0f, "1"}, {0.15f, "0.15"}, {0.0f, "0"}, {0.4f, "0.4"}, {2.5f, "2.5"}};
    for (const Case& c : cases) {
        Engine::Time::SetTimeScale(c.scale);
        game.Log().Clear();
        GameManager::Instance()->GameOverOnLevel();
        // Compares the whole log, not just one level of it, so the game over may write this single
        // line and nothing else.
        EXPECT_EQ(game.Log().Texts(), std::vector<std::string>{c.line});
    }
    EXPECT_TRUE(game.IsShown("GameOverPanel"));
}

TEST_F(GameManagerTest, StoredSkyIndexPicksTheSkyMaterial)
{
    auto purple = std::make_shared<Engine::Material>();
    auto green = std::make_shared<Engine::Material>();
    // Both materials are registered before the load, so that the scene's asset names lead to these
    // very objects and the sky can be compared by identity.
    Engine::Resources::Add("PurpleBlue", purple);
    Engine::Resources::Add("WhiteGreen", green);
    PlayerPrefs::SetInt("SkyBoxMaterials", 1);
    Load(ThreeLevels, R"([{ "asset": "PurpleBlue" }, { "asset": "WhiteGreen" }])");
    EXPECT_EQ(Engine::RenderSettings::Skybox(), green);
    EXPECT_TRUE(game.Errors().empty());
}

// A counter that doesn't fit the content costs one error and the part it concerns; the time scale
// and level texts are still set. Each case has its own world, so the error list holds that case's
// message alone.
TEST(GameManagerContentTest, ContentTheKeysCantIndexIsReportedAndTheLoadGoesOn)
{
    struct Case {
        const char* why;
        std::string levels;
        int storedLevel;
        int storedSky;
        const char* placed;  // nullptr: no level
        std::string error;
    };
    // A stored level of -1 over three templates counts back to index 2, LevelC, while the text
    // still adds one and reads "Level 0". In the last case the stored 1 selects the unreadable
    // second entry; the readable first one is not used in its place.
    const Case cases[] = {
        {"no templates", "[]", 0, 0, nullptr,
         "GameManager on \"GameManager\": m_levels holds no level template; no level is placed"},
        {"negative level", ThreeLevels, -1, 0, "LevelC",
         "GameManager on \"GameManager\": m_levels can't be indexed by the stored \"Level\" -1, which is negative; it is "
         "counted back from the last template"},
        {"sky outside the list", ThreeLevels, 0, 3, "LevelA",
         "GameManager on \"GameManager\": m_levelsSkyBoxMaterials has no entry 3 for the stored \"SkyBoxMaterials\" (1 "
         "entries); the sky is left as it is"},
        // Templates are read when placed: the scene loads, and only the chosen one's fault is named.
        {"chosen template can't be read", R"([{ "prefab": "prefabs/levels/LevelA" }, { "prefab": "prefabs/levels/UnreadableLevel" }])", 1, 0,
         nullptr,
         "GameManager on \"GameManager\": m_levels entry 1 can't be placed: prefab \"prefabs/levels/UnreadableLevel\": "
         "prefabs/levels/UnreadableLevel.json: object \"Unreadable\": unknown component type \"NoSuchComponent\""},
    };
    auto sky = std::make_shared<Engine::Material>();
    for (const Case& c : cases) {
        FlowWorld fresh;
        Engine::Resources::Add("PurpleBlue", sky);
        PlayerPrefs::SetInt("Level", c.storedLevel);
        PlayerPrefs::SetInt("SkyBoxMaterials", c.storedSky);
        fresh.AddScene("Flow", FlowScene(c.levels, R"([{ "asset": "PurpleBlue" }])"));
        ASSERT_TRUE(fresh.LoadScene("Flow")) << c.why;
        // Several frames are run so that an error repeated every frame would make the list longer
        // than one.
        fresh.Step(3);
        EXPECT_EQ(fresh.Errors(), std::vector<std::string>{c.error}) << c.why;
        for (const char* name : {"LevelA", "LevelB", "LevelC"})
            EXPECT_EQ(fresh.CountObjects(name), c.placed && std::string(c.placed) == name ? 1 : 0) << c.why << " " << name;
        // The cases before the sky case set this same material, so the inequality also needs a new
        // world to start without it.
        EXPECT_EQ(Engine::RenderSettings::Skybox() == sky, c.storedSky == 0) << c.why;
        EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.75f) << c.why;
        EXPECT_EQ(fresh.Get<Engine::UI::Text>("StartText").GetText(), "Level " + std::to_string(c.storedLevel + 1)) << c.why;
    }
}

TEST_F(GameManagerTest, SecondManagerRemovesItselfAfterCarryingOutTheLoad)
{
    std::string scene = FlowScene(ThreeLevels);
    // Inserts before the last closing bracket of the scene text, which must be the one ending the
    // object list; the leading comma continues that list. The second manager offers LevelB alone,
    // so its level can be told from the first one's.
    scene.insert(scene.rfind(']'), R"(, { "name": "SecondManager", "components": [{ "type": "GameManager", "m_levels": [{ "prefab": "prefabs/levels/LevelB" }] }] })");
    game.AddScene("Flow", scene);
    ASSERT_TRUE(game.LoadScene("Flow"));
    EXPECT_EQ(game.CountObjects("LevelA") + game.CountObjects("LevelB"), 2) << "both managers place their level";
    EXPECT_EQ(game.Log().Count("Fake level 0"), 2);
    // Up to here no frame has run: both managers did their loading work, and the extra one's
    // object goes during this step.
    game.Step();
    EXPECT_EQ(game.CountObjects("SecondManager"), 0);
    EXPECT_EQ(&GameManager::Instance()->GetGameObject(), &game.Object("GameManager"));
}

}  // namespace
}  // namespace Game::Testing
