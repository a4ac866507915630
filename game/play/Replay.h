#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/input/KeyCode.h"
#include "engine/input/PointerInput.h"

namespace Game::Play {

/// Version of the replay file format written by this build (the "orvik_replay" header field).
inline constexpr int ReplayFormatVersion = 1;

/// One input report of a frame, in the order it was fed to Engine::Input.
struct ReplayEvent {
    enum class Kind { Pointer, Key, Focus };
    Kind kind = Kind::Pointer;
    /// Kind::Pointer: the report as fed.
    Engine::PointerInput pointer;
    /// Kind::Key: the key and whether it went down (else up).
    Engine::KeyCode key = Engine::KeyCode::None;
    /// Kind::Key: down; Kind::Focus: the window gained focus (else lost it).
    bool down = false;

    bool operator==(const ReplayEvent& other) const;
};

/// Where the ride's vehicle stood at the end of a frame (world position and rotation).
struct ReplayPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool operator==(const ReplayPose&) const = default;
};

/// One frame: the input fed before it, the unscaled delta it was stepped with, and (when recorded) the
/// vehicle's pose after it.
struct ReplayFrame {
    float delta = 0.0f;
    std::vector<ReplayEvent> events;
    std::optional<ReplayPose> pose;
};

/// What a replay must match to be played: the build, the content and the player's saved values.
struct ReplayHeader {
    int format = ReplayFormatVersion;
    /// The game build that recorded it (Play::BuildVersion()).
    std::string build;
    std::string scene = "Main";
    /// Index into the scene's level templates of the first ride, and that template's prefab path.
    int level = 0;
    std::string levelTemplate;
    /// Fingerprints (hex FNV-1a 64) of the first level's template and of the scene file.
    std::string levelFingerprint;
    std::string sceneFingerprint;
    /// The persistent integer keys as they stood before the first scene load; an absent key is absent.
    std::map<std::string, int> store;
    /// Screen size in pixels the pointer positions refer to.
    int screenWidth = 1080;
    int screenHeight = 1920;
    /// Seed of the global random generator at the start.
    std::int32_t seed = 0;
};

/// A whole recorded run.
struct Replay {
    ReplayHeader header;
    std::vector<ReplayFrame> frames;
};

/// A parsed replay, or why the bytes are not one.
struct ReplayParseResult {
    std::optional<Replay> replay;
    /// "line N: what is wrong" when replay is empty.
    std::string error;
};

/// Largest number of frames a replay may hold (about 46 hours at 60 frames per second).
inline constexpr std::size_t MaxReplayFrames = 10'000'000;

/// Parses replay bytes (JSON Lines, see docs/replays.md). Never throws and never trusts the input: any
/// damage (bad JSON, a missing or mistyped field, a count that doesn't match, a truncated file) gives an
/// error naming the line. The format version is checked here; the build and content are checked by
/// CheckReplayCompatible.
ReplayParseResult ParseReplay(std::string_view bytes);

/// The replay as file text, one JSON object per line; ParseReplay gives it back to the bit.
std::string WriteReplay(const Replay& replay);

/// Reads and parses a replay file; the error names the file.
ReplayParseResult LoadReplayFile(const std::string& path);
/// Writes a replay file (through a temporary file, so a crash never leaves half a replay); false with
/// `error` set on failure.
bool SaveReplayFile(const std::string& path, const Replay& replay, std::string& error);

}  // namespace Game::Play
