/*
 * Decides who drives a run (live input, a replay or the bot) and what is kept of it. Prepare picks
 * the driver and the saved values it rides on, Started adds the recorder and ghosts, BeforeFrame
 * and AfterFrame bracket each world step, and Finish writes the requested recording and turns the
 * outcome into an exit code. These calls share one State and must come in that order, since each
 * relies on what earlier ones put there. RunValidation stands apart and needs none of it.
 */
#include "app/PlayModes.h"

#include <CLI/CLI.hpp>

#include <ctime>
#include <optional>

#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/reflect/ContentReport.h"
#include "engine/runtime/Application.h"
#include "engine/scene/World.h"
#include "engine/store/PlayerPrefs.h"
#include "game/play/Bot.h"
#include "game/play/Ghost.h"
#include "game/play/LevelValidator.h"
#include "game/play/PlaySession.h"
#include "game/play/ReplayPlayer.h"
#include "game/play/ReplayRecorder.h"

namespace App {
namespace {

using namespace Game::Play;

// Names the file by local time down to the second, so two saves within one second get the same
// path.
std::string TimestampedReplay()
{
    const std::time_t now = std::time(nullptr);
    char name[64];
    std::strftime(name, sizeof(name), "orvik-%Y%m%d-%H%M%S.jsonl", std::localtime(&now));
    return Engine::Application::PersistentDataPath() + "/replays/" + name;
}

}  // namespace

void AddPlayOptions(CLI::App& cli, PlayOptions& options)
{
    cli.add_option("--record", options.record, "Record the run's input into this replay file (written when the run ends)");
    cli.add_option("--replay", options.replay, "Play this replay file instead of live input (headless, offscreen or in a window)");
    // The value is optional: `--bot` alone means `--bot correct`. An empty string stands for no
    // bot in the rest of this file.
    cli.add_option("--bot", options.bot, "Let the bot play: correct (default), wrong or idle swipes; exits non-zero if a correct ride fails")
        ->expected(0, 1)
        ->default_str("correct")
        ->check(CLI::IsMember({"correct", "wrong", "idle"}));
    cli.add_option("--rides", options.rides, "Rides the bot makes before the run ends (default 1)")->check(CLI::PositiveNumber);
    cli.add_option("--level", options.level, "Start on level N (1 = the first) without changing the saved data")
        ->check(CLI::PositiveNumber);
    cli.add_flag("--validate", options.validate, "Check every level of the scene and ride each with the bot, then exit");
    cli.add_flag("--no-ghost", options.noGhost, "Don't show the ghost of the level's best ride");
}

// Shared by the calls of one run. At most one of `player` and `bot` is set, and the ghost objects
// exist only when neither is.
struct PlayModes::State {
    PlayOptions options;
    std::string scene;
    bool window = false;
    std::optional<Replay> replayFile;
    std::unique_ptr<ReplayPlayer> player;
    std::unique_ptr<Bot> bot;
    std::unique_ptr<ReplayRecorder> recorder;
    std::unique_ptr<GhostRecorder> ghostRecorder;
    std::unique_ptr<GhostShow> ghostShow;
    bool correctRideFailed = false;
    std::map<std::string, int> storeAtStart;
    std::int32_t seed = 0;
};

PlayModes::PlayModes(const PlayOptions& options, std::string scene, bool window) : m_state(std::make_unique<State>())
{
    m_state->options = options;
    m_state->scene = std::move(scene);
    m_state->window = window;
}

// Defined here because destroying the owned State needs its full definition.
PlayModes::~PlayModes() = default;

// Must run before the frontend opens, because a replay replaces the caller's width and height with
// those it was recorded on. Returns false, with the reason logged and the sizes untouched, when
// the replay can't be read, can't be prepared or belongs to another scene.
bool PlayModes::Prepare(int& screenWidth, int& screenHeight)
{
    State& s = *m_state;
    // A replay wins over `--level`, which is looked at only in the other branch.
    if (!s.options.replay.empty()) {
        ReplayParseResult parsed = LoadReplayFile(s.options.replay);
        if (!parsed.replay) {
            Engine::Log::Error(parsed.error);
            return false;
        }
        s.player = std::make_unique<ReplayPlayer>(std::move(*parsed.replay));
        std::string error;
        if (!s.player->Prepare(error)) {
            Engine::Log::Error(Engine::ContentText("The replay {} can't be played: {}", s.options.replay, error));
            return false;
        }
        const ReplayHeader& header = s.player->Recording().header;
        if (header.scene != s.scene) {
            Engine::Log::Error(Engine::ContentText("The replay {} is of scene {}, not {}",
                                                   s.options.replay, header.scene, s.scene));
            return false;
        }
        if (screenWidth != header.screenWidth || screenHeight != header.screenHeight)
            Engine::Log::Info("Replay recorded on a " + std::to_string(header.screenWidth) + " x " + std::to_string(header.screenHeight) +
                              " screen: using that size");
        screenWidth = header.screenWidth;
        screenHeight = header.screenHeight;
        Engine::Log::Info("Replaying " + s.options.replay + ": " + std::to_string(s.player->Recording().frames.size()) +
                          " frames of level " + std::to_string(header.level + 1) + " (" + header.levelTemplate + ")");
    } else if (!s.options.bot.empty() || s.options.level > 0) {
        // Bot runs and chosen levels ride on a copy of the saved values: the player's data stays as it is.
        std::map<std::string, int> store = ReadGameStore();
        // The option counts from 1 and the store from 0, so `--level 3` puts 2 under "Level".
        if (s.options.level > 0) store["Level"] = s.options.level - 1;
        UseMemoryStore(store);
    }
    if (!s.options.bot.empty() && !s.player) {
        const std::optional<BotMode> mode = ParseBotMode(s.options.bot);
        s.bot = std::make_unique<Bot>(mode.value_or(BotMode::Correct), s.options.rides);
        // The callback keeps `this`, so this object must stay at its address while the bot lives.
        // One ride that isn't complete in correct mode sets the flag for the rest of the run, and
        // Finish turns it into exit code 4; in the other modes rides are only logged.
        s.bot->onRide = [this](const BotRide& ride) {
            Engine::Log::Info(DescribeRide(ride, m_state->bot->Mode()));
            if (m_state->bot->Mode() == BotMode::Correct && ride.outcome != RideOutcome::Complete) m_state->correctRideFailed = true;
        };
    }
    // Taken after the store may have been swapped for a copy, since Started hands these values to
    // the header of a new recording.
    s.storeAtStart = ReadGameStore();
    // A recorded run starts the random sequence from a known seed, as its replay will.
    if (!s.player && (!s.options.record.empty() || s.window)) Engine::Random::InitState(s.seed);
    return true;
}

// Comes after the scene load and before the first frame, so that the recorder misses no frame.
void PlayModes::Started(Engine::World& world)
{
    State& s = *m_state;
    // Recorded when asked, and always in a window so that F5 can save the ride just played. The
    // header takes the screen as the window (or the headless default) made it.
    if (!s.options.record.empty() || s.window) {
        // Recording during a replay reuses the source's header, so the copy describes the same run
        // as its source.
        ReplayHeader header = s.player ? s.player->Recording().header
                                       : MakeHeader(s.scene, s.storeAtStart, Engine::Screen::Width(), Engine::Screen::Height(), s.seed);
        s.recorder = std::make_unique<ReplayRecorder>(std::move(header));
    }
    // Ghosts belong to the player's own rides: a replay or the bot neither shows the player's ghosts
    // (the same file must give the same pictures everywhere) nor keeps new ones.
    if (TakesLiveInput()) {
        s.ghostRecorder = std::make_unique<GhostRecorder>();
        if (!s.options.noGhost) {
            s.ghostShow = std::make_unique<GhostShow>();
            s.ghostShow->AfterFrame(world);
        }
    }
}

// A replay ends with its frames and the bot with its rides, so a headless run may then go without
// a frame limit; otherwise it stops at the default 600.
bool PlayModes::DecidesEnd() const { return m_state->player || m_state->bot; }

bool PlayModes::TakesLiveInput() const { return !m_state->player && !m_state->bot; }

// Returns false before the step once the driver has nothing left, so the caller must neither step
// the world nor call AfterFrame for that frame.
bool PlayModes::BeforeFrame(Engine::World& world, float& delta)
{
    State& s = *m_state;
    if (s.player) {
        if (s.player->Done()) return false;
        // Replaces the caller's delta before the recorder below notes it, so that a new recording
        // holds the time the world really steps by.
        delta = s.player->BeginFrame();
    }
    if (s.bot) {
        if (s.bot->Finished()) return false;
        s.bot->BeforeFrame(world);
    }
    // Comes last, so the early returns above leave no recorder frame begun without its end.
    if (s.recorder) s.recorder->BeginFrame(delta);
    return true;
}

// Closes what BeforeFrame opened, so it belongs after each BeforeFrame that returned true, once
// the world has stepped.
void PlayModes::AfterFrame(Engine::World& world)
{
    State& s = *m_state;
    if (s.player) s.player->EndFrame();
    if (s.bot) s.bot->AfterFrame(world);
    if (s.recorder) s.recorder->EndFrame();
    if (s.ghostRecorder) s.ghostRecorder->AfterFrame();
    if (s.ghostShow) s.ghostShow->AfterFrame(world);
}

void PlayModes::FocusChanged(bool focused)
{
    if (m_state->recorder) m_state->recorder->RecordFocus(focused);
}

// Saves what has been recorded up to now and keeps the recorder, so it can be called again later
// in the run. A failure is logged and doesn't affect the exit code.
void PlayModes::SaveReplay()
{
    if (!m_state->recorder) return;
    const std::string path = TimestampedReplay();
    std::string error;
    if (SaveReplayFile(path, m_state->recorder->Recording(), error)) Engine::Log::Info("Replay saved to " + path);
    else Engine::Log::Error(Engine::ContentText("Replay not saved: {}", error));
}

// Later checks override earlier ones: 1 for a recording that wasn't written, 3 for a replay that
// diverged, 4 for a failed bot run. A diverged replay whose new recording also couldn't be written
// returns 3.
int PlayModes::Finish()
{
    State& s = *m_state;
    int code = 0;
    // A window run has a recorder even when nobody asked for a file, hence the second condition.
    if (s.recorder && !s.options.record.empty()) {
        std::string error;
        if (SaveReplayFile(s.options.record, s.recorder->Recording(), error))
            Engine::Log::Info("Replay of " + std::to_string(s.recorder->Recording().frames.size()) + " frames written to " + s.options.record);
        else {
            Engine::Log::Error(Engine::ContentText("Replay not written: {}", error));
            code = 1;
        }
    }
    if (s.player) {
        // Stopping early is only a warning and leaves the code as it was, unless the frames played
        // had already diverged.
        if (!s.player->Done())
            Engine::Log::Warning(Engine::ContentText("The run stopped after {} of the replay's {} frames",
                                                     s.player->FramesPlayed(), s.player->Recording().frames.size()));
        if (s.player->Diverged()) code = 3;
        else if (s.player->Done()) Engine::Log::Info("Replay finished: the ride matched the recording in every frame");
    }
    if (s.bot && s.correctRideFailed) code = 4;
    // Holds in each bot mode: a run cut off before its first ride counts as failed.
    if (s.bot && s.bot->Rides().empty()) {
        Engine::Log::Error("The bot made no ride");
        code = 4;
    }
    return code;
}

// Returns 5 both when the validator can't run and when it finds problems. The table of levels is
// logged in the second case too, after the problems.
int RunValidation(Engine::World& world, const std::string& scene)
{
    LevelValidator validator(world, scene);
    std::vector<LevelReport> reports;
    std::string error;
    if (!validator.Run(reports, error)) {
        Engine::Log::Error(Engine::ContentText("Can't validate the levels: {}", error));
        return 5;
    }
    const std::vector<std::string> problems = LevelValidator::ProblemLines(reports);
    for (const std::string& line : problems) Engine::Log::Error(line);
    for (const std::string& row : LevelValidator::Table(reports)) Engine::Log::Info(row);
    Engine::Log::Info(problems.empty() ? "Every level of " + scene + " passed"
                                       : std::to_string(problems.size()) + " problems in the levels of " + scene);
    return problems.empty() ? 0 : 5;
}

}  // namespace App
