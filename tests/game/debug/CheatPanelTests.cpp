/*
 * Checks the cheat options at three levels: the setters called directly, the same properties
 * reached through the options service, and their effect on a loaded scene. A pick is written to
 * PlayerPrefs, logged and notified, and only then kept in the panel's own field. The scene takes
 * its level and sky from the stored keys when it loads, so a pick stays invisible until something
 * requests a reload. PlayerPrefs, the log and the panel registry are shared state, which is why
 * tests clear the log or reset the panel before they compare.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/debug/CheatPanel.h"
#include "game/flow/GameManager.h"
#include "platform/debug_panel/Panel.h"
#include "tests/game/RideScene.h"

namespace Game::Testing {
namespace {

using Engine::PlayerPrefs;
using Orvik::DebugPanel::INotifyPropertyChanged;
using Orvik::DebugPanel::OptionsService;
using Orvik::DebugPanel::Panel;
using Orvik::DebugPanel::PropertyChangedEventArgs;
using Levell = CheatPanel::Levell;
using SkyBoxMaterials = CheatPanel::SkyBoxMaterials;
using Strings = std::vector<std::string>;

// The world is declared before the panel, so it is built first and destroyed last, and the panel's
// setters have a world and its log throughout.
class CheatPanelTest : public ::testing::Test {
public:

    /// Records each notification with the values the panel showed while it was handled.
    void OnChanged(INotifyPropertyChanged* sender, const PropertyChangedEventArgs& args)
    {
        // The cast holds because these tests subscribe the handler to CheatPanel objects only.
        // Reading both values inside the handler shows whether a field changed before or after its
        // notification.
        auto* panel = static_cast<CheatPanel*>(sender);
        notified.push_back(args.PropertyName + " " + std::to_string(static_cast<int>(panel->Level())) + " " +
                           std::to_string(static_cast<int>(panel->SkyMaterials())));
    }

protected:
    // The registry is static, so it is emptied on both sides of a test; AutoInit's container count
    // depends on that.
    CheatPanelTest() { Panel::Reset(); }
    ~CheatPanelTest() override { Panel::Reset(); }

    FlowWorld game;
    CheatPanel panel;
    Strings notified;
};

TEST_F(CheatPanelTest, EachPickIsStoredLoggedAndNotifiedUnderItsKey)
{
    struct Case {
        Levell level;
        SkyBoxMaterials sky;
        const char* levelLine;
        const char* skyLine;
    };
    // Each row differs from the state before it in both values, starting from 0 and 0, so a setter
    // that did nothing would be noticed. The last row returns to 0 and covers storing the first
    // members.
    const Case cases[] = {
        {Levell::LevelThree, SkyBoxMaterials::WhitePink, "[DevOpts] Level LevelThree value changed to + int 2",
         "[DevOpts] SkyBoxMaterials WhitePink value changed to + int 2"},
        {Levell::LevelTwo, SkyBoxMaterials::LightBluePurple, "[DevOpts] Level LevelTwo value changed to + int 1",
         "[DevOpts] SkyBoxMaterials LightBluePurple value changed to + int 3"},
        {Levell::LevelOne, SkyBoxMaterials::PurpleBlue, "[DevOpts] Level LevelOne value changed to + int 0",
         "[DevOpts] SkyBoxMaterials PurpleBlue value changed to + int 0"},
    };
    panel.PropertyChangedEvent().Subscribe(this, &CheatPanelTest::OnChanged);
    for (const Case& c : cases) {
        game.Log().Clear();
        notified.clear();
        const int previousLevel = static_cast<int>(panel.Level()), previousSky = static_cast<int>(panel.SkyMaterials());
        panel.SetLevel(c.level);
        panel.SetSkyMaterials(c.sky);
        // The default of -1 tells a missing key from a stored 0, which LevelOne and PurpleBlue
        // need.
        EXPECT_EQ(PlayerPrefs::GetInt("Level", -1), static_cast<int>(c.level));
        EXPECT_EQ(PlayerPrefs::GetInt("SkyBoxMaterials", -1), static_cast<int>(c.sky));
        EXPECT_EQ(game.Log().Texts(), (Strings{c.levelLine, c.skyLine}));
        // The subscriber still reads the previous value: the field is stored after the notification.
        const std::string level = std::to_string(static_cast<int>(c.level));
        // In the first row the records are "Level 0 0" and then "SkyBoxMaterials 2 0": the level
        // field was already 2 when the second setter ran, while the sky was still the old 0.
        EXPECT_EQ(notified, (Strings{"Level " + std::to_string(previousLevel) + " " + std::to_string(previousSky),
                                     "SkyBoxMaterials " + level + " " + std::to_string(previousSky)}));
        EXPECT_EQ(panel.Level(), c.level);
        EXPECT_EQ(panel.SkyMaterials(), c.sky);
    }
    EXPECT_FALSE(PlayerPrefs::HasKey("Tutorial")) << "the cheat options never touch the tutorial key";
}

TEST_F(CheatPanelTest, OptionsStartAtTheFirstMembersWhateverIsStored)
{
    PlayerPrefs::SetInt("Level", 2);
    PlayerPrefs::SetInt("SkyBoxMaterials", 3);
    // The fixture's panel was built before the keys were written, so only a new one can show that
    // construction does not read them.
    CheatPanel fresh;
    EXPECT_EQ(fresh.Level(), Levell::LevelOne);
    EXPECT_EQ(fresh.SkyMaterials(), SkyBoxMaterials::PurpleBlue);
    EXPECT_TRUE(game.Log().Lines().empty());
}

TEST_F(CheatPanelTest, WithoutSubscribersNothingIsRaised)
{
    panel.SetLevel(Levell::LevelTwo);
    panel.PropertyChangedEvent().Subscribe(this, &CheatPanelTest::OnChanged);
    // The level pick ran before anyone subscribed and the sky pick runs after the only subscriber
    // left, so both ways of having no subscriber are covered. Storing does not depend on
    // subscribers.
    panel.PropertyChangedEvent().Unsubscribe(this, &CheatPanelTest::OnChanged);
    panel.SetSkyMaterials(SkyBoxMaterials::WhiteGreen);
    EXPECT_TRUE(notified.empty());
    EXPECT_EQ(PlayerPrefs::GetInt("SkyBoxMaterials"), 1);
}

TEST_F(CheatPanelTest, ThePanelShowsTwoChoicesAndAnActionUnderTheirCategories)
{
    OptionsService service;
    // Kept here as well as in the service, so the test can later write the property from code on
    // the very object the service shows.
    auto shared = std::make_shared<CheatPanel>();
    service.AddContainer(shared);
    EXPECT_EQ(service.Categories(), (Strings{"Set Level", "Set SkyBox Material", "Load Params"}));
    using Member = Orvik::DebugPanel::OptionDefinition::Member;
    // The member numbers are the integers that end up in PlayerPrefs, so reordering the enum would
    // change what stored values mean.
    EXPECT_EQ(service.Find("Level")->definition.Members(),
              (std::vector<Member>{{"LevelOne", 0}, {"LevelTwo", 1}, {"LevelThree", 2}}));
    // The option is found by its property name SkyMaterials, while the stored key and the
    // notification use SkyBoxMaterials.
    EXPECT_EQ(service.Find("SkyMaterials")->definition.Members(),
              (std::vector<Member>{{"PurpleBlue", 0}, {"WhiteGreen", 1}, {"WhitePink", 2}, {"LightBluePurple", 3}}));
    EXPECT_EQ(service.Find("LoadParams")->definition.GetKind(), Orvik::DebugPanel::OptionDefinition::Kind::Action);

    // A tester's pick goes through the property: stored, logged and shown.
    ASSERT_TRUE(service.SetValue(service.Find("SkyMaterials")->id, 2));
    EXPECT_EQ(game.Log().Texts(), (Strings{"[DevOpts] SkyBoxMaterials WhitePink value changed to + int 2"}));
    EXPECT_EQ(PlayerPrefs::GetInt("SkyBoxMaterials"), 2);
    // The shown value is read only after a refresh, which brings the option up to date with the
    // property.
    service.Refresh();
    EXPECT_EQ(service.Find("SkyMaterials")->definition.MemberName(service.Find("SkyMaterials")->shownValue), "WhitePink");

    // Written from code: the notification (under the key "SkyBoxMaterials") still refreshes the option.
    shared->SetSkyMaterials(SkyBoxMaterials::LightBluePurple);
    service.Refresh();
    EXPECT_EQ(service.Find("SkyMaterials")->shownValue, 3);
}

// Adds a loaded flow scene with four skies to the fixture, for the tests where a stored pick has
// to reach the running game.
class CheatPanelSceneTest : public CheatPanelTest {
protected:
    void SetUp() override
    {
        skies = {std::make_shared<Engine::Material>(), std::make_shared<Engine::Material>(), std::make_shared<Engine::Material>(),
                 std::make_shared<Engine::Material>()};
        // The scene names its skies as assets, so they are registered before it loads. Sky0 to
        // Sky3 follow the enum's numbers, which lets a test index skies with the picked value.
        for (std::size_t i = 0; i < skies.size(); ++i) Engine::Resources::Add("Sky" + std::to_string(i), skies[i]);
        game.AddScene("Flow", FlowScene(ThreeLevels, R"([{ "asset": "Sky0" }, { "asset": "Sky1" }, { "asset": "Sky2" }, { "asset": "Sky3" }])"));
        ASSERT_TRUE(game.LoadScene("Flow"));
        game.Step();
    }
    std::string StartText() { return game.Get<Engine::UI::Text>("StartText").GetText(); }

    std::vector<std::shared_ptr<Engine::Material>> skies;
};

TEST_F(CheatPanelSceneTest, PicksTakeEffectAtTheReloadThatLoadParamsRequests)
{
    panel.SetLevel(Levell::LevelThree);
    panel.SetSkyMaterials(SkyBoxMaterials::WhitePink);
    // A full frame passes with both keys already stored, which shows that the running scene does
    // not poll them.
    game.Step();
    EXPECT_EQ(StartText(), "Level 1") << "the running level is unchanged";
    EXPECT_EQ(game.CountObjects("LevelA"), 1);
    EXPECT_EQ(Engine::RenderSettings::Skybox(), skies[0]);

    panel.LoadParams();
    EXPECT_EQ(game.CountObjects("LevelA"), 1) << "the reload waits for the end of the frame";
    // The load happens at the end of the first step, and the second gives the reloaded scene a
    // frame of its own. Stored level 2 then shows as "Level 3" with LevelC, and stored sky 2 as
    // skies[2].
    game.Step(2);
    EXPECT_EQ(game.GetWorld().ActiveSceneName(), "Flow");
    EXPECT_EQ(StartText(), "Level 3");
    EXPECT_EQ(game.CountObjects("LevelC"), 1);
    EXPECT_EQ(game.CountObjects("LevelA"), 0);
    EXPECT_EQ(Engine::RenderSettings::Skybox(), skies[2]);
    EXPECT_EQ(panel.Level(), Levell::LevelThree) << "the options object outlives the reload";
}

TEST_F(CheatPanelSceneTest, NextLevelAddsOneToThePickedLevel)
{
    panel.SetLevel(Levell::LevelTwo);
    // The running level is still 0 and the stored one is 1. The result 2 shows that the stored
    // value is counted up; counting from the running level would give 1 and "Level 2".
    GameManager::Instance()->NextLevel();
    game.Step(2);
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 2);
    EXPECT_EQ(StartText(), "Level 3");
}

TEST_F(CheatPanelTest, AutoInitRegistersTheOptionsOnlyInDevMarketingBuilds)
{
    // Each HasKey adds 0 or 1. Comparing with the count from before checks that nothing was
    // written without assuming the store was empty.
    const int keysBefore = PlayerPrefs::HasKey("Level") + PlayerPrefs::HasKey("SkyBoxMaterials");
    CheatPanel::AutoInit();
#ifdef DEV_MARKETING
    // The fixture's own panel is never registered, so the single container is the one AutoInit
    // made.
    EXPECT_EQ(Panel::Options().ContainerCount(), 1u);
    const CheatPanel* registered = Panel::Options().FindContainer<CheatPanel>();
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(registered->Level(), Levell::LevelOne);
    EXPECT_EQ(Panel::Options().Categories(), (Strings{"Set Level", "Set SkyBox Material", "Load Params"}));
#else
    EXPECT_EQ(Panel::Options().ContainerCount(), 0u);
    EXPECT_TRUE(Panel::Options().AllOptions().empty());
#endif
    EXPECT_EQ(PlayerPrefs::HasKey("Level") + PlayerPrefs::HasKey("SkyBoxMaterials"), keysBefore) << "no key written";
    EXPECT_TRUE(game.Log().Lines().empty());
}

}  // namespace
}  // namespace Game::Testing
