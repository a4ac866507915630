// The replay file: written and read back to the bit, every kind of damage refused with the line that
// has it, and a replay from another build or of changed content refused with what differs.

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "game/play/PlaySession.h"
#include "game/play/Replay.h"
#include "tests/game/play/PlayFixture.h"

namespace Game::Play::Testing {
namespace {

// The kind given here is what the pointer did; the event's own kind is set to Pointer, which tells
// readers to look at the pointer member.
ReplayEvent Pointer(Engine::PointerInput::Kind kind, int id, glm::vec2 at)
{
    ReplayEvent event;
    event.kind = ReplayEvent::Kind::Pointer;
    event.pointer = {kind, id, at};
    return event;
}

/// A small replay using every kind of event and values that don't survive a careless text round trip.
Replay Sample()
{
    Replay replay;
    replay.header.build = "1.0.0";
    replay.header.level = 2;
    replay.header.levelTemplate = "prefabs/levels/SwipeLevel";
    replay.header.levelFingerprint = "0123456789abcdef";
    replay.header.sceneFingerprint = "fedcba9876543210";
    // The store's "Level" agrees with the header's level, 2, as in a real recording.
    replay.header.store = {{"Level", 2}, {"Tutorial", 0}};
    replay.header.screenWidth = 720;
    replay.header.screenHeight = 1280;
    // Negative, so a lost sign would show.
    replay.header.seed = -17;

    ReplayFrame first;
    // A sixtieth has no exact binary or short decimal form, so the text needs enough digits to
    // give back the same float.
    first.delta = 1.0f / 60.0f;
    // The next event adds a negative pointer id, a very small x and a negative zero y, each easily
    // lost in text.
    first.events = {Pointer(Engine::PointerInput::Kind::Down, 0, {540.1f, 300.0f}),
                    Pointer(Engine::PointerInput::Kind::Move, -1, {1.0e-7f, -0.0f})};
    ReplayEvent key;
    key.kind = ReplayEvent::Kind::Key;
    key.key = Engine::KeyCode::F5;
    key.down = true;
    first.events.push_back(key);
    ReplayEvent focus;
    focus.kind = ReplayEvent::Kind::Focus;
    focus.down = false;
    first.events.push_back(focus);
    // The quaternion takes w first. Thirds, a large coordinate and 1.0e-30 together test both many
    // digits and a wide range of exponents.
    first.pose = ReplayPose{{0.1f, 1.0f / 3.0f, 123456.789f}, glm::quat(0.70710677f, 0.0f, -0.70710677f, 1.0e-30f)};

    ReplayFrame second;
    second.delta = 0.033333335f;
    second.events = {Pointer(Engine::PointerInput::Kind::Up, 0, {540.1f, 300.0f})};

    replay.frames = {first, second, ReplayFrame{0.02f, {}, std::nullopt}};
    return replay;
}

// Comparing floats with == takes 0.0 and -0.0 as equal, so the sign is compared separately. A NaN
// would fail even against itself.
void ExpectSameBits(float a, float b, const char* what)
{
    EXPECT_EQ(std::signbit(a), std::signbit(b)) << what;
    EXPECT_EQ(a, b) << what;
}

TEST(ReplayFileTest, WrittenReplayReadsBackToTheBit)
{
    const Replay sample = Sample();
    const ReplayParseResult parsed = ParseReplay(WriteReplay(sample));
    ASSERT_TRUE(parsed.replay) << parsed.error;
    const Replay& back = *parsed.replay;

    EXPECT_EQ(back.header.build, sample.header.build);
    EXPECT_EQ(back.header.level, 2);
    EXPECT_EQ(back.header.levelTemplate, sample.header.levelTemplate);
    EXPECT_EQ(back.header.levelFingerprint, sample.header.levelFingerprint);
    EXPECT_EQ(back.header.sceneFingerprint, sample.header.sceneFingerprint);
    EXPECT_EQ(back.header.store, sample.header.store);
    EXPECT_EQ(back.header.screenWidth, 720);
    EXPECT_EQ(back.header.screenHeight, 1280);
    EXPECT_EQ(back.header.seed, -17);
    ASSERT_EQ(back.frames.size(), sample.frames.size());
    for (std::size_t i = 0; i < sample.frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        ExpectSameBits(back.frames[i].delta, sample.frames[i].delta, "delta");
        EXPECT_EQ(back.frames[i].events, sample.frames[i].events);
        // Stops when only one side has a pose, so the comparison below never dereferences an empty
        // optional.
        ASSERT_EQ(back.frames[i].pose.has_value(), sample.frames[i].pose.has_value());
        if (sample.frames[i].pose) {
            EXPECT_EQ(*back.frames[i].pose, *sample.frames[i].pose);
        }
    }
    // This is the move whose y is -0.0: the comparison of whole events above can't tell it from
    // 0.0.
    ExpectSameBits(back.frames[0].events[1].pointer.position.y, -0.0f, "negative zero");
    // Written again, the text is the same: nothing drifts over repeated saves.
    EXPECT_EQ(WriteReplay(back), WriteReplay(sample));
}

TEST(ReplayFileTest, DamagedFilesGiveAnErrorNamingTheLine)
{
    const std::string good = WriteReplay(Sample());
    const std::size_t header = good.find('\n') + 1;
    const std::string headerLine = good.substr(0, header);
    const std::string body = good.substr(header);
    // Damages one header field and keeps the rest. The text to replace must be in the header: if
    // it isn't, find gives npos and replace throws, so a case can't quietly test an undamaged
    // file.
    auto withHeader = [&](const std::string& from, const std::string& to) {
        std::string h = headerLine;
        h.replace(h.find(from), from.size(), to);
        return h + body;
    };
    struct Case {
        const char* what;
        std::string bytes;
        std::string error;
    };
    const Case cases[] = {
        // what                      bytes                                                                   error
        {"empty", "", "line 1: the file is empty"},
        {"only blank lines", "\n \n\r\n", "line 1: the file is empty"},
        {"not JSON", "{\"orvik_replay\":1,", "line 1: not valid JSON"},
        {"another kind of file", "{\"name\":\"x\"}\n", "line 1: not an Orvik replay"},
        {"a newer format", withHeader("\"orvik_replay\":1", "\"orvik_replay\":2"), "line 1: replay format 2 is not the format this build reads (1)"},
        {"a missing header field", withHeader("\"build\":", "\"bild\":"), "line 1: the header has no \"build\""},
        {"a mistyped header field", withHeader("\"level\":2", "\"level\":\"2\""), "line 1: \"level\" is not a whole number"},
        {"a silly screen", withHeader("[720,1280]", "[720,0]"), "line 1: the screen height is 0, outside 1..16384"},
        {"a huge frame count", withHeader("\"frames\":3", "\"frames\":99999999999999999999"), "line 1: \"frames\""},
        {"cut short", good.substr(0, good.rfind("{\"dt\"")), "without its end line (cut short?)"},
        {"cut inside a line", good.substr(0, good.find("\"pose\"") + 10), "line 2: not valid JSON"},
        {"a frame too many", headerLine + body.substr(0, body.find('\n') + 1) + body, "line 5: more frames than the header's 3"},
        {"an end line that miscounts", good.substr(0, good.rfind("{\"end\"")) + "{\"end\":2}\n", "line 5: the end line counts 2 frames"},
        {"text after the end", good + "{\"dt\":0.02}\n", "line 6: text after the end line"},
        {"a zero delta", headerLine + "{\"dt\":0}\n{\"dt\":0.02}\n{\"dt\":0.02}\n{\"end\":3}\n", "line 2: the frame delta is not between 0 and 10 seconds"},
        {"a frame without a delta", headerLine + "{\"in\":[]}\n", "line 2: no \"dt\""},
        {"an unknown event", headerLine + "{\"dt\":0.02,\"in\":[[\"tap\",0,1,2]]}\n", "line 2: unknown input event \"tap\""},
        {"a short pointer event", headerLine + "{\"dt\":0.02,\"in\":[[\"down\",0,1]]}\n", "line 2: a pointer event is not [\"down\", pointer, x, y]"},
        {"an infinite position", headerLine + "{\"dt\":0.02,\"in\":[[\"move\",0,1e39,2]]}\n", "line 2: a pointer x is not a finite number"},
        {"a key out of range", headerLine + "{\"dt\":0.02,\"in\":[[\"key\",100000,1]]}\n", "line 2: a key code is 100000"},
        {"a short pose", headerLine + "{\"dt\":0.02,\"pose\":[1,2,3]}\n", "line 2: \"pose\" is not [x, y, z, qw, qx, qy, qz]"},
        {"a frame that is a list", headerLine + "[0.02]\n", "line 2: a frame is not a JSON object"},
        {"binary junk", std::string("\x00\xff\xfe{", 4), "line 1: not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ReplayParseResult parsed = ParseReplay(c.bytes);
        // A damaged file gives no replay at all, not the frames read before the damage.
        EXPECT_FALSE(parsed.replay);
        // Only part of the error is compared, so further details may follow the expected text.
        EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error;
    }
}

TEST(ReplayFileTest, FilesAreWrittenWholeAndTheirErrorsNameThem)
{
    // The process id keeps test programs running at the same time out of each other's folder.
    const std::string dir = ::testing::TempDir() + "orvik-replay-" + std::to_string(::getpid());
    // Nothing here creates the folder or its "rides" subfolder, so saving has to make both.
    const std::string path = dir + "/rides/a.jsonl";
    std::string error;
    ASSERT_TRUE(SaveReplayFile(path, Sample(), error)) << error;
    // No partly written file may remain beside the replay after a successful save.
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    const ReplayParseResult loaded = LoadReplayFile(path);
    ASSERT_TRUE(loaded.replay) << loaded.error;
    EXPECT_EQ(loaded.replay->frames.size(), 3u);

    // The temporary stream closes at the end of this statement, so the short text is on disk
    // before the next line loads it.
    std::ofstream(path, std::ios::trunc) << "{\"orvik_replay\":1}\n";
    // The whole text is compared: loading puts the path in front of the parser's own error.
    EXPECT_EQ(LoadReplayFile(path).error, "The replay " + path + " is damaged: line 1: the header has no \"build\"");
    EXPECT_EQ(LoadReplayFile(dir + "/none.jsonl").error, "Can't read the replay " + dir + "/none.jsonl");
    std::filesystem::remove_all(dir);
}

TEST(ReplayFileTest, ReplaysOfAnotherBuildOrOfChangedContentAreRefusedNamingWhatDiffers)
{
    Game::Testing::GameWorld game;
    ContentCopy content;
    std::vector<std::string> levels;
    std::string error;
    ASSERT_TRUE(ReadLevelTemplates("Main", levels, error)) << error;
    // The swap at the end needs two entries to change the order.
    ASSERT_GE(levels.size(), 2u);
    // A replay of the last level, whichever the scene lists.
    const int last = static_cast<int>(levels.size()) - 1;
    const std::string level = levels.back();
    // The fingerprints are taken from the copy before any edit; every check below compares the
    // changed content with this one header.
    const ReplayHeader recorded = MakeHeader("Main", LaterRunOn(last), 1080, 1920, 0);
    ASSERT_EQ(recorded.levelTemplate, level);
    // Empty text means the replay can be played. Without this check, the refusals below might have
    // another cause than the edit.
    EXPECT_EQ(CheckReplayCompatible(recorded), "");

    ReplayHeader other = recorded;
    other.build = "0.9.0";
    EXPECT_EQ(CheckReplayCompatible(other), "the replay was recorded by build 0.9.0, this is build " + BuildVersion());

    // The level's file, a prefab it places (when it places one) and the scene each count as a change.
    const std::string changed = "level " + std::to_string(last + 1) + " (" + level + ") changed since the recording";
    std::vector<std::pair<std::string, std::string>> edits{{level + ".json", changed}, {"scenes/Main.json", "scene Main changed since the recording"}};
    const std::string levelText = content.Read(level + ".json");
    // Takes the path between the quotes: with the opening quote at 10 and the closing one at 20,
    // it copies 20 - 10 - 1 = 9 characters from 11.
    if (const std::size_t at = levelText.find("\"prefabs/"); at != std::string::npos)
        edits.emplace_back(levelText.substr(at + 1, levelText.find('"', at + 1) - at - 1) + ".json", changed);
    for (const auto& [file, expected] : edits) {
        SCOPED_TRACE(file);
        const std::string before = content.Read(file);
        ASSERT_FALSE(before.empty());
        // One space after the JSON changes no value, yet must count as a change: the text of the
        // file is what matters. Write also clears the content caches, so old content can't answer
        // for the new.
        content.Write(file, before + " ");
        EXPECT_NE(CheckReplayCompatible(recorded).find(expected), std::string::npos) << CheckReplayCompatible(recorded);
        // Put back before the next edit, so each round has a single difference, and the same
        // content must be accepted again.
        content.Write(file, before);
        EXPECT_EQ(CheckReplayCompatible(recorded), "");
    }
    // Another level's change leaves this replay playable.
    if (levels.front() != level) {
        content.Write(levels.front() + ".json", content.Read(levels.front() + ".json") + " ");
        EXPECT_EQ(CheckReplayCompatible(recorded), "");
    }

    // The scene's level list changed under the replay: the recorded level is now another one.
    std::vector<std::string> reordered = levels;
    std::swap(reordered.front(), reordered.back());
    // Overwrites Main in the copy. With levels A, B, C the list becomes C, B, A, so level 3,
    // recorded as C, is now A.
    content.AddScene("Main", reordered);
    EXPECT_NE(CheckReplayCompatible(recorded).find("level " + std::to_string(last + 1) + " of scene Main was " + level +
                                                   " when recorded, it is now " + levels.front()),
              std::string::npos)
        << CheckReplayCompatible(recorded);
}

}  // namespace
}  // namespace Game::Play::Testing
