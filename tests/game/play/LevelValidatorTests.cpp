// The level validator: the shipped levels pass, and each rule catches its fault on a small broken
// level (tests/game/play/content, written by tools/make_play_fixtures.py).

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/play/LevelValidator.h"
#include "tests/game/play/PlayFixture.h"

namespace Game::Play::Testing {
namespace {

using Game::Testing::GameWorld;

// Puts a break and two spaces before each line, so the list sits indented under a failure message;
// an empty list gives empty text.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) text += "\n  " + line;
    return text;
}

// Reads the expected levels from the scene itself, so a level added to or taken from the scene
// needs no change here.
TEST(LevelValidatorTest, TheShippedLevelsPassAndRideAsTheyShould)
{
    GameWorld game;
    LevelValidator validator(game.GetWorld(), "Main");
    std::vector<LevelReport> reports;
    std::string error;
    // The return value speaks for the run, not for the levels: faults found in a level come back
    // in the reports.
    ASSERT_TRUE(validator.Run(reports, error)) << error;
    std::vector<std::string> levels;
    ASSERT_TRUE(ReadLevelTemplates("Main", levels, error));
    ASSERT_EQ(reports.size(), levels.size());
    EXPECT_TRUE(LevelValidator::ProblemLines(reports).empty()) << Joined(LevelValidator::ProblemLines(reports));
    for (const LevelReport& report : reports) {
        SCOPED_TRACE(report.levelTemplate);
        // Both rides are dereferenced below, so a level that lacks either one must end the test
        // here.
        ASSERT_TRUE(report.correct && report.wrong);
        EXPECT_EQ(report.correct->outcome, RideOutcome::Complete);
        // The wrong ride has to fail: a level it could complete wouldn't depend on the player's
        // swipes, which the NoArrows case below counts as a problem.
        EXPECT_EQ(report.wrong->outcome, RideOutcome::Failed);
    }
    const std::vector<std::string> table = LevelValidator::Table(reports);
    // One heading row, then one row for each report, so table[1] belongs to levels[0].
    ASSERT_EQ(table.size(), reports.size() + 1);
    EXPECT_TRUE(table[0].starts_with("level  template")) << table[0];
    EXPECT_NE(table[1].find(levels[0]), std::string::npos) << table[1];
    // The space after the word keeps a longer one, such as "completes", from matching.
    EXPECT_NE(table[1].find("complete "), std::string::npos) << table[1];
    EXPECT_NE(table[1].find("failed "), std::string::npos) << table[1];
}

TEST(LevelValidatorTest, EachRuleCatchesItsBrokenLevel)
{
    GameWorld game;
    ContentCopy content;
    content.AddFixtureLevels();
    struct Case {
        const char* level;
        // Each text is searched for by itself, so two texts of one case may be on different lines.
        std::vector<std::string> expected;  // texts some problem line of the level holds
    };
    // The order counts, since a case's index gives its level number. NoFinishMarker is in the
    // scene twice, at indexes 0 and 6, and is checked once as level 1 and once as level 7.
    const std::vector<Case> cases = {
        // level                 what the problem lines must say
        {"NoFinishMarker", {"markers: no trigger tagged \"FourthPhase\""}},
        {"MarkersOutOfOrder", {"\"ThirdPhaseMarker\": the \"ThirdPhase\" marker at z 10.0 is not ahead of \"SecondPhaseMarker\" at z 20.0"}},
        {"ShortDeadZone", {"dead zone: nothing tagged \"DeadZone\" lies under the track from z 30.0 to z 88.0"}},
        {"MissingCameras", {"\"Phases\": m_cameraList entry 1 (the stunt camera) is not set", "m_cameraList has no entry 2 (the landing camera)"}},
        {"NoVehicle", {"\"Phases\": the PhaseController has no vehicle"}},
        {"NoArrows", {"\"Phases\": m_arrowList is empty", "bot: the wrong ride completes"}},
        // The small bike levels have no arrow track: their one arrow can't be shown.
        {"NoFinishMarker", {"arrows: the PhaseController lists 1 arrows but the level has no arrow track"}},
        {"MissingTexture", {"\"Sign\": the texture \"NoSuchTexture\" can't be loaded"}},
        {"TooManyArrows", {"arrows take", "could be swiped before the stunt ended", "bot: the correct ride doesn't complete"}},
        {"GyroFallsShort", {"the gyroscooter doesn't reach \"FourthPhaseMarker\" after its flip"}},
    };
    std::vector<std::string> levels;
    for (const Case& c : cases) levels.push_back(std::string("prefabs/levels/") + c.level);
    // The scene has to be written before Run, which reads its level list from the content folder.
    content.AddScene("Broken", levels);

    LevelValidator validator(game.GetWorld(), "Broken");
    std::vector<LevelReport> reports;
    std::string error;
    ASSERT_TRUE(validator.Run(reports, error)) << error;
    // One report for each entry, repeated templates too; otherwise the level numbers below would
    // no longer line up with the cases.
    ASSERT_EQ(reports.size(), cases.size());
    const std::vector<std::string> lines = LevelValidator::ProblemLines(reports);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].level);
        // Ties a text to its own level: index 1 gives "Level 2 (MarkersOutOfOrder): ", so the same
        // words reported for another level don't count.
        const std::string prefix = "Level " + std::to_string(i + 1) + " (" + cases[i].level + "): ";
        for (const std::string& expected : cases[i].expected) {
            bool found = false;
            // Other problem lines are allowed, as one fault can break several rules.
            for (const std::string& line : lines) found = found || (line.starts_with(prefix) && line.find(expected) != std::string::npos);
            EXPECT_TRUE(found) << "no line \"" << prefix << "..." << expected << "...\" among:" << Joined(lines);
        }
    }
}

TEST(LevelValidatorTest, AMissingAssetIsNamedWithItsLevelAndObject)
{
    GameWorld game;
    ContentCopy content;
    content.AddFixtureLevels();
    // A level template that names a missing asset can't be placed: the level's one problem is that fault.
    struct Case {
        const char* level;
        std::string expected;
    };
    const Case cases[] = {
        {"MissingMaterial", "prefabs/levels/MissingMaterial.json: object \"MissingMaterial/Track\", component MeshRenderer, field "
                            "\"materials\": item 0: asset \"NoSuchMaterial\": not found"},
        {"MissingMesh", "prefabs/levels/MissingMesh.json: object \"MissingMesh/Track\", component MeshFilter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Each case gets a scene of its own with a single level, such as "BrokenMissingMesh", so
        // the number in the problem line is always 1.
        content.AddScene(std::string("Broken") + c.level, {std::string("prefabs/levels/") + c.level});
        LevelValidator validator(game.GetWorld(), std::string("Broken") + c.level);
        std::vector<LevelReport> reports;
        std::string error;
        ASSERT_TRUE(validator.Run(reports, error)) << error;
        const std::vector<std::string> lines = LevelValidator::ProblemLines(reports);
        // Exactly one line: a level that can't be placed must not add problems from the later
        // checks. Stopping here also guards lines[0].
        ASSERT_EQ(lines.size(), 1u) << Joined(lines);
        EXPECT_TRUE(lines[0].starts_with(std::string("Level 1 (") + c.level + "): load: ")) << lines[0];
        EXPECT_NE(lines[0].find(c.expected), std::string::npos) << lines[0];
    }
}

TEST(LevelValidatorTest, AnUnreadableLevelListIsAnError)
{
    GameWorld game;
    LevelValidator validator(game.GetWorld(), "NoSuchScene");
    std::vector<LevelReport> reports;
    std::string error;
    // Unlike a level that can't load, a scene that can't be read leaves nothing to report on, so
    // Run itself fails.
    EXPECT_FALSE(validator.Run(reports, error));
    EXPECT_NE(error.find("can't read the scene file "), std::string::npos) << error;
    // Checked apart from the text before it because the content folder's path, which differs
    // between machines, stands between them.
    EXPECT_NE(error.find("scenes/NoSuchScene.json"), std::string::npos) << error;
}

}  // namespace
}  // namespace Game::Play::Testing
