#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/play/Replay.h"

namespace Game::Play {

/// The game build's version, written into replays. Raise it whenever a change can make an old replay
/// ride differently (physics, game rules, input handling).
const std::string& BuildVersion();

/// The persistent integer keys the game keeps ("Tutorial", "Level", "SkyBoxMaterials").
const std::vector<std::string>& GameStoreKeys();
/// The game's keys present in the current store, with their values.
std::map<std::string, int> ReadGameStore();
/// Switches the persistent store to a fresh one in memory holding exactly `values`, so a replay, a bot
/// ride or a chosen level never changes the player's saved data.
void UseMemoryStore(const std::map<std::string, int>& values);

/// The level templates (prefab paths) of a scene file's GameManager, in play order; false with `error`
/// naming the file when the scene can't be read or has no GameManager.
bool ReadLevelTemplates(const std::string& scene, std::vector<std::string>& templates, std::string& error);
/// The template index the stored level counter plays (reduced over `count`, -1 for no templates).
int LevelIndexFor(int storedLevel, int count);
/// Hex FNV-1a 64 of a content file and of every content file it names (nested prefabs, models), in a
/// stable order, leaving out the files of `exclude` (as written in content: "prefabs/levels/A"); "missing"
/// when the file can't be read.
std::string FingerprintContent(const std::string& relativePath, const std::vector<std::string>& exclude = {});

/// A header for a run about to start: this build, the scene, the level the store picks, the
/// fingerprints, the store's values, the screen size and the random seed.
ReplayHeader MakeHeader(const std::string& scene, const std::map<std::string, int>& store, int screenWidth, int screenHeight,
                        std::int32_t seed);
/// Why this build can't play the replay ("" when it can): another format or build, another scene, or a
/// level or scene whose content changed since the recording, each named.
std::string CheckReplayCompatible(const ReplayHeader& header);

}  // namespace Game::Play
